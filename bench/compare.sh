#!/usr/bin/env bash
# Measures Velmora's scans of 512 MiB data files against the read limit,
# the fastest honest read of the same file found here: every byte copied
# into the process's memory by read(2), in the block size and with the
# advice to the kernel (posix_fadvise SEQUENTIAL or none) that cost the
# least CPU time of those tried (bench/velmora_read), beside the plain loop
# of 128 KiB reads that the listing's own blocks allow, and that loop with
# one pass over every byte it read, the floor of any scan in those blocks,
# with `wc -l` on the same file for scale.  Every file is written in 4 MiB writes, as cp and
# editors write (a file written in small pieces reads slower, which would
# hide the scans' cost).  The layouts: a file of records (counted whole,
# which the program never does, and listed, which reads its first block
# only), 512 MiB of blank lines before the first record, the same ended as
# Windows ends lines ("\r\n"), 512 MiB of spaces after the last, 512 MiB of
# spaces before the first, and one record whose fields lie 256 MiB apart.
# Then one Tab in a folder of 100,000 data files (5, 1,000 and 100,000 of
# them candidates) and in one of 100,000 links to them, against bash's
# `compgen -f`; peak memory (also over a long piped session); write calls
# per screen in a terminal, the screens counted in the same trace.
# Every command runs without a shell, timed by bench/velmora_timer to the
# microsecond, turn by turn with the others of its row; a ratio is the
# median of the ratios within each turn, which the machine's other work
# disturbs less than the times themselves.
# Usage: bench/compare.sh [build directory]   (default: build)
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
velmora=$build/velmora
conta=$build/bench/velmora_count
leggi=$build/bench/velmora_read
completa=$build/bench/velmora_complete
tempo=$build/bench/velmora_timer
for t in "$velmora" "$conta" "$leggi" "$completa" "$tempo"; do
  [ -x "$t" ] || { echo "missing $t: build first (cmake --build $build)" >&2; exit 1; }
done
[ -x /usr/bin/time ] || { echo "needs GNU time (/usr/bin/time)" >&2; exit 1; }

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
need_kib=$((3400 * 1024))
free_kib=$(df -Pk "$scratch" | awk 'NR == 2 { print $4 }')
if [ "$free_kib" -lt "$need_kib" ]; then
  echo "need 3400 MiB free in $scratch, have $((free_kib / 1024)) MiB" >&2
  exit 1
fi
cd "$scratch"
mib=$((1024 * 1024))
# Standard input into the file $1 in writes of 4 MiB.
scrivi() { dd of="$1" bs=4M iflag=fullblock status=none; }
# $1 MiB of the byte $2.
run() { head -c $(($1 * mib)) /dev/zero | tr '\0' "$2"; }
{ yes 'Mario Rossi 12345.50' || true; } | head -c $((512 * mib)) | scrivi big.txt
printf 'Anna Rossi 1.00\n' > uno.txt
# The layouts that cost the most white space to cross: the first record
# after 512 MiB of blank lines, either way ended; 512 MiB of spaces after
# the last; and the two whose first line is longer than a block, so that the
# first record is read while the line's end is looked for: the first record
# after 512 MiB of spaces, and one record whose fields lie 256 MiB apart.
{ run 512 '\n'; echo 'Mario Rossi 1.00'; } | scrivi lead.txt
{ { yes $'\r' || true; } | head -c $((512 * mib)); printf 'Mario Rossi 1.00\r\n'; } | scrivi crlf.txt
{ echo 'Mario Rossi 1.00'; run 512 ' '; } | scrivi tail.txt
{ run 512 ' '; echo 'Mario Rossi 1.00'; } | scrivi spazi.txt
{ printf Mario; run 256 ' '; printf Rossi; run 256 ' '; echo 1.00; } | scrivi campi.txt
cat big.txt lead.txt crlf.txt tail.txt spazi.txt campi.txt > /dev/null  # into the page cache
# 100,000 data files, 5 of them "mario...", 1,000 of them "dati001...", made
# without a sync each; and a folder of 100,000 links to them.
mkdir cartella collegamenti
(cd cartella && seq -f 'dati%06g.txt' 1 99995 | xargs touch && touch mario{1..5}.txt)
(cd collegamenti && ls ../cartella | sed 's|.*|../cartella/&|' | xargs ln -s -t .)

echo "== $(date -u '+%Y-%m-%d %H:%M UTC'), $(nproc) CPUs:$(sed -n 's/^model name[[:space:]]*:/ /p' /proc/cpuinfo 2> /dev/null | head -1)"
echo "   $(wc --version | head -1); $(bash --version | head -1)"
echo "   at the start: $(uptime)"

median() { sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
# $1 quoted for eval.
q() { printf '%q' "$1"; }
# Runs the commands given, each velmora_timer's arguments as shell words
# (quoted with q where needed), turn by turn: $turni turns (15 unless set)
# after 3 warm-ups.  Leaves in $scratch/turni.N the wall, CPU (user and
# system) and user time of each turn of the Nth.
turni=15
misura() {
  local i c comando
  rm -f "$scratch"/turni.*
  for i in $(seq $((turni + 3))); do
    c=0
    for comando in "$@"; do
      c=$((c + 1))
      eval "$(q "$tempo") $comando" > "$scratch/turno"
      [ "$i" -gt 3 ] && awk '{ print $1, $2 + $3, $2 }' "$scratch/turno" >> "$scratch/turni.$c"
    done
  done
}
# Field $2 (1 wall, 2 CPU, 3 user) of command $1: the median over its turns.
mediana() { cut -d' ' -f"$2" "$scratch/turni.$1" | median; }
# Field $3 of command $1 over that of command $2, turn by turn: the median.
rapporto() {
  paste -d' ' "$scratch/turni.$1" "$scratch/turni.$2" |
    awk -v f="$3" '{ print ($(f + 3) > 0 ? $f / $(f + 3) : 0) }' | median
}

# The fastest honest read of big.txt among the ways tried: read(2) in
# blocks of 64 KiB to 1 MiB, with and without the advice.  Sets $limite to
# velmora_read's options for it, and $come to how it reads.
modi=()
for kib in 64 128 256 512 1024; do modi+=("-b $kib" "-s -b $kib"); done
comandi=()
for m in "${modi[@]}"; do comandi+=("$(q "$leggi") $m big.txt"); done
turni=9 misura "${comandi[@]}"
migliore=1
for c in $(seq ${#modi[@]}); do
  if awk -v a="$(mediana "$c" 2)" -v b="$(mediana "$migliore" 2)" 'BEGIN { exit !(a < b) }'; then
    migliore=$c
  fi
done
limite=${modi[$((migliore - 1))]}
kib=${limite##* }
case $limite in
  -s*) come="read(2) in $kib KiB blocks after posix_fadvise(POSIX_FADV_SEQUENTIAL)" ;;
  *) come="read(2) in $kib KiB blocks, no advice" ;;
esac
echo "== the read limit: the least CPU time of ${#modi[@]} ways of reading the file of records"
echo "   (medians of 9 turns, in ms):"
for c in $(seq ${#modi[@]}); do
  printf '   %-12s %7.2f\n' "${modi[$((c - 1))]}" "$(awk -v t="$(mediana "$c" 2)" 'BEGIN { print t * 1000 }')"
done
echo "   fastest: velmora_read $limite, $come"
# The floor of every scan in the listing's blocks: the 128 KiB loop that
# passes once over each byte it read, and no more.
misura "$(q "$leggi") $limite big.txt" "$(q "$leggi") -b 128 big.txt" "$(q "$leggi") -l -b 128 big.txt"
echo "== the least a scan reading 128 KiB at a time costs, in CPU time (medians of 15 turns):"
printf '   the 128 KiB loop %.2fx the read limit; the same passing once over every byte it read\n' \
  "$(rapporto 2 1 2)"
printf '   (velmora_read -l -b 128), as any scan must, %.2fx\n' "$(rapporto 3 1 2)"

echo "== the scans: seconds (medians of 15 turns after 3 warm-ups, wall and CPU: user and system"
echo "   time), and CPU-time ratios (medians of those of each turn) to the read limit and to the"
echo "   plain loop of 128 KiB reads, the listing's own blocks; loop/limit is that loop's own ratio"
echo "   to the limit, the least that any scan reading 128 KiB at a time can come to"
printf '%-46s %13s | %13s | %13s | %13s | %15s | %7s | %7s\n' "" "Velmora" "read limit" \
  "128 KiB loop" "wc -l" "Velmora/limit" "loop/" "wc/lim"
printf '%-46s %6s %6s | %6s %6s | %6s %6s | %6s %6s | %7s %7s | %7s | %7s\n' "what is timed" wall \
  CPU wall CPU wall CPU wall CPU limit "128 KiB" limit CPU
# One row: $1 says what is timed, $2 is the file, $3 Velmora's command (the
# arguments of velmora_timer).
scansione() {
  misura "$3" "$(q "$leggi") $limite $2" "$(q "$leggi") -b 128 $2" "wc -l $2"
  printf '%-46s %6.3f %6.3f | %6.3f %6.3f | %6.3f %6.3f | %6.3f %6.3f | %6.2fx %6.2fx | %6.2fx | %6.2fx\n' \
    "$1" "$(mediana 1 1)" "$(mediana 1 2)" "$(mediana 2 1)" "$(mediana 2 2)" \
    "$(mediana 3 1)" "$(mediana 3 2)" "$(mediana 4 1)" "$(mediana 4 2)" \
    "$(rapporto 1 2 2)" "$(rapporto 1 3 2)" "$(rapporto 3 2 2)" "$(rapporto 4 2 2)"
}
# The keys of each listing, from a file: no process more than Velmora.
for f in big lead crlf spazi campi; do printf 'v%s\nmxe' "$f" > "$f.in"; done
printf 'vtail\nsxe' > tail.in
vq=$(q "$velmora")
scansione "counting the whole file of records (conta)" big.txt "$(q "$conta") big.txt"
scansione "start-up, first screen of records (1 block)" big.txt "-i big.in $vq"
scansione "first screen after 512 MiB of blank lines" lead.txt "-i lead.in $vq"
scansione "the same, the lines ended by \"\\r\\n\"" crlf.txt "-i crlf.in $vq"
scansione "first screen, last step before 512 MiB spaces" tail.txt "-i tail.in $vq"
scansione "first screen after 512 MiB of spaces" spazi.txt "-i spazi.in $vq"
scansione "first screen, a record's fields 256 MiB apart" campi.txt "-i campi.in $vq"

echo "== one Tab (velmora_complete) against bash's compgen -f -X '!*.txt', neither in a shell"
echo "   of its own: seconds (medians of 15 turns), and Velmora's CPU and user time as ratios to"
echo "   bash's (medians of those of each turn); user time is sampled by the clock's ticks"
printf '%-46s %20s | %20s | %15s\n' "" "Velmora" "bash" "Velmora/bash"
printf '%-46s %6s %6s %6s | %6s %6s %6s | %7s %7s\n' "what is timed" wall CPU user wall CPU user \
  CPU user
# One row: $1 says what is timed, $2 the folder, $3 what is typed.
tab() {
  (cd "$2" && misura "$(q "$completa") $3" "bash -c $(q "compgen -f -X '!*.txt' $3")")
  printf '%-46s %6.3f %6.3f %6.3f | %6.3f %6.3f %6.3f | %6.2fx %6.2fx\n' "$1" \
    "$(mediana 1 1)" "$(mediana 1 2)" "$(mediana 1 3)" "$(mediana 2 1)" "$(mediana 2 2)" \
    "$(mediana 2 3)" "$(rapporto 1 2 2)" "$(rapporto 1 2 3)"
}
tab "Tab after \"mar\": 5 candidates of 100,000" cartella mar
tab "Tab after \"dati001\": 1,000 candidates" cartella dati001
tab "Tab on an empty line: 100,000 candidates" cartella ""
tab "the same among 100,000 links (each a stat)" collegamenti ""
if command -v valgrind > /dev/null; then
  echo "   the same, as instructions executed outside the kernel (callgrind, start-up included):"
  istruzioni() {
    valgrind --tool=callgrind --callgrind-out-file=/dev/null "$@" 2>&1 > /dev/null |
      sed -n 's/.*refs: *//p' | tr -d ,
  }
  for t in mar dati001 ""; do
    v=$(cd cartella && istruzioni "$completa" $t)
    b=$(cd cartella && istruzioni bash -c "compgen -f -X '!*.txt' $t")
    awk -v t="${t:-(empty)}" -v v="$v" -v b="$b" \
      'BEGIN { printf "   after %-9s Velmora %6.1f M, bash %6.1f M: %.2fx\n", t, v / 1e6, b / 1e6, v / b }'
  done
fi
echo "   at the end: $(uptime)"

# Peak resident memory in KiB of Velmora reading the standard input $1.
picco() {
  printf '%b' "$1" | /usr/bin/time -f '%M' -o picco.txt "$velmora" > /dev/null
  cat picco.txt
}
echo "== peak memory"
grande=$(picco 'vbig\nmxe') piccolo=$(picco 'vuno\nmxe')
echo "listing the 512 MiB file: $grande KiB, $((grande - piccolo)) KiB above a one-record file ($piccolo KiB)"
sessione() {
  { head -c "$1" /dev/zero | tr '\0' x; printf e; } |
    /usr/bin/time -f '%M' -o picco.txt "$velmora" > /dev/null
  cat picco.txt
}
lunga=$(sessione 200000) corta=$(sessione 10)
echo "200,000 piped menu keys: $lunga KiB, $((lunga - corta)) KiB above a session of 10 keys ($corta KiB)"

echo "== write calls per screen in a terminal (40 redraws of the menu, then the last screen)"
if command -v strace > /dev/null && command -v script > /dev/null; then
  { for i in $(seq 40); do printf x; sleep 0.05; done; printf e; sleep 0.2; printf x; sleep 0.2; } |
    script -qfec "strace -o trace -s 65536 -e trace=write $velmora" /dev/null > /dev/null
  writes=$(grep -c '^write(1,' trace)
  # A screen starts by clearing the terminal: "\e[2J", as strace shows it.
  screens=$(grep '^write(1,' trace | grep -o '\\33\[2J' | wc -l)
  awk -v w="$writes" -v s="$screens" \
    'BEGIN { printf "%d write calls for %d screens (counted in the trace): %.3f per screen\n", w, s, w / s }'
else
  echo "strace or script missing: skipped"
fi

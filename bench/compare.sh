#!/usr/bin/env bash
# Measures Velmora's scans of 512 MiB data files against the read limit: a
# loop that reads the same file in the same blocks as the listing and does
# nothing else with the bytes (bench/velmora_leggi), all timed side by side
# in one run, with `wc -l` on the same file for scale; every time is also
# printed as a ratio to the read limit's.  The layouts: a file of records
# (counted whole, which the program never does, and listed, which reads its
# first block only), 512 MiB of blank lines before the first record, 512
# MiB of spaces after the last, 512 MiB of spaces before the first, and one
# record whose fields lie 256 MiB apart.  Then one Tab in a folder of
# 100,000 data files against bash's `compgen -f`, peak memory (also over a
# long piped session) and write calls per menu screen in a terminal.
# Usage: bench/compare.sh [build directory]   (default: build)
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
velmora=$build/velmora
conta=$build/bench/velmora_conta
leggi=$build/bench/velmora_leggi
completa=$build/bench/velmora_completa
for t in "$velmora" "$conta" "$leggi" "$completa"; do
  [ -x "$t" ] || { echo "missing $t: build first (cmake --build $build)" >&2; exit 1; }
done
[ -x /usr/bin/time ] || { echo "needs GNU time (/usr/bin/time)" >&2; exit 1; }

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
need_kib=$((2800 * 1024))
free_kib=$(df -Pk "$scratch" | awk 'NR == 2 { print $4 }')
if [ "$free_kib" -lt "$need_kib" ]; then
  echo "need 2800 MiB free in $scratch, have $((free_kib / 1024)) MiB" >&2
  exit 1
fi
cd "$scratch"
mib=$((1024 * 1024))
# $1 MiB of the byte $2 (as tr writes it).
run() { head -c $(($1 * mib)) /dev/zero | tr '\0' "$2"; }
{ yes 'Mario Rossi 12345.50' || true; } | head -c $((512 * mib)) > big.txt
printf 'Anna Rossi 1.00\n' > uno.txt
# The layouts that cost the most white space to cross: the first record
# after 512 MiB of blank lines, 512 MiB of spaces after the last; and the
# two whose first line is longer than a block, so that the first record is
# read while the line's end is looked for: the first record after 512 MiB
# of spaces, and one record whose fields lie 256 MiB apart.
{ run 512 '\n'; echo 'Mario Rossi 1.00'; } > lead.txt
{ echo 'Mario Rossi 1.00'; run 512 ' '; } > tail.txt
{ run 512 ' '; echo 'Mario Rossi 1.00'; } > spazi.txt
{ printf Mario; run 256 ' '; printf Rossi; run 256 ' '; echo 1.00; } > campi.txt
cat big.txt lead.txt tail.txt spazi.txt campi.txt > /dev/null  # into the page cache
# 100,000 data files, five of them "mario...", made without a sync each.
mkdir cartella
(cd cartella && seq -f 'dati%06g.txt' 1 99995 | xargs touch && touch mario{1..5}.txt)

echo "== $(date -u '+%Y-%m-%d %H:%M UTC'), $(nproc) CPUs:$(sed -n 's/^model name[[:space:]]*:/ /p' /proc/cpuinfo 2> /dev/null | head -1)"
echo "   $(wc --version | head -1); $(bash --version | head -1)"
echo "   load average at the start:$(cut -d' ' -f1-3 /proc/loadavg 2> /dev/null | sed 's/^/ /')"

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
mean() { awk '{ s += $1 } END { print s / NR }'; }
# Times the commands given, each 15 runs after 3 warm-ups, and writes to
# $scratch/tempi (not in the folder they run in) one line for each: the
# median wall time and the mean CPU time (user and system) in seconds,
# which a machine busy with other work disturbs less.  With hyperfine the
# commands run one after another, as it does, without a shell when $1 is
# "-N" (else through one, its start-up taken off); without it, turn by
# turn under GNU time, through bash.
misura() {
  local senza=$1 i c
  shift
  if command -v hyperfine > /dev/null; then
    hyperfine $senza --warmup 3 --runs 15 --style none --export-csv "$scratch/risultati.csv" \
      "$@" > "$scratch/hyperfine.log" 2>&1 || { cat "$scratch/hyperfine.log" >&2; return 1; }
    awk -F, 'NR > 1 { print $4, $5 + $6 }' "$scratch/risultati.csv" > "$scratch/tempi"
    return
  fi
  rm -f "$scratch"/turni.*
  for i in $(seq 18); do
    c=0
    for comando in "$@"; do
      c=$((c + 1))
      /usr/bin/time -f '%e %U %S' -o "$scratch/turno" bash -c "$comando" > /dev/null
      [ "$i" -gt 3 ] && awk '{ print $1, $2 + $3 }' "$scratch/turno" >> "$scratch/turni.$c"
    done
  done
  : > "$scratch/tempi"
  for c in $(seq $#); do
    t=$scratch/turni.$c
    echo "$(cut -d' ' -f1 "$t" | median) $(cut -d' ' -f2 "$t" | mean)" >> "$scratch/tempi"
  done
}

# One row: $1 says what is timed, $2 is the file, $3 Velmora's command
# (through a shell: the keys come from a file).  Velmora, the read limit and
# wc -l on the file, each as wall and CPU time, then Velmora's and wc -l's
# as ratios to the read limit.
scansione() {
  misura "" "$3" "$leggi $2" "wc -l $2"
  awk -v c="$1" 'NR == 1 { v = $1; cv = $2 } NR == 2 { l = $1; cl = $2 } NR == 3 { w = $1; cw = $2 }
    END { printf "%-50s %6.3f %6.3f | %6.3f %6.3f | %6.3f %6.3f | %5.2fx %5.2fx | %5.2fx %5.2fx\n",
            c, v, cv, l, cl, w, cw, v / l, cv / cl, w / l, cw / cl }' "$scratch/tempi"
}

# One row of completion: one Tab after $2 in the folder of 100,000 data files
# against bash's completion of the same names, each as wall and CPU time,
# then Velmora's as a ratio to bash's.
tab() {
  (cd cartella && misura -N "$completa $2" "bash -c \"compgen -f -X '!*.txt' $2\"")
  awk -v c="$1" 'NR == 1 { v = $1; cv = $2 } NR == 2 { b = $1; cb = $2 }
    END { printf "%-50s %6.3f %6.3f | %6.3f %6.3f | %5.2fx %5.2fx\n", c, v, cv, b, cb, v / b, cv / cb }' \
    "$scratch/tempi"
}

echo "== the scans: seconds (wall: medians of 15 runs after 3 warm-ups; CPU: means of user and system"
echo "   time), and ratios to the read limit on the same file"
printf '%-50s %13s | %13s | %13s | %13s | %13s\n' "" "Velmora" "read limit" "wc -l" "Velmora/limit" \
  "wc -l/limit"
printf '%-50s %6s %6s | %6s %6s | %6s %6s | %6s %6s | %6s %6s\n' "what is timed" wall CPU wall CPU \
  wall CPU wall CPU wall CPU
# The keys of each listing, from a file: no process more than Velmora.
for f in big lead spazi campi; do printf 'v%s\nmxe' "$f" > "$f.in"; done
printf 'vtail\nsxe' > tail.in
scansione "counting the whole file of records (velmora_conta)" big.txt "$conta big.txt"
scansione "start-up, first screen of records (one block)" big.txt "$velmora < big.in"
scansione "first screen after 512 MiB of blank lines" lead.txt "$velmora < lead.in"
scansione "first screen, last step before 512 MiB of spaces" tail.txt "$velmora < tail.in"
scansione "first screen after 512 MiB of spaces" spazi.txt "$velmora < spazi.in"
scansione "first screen, a record's fields 256 MiB apart" campi.txt "$velmora < campi.in"
echo "== one Tab in a folder of 100,000 data files (velmora_completa) against bash's"
echo "   compgen -f -X '!*.txt', no shell around either: seconds, and Velmora's as a ratio to bash's"
printf '%-50s %13s | %13s | %13s\n' "" "Velmora" "bash" "Velmora/bash"
printf '%-50s %6s %6s | %6s %6s | %6s %6s\n' "what is timed" wall CPU wall CPU wall CPU
tab "Tab after \"mar\": 5 candidates" mar
tab "Tab on an empty line: 100,000 candidates" ""
echo "   load average at the end:$(cut -d' ' -f1-3 /proc/loadavg 2> /dev/null | sed 's/^/ /')"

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

echo "== write calls per menu screen in a terminal (40 redraws)"
if command -v strace > /dev/null && command -v script > /dev/null; then
  { for i in $(seq 40); do printf x; sleep 0.05; done; printf e; sleep 0.2; printf x; sleep 0.2; } |
    script -qfec "strace -o trace -e trace=write $velmora" /dev/null > /dev/null
  writes=$(grep -c '^write(1,' trace)
  awk -v w="$writes" 'BEGIN { printf "%d write calls for 42 screens: %.3f per screen\n", w, w / 42 }'
else
  echo "strace or script missing: skipped"
fi

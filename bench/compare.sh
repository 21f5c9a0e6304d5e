#!/usr/bin/env bash
# Measures Velmora on 512 MiB data files against `wc -l` on the same file,
# the two side by side in one run, and prints each time as a ratio to the
# time of `wc -l` in that run: counting, the listing's first screen, the
# first screen after a long run of blank lines, the first screen and the
# last step before a long run of spaces.  Then peak memory (also over a
# long piped session) and write calls per menu screen in a terminal.
# Usage: bench/compare.sh [build directory]   (default: build)
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
velmora=$build/velmora
conta=$build/bench/velmora_conta
for t in "$velmora" "$conta"; do
  [ -x "$t" ] || { echo "missing $t: build first (cmake --build $build)" >&2; exit 1; }
done
[ -x /usr/bin/time ] || { echo "needs GNU time (/usr/bin/time)" >&2; exit 1; }

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
need_kib=$((1700 * 1024))
free_kib=$(df -Pk "$scratch" | awk 'NR == 2 { print $4 }')
if [ "$free_kib" -lt "$need_kib" ]; then
  echo "need 1700 MiB free in $scratch, have $((free_kib / 1024)) MiB" >&2
  exit 1
fi
cd "$scratch"
{ yes 'Mario Rossi 12345.50' || true; } | head -c $((512 * 1024 * 1024)) > big.txt
printf 'Anna Rossi 1.00\n' > uno.txt
# The layouts that cost the most white space to cross: the first record
# after 512 MiB of blank lines, and 512 MiB of spaces after the last.
{ head -c $((512 * 1024 * 1024)) /dev/zero | tr '\0' '\n'; echo 'Mario Rossi 1.00'; } > lead.txt
{ echo 'Mario Rossi 1.00'; head -c $((512 * 1024 * 1024)) /dev/zero | tr '\0' ' '; } > tail.txt
cat big.txt lead.txt tail.txt > /dev/null  # into the page cache

echo "== $(date -u '+%Y-%m-%d %H:%M UTC'), $(nproc) CPUs:$(sed -n 's/^model name[[:space:]]*:/ /p' /proc/cpuinfo 2> /dev/null | head -1)"
echo "   $(wc --version | head -1); load average at the start:$(cut -d' ' -f1-3 /proc/loadavg 2> /dev/null | sed 's/^/ /')"

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
# Median wall time of 11 runs of the shell command $1, after 2 warm-ups.
seconds() {
  local i s e
  for i in $(seq 13); do
    s=$(date +%s.%N); bash -c "$1" > /dev/null; e=$(date +%s.%N)
    [ "$i" -gt 2 ] && awk -v s="$s" -v e="$e" 'BEGIN { print e - s }'
  done | median
}
# Times `wc -l FILE` and Velmora's command $4 in one run and prints the
# ratio of their median wall times and, with hyperfine, of their mean CPU
# times (user and system), which a machine busy with other work disturbs
# less; $1 says what is measured, $2 is "-N" when $4 runs without a shell
# (then so does wc -l).
confronta() {
  local cosa=$1 senza=$2 file=$3 comando=$4 w v cw=0 cv=0
  if command -v hyperfine > /dev/null; then
    hyperfine $senza --warmup 3 --runs 15 --style none --export-csv risultati.csv \
      "wc -l $file" "$comando" > hyperfine.txt 2>&1 || { cat hyperfine.txt >&2; return 1; }
    read -r w cw < <(awk -F, 'NR == 2 { print $4, $5 + $6 }' risultati.csv)
    read -r v cv < <(awk -F, 'NR == 3 { print $4, $5 + $6 }' risultati.csv)
  else
    w=$(seconds "wc -l $file")
    v=$(seconds "$comando")
  fi
  awk -v c="$cosa" -v w="$w" -v v="$v" -v cw="$cw" -v cv="$cv" 'BEGIN {
    printf "%-62s %5.2fx", c, v / w
    if (cw > 0) printf "   CPU %5.2fx", cv / cw
    printf "   (%.3f s; wc -l %.3f s)\n", v, w }'
}

echo "== times as a ratio to wc -l on the same file in the same run (wall: medians of 15 runs after"
echo "   3 warm-ups; CPU: means of user and system time)"
confronta "counting the records (25.6 million)" -N big.txt "$conta big.txt"
confronta "the listing's first screen" "" big.txt "printf 'vbig\nmxe' | $velmora"
confronta "the first screen after 512 MiB of blank lines" "" lead.txt "printf 'vlead\nmxe' | $velmora"
confronta "the first screen and the last step before 512 MiB of spaces" "" tail.txt \
  "printf 'vtail\nsxe' | $velmora"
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

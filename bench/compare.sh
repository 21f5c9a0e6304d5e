#!/usr/bin/env bash
# Measures Velmora on a 512 MiB data file against `wc -l`: counting time,
# the listing's first screen, peak memory, and write calls per menu screen in
# a terminal.  Usage: bench/compare.sh [build directory]   (default: build)
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
velmora=$build/velmora
conta=$build/bench/velmora_conta
for t in "$velmora" "$conta"; do
  [ -x "$t" ] || { echo "missing $t: build first (cmake --build $build)" >&2; exit 1; }
done

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
need_kib=$((600 * 1024))
free_kib=$(df -Pk "$scratch" | awk 'NR == 2 { print $4 }')
if [ "$free_kib" -lt "$need_kib" ]; then
  echo "need 600 MiB free in $scratch, have $((free_kib / 1024)) MiB" >&2
  exit 1
fi
cd "$scratch"
{ yes 'Mario Rossi 12345.50' || true; } | head -c $((512 * 1024 * 1024)) > big.txt
printf 'Anna Rossi 1.00\n' > uno.txt
cat big.txt > /dev/null  # into the page cache

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
seconds() {  # median wall time of 11 runs of "$@", after 2 warm-up runs
  for i in $(seq 13); do
    s=$(date +%s.%N); "$@" > /dev/null; e=$(date +%s.%N)
    [ "$i" -gt 2 ] && echo "$e - $s" | bc -l
  done | median
}
listing() { printf 'vbig\nmxe' | "$velmora"; }

echo "== counting and the listing's first screen, against wc -l"
if command -v hyperfine > /dev/null; then
  hyperfine -N --warmup 3 --runs 15 "wc -l big.txt" "$conta big.txt"
  hyperfine --warmup 3 --runs 15 "printf 'vbig\nmxe' | $velmora"
else
  w=$(seconds wc -l big.txt); c=$(seconds "$conta" big.txt); l=$(seconds listing)
  printf 'wc -l %.3f s, counting %.3f s (%.2fx), first screen %.3f s (%.2fx)\n' \
    "$w" "$c" "$(echo "$c / $w" | bc -l)" "$l" "$(echo "$l / $w" | bc -l)"
fi

echo "== peak memory (listing the first record)"
for f in big uno; do
  printf 'v%s\nmxe' "$f" | /usr/bin/time -f "$f.txt: %M KiB" "$velmora" > /dev/null
done

echo "== write calls per menu screen in a terminal (40 redraws)"
if command -v strace > /dev/null && command -v script > /dev/null; then
  { for i in $(seq 40); do printf x; sleep 0.05; done; printf e; sleep 0.2; printf x; sleep 0.2; } |
    script -qfec "strace -o trace -e trace=write $velmora" /dev/null > /dev/null
  writes=$(grep -c '^write(1,' trace)
  printf '%d write calls for 42 screens: %.3f per screen\n' "$writes" "$(echo "$writes / 42" | bc -l)"
else
  echo "strace or script missing: skipped"
fi

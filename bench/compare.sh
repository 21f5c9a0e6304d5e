#!/usr/bin/env bash
# Measures Velmora on 512 MiB data files against `wc -l` on the same file:
# counting time, the listing's first screen, the first screen after a long
# run of blank lines and the last step before a long run of spaces, peak
# memory (also over a long piped session), and write calls per menu screen
# in a terminal.  Usage: bench/compare.sh [build directory]   (default: build)
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
velmora=$build/velmora
conta=$build/bench/velmora_conta
for t in "$velmora" "$conta"; do
  [ -x "$t" ] || { echo "missing $t: build first (cmake --build $build)" >&2; exit 1; }
done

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

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
seconds() {  # median wall time of 11 runs of "$@", after 2 warm-up runs
  for i in $(seq 13); do
    s=$(date +%s.%N); "$@" > /dev/null; e=$(date +%s.%N)
    [ "$i" -gt 2 ] && echo "$e - $s" | bc -l
  done | median
}
listing() { printf 'v%s\n%sxe' "$1" "$2" | "$velmora"; }

echo "== counting and the listing, against wc -l on the same file"
# big: counting, and the first screen; lead: the first screen after the
# blank lines; tail: the first screen and the step past the last record.
if command -v hyperfine > /dev/null; then
  hyperfine -N --warmup 3 --runs 15 "wc -l big.txt" "$conta big.txt"
  hyperfine --warmup 3 --runs 15 "printf 'vbig\nmxe' | $velmora"
  hyperfine --warmup 2 --runs 11 "wc -l lead.txt" "printf 'vlead\nmxe' | $velmora"
  hyperfine --warmup 2 --runs 11 "wc -l tail.txt" "printf 'vtail\nsxe' | $velmora"
else
  w=$(seconds wc -l big.txt); c=$(seconds "$conta" big.txt); l=$(seconds listing big m)
  printf 'wc -l %.3f s, counting %.3f s (%.2fx), first screen %.3f s (%.2fx)\n' \
    "$w" "$c" "$(echo "$c / $w" | bc -l)" "$l" "$(echo "$l / $w" | bc -l)"
  w=$(seconds wc -l lead.txt); l=$(seconds listing lead m)
  printf 'blank lines first: wc -l %.3f s, first screen %.3f s (%.2fx)\n' \
    "$w" "$l" "$(echo "$l / $w" | bc -l)"
  w=$(seconds wc -l tail.txt); l=$(seconds listing tail s)
  printf 'spaces last: wc -l %.3f s, first screen and last step %.3f s (%.2fx)\n' \
    "$w" "$l" "$(echo "$l / $w" | bc -l)"
fi

echo "== peak memory (listing the first record)"
for f in big uno; do
  printf 'v%s\nmxe' "$f" | /usr/bin/time -f "$f.txt: %M KiB" "$velmora" > /dev/null
done
echo "== peak memory over a long piped session (200,000 menu keys, then E)"
for keys in 10 200000; do
  { head -c "$keys" /dev/zero | tr '\0' x; printf e; } |
    /usr/bin/time -f "$keys keys: %M KiB" "$velmora" > /dev/null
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

#!/usr/bin/env bash
# Instructions executed by one whole lavra-semente run of the current tree and of the program as it
# stood at commit 1c93c87 (the plain annealing), each counted by callgrind at the same seed with
# standard input from /dev/null, on the example tables and on bench/tables/realistic. The two
# reports must agree to the byte, but for the elapsed time.
#
# usage: bench/instructions.sh [SEED]     (default seed 1)
# Builds the current tree with `cmake --workflow --preset build` (build/release) and commit 1c93c87
# from `git archive` in a temporary folder, both as Release. Needs git, cmake, a C++20 compiler and
# valgrind.
set -euo pipefail
cd "$(dirname "$0")/.."
seed=${1:-1}
baseline=1c93c87
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

echo "building the current tree in build/release and $baseline in $work" >&2
cmake --workflow --preset build >"$work/build.log" 2>&1 || { cat "$work/build.log" >&2; exit 1; }
mkdir "$work/baseline"
git archive "$baseline" | tar -x -C "$work/baseline"
{
  cmake -S "$work/baseline" -B "$work/baseline/build" -DCMAKE_BUILD_TYPE=Release -DLAVRA_TESTS=OFF &&
    cmake --build "$work/baseline/build" --target lavra-semente -j 8
} >"$work/build.log" 2>&1 || { cat "$work/build.log" >&2; exit 1; }

# count PROGRAM TABLES REPORT: prints the instructions of one run in the folder TABLES and writes
# its report, with the elapsed time blanked, to REPORT.
count() {
  (cd "$2" && valgrind --tool=callgrind --callgrind-out-file="$work/callgrind.out" "$1" "$seed" \
    </dev/null >"$3.raw" 2>"$work/valgrind.log") || { cat "$work/valgrind.log" >&2; exit 1; }
  sed 's/Tempo de execucao = *[0-9.]*/Tempo de execucao = (tempo)/' "$3.raw" >"$3"
  sed -n 's/^summary: //p' "$work/callgrind.out"
}

printf 'seed %s\n%-24s %14s %14s %7s\n' "$seed" tables "$baseline" "current" ratio
for tables in examples bench/tables/realistic; do
  before=$(count "$work/baseline/build/lavra-semente" "$tables" "$work/before.txt")
  after=$(count "$PWD/build/release/lavra-semente" "$tables" "$work/after.txt")
  if ! cmp -s "$work/before.txt" "$work/after.txt"; then
    echo "the reports differ on $tables:" >&2
    diff "$work/before.txt" "$work/after.txt" >&2 || true
    exit 1
  fi
  awk -v t="$tables" -v b="$before" -v a="$after" \
    'BEGIN { printf "%-24s %14d %14d %7.3f\n", t, b, a, a / b }'
done
echo "the reports are the same but for the elapsed time"

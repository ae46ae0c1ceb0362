#!/usr/bin/env bash
# How often a full lavra run ends at the proven optimum: runs lavra-semente for seeds 1 ... N
# (random start, probe, annealing and local search, exactly as lavra runs them) on the tables in
# a folder, and compares each printed fo with lavra-exato's optimum.
#
# usage: tools/quality.sh [SEEDS] [TABLE_FOLDER] [BUILD_FOLDER]
#        defaults: 200, examples, build/release (made by `cmake --workflow --preset build`)
set -euo pipefail
seeds=${1:-200}
tables=$(cd "${2:-examples}" && pwd)
build=$(cd "${3:-build/release}" && pwd)

optimum=$(cd "$tables" && "$build/lavra-exato" </dev/null | sed -n 's/^fo otimo =\([-0-9.]*\) $/\1/p')
[ -n "$optimum" ] || { echo "lavra-exato gave no optimum for $tables" >&2; exit 1; }

seq 1 "$seeds" |
  xargs -P "$(nproc)" -I{} sh -c \
    'cd "$1" && "$2/lavra-semente" {} </dev/null | sed -n "s/^fo =\([-0-9.]*\) \$/{} \1/p"' \
    _ "$tables" "$build" |
  sort -n |
  awk -v optimum="$optimum" -v seeds="$seeds" '
    { runs++; gap = optimum - $2; total += gap
      if (gap == 0) at_optimum++
      if (gap > worst) { worst = gap; worst_seed = $1 } }
    END {
      if (runs != seeds) { print "only " runs " of " seeds " runs reported a fo" > "/dev/stderr"; exit 1 }
      printf "| seeds | at the optimum | mean gap in fo | worst gap in fo (seed) | proven optimum |\n"
      printf "|---|---|---|---|---|\n"
      printf "| 1 ... %d | %d (%.1f %%) | %.6f | %.6f (%d) | %s |\n", seeds, at_optimum,
             100 * at_optimum / runs, total / runs, worst, worst_seed, optimum
    }'

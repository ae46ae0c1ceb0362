#!/usr/bin/env bash
# How close a full lavra run comes to the proven optimum: runs lavra-semente for seeds 1 ... N
# (random start, probe, annealing and local search, exactly as lavra runs them) on the tables in
# a folder, and checks each printed plan with `lavra-exato --plano`: its gap to the optimum in fo
# and in per cent, and whether any plan is better.
#
# usage: tools/quality.sh [SEEDS] [TABLE_FOLDER] [BUILD_FOLDER]
#        defaults: 200, examples, build/release (made by `cmake --workflow --preset build`)
set -euo pipefail
seeds=${1:-200}
tables=$(cd "${2:-examples}" && pwd)
build=$(cd "${3:-build/release}" && pwd)

optimum=$(cd "$tables" && "$build/lavra-exato" --csv </dev/null | awk -F, 'NR == 2 { print $1 }')
[ -n "$optimum" ] || { echo "lavra-exato gave no optimum for $tables" >&2; exit 1; }

# One line a seed: seed, fo, gap in fo, gap in per cent, plans better than lavra's.
check_seed() {
  local seed=$1 plan
  plan=$(cd "$tables" && "$build/lavra-semente" "$seed" </dev/null |
    sed -n 's/^Mina [0-9]*=\([0-9]*\) $/\1/p' | tr '\n' ' ')
  # shellcheck disable=SC2086 # one argument per mine
  (cd "$tables" && "$build/lavra-exato" --plano $plan --csv </dev/null) |
    awk -F, -v seed="$seed" '$1 == "dado" { print seed, $2, $6, $7, $8 }'
}
export -f check_seed
export tables build

seq 1 "$seeds" |
  xargs -P "$(nproc)" -I{} bash -c 'check_seed {}' |
  sort -n |
  awk -v optimum="$optimum" -v seeds="$seeds" '
    { runs++; total += $3; total_per_cent += $4
      if ($5 == 0) at_optimum++
      if (runs == 1 || $3 > worst) { worst = $3; worst_seed = $1 }
      if (runs == 1 || $4 > worst_per_cent) { worst_per_cent = $4; worst_per_cent_seed = $1 } }
    END {
      if (runs != seeds) { print "only " runs " of " seeds " runs were checked" > "/dev/stderr"; exit 1 }
      printf "| seeds | at the optimum | mean gap in fo | worst gap in fo (seed) | mean gap in per cent | worst gap in per cent (seed) | proven optimum |\n"
      printf "|---|---|---|---|---|---|---|\n"
      printf "| 1 ... %d | %d (%.1f %%) | %.6f | %.6f (%d) | %.2f %% | %.2f %% (%d) | %s |\n", seeds,
             at_optimum, 100 * at_optimum / runs, total / runs, worst, worst_seed,
             total_per_cent / runs, worst_per_cent, worst_per_cent_seed, optimum
    }'

#!/usr/bin/env bash
# The scaling table: lavra-exato on generated tables beside CBC (Debian's coinor-cbc) and GLPK
# (Debian's glpk-utils), each given the same problem as an LP file. Both solvers are measuring
# sticks only: never linked, never a test oracle. All three run in turn on one processor, so
# lavra-exato runs one thread and the solvers their single-threaded searches.
#
# usage: bench/scaling/scaling.sh [LAVRA_EXATO] [SECONDS]
#        defaults: build/release/lavra-exato, 60 s a run (a run cut at the limit shows "> 60")
#        LAVRA_PROCESSOR=K runs on processor K (default: the last one)
# The tables are written under build/scaling/ from fixed seeds, so every run measures the same.
# Times are wall seconds of whole runs, start to exit: reading the tables or the LP included.
set -euo pipefail
cd "$(dirname "$0")/../.."
source bench/scaling/setup.sh scaling.sh 60 "$@"

# COMMAND...: runs it cut at the limit and prints its wall seconds; its output is in $work/out.txt.
# A run under a second is run five times and its least time kept, for every program alike: at a
# few hundredths of a second one run is mostly the machine's noise. The caller decides from the
# output whether the run proved its optimum.
timed() {
  local start end status=0 seconds least="" run
  for run in 1 2 3 4 5; do
    start=$(date +%s.%N)
    timeout "$limit" taskset -c "$processor" "$@" >"$work/out.txt" 2>&1 || status=$?
    end=$(date +%s.%N)
    if [ "$status" -eq 124 ]; then
      echo cut
      return
    elif [ "$status" -ne 0 ]; then
      echo "failed (status $status)"
      return
    fi
    seconds=$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.3f\n", b - a }')
    least=$(awk -v a="$seconds" -v b="${least:-$seconds}" 'BEGIN { printf "%.3f\n", a < b ? a : b }')
    awk -v a="$seconds" 'BEGIN { exit !(a >= 1) }' && break
  done
  echo "$least"
}

# SECONDS_OR_CUT PROVEN: the cell of a time; a run that ended without its proof is shown as
# failed with its output's last line, so that a broken run is never read as a slow one.
cell() {
  if [ "$1" = cut ]; then
    echo "> $limit"
  elif [[ "$1" == failed* ]] || [ "$2" != yes ]; then
    echo "failed: $(tail -n 1 "$work/out.txt" | tr -d '|' | cut -c1-60)"
  else
    echo "$1"
  fi
}

# LAVRA_CELL SOLVER_CELL: lavra-exato's time over the solver's; "> x" or "< x" where one is cut.
ratio() {
  awk -v a="$1" -v b="$2" -v limit="$limit" 'BEGIN {
    if (a ~ /^failed/ || b ~ /^failed/) { print "-"; exit }
    cut_a = (a ~ /^>/); cut_b = (b ~ /^>/)
    if (cut_a && cut_b) { print "both cut"; exit }
    if (cut_a) { printf "> %.3g\n", limit / (b > 0.001 ? b : 0.001); exit }
    if (cut_b) { printf "< %.3g\n", a / limit; exit }
    printf "%.3g\n", a / (b > 0.001 ? b : 0.001)
  }'
}

echo "| table | N x M | target | exact arithmetic | float arithmetic | CBC | GLPK | exact / CBC | exact / GLPK | float / CBC | float / GLPK | exact optimum | float optimum | CBC objective | GLPK objective |"
echo "|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|"
while read -r kind n m; do
  folder="$work/$kind-${n}x$m"
  target=$(python3 bench/scaling/tables.py "$kind" "$n" "$m" 1 "$folder")

  # Each arithmetic's proof alone: the exact one, then lavra's float one.
  seconds=$(cd "$folder" && timed "$exato" --minas "$n" --opcoes "$m" --meta "$target" \
    --aritmetica exata)
  exact_fo=$(sed -n 's/^fo otimo na aritmetica exata *= *//p' "$work/out.txt" | tr -d ' ' |
    head -n 1)
  exact_cell=$(cell "$seconds" "$([ -n "$exact_fo" ] && echo yes)")
  [ -n "$exact_fo" ] && [ "$seconds" != cut ] || exact_fo="not proven"
  seconds=$(cd "$folder" && timed "$exato" --minas "$n" --opcoes "$m" --meta "$target" \
    --aritmetica float)
  fo=$(sed -n 's/^fo otimo *= *//p' "$work/out.txt" | tr -d ' ' | head -n 1)
  exato_cell=$(cell "$seconds" "$([ -n "$fo" ] && echo yes)")
  [ -n "$fo" ] && [ "$seconds" != cut ] || fo="not proven"

  cbc_cell=- cbc_value=- cbc_ratio=- exact_cbc_ratio=-
  if $have_cbc; then
    seconds=$(timed cbc "$folder/plano.lp" threads 1 solve)
    proven=$(grep -q '^Result - Optimal solution found' "$work/out.txt" && echo yes || true)
    cbc_cell=$(cell "$seconds" "$proven")
    cbc_value="not proven"
    if [ "$cbc_cell" = "$seconds" ]; then
      cbc_value=$(sed -n 's/^Objective value: *//p' "$work/out.txt" | head -n 1)
    fi
    cbc_ratio=$(ratio "$exato_cell" "$cbc_cell")
    exact_cbc_ratio=$(ratio "$exact_cell" "$cbc_cell")
  fi

  glpk_cell=- glpk_value=- glpk_ratio=- exact_glpk_ratio=-
  if $have_glpk; then
    rm -f "$work/glpk.txt"
    seconds=$(timed glpsol --lp "$folder/plano.lp" -o "$work/glpk.txt")
    proven=$(grep -q '^INTEGER OPTIMAL SOLUTION FOUND' "$work/out.txt" && echo yes || true)
    glpk_cell=$(cell "$seconds" "$proven")
    glpk_value="not proven"
    if [ "$glpk_cell" = "$seconds" ]; then
      glpk_value=$(sed -n 's/^Objective: *obj = *\([^ ]*\).*/\1/p' "$work/glpk.txt" | head -n 1)
    fi
    glpk_ratio=$(ratio "$exato_cell" "$glpk_cell")
    exact_glpk_ratio=$(ratio "$exact_cell" "$glpk_cell")
  fi

  echo "| $kind | $n x $m | $target | $exact_cell | $exato_cell | $cbc_cell | $glpk_cell | $exact_cbc_ratio | $exact_glpk_ratio | $cbc_ratio | $glpk_ratio | $exact_fo | $fo | $cbc_value | $glpk_value |"
done < <(grep -v "^#" bench/scaling/tables.txt)

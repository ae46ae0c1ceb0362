#!/usr/bin/env bash
# The scaling tables again, in instructions: each whole run's count of executed instructions
# (valgrind's callgrind), lavra-exato's exact-arithmetic proof beside CBC and GLPK. A count of
# instructions does not move with the machine's load, so it compares the runs of a few hundredths
# of a second whose wall times are mostly the machine's noise; it does not see the time lost
# waiting on memory, which wall time does (scaling.sh gives both sides of that).
#
# usage: bench/scaling/instructions.sh [LAVRA_EXATO] [SECONDS]
#        defaults: build/release/lavra-exato, 120 s a run under valgrind (a run cut shows "> 120 s")
# The tables are those of scaling.sh (bench/scaling/tables.txt), written under build/scaling/.
set -euo pipefail
cd "$(dirname "$0")/../.."
source bench/scaling/setup.sh instructions.sh 120 "$@"
command -v valgrind >/dev/null || {
  echo "instructions.sh: valgrind is not installed (apt-get install valgrind)" >&2
  exit 1
}

# PROVEN_PATTERN COMMAND...: the instructions of one run on one processor (so lavra-exato runs one
# thread), "> N s" where it was cut, "not proven" where it ended without the pattern in its output.
counted() {
  local pattern=$1 status=0
  shift
  timeout "$limit" taskset -c "$processor" valgrind --tool=callgrind \
    --callgrind-out-file=/dev/null "$@" >"$work/counted-out.txt" 2>"$work/counted-valgrind.txt" || status=$?
  if [ "$status" -eq 124 ]; then
    echo "> $limit s"
  elif [ "$status" -ne 0 ] || ! grep -q "$pattern" "$work/counted-out.txt"; then
    echo "not proven"
  else
    sed -n 's/.*refs: *//p' "$work/counted-valgrind.txt" | tr -d ','
  fi
}

# OURS THEIRS: the ratio of two counts, "-" where either is not a count.
ratio() {
  if [[ "$1" =~ ^[0-9]+$ ]] && [[ "$2" =~ ^[0-9]+$ ]]; then
    awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3g\n", a / b }'
  else
    echo -
  fi
}

# COUNT: in millions, as the table shows it.
millions() {
  if [[ "$1" =~ ^[0-9]+$ ]]; then
    awk -v a="$1" 'BEGIN { printf "%.1f M\n", a / 1e6 }'
  else
    echo "$1"
  fi
}

echo "| table | N x M | exact arithmetic | CBC | GLPK | exact / CBC | exact / GLPK |"
echo "|---|---|---|---|---|---|---|"
while read -r kind n m; do
  folder="$work/$kind-${n}x$m"
  target=$(python3 bench/scaling/tables.py "$kind" "$n" "$m" 1 "$folder")
  exact=$(cd "$folder" && counted '^fo otimo na aritmetica exata' "$exato" --minas "$n" \
    --opcoes "$m" --meta "$target" --aritmetica exata)
  cbc=- glpk=-
  if $have_cbc; then
    cbc=$(counted '^Result - Optimal solution found' cbc "$folder/plano.lp" threads 1 solve)
  fi
  if $have_glpk; then
    glpk=$(counted '^INTEGER OPTIMAL SOLUTION FOUND' glpsol --lp "$folder/plano.lp" \
      -o "$work/counted-glpk.txt")
  fi
  echo "| $kind | $n x $m | $(millions "$exact") | $(millions "$cbc") | $(millions "$glpk") | $(ratio "$exact" "$cbc") | $(ratio "$exact" "$glpk") |"
done < <(grep -v "^#" bench/scaling/tables.txt)

#!/usr/bin/env bash
# The scaling table: lavra-exato on generated tables, one processor and all, beside CBC (Debian's
# coinor-cbc, when installed; a measuring stick only) on the same problem, one thread.
#
# usage: bench/scaling/scaling.sh [LAVRA_EXATO] [SECONDS]
#        defaults: build/release/lavra-exato, 30 (a run cut at the limit shows "> 30")
# The tables are written under build/scaling/ from fixed seeds, so every run measures the same.
set -euo pipefail
cd "$(dirname "$0")/../.."
exato=$(realpath "${1:-build/release/lavra-exato}")
limit=${2:-30}
work=$(pwd)/build/scaling
mkdir -p "$work"
one_processor=$(( $(nproc) - 1 ))

seconds() {  # COMMAND...: wall seconds, or "> limit"
  local start end
  start=$(date +%s.%N)
  if timeout "$limit" "$@" >"$work/out.txt" 2>/dev/null || [ $? -eq 2 ]; then
    end=$(date +%s.%N)
    if [ "$(grep -c '^fo otimo\|^Objective value' "$work/out.txt")" -eq 0 ]; then
      echo "> $limit"
    else
      printf '%.2f\n' "$(echo "$end - $start" | bc)"
    fi
  else
    echo "> $limit"
  fi
}

echo "| table | N x M | one processor | all processors | CBC, one thread | fo otimo |"
echo "|---|---|---|---|---|---|"
while read -r kind n m; do
  folder="$work/$kind-${n}x$m"
  target=$(python3 bench/scaling/tables.py "$kind" "$n" "$m" 1 "$folder")
  one=$(cd "$folder" && seconds taskset -c "$one_processor" "$exato" --minas "$n" --opcoes "$m" --meta "$target")
  value=$(grep '^fo otimo' "$work/out.txt" | sed 's/^fo otimo =//;s/ *$//' || true)
  all=$(cd "$folder" && seconds "$exato" --minas "$n" --opcoes "$m" --meta "$target")
  cbc_time=-
  if command -v cbc >/dev/null; then
    cbc_time=$(seconds taskset -c "$one_processor" cbc "$folder/plano.lp" threads 1 solve)
  fi
  echo "| $kind | $n x $m | $one | $all | $cbc_time | $value |"
done <<'TABLES'
realistic 7 16
realistic 15 16
realistic 30 16
realistic 50 16
realistic 100 16
realistic 200 16
realistic 7 100
realistic 6 1000
exact90 10 16
tradeoff 10 16
magnitudes 15 16
proportional 7 64
proportional 7 100
TABLES

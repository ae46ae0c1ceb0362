# Sourced by scaling.sh and instructions.sh: SCRIPT DEFAULT_SECONDS [LAVRA_EXATO] [SECONDS] sets
# exato, limit, processor (LAVRA_PROCESSOR, default the last one), work (build/scaling/, where
# the tables are written) and have_cbc, have_glpk; a wrong argument ends the script with status 1.
script=$1
exato=$(realpath -m "${3:-build/release/lavra-exato}")
limit=${4:-$2}
if [ ! -x "$exato" ]; then
  echo "$script: no lavra-exato at $exato (build it with: cmake --workflow --preset build)" >&2
  exit 1
fi
if ! [[ "$limit" =~ ^[0-9]+$ ]] || [ "$limit" -eq 0 ]; then
  echo "$script: the limit is a whole number of seconds above 0, not \"$limit\"" >&2
  exit 1
fi
processor=${LAVRA_PROCESSOR:-$(($(nproc) - 1))}
work=$(pwd)/build/scaling
mkdir -p "$work"
have_cbc=false have_glpk=false
command -v cbc >/dev/null && have_cbc=true
command -v glpsol >/dev/null && have_glpk=true

#!/usr/bin/env bash
# Puts each small fault of tools/mutants.txt into a scratch copy of the source, one at a time,
# builds it, runs the test suite and prints whether the suite caught the fault. The real tree is
# never changed. A fault whose text is not found exactly once in its file is an error, so the
# list cannot fall out of step with the source unnoticed.
#
# usage: tools/mutants.sh [MUTANT_LIST] [SUITE_TIME_LIMIT_SECONDS]
#        defaults: tools/mutants.txt, 60 (a suite that runs longer counts as a hang: caught)
# MUTANTS_CMAKE_OPTIONS adds options to the configure step, such as -DLAVRA_PORTABLE=ON for the
# faults of the portable forms, which only that build compiles.
set -euo pipefail
cd "$(dirname "$0")/.."
list=$(cd "$(dirname "${1:-tools/mutants.txt}")" && pwd)/$(basename "${1:-tools/mutants.txt}")
limit=${2:-60}
jobs=$(nproc 2>/dev/null || echo 4)

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
tar --exclude=./build --exclude=./.git -cf - . | tar -xf - -C "$scratch"
build="$scratch/build"

build_and_test() {
  cmake --build "$build" -j "$jobs" >"$scratch/build.log" 2>&1 || return 2
  timeout "$limit" ctest --test-dir "$build" -j "$jobs" >"$scratch/test.log" 2>&1 || return 1
}

# Occurrences of the exact text in the file, counted by awk's literal index().
occurrences() {
  FIND="$2" awk 'BEGIN { n = 0; f = ENVIRON["FIND"] }
    { line = $0; while ((k = index(line, f)) > 0) { n++; line = substr(line, k + length(f)) } }
    END { print n }' "$1"
}

echo "building the unchanged source in $build"
# shellcheck disable=SC2086 # the options are words
cmake -S "$scratch" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo ${MUTANTS_CMAKE_OPTIONS:-} \
  >"$scratch/configure.log" 2>&1
if ! build_and_test; then
  echo "the unchanged source does not pass its own suite; see:"
  tail -n 30 "$scratch/build.log" "$scratch/test.log"
  exit 1
fi

names=() files=() finds=() withs=()
name='' file='' find='' with=''
while IFS= read -r line || [ -n "$line" ]; do
  case "$line" in
    'name: '*) name=${line#name: } ;;
    'file: '*) file=${line#file: } ;;
    'find: '*) find=${line#find: } ;;
    'with: '*)
      with=${line#with: }
      names+=("$name") files+=("$file") finds+=("$find") withs+=("$with")
      name='' file='' find='' with=''
      ;;
    '' | '#'*) ;;
    *) echo "unreadable line in $list: $line" >&2; exit 1 ;;
  esac
done <"$list"

errors=0
for k in "${!names[@]}"; do
  target="$scratch/${files[k]}"
  if [ ! -f "$target" ] || [ "$(occurrences "$target" "${finds[k]}")" != 1 ]; then
    echo "pattern not found exactly once in ${files[k]}: ${names[k]}" >&2
    errors=$((errors + 1))
  fi
done
[ "$errors" -eq 0 ] || exit 1

caught=0 survived=0 broken=0
printf '| %s | %s | %s |\n|---|---|---|\n' "change" "file" "result"
for k in "${!names[@]}"; do
  target="$scratch/${files[k]}"
  cp "$target" "$scratch/original"
  FIND="${finds[k]}" WITH="${withs[k]}" awk 'BEGIN { f = ENVIRON["FIND"]; w = ENVIRON["WITH"] }
    { k = index($0, f); if (k > 0) $0 = substr($0, 1, k - 1) w substr($0, k + length(f)); print }' \
    "$scratch/original" >"$target"
  status=0
  build_and_test || status=$?
  case $status in
    0) result="survived"; survived=$((survived + 1)) ;;
    1)
      if grep -q 'tests failed out of' "$scratch/test.log"; then
        result="caught"
      else
        result="caught (hang: the suite ran past ${limit} s)"
      fi
      caught=$((caught + 1))
      ;;
    *) result="does not build"; broken=$((broken + 1)) ;;
  esac
  printf '| %s | %s | %s |\n' "${names[k]}" "${files[k]}" "$result"
  cp "$scratch/original" "$target"
done
echo
echo "$caught caught, $survived survived, $broken do not build, of ${#names[@]}"
[ "$survived" -eq 0 ] && [ "$broken" -eq 0 ]

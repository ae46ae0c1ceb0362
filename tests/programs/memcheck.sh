#!/usr/bin/env bash
# Valgrind memcheck over a complete run and over each way a run can fail. Every path must show
# 0 errors and 0 bytes definitely lost; a complete run must also free every block. The failure
# paths end the process without releasing what was allocated before, so memory still reachable
# at exit is expected there: exactly the selection and table blocks allocated by then, nothing
# else (an open file, say).
#
# usage: tests/programs/memcheck.sh BUILD_FOLDER   (a build of the default preset, with the tests)
set -euo pipefail
build=$(cd "${1:?usage: tests/programs/memcheck.sh BUILD_FOLDER}" && pwd)
examples=$(cd "$(dirname "$0")/../../examples" && pwd)
fixtures=$(cd "$(dirname "$0")/../fixtures" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# memcheck NAME EXPECTED_STATUS BLOCKS_IN_USE_AT_EXIT PROGRAM [ARGUMENTS...], run in $work/NAME
memcheck() {
  local name=$1 expected=$2 blocks=$3
  shift 3
  local log="$work/$name.log" status=0
  (cd "$work/$name" && valgrind --leak-check=full --show-leak-kinds=definite \
    --errors-for-leak-kinds=definite --error-exitcode=99 --log-file="$log" "$@" \
    </dev/null >"$work/$name.out" 2>&1) || status=$?
  local errors lost in_use
  errors=$(sed -n 's/.*ERROR SUMMARY: \([0-9,]*\) errors.*/\1/p' "$log")
  lost=$(sed -n 's/.*definitely lost: \([0-9,]*\) bytes.*/\1/p' "$log")
  in_use=$(sed -n 's/.*in use at exit: \([0-9,]*\) bytes in \([0-9,]*\) blocks.*/\1 bytes in \2 blocks/p' "$log")
  local in_use_blocks=${in_use##* in }
  printf '%-34s status %s, %s errors, definitely lost %s bytes, in use at exit %s\n' \
    "$name" "$status" "$errors" "${lost:-0}" "$in_use"
  if [ "$status" != "$expected" ] || [ "$errors" != "0" ] || [ "${lost:-0}" != "0" ] ||
    [ "$in_use_blocks" != "$blocks blocks" ]; then
    echo "  FAILED (expected status $expected and $blocks blocks in use at exit); valgrind said:"
    sed 's/^/  | /' "$log"
    failures=$((failures + 1))
  fi
}

# table folder NAME: the example tables, then each "FILE=TEXT" argument written over them
tables() {
  local name=$1
  shift
  mkdir -p "$work/$name"
  cp "$examples/producao.txt" "$examples/vpl.txt" "$work/$name/"
  local pair
  for pair in "$@"; do
    if [ "${pair#*=}" = "(none)" ]; then rm -f "$work/$name/${pair%%=*}"; else
      printf '%s' "${pair#*=}" >"$work/$name/${pair%%=*}"; fi
  done
}

# Blocks a run holds: the selection, then per table a row array and 7 rows (17 in all); the
# annealing adds two selections.
tables complete-run
memcheck complete-run 0 0 "$build/lavra"
tables exact-complete-run
memcheck exact-complete-run 0 0 "$build/lavra-exato"
tables exact-arithmetic
memcheck exact-arithmetic 0 0 "$build/lavra-exato" --aritmetica exata
tables exact-both-arithmetics
memcheck exact-both-arithmetics 0 0 "$build/lavra-exato" --aritmetica ambas
# The first 2 x 3 numbers of the example (lavra-exato warns about the rest): the best plans'
# arrays and the plan check, each released.
tables exact-best-plans
memcheck exact-best-plans 0 0 "$build/lavra-exato" --minas 2 --opcoes 3 --melhores 4
tables exact-plan-check
memcheck exact-plan-check 0 0 "$build/lavra-exato" --minas 2 --opcoes 3 --plano 0 2 --csv
# The curve with every point, the targets with the chart, and a plan checked with the chart and
# the HTML report.
tables exact-frontier
memcheck exact-frontier 0 0 "$build/lavra-exato" --fronteira --csv
tables exact-targets
memcheck exact-targets 0 0 "$build/lavra-exato" --metas 85:95:1 --grafico g.svg
tables exact-files
memcheck exact-files 0 0 "$build/lavra-exato" --grafico g.svg --relatorio r.html \
  --plano 11 11 15 5 9 7 15
# The workbook of every sheet it may have: the best plans, and the curve with the targets.
tables exact-workbook-best
memcheck exact-workbook-best 0 0 "$build/lavra-exato" --melhores 3 --xlsx r.xlsx
tables exact-workbook-curve
memcheck exact-workbook-curve 0 0 "$build/lavra-exato" --fronteira --fixar 2=3 --xlsx r.xlsx
tables exact-workbook-targets
memcheck exact-workbook-targets 0 0 "$build/lavra-exato" --metas 85:95:1 --xlsx r.xlsx
# A lavra report of other tables: refused once the tables are read.
tables exact-report-of-other-tables lavra.txt="$(printf 'Mina %s=0 \n' 1 2 3 4 5 6 7)
fo =1.000000 "
memcheck exact-report-of-other-tables 1 17 "$build/lavra-exato" --plano-de lavra.txt
tables missing-producao producao.txt="(none)"
memcheck missing-producao 1 17 "$build/lavra"
tables missing-vpl vpl.txt="(none)"
memcheck missing-vpl 1 17 "$build/lavra"
tables malformed-producao producao.txt="1 2 3,5 4"
memcheck malformed-producao 1 17 "$build/lavra"
tables truncated-vpl vpl.txt="1 2 3"
memcheck truncated-vpl 1 17 "$build/lavra"
tables exact-malformed-vpl vpl.txt="1e39"
memcheck exact-malformed-vpl 1 17 "$build/lavra-exato"
# The spreadsheet exports: converted and read, and one refused; each releases all it took.
mkdir -p "$work/export-converted"
memcheck export-converted 0 0 "$build/lavra-tabelas" "$examples/planilha.csv"
tables export-refused
memcheck export-refused 1 0 "$build/lavra-tabelas" "$examples/producao.csv" "$examples/vpl.csv"
tables exact-export
memcheck exact-export 0 0 "$build/lavra-exato" --planilha "$examples/producao.csv" "$examples/vpl.csv"
# The workbooks: an .xlsx converted, an .ods refused at a cell, and two read by lavra-exato.
mkdir -p "$work/workbook-converted"
memcheck workbook-converted 0 0 "$build/lavra-tabelas" "$fixtures/planilhas.xlsx"
mkdir -p "$work/workbook-refused"
memcheck workbook-refused 1 0 "$build/lavra-tabelas" --aba Erro "$fixtures/planilhas.ods"
tables exact-workbook
memcheck exact-workbook 0 0 "$build/lavra-exato" --planilha "$fixtures/producao.ods" \
  "$fixtures/vpl.xlsx" --aba Tabela
tables selection-memory
LAVRA_FAIL_ALLOCATION=1 memcheck selection-memory 1 0 "$build/lavra_at_seed" 1
tables row-memory
LAVRA_FAIL_ALLOCATION=12 memcheck row-memory 1 11 "$build/lavra_at_seed" 1
tables annealing-memory
LAVRA_FAIL_ALLOCATION=19 memcheck annealing-memory 1 18 "$build/lavra_at_seed" 1

if [ "$failures" -gt 0 ]; then
  echo "memcheck: $failures path(s) failed"
  exit 1
fi
echo "memcheck: every path clean"

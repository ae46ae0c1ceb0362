#!/usr/bin/env bash
# The workbooks of lavra-exato --xlsx from the Windows program (run under wine) and from the Linux
# one, on the example tables, for the runs the test suite reads back: they must be the same
# bytes, and LibreOffice must read every sheet of the Windows ones. Usage:
#   tools/windows_workbooks.sh WINDOWS_EXE LINUX_PROGRAM
set -euo pipefail
windows=$(realpath "$1")
linux=$(realpath "$2")
examples=$(realpath "$(dirname "$0")/../examples")
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
cp "$examples/producao.txt" "$examples/vpl.txt" "$folder"
cd "$folder"
runs=("" "--melhores 3" "--fronteira" "--metas 84:96:0.5" "--fixar 3=2 --excluir 1=10 --meta 85")
for k in "${!runs[@]}"; do
  # shellcheck disable=SC2086 # each run is its words
  wine "$windows" ${runs[$k]} --xlsx "windows$k.xlsx" >/dev/null 2>&1 </dev/null
  # shellcheck disable=SC2086
  "$linux" ${runs[$k]} --xlsx "linux$k.xlsx" >/dev/null </dev/null
  if ! cmp "windows$k.xlsx" "linux$k.xlsx"; then
    echo "lavra-exato.exe ${runs[$k]} --xlsx writes a workbook other than the Linux program's"
    exit 1
  fi
  soffice --headless "-env:UserInstallation=file://$folder/perfil" --convert-to \
    'csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,true,false,false,-1' \
    --outdir "csv$k" "windows$k.xlsx" >"convert$k.txt" 2>&1
  sheets=$(grep -c '^Writing sheet ' "convert$k.txt" || true)
  if [ "$sheets" -lt 2 ] || ! grep -q '^fo,' "csv$k/windows$k-Plano.csv"; then
    echo "LibreOffice did not read the Windows workbook of: ${runs[$k]}"
    cat "convert$k.txt"
    exit 1
  fi
  echo "lavra-exato.exe ${runs[$k]} --xlsx: the Linux program's bytes, $sheets sheets read back"
done

#!/usr/bin/env bash
# The chart and the HTML report of the example tables, with lavra's plan for seed 1 checked
# against the optimum, as docs/behaviour.md shows them: docs/exemplo-grafico.svg,
# docs/exemplo-relatorio.html and a screenshot of the chart, docs/exemplo-grafico.png (needs
# chromium). Run from anywhere after a build; BUILD_FOLDER defaults to build/release.
#
#   cmake --workflow --preset build && tools/example_views.sh [BUILD_FOLDER]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build/release}" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$root/examples/producao.txt" "$root/examples/vpl.txt" "$work/"
mkdir -p "$root/docs"
cd "$work"
"$build/lavra-semente" 1 </dev/null >lavra.txt
"$build/lavra-exato" --plano-de lavra.txt --grafico "$root/docs/exemplo-grafico.svg" \
  --relatorio "$root/docs/exemplo-relatorio.html"
chromium --headless --no-sandbox --disable-gpu --hide-scrollbars --user-data-dir="$work/perfil" \
  --window-size=900,900 --screenshot="$root/docs/exemplo-grafico.png" \
  "file://$root/docs/exemplo-grafico.svg" >/dev/null 2>&1
ls -l "$root/docs"

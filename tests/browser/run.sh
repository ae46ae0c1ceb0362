#!/usr/bin/env bash
# Builds the page (preset web) and checks it in headless Chromium against lavra-exato of
# build/default (build it first: cmake --workflow --preset test). Where emscripten, Chromium or
# node is missing it says so and skips, except under LAVRA_REQUIRE_BROWSER=1 (CI), where that
# fails. The screenshots go to build/web/screenshots.
set -euo pipefail
cd "$(dirname "$0")/../.."
missing=()
command -v emcc >/dev/null || missing+=("emcc (apt-get install emscripten)")
[ -x "${CHROMIUM:-/usr/bin/chromium}" ] || missing+=("chromium")
command -v node >/dev/null || missing+=("node")
command -v npm >/dev/null || missing+=("npm")
[ -x build/default/lavra-exato ] || missing+=("build/default/lavra-exato (cmake --workflow --preset test)")
if [ "${#missing[@]}" -gt 0 ]; then
  if [ "${LAVRA_REQUIRE_BROWSER:-0}" = 1 ]; then
    echo "browser tests: missing ${missing[*]}" >&2
    exit 1
  fi
  echo "browser tests skipped: missing ${missing[*]}"
  exit 0
fi
# Debian's emcc runs its optimiser under the node of the PATH, which must find Debian's modules.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
export LAVRA_ZLIB_SOURCE_DIR=${LAVRA_ZLIB_SOURCE_DIR:-$(web/zlib_source.sh)}
cmake --workflow --preset web
(cd tests/browser && { [ -d node_modules/puppeteer-core ] || npm ci --no-audit --no-fund; })
node tests/browser/page_test.mjs build/web/lavra.html build/default/lavra-exato build/web/screenshots

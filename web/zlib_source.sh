#!/usr/bin/env bash
# Prints the folder of zlib's sources for the page's build (LAVRA_ZLIB_SOURCE_DIR), unpacking
# Debian's zlib source package into FOLDER (default build/zlib-source) the first time: emscripten
# has no zlib of its own but one it would download. apt-get reads the source index from a list of
# its own under FOLDER, so the machine's apt configuration is left as it was.
set -euo pipefail
folder=$(realpath -m "${1:-build/zlib-source}")
found=$(find "$folder" -maxdepth 2 -name inflate.c -printf '%h\n' 2>/dev/null | head -n 1 || true)
if [ -z "$found" ]; then
  mkdir -p "$folder/lists/partial"
  suite=$(. /etc/os-release && echo "${VERSION_CODENAME:-bookworm}")
  printf 'Types: deb-src\nURIs: http://deb.debian.org/debian\nSuites: %s\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' \
    "$suite" >"$folder/zlib.sources"
  options=(-o "Dir::Etc::SourceList=$folder/zlib.sources" -o Dir::Etc::SourceParts=/dev/null
           -o "Dir::State::Lists=$folder/lists")
  apt-get "${options[@]}" update >&2
  (cd "$folder" && apt-get "${options[@]}" source --download-only zlib >&2)
  tar -xf "$(ls "$folder"/zlib_*.orig.tar.* | head -n 1)" -C "$folder"
  found=$(find "$folder" -maxdepth 2 -name inflate.c -printf '%h\n' | head -n 1)
fi
echo "$found"

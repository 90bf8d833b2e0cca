#!/usr/bin/env bash
# Builds the web site into build-web/site/: the core as WebAssembly (CMake with emscripten's
# toolchain), the data files it reads, the lesson's windows as the desktop builds them (the native
# tool lesson_tables) and the fonts they are set in, then the pages (npm ci and web/build.mjs).
#
#   tools/build-web.sh            # JOBS=n for parallel compiles (default 2)
#   KIVORA_NATIVE_BUILD=dir       # the native build with lesson_tables (default build/; the
#                                 # target is built there when missing)
#
# Needs emscripten, libfast-float-dev, node-acorn (emscripten's optimizer), Node with npm, and
# python3-fonttools with python3-brotli for the fonts.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build-web"
site="$build/site"

launcher=()
if command -v ccache >/dev/null; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi
emcmake cmake -S "$root" -B "$build/core" -DCMAKE_BUILD_TYPE=Release \
  "-DCMAKE_CXX_FLAGS_RELEASE=-O2 -DNDEBUG" "${launcher[@]}"
# The -O2 link runs emscripten's JavaScript optimizer, which needs acorn from node-acorn.
NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}" \
  cmake --build "$build/core" -j"${JOBS:-2}" --target kivora_core_web

rm -rf "$site"
mkdir -p "$site/core" "$site/data"
cp "$build/core/wasm/kivora-core.mjs" "$build/core/wasm/kivora-core.wasm" "$site/core/"
cp "$root/data/Mus2018.dat" "$root/data/rqr-qualities.tsv" "$site/data/"

# The lesson's windows, measured as the desktop lays them out at scale 1.
native="${KIVORA_NATIVE_BUILD:-$root/build}"
if [ ! -x "$native/tools/lesson_tables" ]; then
  if [ ! -f "$native/CMakeCache.txt" ]; then
    cmake -S "$root" -B "$native" -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}"
  fi
  cmake --build "$native" -j"${JOBS:-2}" --target lesson_tables
fi
mkdir -p "$site/lesson"
QT_QPA_PLATFORM=offscreen "$native/tools/lesson_tables" "$site/lesson/tables.json"
# The fonts the windows' texts are set in, cut to the characters the lesson uses; cut again only
# when what they are cut from has changed (it takes most of a minute).
fonts="$build/lesson-fonts"
stamp="$(cd "$root" && cat "$site/lesson/tables.json" tools/make_web_fonts.py core/MessageCatalogue.cpp \
  lesson/*.cpp lesson/*.h web/src/lesson/*.ts | sha256sum)"
if [ ! -f "$fonts/.stamp" ] || [ "$(cat "$fonts/.stamp")" != "$stamp" ]; then
  rm -rf "$fonts"
  /usr/bin/python3 "$root/tools/make_web_fonts.py" "$site/lesson/tables.json" "$fonts"
  echo "$stamp" >"$fonts/.stamp"
fi
mkdir -p "$site/lesson/fonts"
cp "$fonts"/* "$site/lesson/fonts/"

# npm ci starts from nothing each time; skip it while what it installed still matches the lock.
installed="$root/web/node_modules/.package-lock.json"
if [ ! -f "$installed" ] || [ "$root/web/package-lock.json" -nt "$installed" ] ||
  [ "$root/web/package.json" -nt "$installed" ]; then
  (cd "$root/web" && npm ci --no-audit --no-fund)
fi
if [ -f "$root/web/build.mjs" ]; then
  node "$root/web/build.mjs" "$site"
fi
echo "build-web.sh: the site is in $site"

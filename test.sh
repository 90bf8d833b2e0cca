#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test headless: once in a plain build, then
# builds the Debian package as the README tells a teacher to (Release, without the tests) and
# checks it, and once with AddressSanitizer and UndefinedBehaviorSanitizer; then fuzzes the
# readers of outside text for a bounded time (KIVORA_FUZZ_SECONDS each, 30 by default). Exits
# non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")"

./tools/install-deps.sh
jobs=$(nproc)

# One style: every C++ file as .clang-format lays it out (fix with clang-format -i).
find app bench charts core lesson screens tests tools wasm \( -name '*.cpp' -o -name '*.h' \) -print0 |
  xargs -0 clang-format --dry-run --Werror
export QT_QPA_PLATFORM=offscreen

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs"

# The package of the README's lab install, checked with the probe of the plain build.
cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF
cmake --build build-release -j "$jobs"
./tools/check-package.sh build-release build/tests/install/installed_data_probe

# The web face: the site built (the core through emscripten, the pages through npm), its numbers
# checked against the plain build's kivora-calc and its pages driven in headless Chromium.
./tools/build-web.sh
./tools/test-web.sh

cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DKIVORA_SANITIZE=ON
cmake --build build-sanitize -j "$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
  ctest --test-dir build-sanitize --output-on-failure -j "$jobs"

CXX=clang++-14 cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKIVORA_FUZZ=ON
cmake --build build-fuzz -j "$jobs"
./tools/run-fuzzers.sh build-fuzz

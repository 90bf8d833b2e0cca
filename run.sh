#!/usr/bin/env bash
# Installs what is missing, builds, and starts the program from the build directory, which
# holds the coefficient table Mus2018.dat.
set -euo pipefail
cd "$(dirname "$0")"

./tools/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j "$(nproc)"
cd build
exec ./kivora "$@"

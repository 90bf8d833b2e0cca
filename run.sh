#!/usr/bin/env bash
# Installs what building and running the program need (./test.sh installs the test tools), builds
# the program alone (no tests, no benchmark) in build-run/, and starts it from there, beside the
# coefficient table Mus2018.dat.
set -euo pipefail
cd "$(dirname "$0")"

# Without a screen to draw on, Qt aborts; that is said first, before anything is installed or
# built. A platform chosen through QT_QPA_PLATFORM (offscreen, vnc, …) needs no display.
no_display() {
  local xvfb='xvfb-run -a -s "-screen 0 1600x1200x24" ./run.sh'
  command -v xvfb-run >/dev/null || xvfb="./tools/install-deps.sh --run && $xvfb"
  echo "run.sh: $1; to start the program under Xvfb: $xvfb" >&2
  exit 1
}
if [ -z "${QT_QPA_PLATFORM:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  [ -n "${DISPLAY:-}" ] || no_display "no display (neither DISPLAY nor WAYLAND_DISPLAY is set)"
  # xdpyinfo opens the display as the program would; without it, DISPLAY is taken on trust.
  if command -v xdpyinfo >/dev/null && ! xdpyinfo >/dev/null 2>&1; then
    no_display "the display $DISPLAY cannot be opened"
  fi
fi

./tools/install-deps.sh --run
cmake -S . -B build-run -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF
cmake --build build-run -j "$(nproc)" --target kivora
cd build-run
exec ./kivora "$@"

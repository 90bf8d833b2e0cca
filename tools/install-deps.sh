#!/usr/bin/env bash
# Installs the Debian packages that are missing: with --run, those that building and running the
# program need (./run.sh); without it, also those that testing, checking the package and fuzzing
# need (./test.sh).
# Usage: tools/install-deps.sh [--run]
set -euo pipefail

run_packages=(
  build-essential cmake pkg-config
  libxcb1-dev
  qt6-base-dev qt6-svg-dev
  # The beam explorer: its charts (Qt Charts, whose CMake files need Qt OpenGL's), and its texts
  # in two languages (lupdate, lrelease and the CMake functions that run them).
  qt6-charts-dev libqt6opengl6-dev qt6-l10n-tools qt6-tools-dev
  # Qt's own texts (standard buttons, the file dialog) in Japanese; the Debian package declares it.
  qt6-translations-l10n
  nlohmann-json3-dev libcli11-dev
  libfast-float-dev  # the core reads numbers with fast_float, natively and in WebAssembly
  # The font stand-ins; the Debian package declares the same (cmake/Packaging.cmake).
  fonts-ipafont-gothic fonts-ipafont-mincho fonts-noto-cjk fonts-motoya-l-maruberi fonts-liberation
  fonts-quicksand
  fonts-dejavu-core
  xvfb xauth x11-utils  # xvfb-run (run.sh with no display, README's screenshots); xdpyinfo (run.sh)
)

test_packages=(
  clang-format
  locales
  libgtest-dev libgmock-dev libbenchmark-dev
  # Reading the calculator's CSV back as a data-analysis script does.
  python3
  # Building and checking the Debian package: dpkg-shlibdeps, file, desktop-file-validate.
  dpkg-dev file desktop-file-utils
  lintian appstream
  # Fuzzing the readers of outside text: clang with libFuzzer and the sanitizers' runtimes.
  clang-14 libclang-rt-14-dev
  # Rendering and checking the manual pages.
  groff-base man-db
  # The web face: the core through emscripten (which brings Node's acorn for its optimizer), the
  # pages built and tested with Node, the tests driving Debian's Chromium headless.
  emscripten nodejs chromium
  # The lesson page's fonts, cut from the font packages above into WOFF2 (tools/make_web_fonts.py).
  python3-fonttools python3-brotli
)

case "${1:-}" in
  --run) packages=("${run_packages[@]}") ;;
  "") packages=("${run_packages[@]}" "${test_packages[@]}") ;;
  *)
    echo "usage: tools/install-deps.sh [--run]" >&2
    exit 2
    ;;
esac

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
# npm comes with some builds of Node.js and is Debian's own package beside Debian's.
if [ -z "${1:-}" ] && ! command -v npm >/dev/null; then missing+=(npm); fi
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
"${sudo[@]}" apt-get update -qq -o DPkg::Lock::Timeout=120
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -q --no-install-recommends \
  -o DPkg::Lock::Timeout=120 "${missing[@]}"

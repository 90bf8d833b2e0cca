#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing need; skips what is there.
set -euo pipefail

packages=(
  build-essential cmake pkg-config clang-format
  locales
  libxcb1-dev
  qt6-base-dev qt6-svg-dev
  # The beam explorer: its charts (Qt Charts, whose CMake files need Qt OpenGL's), and its texts
  # in two languages (lupdate, lrelease and the CMake functions that run them).
  qt6-charts-dev libqt6opengl6-dev qt6-l10n-tools qt6-tools-dev
  # Qt's own texts (standard buttons, the file dialog) in Japanese; the Debian package declares it.
  qt6-translations-l10n
  libgtest-dev libgmock-dev libbenchmark-dev
  nlohmann-json3-dev libcli11-dev
  libfast-float-dev  # the core reads numbers with fast_float, natively and in WebAssembly
  # The font stand-ins; the Debian package declares the same (cmake/Packaging.cmake).
  fonts-ipafont-gothic fonts-ipafont-mincho fonts-noto-cjk fonts-motoya-l-maruberi fonts-liberation
  fonts-quicksand
  fonts-dejavu-core
  # Building and checking the Debian package: dpkg-shlibdeps, file, desktop-file-validate.
  dpkg-dev file desktop-file-utils
  lintian appstream
  # Fuzzing the readers of outside text: clang with libFuzzer and the sanitizers' runtimes.
  clang-14 libclang-rt-14-dev
  # Rendering and checking the calculator's manual page.
  groff-base man-db
  xvfb xauth x11-utils  # xvfb-run (README's screenshots, run.sh with no display); xdpyinfo (run.sh)
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
"${sudo[@]}" apt-get update -qq -o DPkg::Lock::Timeout=120
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -q --no-install-recommends \
  -o DPkg::Lock::Timeout=120 "${missing[@]}"

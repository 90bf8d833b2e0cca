#!/usr/bin/env bash
# The two commands on a machine without a display: `kivora --help`, `--help-all`, `--version`
# and every option error print and exit, and run.sh says in one line that there is no display and how to start under Xvfb. run.sh
# is kept from installing or building by stand-ins for cmake, sudo and apt-get that fail at once.
# Arguments: the program, run.sh, the version the program must report.
set -uo pipefail
kivora=$1 run_sh=$2 version=$3
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}
headless=(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM)

help=$("${headless[@]}" "$kivora" --help 2>&1)
status=$?
[ "$status" -eq 0 ] || fail "kivora --help: status $status: $help"
for wanted in --help --version Mus2018.dat "working directory" "share/kivora/"; do
  grep -qF -- "$wanted" <<<"$help" || fail "kivora --help does not name '$wanted': $help"
done
printed=$("${headless[@]}" "$kivora" --version 2>&1)
status=$?
[ "$status" -eq 0 ] || fail "kivora --version: status $status: $printed"
[ "$printed" = "Kivora-3 $version" ] || fail "kivora --version printed '$printed'"

# What Qt itself answers needs no display either: every option error, --help-all with Qt's own
# options; and the program started with nothing to open a window on says so, without aborting.
expect_kivora() {
  local expected=$1 wanted=$2
  shift 2
  local out status
  out=$("${headless[@]}" "$kivora" "$@" 2>&1)
  status=$?
  [ "$status" -eq "$expected" ] || fail "kivora $*: status $status, not $expected: $out"
  grep -qF -- "$wanted" <<<"$out" || fail "kivora $*: no '$wanted' in: $out"
  if grep -qF -- "Reinstalling" <<<"$out"; then fail "kivora $*: Qt's abort: $out"; fi
}
expect_kivora 1 "Unknown option 'bogus'" --bogus
expect_kivora 1 "Unknown option 'bogus'" --explorer --bogus
expect_kivora 1 "Unknown option 'x'" -x
expect_kivora 0 "-platform" --help-all
expect_kivora 0 "--explorer" --help-all
expect_kivora 1 "kivora: no display"
expect_kivora 1 "kivora: no display" --explorer
expect_kivora 1 "kivora: no display" -style fusion

stand_ins=$(mktemp -d)
trap 'rm -rf "$stand_ins"' EXIT
for tool in cmake sudo apt-get; do
  printf '#!/bin/sh\necho "stand-in %s ran" >&2\nexit 99\n' "$tool" >"$stand_ins/$tool"
  chmod +x "$stand_ins/$tool"
done

# run.sh in the environment given (name=value …); checks its status and that its message, on
# standard error, is one line holding every text given after `--`.
expect_run() {
  local case=$1 expected=$2
  shift 2
  local environment=()
  while [ "$1" != -- ]; do
    environment+=("$1")
    shift
  done
  shift
  local out err status
  err=$("${headless[@]}" PATH="$stand_ins:$PATH" "${environment[@]}" "$run_sh" 2>&1 >/dev/null)
  status=$?
  [ "$status" -eq "$expected" ] || fail "$case: status $status, not $expected: $err"
  [ "$expected" -ne 1 ] || [ "$(wc -l <<<"$err")" -eq 1 ] || fail "$case: not one line: $err"
  for wanted in "$@"; do
    grep -qF -- "$wanted" <<<"$err" || fail "$case: message without '$wanted': $err"
  done
}

xvfb='xvfb-run -a -s "-screen 0 1600x1200x24" ./run.sh'
expect_run "no display" 1 -- "run.sh: no display" "$xvfb"
expect_run "an empty DISPLAY" 1 DISPLAY= -- "run.sh: no display" "$xvfb"
if command -v xdpyinfo >/dev/null; then
  expect_run "a display that cannot be opened" 1 DISPLAY=:65000 -- \
    "run.sh: the display :65000 cannot be opened" "$xvfb"
else
  fail "xdpyinfo (x11-utils, which tools/install-deps.sh installs) is missing"
fi
# Where there is somewhere to draw, run.sh goes on to install and build: the stand-ins stop it.
expect_run "a platform without a display" 99 QT_QPA_PLATFORM=offscreen -- "stand-in"
expect_run "a Wayland display" 99 WAYLAND_DISPLAY=wayland-0 -- "stand-in"
if command -v xvfb-run >/dev/null; then
  err=$("${headless[@]}" PATH="$stand_ins:$PATH" xvfb-run -a "$run_sh" 2>&1 >/dev/null)
  status=$?
  [ "$status" -eq 99 ] || fail "under Xvfb: status $status, not 99: $err"
fi

[ "$failures" -eq 0 ] || exit 1
echo "all passed"

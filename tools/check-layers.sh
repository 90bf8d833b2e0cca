#!/usr/bin/env bash
# Checks that every layer includes only what lies below it: core/ nothing of Qt, charts/ or
# screens/; lesson/ nothing of Qt and nothing but core/ (the web page compiles it too); charts/
# nothing of screens/; within screens/, the control kit nothing of the windows or the flow, and
# a window nothing of the flow nor any other window (the flow alone knows them all); the beam
# explorer, a window of another kind, nothing of the windows or the flow.
# Includes name their layer from the source root ("core/Spectrum.h"), so the checks are plain
# greps. Prints each offending line.
set -uo pipefail
cd "$(dirname "$0")/.."

status=0
offending() {
  local what=$1 pattern=$2
  shift 2
  if grep -d skip -nE "$pattern" "$@"; then
    echo "check-layers: $what" >&2
    status=1
  fi
}

offending "core/ includes Qt" '^#include <Q' core/*.h core/*.cpp
offending "core/ includes a higher layer" '^#include "(charts|screens)/' core/*.h core/*.cpp
offending "lesson/ includes Qt" '^#include <Q' lesson/*.h lesson/*.cpp
offending "lesson/ includes a layer other than core/" '^#include "(charts|screens|wasm|app)/' \
  lesson/*.h lesson/*.cpp
offending "charts/ includes screens/" '^#include "screens/' charts/*.h charts/*.cpp
offending "screens/kit/ includes a window or the flow" '^#include "screens/(windows|flow)/' \
  screens/kit/*.h screens/kit/*.cpp
offending "a window includes the flow" '^#include "screens/flow/' screens/windows/*.h screens/windows/*.cpp
offending "the beam explorer includes a teaching window or the flow" \
  '^#include "screens/(windows|flow)/' screens/explorer/*.h screens/explorer/*.cpp
for window in screens/windows/*.h screens/windows/*.cpp; do
  own=$(basename "${window%.*}")
  if grep -nE '^#include "screens/windows/' "$window" | grep -v "\"screens/windows/$own\.h\""; then
    echo "check-layers: $window includes another window" >&2
    status=1
  fi
done
offending "an include of a project header that does not name its layer" \
  '^#include "[A-Za-z0-9_]+\.h"' core/* lesson/* charts/* screens/*/* app/*.cpp bench/*.cpp tools/*.cpp tests/*/*.cpp tests/*/*.h
exit $status

#!/usr/bin/env bash
# Runs the web tests on the site that tools/build-web.sh built: the site is served on 127.0.0.1
# (python3 -m http.server, as the README opens it), then every web/test/*.test.mjs runs under
# Node's test runner: the core's numbers against kivora-calc (no browser) and the pages in
# headless Chromium. Exits non-zero when any test fails.
#
#   tools/test-web.sh [test files…]   # default: all of web/test/*.test.mjs
#   KIVORA_CALC=path/to/kivora-calc   # default: build/app/kivora-calc
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
site="$root/build-web/site"
export KIVORA_SITE_DIR="$site"
export KIVORA_CALC="${KIVORA_CALC:-$root/build/app/kivora-calc}"

if [ ! -f "$site/core/kivora-core.mjs" ]; then
  echo "test-web.sh: no site in $site; run tools/build-web.sh first" >&2
  exit 2
fi
if [ ! -x "$KIVORA_CALC" ]; then
  echo "test-web.sh: no calculator at $KIVORA_CALC; build kivora-calc or set KIVORA_CALC" >&2
  exit 2
fi

port="$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')"
log="$(mktemp)"
python3 -m http.server --bind 127.0.0.1 --directory "$site" "$port" >"$log" 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null || true; wait "$server" 2>/dev/null || true; rm -f "$log"' EXIT
export KIVORA_SITE_URL="http://127.0.0.1:$port/"
for _ in $(seq 100); do
  if python3 -c "import urllib.request; urllib.request.urlopen('$KIVORA_SITE_URL')" 2>/dev/null; then break; fi
  if ! kill -0 "$server" 2>/dev/null; then
    echo "test-web.sh: the server did not start:" >&2
    cat "$log" >&2
    exit 2
  fi
  sleep 0.1
done

cd "$root"
if [ $# -gt 0 ]; then tests=("$@"); else tests=(web/test/*.test.mjs); fi
node --test "${tests[@]}"

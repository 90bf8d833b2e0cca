#!/usr/bin/env bash
# Runs each libFuzzer target of a fuzz build (cmake -DKIVORA_FUZZ=ON with clang) from its seed
# corpus in tests/fuzz/corpus for a bounded time. Exits non-zero on the first finding, which is
# saved in the build folder: add it to the target's corpus folder, where every test run replays it.
#   tools/run-fuzzers.sh BUILD_DIR [SECONDS_EACH]   (default: $KIVORA_FUZZ_SECONDS or 30)
set -euo pipefail
build=$(realpath "$1")
seconds=${2:-${KIVORA_FUZZ_SECONDS:-30}}
source_dir=$(realpath "$(dirname "$0")/..")

for name in parse-number coefficients; do
  work=$(mktemp -d)
  findings="$build/fuzz-findings/$name"
  mkdir -p "$findings"
  echo "Fuzzing $name for $seconds s"
  if ! (cd "$work" && "$build/tests/fuzz/fuzz-$name" -max_total_time="$seconds" -timeout=10 \
      -rss_limit_mb=4096 -print_final_stats=1 -artifact_prefix="$findings/" \
      "$work" "$source_dir/tests/fuzz/corpus/$name" 2>"$work.log"); then
    tail -n 60 "$work.log"
    echo "fuzz-$name found a fault; the input is in $findings" >&2
    rm -rf "$work"
    exit 1
  fi
  grep -E '^stat::number_of_executed_units|^Done' "$work.log" || true
  rm -rf "$work" "$work.log"
done

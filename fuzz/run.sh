#!/usr/bin/env bash
# Fuzzes the configuration reader for the given number of seconds (default 60).
# Usage: run-wco.sh [SECONDS] [FUZZ_BUILD_DIR]   (the dir holds fuzz_wco; default build/fuzz/wco)
# New inputs go to FUZZ_BUILD_DIR/corpus, crashes to FUZZ_BUILD_DIR/artifacts; the seeds stay as they are.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
seconds=${1:-60}
bin_dir=${2:-$here/../build/fuzz/wco}
fuzzer="$bin_dir/fuzz_wco"
[ -x "$fuzzer" ] || { echo "run-wco.sh: no fuzzer at $fuzzer (build first)" >&2; exit 2; }
mkdir -p "$bin_dir/corpus" "$bin_dir/artifacts"
exec "$fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
  -dict="$here/wco.dict" -artifact_prefix="$bin_dir/artifacts/" \
  "$bin_dir/corpus" "$here/corpus"

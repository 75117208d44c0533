#!/usr/bin/env bash
# Fuzzes one target for the given number of seconds (default 60): wco, ifl or ulist.
# Usage: run.sh TARGET [SECONDS] [FUZZ_BUILD_DIR]   (the dir holds fuzz_TARGET; default build/fuzz/TARGET)
# New inputs go to FUZZ_BUILD_DIR/corpus, crashes to FUZZ_BUILD_DIR/artifacts; the seeds in
# fuzz/TARGET/corpus stay as they are. A dictionary fuzz/TARGET/TARGET.dict is used when there is one.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
target=${1:?usage: run.sh TARGET [SECONDS] [FUZZ_BUILD_DIR]}
seconds=${2:-60}
bin_dir=${3:-$here/../build/fuzz/$target}
fuzzer="$bin_dir/fuzz_$target"
[ -x "$fuzzer" ] || { echo "run.sh: no fuzzer at $fuzzer (build first)" >&2; exit 2; }
dict=()
[ -f "$here/$target/$target.dict" ] && dict=(-dict="$here/$target/$target.dict")
mkdir -p "$bin_dir/corpus" "$bin_dir/artifacts"
exec "$fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
  "${dict[@]}" -artifact_prefix="$bin_dir/artifacts/" "$bin_dir/corpus" "$here/$target/corpus"

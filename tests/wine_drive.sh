#!/usr/bin/env bash
# Runs a Windows test program with a fresh, empty folder as a Wine drive of its own, named to it
# by VEL_TEST_DRIVE ("K:"), and removes both afterwards.
# Usage: wine_drive.sh WORK_DIR PREFIX WINE_RUN PROGRAM [ARGS...]
set -u
work=$1 prefix=$2 wine_run=$3
shift 3
mkdir -p "$work"
dir=$(mktemp -d "$work/drive.XXXXXX")
link=""
cleanup() {
  [ -z "$link" ] || rm -f "$link"
  rm -rf "$dir"
}
trap cleanup EXIT
# A letter nobody else in this prefix uses; ln fails when another test took it meanwhile.
for letter in k l m n o p; do
  candidate="$prefix/dosdevices/$letter:"
  { [ -e "$candidate" ] || [ -L "$candidate" ]; } && continue
  if ln -s "$dir" "$candidate" 2>/dev/null; then
    link=$candidate
    break
  fi
done
[ -n "$link" ] || { echo "wine_drive: no free drive letter in $prefix" >&2; exit 1; }
VEL_TEST_DRIVE="${letter^^}:" "$wine_run" "$prefix" "$@"

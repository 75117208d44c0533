#!/usr/bin/env bash
# Runs a test with a fresh, empty folder as a Wine drive of its own, named to it by
# VEL_TEST_DRIVE ("K:", for the Windows side) and VEL_TEST_DRIVE_DIR (the host folder), and
# removes both afterwards. The command is a Windows program under the Wine runner, or a script.
# Usage: wine_drive.sh WORK_DIR PREFIX COMMAND [ARGS...]
set -u
work=$1 prefix=$2
shift 2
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
VEL_TEST_DRIVE="${letter^^}:" VEL_TEST_DRIVE_DIR="$dir" "$@"

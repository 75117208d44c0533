#!/usr/bin/env bash
# Runs a test with a fresh, empty folder as a Wine drive of its own, named to it by
# VEL_TEST_DRIVE ("K:", for the Windows side) and VEL_TEST_DRIVE_DIR (the host folder), and
# removes both afterwards. The command is a Windows program under the Wine runner, or a script.
# Usage: wine_drive.sh WORK_DIR PREFIX COMMAND [ARGS...]
set -u
work=$1 prefix=$2
shift 2
. "$(dirname "$0")/drive_letters.sh"
letters=(k l m n o p)
mkdir -p "$work"
vel_sweep "$prefix" "$work" "${letters[@]}"
dir=$(mktemp -d "$work/drive.XXXXXX")
vel_own "$dir"
link=""
cleanup() {
  [ -z "$link" ] || rm -f "$link"
  vel_release "$dir"
}
trap cleanup EXIT
vel_take_letter "$prefix" "$dir" "${letters[@]}" || { echo "wine_drive: no free drive letter in $prefix" >&2; exit 1; }
link="$prefix/dosdevices/${vel_letter,,}:"
VEL_TEST_DRIVE="$vel_letter:" VEL_TEST_DRIVE_DIR="$dir" "$@"

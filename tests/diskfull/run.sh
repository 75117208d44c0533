#!/usr/bin/env bash
# Mounts a 64 KiB tmpfs under WORK_DIR, runs the full-disk test program on it and unmounts it.
# Usage: run.sh WORK_DIR PROGRAM                     (native)
#        run.sh WORK_DIR PROGRAM WINE_RUN PREFIX     (Windows: the tmpfs becomes a drive letter)
# Exit 77 (skipped) when not root, since only root can mount.
set -u
work=$1 program=$2 wine_run=${3:-} prefix=${4:-}
if [ "$(id -u)" -ne 0 ]; then
  echo "diskfull: needs root to mount a small tmpfs; skipped"
  exit 77
fi
. "$(dirname "$0")/../drive_letters.sh"
letters=(q r s t u v w)
# What a killed run left: its mount, and its letter when there is a prefix.
vel_sweep "${prefix:-/nonexistent}" "$work" "${letters[@]}"
mnt=$(mktemp -d "$work/drive.XXXXXX")
vel_own "$mnt"
link=""
cleanup() {
  [ -z "$link" ] || rm -f "$link"
  vel_release "$mnt"
}
trap cleanup EXIT
mount -t tmpfs -o size=64k,mode=0777 tmpfs "$mnt" || { echo "diskfull: mount failed" >&2; exit 1; }

if [ -z "$wine_run" ]; then
  "$program" "$mnt/"
  exit $?
fi

vel_take_letter "$prefix" "$mnt" "${letters[@]}" || { echo "diskfull: no free drive letter in $prefix" >&2; exit 1; }
link="$prefix/dosdevices/${vel_letter,,}:"
"$wine_run" "$prefix" "$program" "$vel_letter:\\"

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
mnt=$(mktemp -d "$work/drive.XXXXXX")
link=""
cleanup() {
  [ -z "$link" ] || rm -f "$link"
  umount "$mnt" 2>/dev/null
  rmdir "$mnt"
}
trap cleanup EXIT
mount -t tmpfs -o size=64k,mode=0777 tmpfs "$mnt" || { echo "diskfull: mount failed" >&2; exit 1; }

if [ -z "$wine_run" ]; then
  "$program" "$mnt/"
  exit $?
fi

# A drive letter nobody else in this prefix uses; ln fails when another test took it meanwhile.
for letter in q r s t u v w; do
  candidate="$prefix/dosdevices/$letter:"
  [ -e "$candidate" ] || [ -L "$candidate" ] && continue
  if ln -s "$mnt" "$candidate" 2>/dev/null; then
    link=$candidate
    break
  fi
done
[ -n "$link" ] || { echo "diskfull: no free drive letter in $prefix" >&2; exit 1; }
"$wine_run" "$prefix" "$program" "${letter^^}:\\"

#!/usr/bin/env bash
# Gives the installer's end-to-end test fresh drives and removes them after it: the installation
# source and the target, each a new host folder under a drive letter of its own, and, as root, a
# small tmpfs that cannot hold an installation. The letters go to the test in the environment:
# VEL_SOURCE_DRIVE, VEL_TARGET_DRIVE, VEL_SMALL_DRIVE (empty when not root) and VEL_MISSING_DRIVE
# (a letter with no drive behind it).
# Usage: run.sh WINE_RUN PREFIX PROGRAM [ARGS...]
set -u
wine_run=$1 prefix=$2 program=$3
shift 3
work=$(mktemp -d "$(dirname "$program")/drives.XXXXXX")
links=()
small=""
cleanup() {
  for link in "${links[@]}"; do rm -f "$link"; done
  [ -z "$small" ] || umount "$small" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# Letters the other tests of this prefix leave alone; -T makes ln fail when another run took one.
letters=(j k l m n o p)
mapped=""
map() {
  local letter
  for letter in "${letters[@]}"; do
    local candidate="$prefix/dosdevices/$letter:"
    [ -e "$candidate" ] || [ -L "$candidate" ] && continue
    if ln -sT "$1" "$candidate" 2>/dev/null; then
      links+=("$candidate")
      mapped=${letter^^}
      return 0
    fi
  done
  echo "velsetup_test: no free drive letter in $prefix" >&2
  exit 1
}

mkdir "$work/source" "$work/target"
map "$work/source"; export VEL_SOURCE_DRIVE=$mapped
map "$work/target"; export VEL_TARGET_DRIVE=$mapped
export VEL_SMALL_DRIVE=""
if [ "$(id -u)" -eq 0 ]; then
  mkdir "$work/small"
  if mount -t tmpfs -o size=512k,mode=0777 tmpfs "$work/small"; then
    small="$work/small"
    map "$small"; VEL_SMALL_DRIVE=$mapped
  fi
fi
export VEL_MISSING_DRIVE=""
for letter in y x w v; do
  if [ ! -e "$prefix/dosdevices/$letter:" ] && [ ! -L "$prefix/dosdevices/$letter:" ]; then
    VEL_MISSING_DRIVE=${letter^^}
    break
  fi
done

"$wine_run" "$prefix" "$program" "$@"

#!/usr/bin/env bash
# Gives the installer's end-to-end test fresh drives and removes them after it: the installation
# source and the target, each a new host folder under a drive letter of its own, and, as root, a
# small tmpfs that cannot hold an installation. The letters go to the test in the environment:
# VEL_SOURCE_DRIVE, VEL_TARGET_DRIVE, VEL_SMALL_DRIVE (empty when not root) and VEL_MISSING_DRIVE
# (a letter with no drive behind it). What a killed run left is taken back first.
# Usage: run.sh WINE_RUN PREFIX PROGRAM [ARGS...]
set -u
wine_run=$1 prefix=$2 program=$3
shift 3
. "$(dirname "$0")/../drive_letters.sh"
# Letters the other tests of this prefix leave alone.
letters=(j k l m n o p)
vel_sweep "$prefix" "$(dirname "$program")" "${letters[@]}"
work=$(mktemp -d "$(dirname "$program")/drives.XXXXXX")
vel_own "$work"
links=()
cleanup() {
  for link in "${links[@]}"; do rm -f "$link"; done
  vel_release "$work"
}
trap cleanup EXIT

map() {
  vel_take_letter "$prefix" "$1" "${letters[@]}" || { echo "velsetup_test: no free drive letter in $prefix" >&2; exit 1; }
  links+=("$prefix/dosdevices/${vel_letter,,}:")
  mapped=$vel_letter
}

mkdir "$work/source" "$work/target"
map "$work/source"; export VEL_SOURCE_DRIVE=$mapped
map "$work/target"; export VEL_TARGET_DRIVE=$mapped
export VEL_SMALL_DRIVE=""
if [ "$(id -u)" -eq 0 ]; then
  mkdir "$work/small"
  if mount -t tmpfs -o size=512k,mode=0777 tmpfs "$work/small"; then
    map "$work/small"; VEL_SMALL_DRIVE=$mapped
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

# Drive letters of a Wine prefix for the test scripts (sourced). A script owns a host folder it
# made (an owner file beside it names the script's process), links letters to folders in it and
# removes both when it ends. A script killed by its time limit cannot; the next script that
# looks for a letter takes back what an ended owner left: its links, a tmpfs mounted in its
# folder, the folder.

# "PID STARTTIME" of a process, so that a reused process id is not taken for the owner.
vel_process_mark() {
  local stat
  stat=$(cat "/proc/$1/stat" 2>/dev/null) || return 1
  stat=${stat##*) }  # the fields after the command name, which may hold spaces
  set -- $1 $stat
  echo "$1 ${21}"
}

# Marks DIR (made by the caller) as owned by the calling script.
vel_own() {
  vel_process_mark $$ >"$1.owner"
}

# Unmounts whatever is mounted at or below DIR and removes DIR with its owner file.
vel_release() {
  local dir=$1 mount
  for mount in $(awk -v d="$dir" '$2 == d || index($2, d "/") == 1 { print $2 }' /proc/mounts | sort -r); do
    umount "$mount" 2>/dev/null || umount -l "$mount" 2>/dev/null
  done
  rm -rf "$dir"
  rm -f "$dir.owner"
}

# Whether the owner recorded in OWNER_FILE has ended.
vel_owner_ended() {
  local mark
  read -r mark <"$1" 2>/dev/null || return 1
  [ "$(vel_process_mark "${mark%% *}")" != "$mark" ]
}

# Takes back the links of PREFIX among LETTERS, and the owned folders in WORK, whose owner ended.
# Usage: vel_sweep PREFIX WORK LETTERS...
vel_sweep() {
  local prefix=$1 work=$2 letter link target owner ended=()
  shift 2
  for letter in "$@"; do
    link="$prefix/dosdevices/$letter:"
    [ -L "$link" ] || continue
    target=$(readlink "$link")
    for owner in "$target.owner" "$(dirname "$target").owner"; do
      [ -f "$owner" ] || continue
      vel_owner_ended "$owner" && ended+=("${owner%.owner}")
      break
    done
  done
  for owner in "$work"/*.owner; do
    [ -f "$owner" ] && vel_owner_ended "$owner" && ended+=("${owner%.owner}")
  done
  local dir
  for dir in "${ended[@]}"; do
    # Every link into the folder goes with it, not only the one that led to it.
    for letter in "$@"; do
      link="$prefix/dosdevices/$letter:"
      [ -L "$link" ] || continue
      target=$(readlink "$link")
      [ "$target" = "$dir" ] || [ "${target#"$dir"/}" != "$target" ] && rm -f "$link"
    done
    vel_release "$dir"
  done
  return 0
}

# Links DIR as the first free letter of PREFIX among LETTERS and sets vel_letter (upper case);
# ln -T fails when another script took the letter meanwhile. 1 when none is free.
# Usage: vel_take_letter PREFIX DIR LETTERS...
vel_letter=""
vel_take_letter() {
  local prefix=$1 dir=$2 letter candidate
  shift 2
  for letter in "$@"; do
    candidate="$prefix/dosdevices/$letter:"
    { [ -e "$candidate" ] || [ -L "$candidate" ]; } && continue
    if ln -sT "$dir" "$candidate" 2>/dev/null; then
      vel_letter=${letter^^}
      return 0
    fi
  done
  return 1
}

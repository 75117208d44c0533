#!/usr/bin/env bash
# The unattended installation and removal as deployment tools run them: without a display, with
# switches, judged by exit code and log. A silent installation must leave exactly what an
# installation through the window leaves (tree, lists, configuration, registry, shortcuts); every
# question gets its documented answer; what needs a person fails with its exit code.
# In a prefix of the test's own over the build prefix's C:, on a drive of its own (wine_drive.sh).
# Usage: unattended_test.sh WINE_RUN PREFIX WIN_BUILD SAMPLES
set -u
wine_run=$1 shared=$2 win=$3 samples=$4
. "$(dirname "$0")/../own_prefix.sh"

# A deployment service has no desktop. Wine's desktop process belongs to the session of its
# wineserver: a run without a display gets a session of its own, and the windows of the next run
# through the window a session with the display, so each waits for the other's server to end.
server_gone() { WINEPREFIX="$prefix" wineserver -w 2>/dev/null; }
quiet_() {
  local code
  server_gone
  env -u DISPLAY VEL_NEEDS_DISPLAY= "$wine_run" "$prefix" "$@"
  code=$?
  server_gone
  return $code
}
[ -z "${VEL_UNATTENDED_DEBUG:-}" ] || set -x

# The sources: plain, packed and three diskettes, each with the installer on it.
mkdir -p "$dir/tree"
cp -r "$samples/product/." "$dir/tree/"
cp "$win/tests/standins/VKD5.EXE" "$win/tests/standins/CONFIG.EXE" "$win/uninst/VELREMOV.EXE" "$dir/tree/EXE/"
make_set() {  # name velmedia options...
  local name=$1
  shift
  wine_ "$win/tools/velmedia/velmedia.exe" "$drive\\tree" "$drive\\$name" --readme "Z:$samples/README.TXT" \
    --describe "Z:$samples/popisy.txt" "$@" >/dev/null || { echo "FAIL: velmedia $name"; exit 1; }
}
make_set plain
make_set packed --packed
make_set disks --capacity $(( $(stat -c %s "$dir/tree/EXE/VELREMOV.EXE") + 1024 ))
cp "$win/menu/velsetup.exe" "$dir/plain/VELSETUP.EXE"
cp "$win/menu/velsetup.exe" "$dir/packed/VELSETUP.EXE"
cp "$win/menu/velsetup.exe" "$dir/disks/DISK1/VELSETUP.EXE"

target=$drive'\VKD5\'
log=$dir/velsetup.log
wlog=$drive'\velsetup.log'

# Everything an installation leaves, as text: the tree with sizes, the lists, the configuration,
# the registry, the shortcuts.
snapshot() {  # out
  local out=$1 key part=$dir/part.reg link
  {
    echo "== tree"
    (cd "$dir/VKD5" && find . -mindepth 1 -printf '%P %s\n' | LC_ALL=C sort)
    echo "== UNINST.LST"
    wine_ "$win/tools/velinfo/velinfo.exe" uninst "$drive\\VKD5\\UNINST.LST" | tr -d '\r'
    echo "== INST.LST"
    tr -d '\r' <"$dir/VKD5/INST.LST"
    echo "== SYSTEM.WCO"
    tr -d '\r' <"$dir/VKD5/EXE/SYSTEM.WCO"
    for key in "${keys[@]}"; do
      rm -f "$part"
      echo "== $key"
      if wine_ reg export "$key" "Z:$part" /reg:32 /y >/dev/null 2>&1; then
        iconv -f utf-16 -t utf-8 "$part" | tr -d '\r' | sed '1{/^\xef\xbb\xbf\?Windows Registry/d}'
      fi
    done
    echo "== profile"
    (cd "$dir/profil" && find . | LC_ALL=C sort)
    while IFS= read -r -d '' link; do
      echo "== $link"
      lnkinfo "$link" 2>&1 | tr -d '\r' | grep -E $'^\t(Local path|Working directory|Description|Command line arguments)'
    done < <(find "$dir/profil" -name '*.LNK' -print0 | LC_ALL=C sort -z)
  } >"$out"
}

# Removed by its uninstaller as the registry's QuietUninstallString says, then nothing is left.
quiet_removal() {  # what
  local quiet args
  quiet=$(wine_ reg query 'HKLM\SOFTWARE\Microsoft\Windows\CurrentVersion\Uninstall\VELKAD' /v QuietUninstallString \
    /reg:32 2>/dev/null | tr -d '\r' | sed -n 's/^ *QuietUninstallString *REG_SZ *//p')
  [ -n "$quiet" ] || { fail "$1: no QuietUninstallString"; return; }
  eval "args=($quiet)"
  [ "${args[*]}" = "$drive\\VKD5\\EXE\\VELREMOV.EXE /S" ] || fail "$1: QuietUninstallString is \"$quiet\""
  quiet_ "${args[@]}" || fail "$1: the quiet removal ended with $?"
  for _ in $(seq 600); do [ -e "$dir/VKD5" ] || break; sleep 0.1; done
  [ ! -e "$dir/VKD5" ] || fail "$1: the target is still there after the quiet removal"
}

# Through the window (the driver presses Start and answers), then silently, from the same media:
# the same traces.
for set in plain packed; do
  wine_ "$win/tests/installer/velsetup_driver.exe" --icons "$drive\\$set\\VELSETUP.EXE" "$target" "Z:$dir" \
    "unattended_$set.png" >"$dir/driver.log" 2>&1 || { cat "$dir/driver.log"; fail "$set: the window's installation"; }
  snapshot "$dir/window.$set"
  quiet_removal "$set after the window's installation"
  rm -f "$log"
  quiet_ "$drive\\$set\\VELSETUP.EXE" /S "/D=$target" /DESKTOP /QUICKLAUNCH "/LOG=$wlog"
  code=$?
  [ "$code" = 0 ] || { fail "$set: silent installation ended with $code"; cat "$log"; }
  snapshot "$dir/silent.$set"
  diff -u "$dir/window.$set" "$dir/silent.$set" || fail "$set: the silent installation differs (above)"
  # Every installed file is named in the log, and the log ends with the outcome.
  while read -r name _; do
    [ -f "$dir/VKD5/$name" ] || continue
    case $name in UNINST.LST|INST.LST|EXE/SYSTEM.WCO|EXE/PFU_LIST.PFU|README.TXT) continue ;; esac
    grep -qF "Instaluje se  : ${target}${name//\//\\}" "$log" || fail "$set: the log does not name $name"
  done < <(cd "$dir/VKD5" && find . -mindepth 1 -type f -printf '%P\n')
  tail -n 1 "$log" | tr -d '\r' | grep -q ' Návratový kód 0$' || fail "$set: the log's last line: $(tail -n 1 "$log")"
  [ "$set" = packed ] || quiet_removal "$set after the silent installation"
done

# Over the packed installation: the old one removed silently by its own uninstaller, its
# configuration taken over (the user's designs folder kept); with /NEWCONFIG not.
own="$drive\MOJE\Navrhy"
for newconfig in "" /NEWCONFIG; do
  sed -i "s|^\( *initial_directory *= *\).*\r\$|\1${own//\\/\\\\}\r|" "$dir/VKD5/EXE/SYSTEM.WCO"
  grep -q "MOJE" "$dir/VKD5/EXE/SYSTEM.WCO" || fail "the setting to take over was not made"
  rm -f "$log"
  quiet_ "$drive\\plain\\VELSETUP.EXE" /S "/D=$target" $newconfig "/LOG=$wlog"
  code=$?
  [ "$code" = 0 ] || { fail "over a previous installation $newconfig: exit $code"; cat "$log"; }
  grep -q 'Odpověď: Ano' "$log" || fail "no answer logged"
  answer=Ano
  [ -z "$newconfig" ] || answer=Ne
  grep -A3 'Dotaz: Pro novou instalaci může být převzata systémová konfigurace' "$log" | grep -q "Odpověď: $answer" ||
    fail "$newconfig: the configuration question not answered $answer"
  if [ -z "$newconfig" ]; then
    grep -q 'MOJE' "$dir/VKD5/EXE/SYSTEM.WCO" || fail "the configuration was not taken over"
  else
    ! grep -q 'MOJE' "$dir/VKD5/EXE/SYSTEM.WCO" || fail "/NEWCONFIG: the configuration was taken over"
  fi
done

# The old installation's uninstaller cannot remove it all (a read-only file): exit 3.
chmod a-w "$dir/VKD5/LICENCE.TXT"
wine_ attrib +r "$drive\\VKD5\\LICENCE.TXT" >/dev/null 2>&1
rm -f "$log"
quiet_ "$drive\\plain\\VELSETUP.EXE" /S "/D=$target" "/LOG=$wlog"
code=$?
[ "$code" = 3 ] || { fail "a previous installation that stays: exit $code, not 3"; cat "$log"; }
[ -f "$dir/VKD5/UNINST.LST" ] || fail "the old list is gone"
# The same through the quiet removal: exit non-zero at once, nothing waits for anyone.
start=$SECONDS
quiet_ "$drive\\VKD5\\EXE\\VELREMOV.EXE" /S "/LOG=$drive\\remove.log"
code=$?
[ "$code" != 0 ] || fail "a quiet removal that left a file ended with 0"
[ $((SECONDS - start)) -lt 60 ] || fail "the quiet removal waited"
grep -q 'Nelze zrušit soubor' "$dir/remove.log" || fail "the removal's log does not say what was left"
chmod u+w "$dir/VKD5/LICENCE.TXT"
wine_ attrib -r "$drive\\VKD5\\LICENCE.TXT" >/dev/null 2>&1
quiet_ "$drive\\VKD5\\EXE\\VELREMOV.EXE" /S || fail "the second quiet removal"
for _ in $(seq 600); do [ -e "$dir/VKD5" ] || break; sleep 0.1; done
[ ! -e "$dir/VKD5" ] || fail "the second quiet removal left the target"

# Diskettes need someone to change them: exit 1, DISK2 named, nothing asked of anyone.
rm -f "$log"
quiet_ "$drive\\disks\\DISK1\\VELSETUP.EXE" /S "/D=$target" "/LOG=$wlog"
code=$?
[ "$code" = 1 ] || fail "diskettes: exit $code, not 1"
grep -q 'Oznámení: Vlož DISK2' "$log" || { fail "diskettes: the log does not name DISK2"; cat "$log"; }
grep -q 'Dotaz: Zkusit znovu' "$log" && grep -A1 'Dotaz: Zkusit znovu' "$log" | grep -q 'Odpověď: Ne' ||
  fail "diskettes: the retry not declined"
quiet_ "$drive\\VKD5\\EXE\\VELREMOV.EXE" /S >/dev/null 2>&1
rm -rf "$dir/VKD5"

# A bad command line: exit 2, the reason logged, nothing made.
for bad in "/X" "/D=VKD5" "/LOG=" "slovo"; do
  rm -f "$log"
  quiet_ "$drive\\plain\\VELSETUP.EXE" /S "/D=$target" "$bad" "/LOG=$wlog"
  code=$?
  [ "$code" = 2 ] || fail "$bad: exit $code, not 2"
  [ ! -e "$dir/VKD5" ] || fail "$bad: something was installed"
  [ "$bad" = "/LOG=" ] || grep -qF "$bad" "$log" || fail "$bad: the log does not say why"
done

# /? in silent mode: the usage in the log, exit 0.
rm -f "$log"
quiet_ "$drive\\plain\\VELSETUP.EXE" /S /? "/LOG=$wlog"
[ $? = 0 ] || fail "/?: exit not 0"
grep -q 'Návratové kódy: 0 nainstalováno' "$log" || fail "/?: no usage in the log"
# The log is appended to, never truncated: two runs, two separators.
quiet_ "$drive\\plain\\VELSETUP.EXE" /S /? "/LOG=$wlog"
[ "$(grep -c -- ' ----------------------------------------' "$log")" = 2 ] || fail "the log was not appended to"

[ "$failures" -eq 0 ] || { echo "$failures failures"; exit 1; }
echo "unattended_test: all checks passed"

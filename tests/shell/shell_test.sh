#!/usr/bin/env bash
# The installation's traces outside its folder, read back with tools other than our own: the
# shortcuts with lnkinfo, the registry with Wine's reg export, the uninstall list with velinfo.
# Installs the sample (with its stand-ins) twice into the same target with both icons, then
# removes it with its own uninstaller and compares the profile and the registry with how they
# were before. The profile's folders are redirected to the test's drive, in a prefix of the
# test's own: the build's registry with its own drives over the build prefix's C:, so that
# nothing the test changes outlives it, however it ends.
# Run through wine_drive.sh: VEL_TEST_DRIVE (K:) and VEL_TEST_DRIVE_DIR name the drive.
# Usage: shell_test.sh WINE_RUN PREFIX WIN_BUILD SAMPLES EXPECTED_DIR
set -u
wine_run=$1 shared=$2 win=$3 samples=$4 expected=$5
. "$(dirname "$0")/../own_prefix.sh"
[ -z "${VEL_SHELL_DEBUG:-}" ] || set -x

# The installation source: the sample with the stand-ins and the uninstaller, and the installer.
mkdir -p "$dir/tree"
cp -r "$samples/product/." "$dir/tree/"
cp "$win/tests/standins/VKD5.EXE" "$win/tests/standins/CONFIG.EXE" "$win/uninst/VELREMOV.EXE" "$dir/tree/EXE/"
mkdir -p "$dir/tree/hhlppack"
cp "$win/tests/standins/hhupd.exe" "$dir/tree/hhlppack/"
wine_ "$win/tools/velmedia/velmedia.exe" "$drive\\tree" "$drive\\media" --readme "Z:$samples/README.TXT" \
  --describe "Z:$samples/popisy.txt" >/dev/null || { echo "FAIL: velmedia"; exit 1; }
cp "$win/menu/velsetup.exe" "$dir/media/VELSETUP.EXE"

# Registry keys and files of the profile as they were, to compare with after the removal.
export_keys() {  # out: the keys as reg export writes them, UTF-8, one file
  local key out=$1 part=$dir/part.reg
  : >"$out"
  for key in "${keys[@]}"; do
    rm -f "$part"
    if wine_ reg export "$key" "Z:$part" /reg:32 /y >/dev/null 2>&1; then
      iconv -f utf-16 -t utf-8 "$part" | tr -d '\r' | sed '1{/^\xef\xbb\xbf\?Windows Registry/d}' >>"$out"
    else
      echo "(no $key)" >>"$out"
    fi
  done
}
listing() { (cd "$dir/profil" && find . | LC_ALL=C sort); }
export_keys "$dir/keys.before"
listing >"$dir/profile.before"

install() {  # picture name
  wine_ "$win/tests/installer/velsetup_driver.exe" --icons "$drive\\media\\VELSETUP.EXE" "$drive\\VKD5\\" \
    "Z:$dir" "$1" >"$dir/driver.log" 2>&1 || { cat "$dir/driver.log"; fail "installation $1"; }
}

# What a shortcut starts, where and how it is described, as lnkinfo reads it.
check_link() {  # file target workdir description
  local info field want got
  info=$(lnkinfo "$1" 2>&1 | tr -d '\r')
  for field in "Local path|$2" "Working directory|$3" "Description|$4"; do
    want=${field#*|}
    got=$(sed -n "s/^\t${field%%|*}\t*: //p" <<<"$info" | head -n 1)
    [ "$got" = "$want" ] || fail "$1: ${field%%|*} is \"$got\", not \"$want\""
  done
}
show_log() { cat "$dir/driver.log"; }
check_links() {
  local main='VELKAD - Návrhový systém pro elektroniku 5.003-028' t="$drive\\VKD5"
  check_link "$dir/profil/Programy/VELKAD/VELKAD.LNK" "$t\\EXE\\VKD5.EXE" "$t\\Navrhy" "$main"
  check_link "$dir/profil/Programy/VELKAD/Konfigurace VELKAD.LNK" "$t\\EXE\\CONFIG.EXE" "$t\\EXE" "Konfigurace VELKAD"
  check_link "$dir/profil/Programy/VELKAD/Odinstalace VELKAD.LNK" "$t\\EXE\\VELREMOV.EXE" "$t" "Odinstalace VELKAD"
  check_link "$dir/profil/Plocha/VELKAD.LNK" "$t\\EXE\\VKD5.EXE" "$t\\Navrhy" "$main"
  check_link "$dir/profil/AppData/Microsoft/Internet Explorer/Quick Launch/VELKAD.LNK" "$t\\EXE\\VKD5.EXE" \
    "$t\\Navrhy" "$main"
}

# The expected files hold the drive as @D@ and the size of the installation (kilobytes of the
# disk list's sizes, rounded up: the stand-ins' sizes change with the compiler) as @KB@.
kilobytes=$(( ($(find "$dir/tree" -type f -printf '%s\n' | awk '{ s += $1 } END { print s }') + 1023) / 1024 ))
expect_file() {  # name actual
  if ! diff -u <(sed "s/@D@/${drive%:}/g; s/@KB@/$(printf %08x "$kilobytes")/g" "$expected/$1") "$2"; then
    fail "$1 differs (above)"
  fi
}

install shell_first.png
check_links
export_keys "$dir/keys.installed"
expect_file registry.txt "$dir/keys.installed"
# Wine hands the tool's Windows-1250 output on in the host's UTF-8.
wine_ "$win/tools/velinfo/velinfo.exe" uninst "$drive\\VKD5\\UNINST.LST" | tr -d '\r' >"$dir/uninst.txt"
expect_file uninst.txt "$dir/uninst.txt"
[ -f "$dir/VKD5/EXE/PFU_LIST.PFU" ] || fail "no PFU_LIST.PFU"

# Over the same target: the previous installation is removed by its own uninstaller first, and
# everything is made again.
install shell_second.png
check_links
export_keys "$dir/keys.again"
expect_file registry.txt "$dir/keys.again"

# The removal leaves the registry and the profile as they were before, and no target.
wine_ "$dir/VKD5/EXE/VELREMOV.EXE" -r || fail "VELREMOV.EXE -r did not end with 0"
for _ in $(seq 100); do [ -e "$dir/VKD5" ] || break; sleep 0.2; done
[ ! -e "$dir/VKD5" ] || fail "the target is still there: $(cd "$dir/VKD5" && find . | head)"
export_keys "$dir/keys.after"
diff -u "$dir/keys.before" "$dir/keys.after" || fail "registry keys left after the removal (above)"
listing >"$dir/profile.after"
diff -u "$dir/profile.before" "$dir/profile.after" || fail "profile not as before (above)"

[ "$failures" -eq 0 ] || { echo "$failures failures"; exit 1; }
echo "shell_test: all checks passed"

# Sourced by the script tests that install into a Wine prefix of their own: the build prefix's
# registry over its C:, the host's root as Z:, the test's drive (wine_drive.sh: VEL_TEST_DRIVE,
# VEL_TEST_DRIVE_DIR) mapped, so that nothing the test changes outlives it, however it ends. The
# profile's desktop, quick-launch and Start-menu folders are redirected to the drive, and the
# installation's registry keys that another installation into the build's prefix left are gone.
# Needs wine_run and shared (the build's prefix); sets drive, dir, prefix, failures, keys,
# profile; defines fail, wine_ and redirect.
drive=$VEL_TEST_DRIVE dir=$VEL_TEST_DRIVE_DIR
prefix=$dir/.prefix
mkdir -p "$prefix/dosdevices"
cp "$shared/system.reg" "$shared/user.reg" "$shared/userdef.reg" "$shared/.update-timestamp" "$prefix/"
ln -s "$shared/drive_c" "$prefix/drive_c"
ln -s ../drive_c "$prefix/dosdevices/c:"
ln -s / "$prefix/dosdevices/z:"
ln -s "$dir" "$prefix/dosdevices/$(tr 'A-Z' 'a-z' <<<"${drive%:}"):"
# Its wineserver ends with the test.
trap 'WINEPREFIX="$prefix" wineserver -k 2>/dev/null' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
wine_() { "$wine_run" "$prefix" "$@"; }

# Wine's shell writes "Shell Folders" anew from "User Shell Folders": both are redirected.
explorer='Software\Microsoft\Windows\CurrentVersion\Explorer'
redirect() {  # root value folder
  local folders
  for folders in "Shell Folders|REG_SZ" "User Shell Folders|REG_EXPAND_SZ"; do
    wine_ reg add "$1\\$explorer\\${folders%|*}" /v "$2" /t "${folders#*|}" /d "$3" /f >/dev/null
  done
}
profile=$drive'\profil'
mkdir -p "$dir/profil/Plocha" "$dir/profil/Programy" "$dir/profil/AppData/Microsoft/Internet Explorer/Quick Launch"
redirect HKCU Desktop "$profile\\Plocha"
redirect HKCU AppData "$profile\\AppData"
redirect HKLM "Common Programs" "$profile\\Programy"

keys=('HKLM\SOFTWARE\Microsoft\Windows\CurrentVersion\App Paths\VKD5.EXE'
      'HKLM\SOFTWARE\Microsoft\Windows\CurrentVersion\Uninstall\VELKAD'
      'HKLM\SOFTWARE\VKD' 'HKCR\.d32' 'HKCR\.s32' 'HKCR\.l32' 'HKCR\d32_file' 'HKCR\s32_file' 'HKCR\l32_file')
for key in "${keys[@]}"; do wine_ reg delete "$key" /f /reg:32 >/dev/null 2>&1; done

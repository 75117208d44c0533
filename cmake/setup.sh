# The steps that take a fresh machine to a build that runs under Wine; sourced by ./test and ./run
# after they have set root (the repository) and build (the native build directory).
# Each step does only what is missing, so a second run reuses what the first one made.

vel_packages() {
  local packages=(wine wine32:i386 wine64 g++-mingw-w64-i686 mingw-w64-i686-dev libz-mingw-w64-dev
                  xvfb xauth imagemagick liblnk-utils zlib1g-dev googletest cmake ninja-build
                  clang libclang-rt-14-dev x11-utils locales libbenchmark-dev fonts-wine)
  local sudo="" missing=() p
  [ "$(id -u)" -eq 0 ] || sudo=sudo
  for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    echo "== installing: ${missing[*]}"
    $sudo dpkg --add-architecture i386
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
  fi

  # Wine takes its ANSI code page from the glibc locale: without cs_CZ it answers 1252.
  if ! locale -a 2>/dev/null | grep -qi '^cs_CZ\.utf-\?8$'; then
    echo "== locale cs_CZ.UTF-8"
    $sudo localedef -i cs_CZ -f UTF-8 cs_CZ.UTF-8
  fi
}

# Configures the native build (which drives the Windows one in $build/win) when it is not yet.
vel_configure() {
  if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake -S "$root" -B "$build" -G Ninja
  fi
}

# The environment every Wine process of the build gets, and the prefix, made once.
vel_wine_prefix() {
  export LANG=cs_CZ.UTF-8
  export WINEPREFIX="$build/wineprefix"
  export WINEDEBUG=-all
  export WINEDLLOVERRIDES="mscoree=d;mshtml=d;winemenubuilder.exe=d"
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    echo "== Wine prefix"
    wineboot -i >/dev/null 2>&1 || true
    # Without a window manager, Wine waits two seconds for one whenever a captioned window closes.
    wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
    wineserver -w
    [ -f "$WINEPREFIX/system.reg" ] || { echo "Wine prefix could not be made" >&2; return 1; }
  fi
  vel_wine_fonts
}

# Wine's own fonts in the prefix's Fonts folder, also in a prefix made before they were: without
# Marlett the caption buttons come out as letters, and the dialog font falls back to another face.
vel_wine_fonts() {
  local fonts=/usr/share/wine/fonts target="$WINEPREFIX/drive_c/windows/Fonts"
  [ -f "$fonts/marlett.ttf" ] || { echo "Wine's fonts are missing: $fonts (fonts-wine)" >&2; return 1; }
  [ ! -f "$target/marlett.ttf" ] || return 0
  echo "== Wine's fonts into the prefix"
  mkdir -p "$target"
  cp -n "$fonts"/* "$target/"
}

# Keeps the prefix's wineserver up until vel_cleanup: one that ends after its last client while
# the next test's client connects makes that client fail ("cannot connect to it"). Wine's own
# services are started here too, away from any test's output: they live as long as the server,
# and a test whose output they had inherited would never be seen to end.
vel_wine_server() {
  wineserver -p 2>/dev/null || true  # one already up is used as it is
  wine cmd /c exit </dev/null >/dev/null 2>&1 || true
}

# Starts Xvfb on a free display and exports DISPLAY; its process id goes to xvfb_pid.
xvfb_pid=""
vel_virtual_display() {
  local n=90
  while [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ]; do n=$((n + 1)); done
  Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb_pid=$!
  export DISPLAY=":$n"
  for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
  xdpyinfo >/dev/null 2>&1 || { echo "virtual display $DISPLAY does not answer" >&2; return 1; }
}

# Ends this build's wineserver and the display vel_virtual_display started.
vel_cleanup() {
  WINEPREFIX="$build/wineprefix" wineserver -k 2>/dev/null || true
  [ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null || true
}

#!/usr/bin/env bash
# The installer timed under Wine against the bars it is held to: the plain copy loop for a plain
# set, zlib's streaming inflate loop for a packed set, and an NSIS installer of the same payload;
# then its peak memory on a packed set of one 1 GiB file of zeros. Prints a table of the rounds
# and their medians, with the machine's load, and removes its data at the end.
#
#   bench/install_bench.sh [ROUNDS]       (default 3)
#
# Needs the Windows build (targets velsetup and install_wine) and the native one (make_tree and
# velmedia), makensis (Debian's nsis) and a Wine prefix with the installer's code page.
# Environment: VEL_WIN_BUILD (build/w), VEL_NATIVE_BUILD (build/n), WINEPREFIX (build/wineprefix),
# VEL_BENCH_DIR (/dev/shm/vel_install_bench: source, sets and targets all on one file system),
# VEL_BENCH_MB (300), VEL_BENCH_FOLDERS (20), DISPLAY (an Xvfb of its own is started when unset).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
rounds=${1:-3}
win=${VEL_WIN_BUILD:-$root/build/w}
native=${VEL_NATIVE_BUILD:-$root/build/n}
work=${VEL_BENCH_DIR:-/dev/shm/vel_install_bench}
mb=${VEL_BENCH_MB:-300}
folders=${VEL_BENCH_FOLDERS:-20}
export WINEPREFIX=${WINEPREFIX:-$root/build/wineprefix}
export LANG=cs_CZ.UTF-8 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree=d;mshtml=d"

setup_exe=$win/menu/velsetup.exe
runner=$win/bench/install_wine.exe
for f in "$setup_exe" "$runner" "$native/bench/make_tree" "$native/tools/velmedia/velmedia"; do
  [ -x "$f" ] || { echo "install_bench: $f is missing (build velsetup and install_wine in $win, make_tree and velmedia in $native)" >&2; exit 2; }
done
command -v makensis >/dev/null || { echo "install_bench: makensis is missing (apt-get install nsis)" >&2; exit 2; }
[ -f "$WINEPREFIX/system.reg" ] || { echo "install_bench: no Wine prefix at $WINEPREFIX" >&2; exit 2; }

xvfb_pid="" link=""
cleanup() {
  [ -z "$link" ] || rm -f "$link"
  [ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

if [ -z "${DISPLAY:-}" ]; then
  for n in $(seq 64 99); do
    [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] && continue
    Xvfb ":$n" -screen 0 1024x768x24 >/dev/null 2>&1 &
    xvfb_pid=$!
    export DISPLAY=":$n"
    sleep 1
    break
  done
fi

# Windows sees the host's root as Z:; the targets go to a drive of their own on the same file system.
winpath() { local p=${1//\//\\}; echo "Z:$p"; }
rm -rf "$work"
mkdir -p "$work/drive"
for letter in k l m n o p; do
  candidate="$WINEPREFIX/dosdevices/$letter:"
  { [ -e "$candidate" ] || [ -L "$candidate" ]; } && continue
  if ln -s "$work/drive" "$candidate" 2>/dev/null; then link=$candidate; break; fi
done
[ -n "$link" ] || { echo "install_bench: no free drive letter in $WINEPREFIX" >&2; exit 1; }
drive=${letter^^}:

load() { cut -d' ' -f1-3 /proc/loadavg; }
echo "load at start: $(load) ($(nproc) cores); set of $mb MB in $folders folders in $work; drive $drive"

# The payload, its two sets and the NSIS installer of it.
"$native/bench/make_tree" "$work/tree" "$mb" "$folders"
"$native/tools/velmedia/velmedia" "$work/tree" "$work/plain"
"$native/tools/velmedia/velmedia" "$work/tree" "$work/packed" --packed
mkdir -p "$work/nsis"
cat >"$work/nsis/setup.nsi" <<EOF
Name "VELKAD"
OutFile "$work/nsis/setup.exe"
SetCompressor zlib
InstallDir "C:\\nsis"
RequestExecutionLevel user
Section
  SetOutPath "\$INSTDIR"
  File /r "$work/tree/*"
SectionEnd
EOF
makensis -V1 "$work/nsis/setup.nsi" >/dev/null
# One file of zeros, in a folder so that the packed install also moves it out of the target's root.
mkdir -p "$work/zeros/EXE"
head -c 1073741824 /dev/zero >"$work/zeros/EXE/ZEROS.BIN"
"$native/tools/velmedia/velmedia" "$work/zeros" "$work/zeros_packed" --packed
echo "sets: plain $(du -sm "$work/plain" | cut -f1) MiB, packed $(du -sm "$work/packed" | cut -f1) MiB," \
  "NSIS installer $(du -sm "$work/nsis/setup.exe" | cut -f1) MiB, zeros packed $(du -sk "$work/zeros_packed" | cut -f1) KiB"

results=$work/results.txt
: >"$results"

# An installation must hold every file of its tree, byte for byte (it may add its own files).
check_tree() {
  local tree=$1 installed=$2 differences
  differences=$(LC_ALL=C diff -rq "$tree" "$installed" | grep -v "^Only in $installed" || true)
  if [ -n "$differences" ]; then
    echo "install_bench: $installed differs from $tree:" >&2
    echo "$differences" | head >&2
    exit 1
  fi
}

# One timed run into a fresh folder: NAME TREE-TO-CHECK INSTALLED-DIR COMMAND...
run() {
  local name=$1 tree=$2 installed=$3 out
  shift 3
  rm -rf "$work/drive" && mkdir "$work/drive"
  out=$(wine "$runner" "$@") || { echo "install_bench: $name failed" >&2; exit 1; }
  out=${out//$'\r'/}  # the Windows console's line ends
  [ -z "$tree" ] || check_tree "$tree" "$work/drive/$installed"
  echo "  $name $out load=$(load | cut -d' ' -f1)" | tee -a "$results"
}

for r in $(seq "$rounds"); do
  echo "round $r of $rounds (load $(load))"
  run copy "" "" copy "$(winpath "$work/plain")" "$drive\\out"
  run inflate "" "" inflate "$(winpath "$work/packed")" "$drive\\out"
  run setup_plain "$work/tree" VKD5 setup "$(winpath "$setup_exe")" "$(winpath "$work/plain")\\" "$drive\\VKD5\\"
  run setup_packed "$work/tree" VKD5 setup "$(winpath "$setup_exe")" "$(winpath "$work/packed")\\" "$drive\\VKD5\\"
  run nsis "$work/tree" nsis run "$(winpath "$work/nsis/setup.exe")" /S "/D=$drive\\nsis"
  run zeros_inflate "" "" inflate "$(winpath "$work/zeros_packed")" "$drive\\out"
  run zeros_setup "$work/zeros" VKD5 setup "$(winpath "$setup_exe")" "$(winpath "$work/zeros_packed")\\" "$drive\\VKD5\\"
done
rm -rf "$work/drive"
echo "load at end: $(load)"

python3 - "$results" "$rounds" "$(du -sb "$work/tree" | cut -f1)" <<'EOF'
import re, statistics, sys
path, rounds, tree_bytes = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
runs = {}
for line in open(path):
    name, *fields = line.split()
    runs.setdefault(name, []).append(dict(f.split("=") for f in fields))
def med(name, key="seconds"):
    return statistics.median(float(r[key]) for r in runs[name])
rows = [
    ("copy", "plain copy loop (plain set)", tree_bytes, None, None),
    ("setup_plain", "velsetup, plain set", tree_bytes, "copy", 1.25),
    ("inflate", "inflate loop (packed set)", tree_bytes, None, None),
    ("setup_packed", "velsetup, packed set", tree_bytes, "inflate", 1.5),
    ("nsis", "NSIS zlib, silent", tree_bytes, None, None),
    ("zeros_inflate", "inflate loop, 1 GiB zeros", 1 << 30, None, None),
    ("zeros_setup", "velsetup, 1 GiB zeros packed", 1 << 30, "zeros_inflate", 1.5),
]
head = "%-30s" % "run" + "".join("%9s" % ("r%d s" % (i + 1)) for i in range(rounds))
print()
print(head + "%9s %8s %9s %8s %9s" % ("median", "MiB/s", "ratio", "target", "peak MiB"))
for key, label, size, bar, target in rows:
    times = [float(r["seconds"]) for r in runs[key]]
    m = med(key)
    line = "%-30s" % label + "".join("%9.2f" % t for t in times) + "%9.2f %8.1f" % (m, size / m / 2**20)
    if bar:
        ratio = m / med(bar)
        line += " %9s %8s" % ("%.2fx" % ratio, "<=%.2fx %s" % (target, "ok" if ratio <= target else "MISS"))
    else:
        line += " %9s %8s" % ("", "")
    if "peak_mib" in runs[key][0]:
        peak = max(float(r["peak_mib"]) for r in runs[key])
        line += " %9.1f" % peak
    print(line)
print()
for key in ("setup_plain", "setup_packed"):
    ratio = med(key) / med("nsis")
    print("%-30s %.2fx the NSIS install (target < 1: %s)" % (key, ratio, "ok" if ratio < 1 else "MISS"))
peak = max(float(r["peak_mib"]) for k in ("setup_plain", "setup_packed", "zeros_setup") for r in runs[k])
print("%-30s %.1f MiB (target < 64: %s)" % ("velsetup peak working set", peak, "ok" if peak < 64 else "MISS"))
loads = [float(r["load"]) for v in runs.values() for r in v]
print("load (1 min) after the runs: %.2f to %.2f" % (min(loads), max(loads)))
EOF

#!/usr/bin/env bash
# The installer timed under Wine against the bars it is held to: the plain copy loop for a plain
# set, zlib's streaming inflate loop for a packed set, and an NSIS installer of the same payload;
# then its peak memory on a packed set of one 1 GiB file of zeros, and 2000 files of 1 KiB, where
# the work done for each file shows apart from the bytes. Every run's output is compared with its
# source. The plain and the packed installation are then removed by the VELREMOV.EXE they brought
# ("-r"), timed until its batch file has removed the last folder, against the NSIS uninstaller of
# the same files. Prints a table of the rounds and their medians, every ratio, with the machine's
# load, and removes its data at the end.
#
#   bench/install_bench.sh [ROUNDS]       (default 5)
#
# Needs the Windows build (targets velsetup, install_wine, standin_vkd5, standin_config, velremov) and the native one (make_tree and
# velmedia), makensis (Debian's nsis) and a Wine prefix with the installer's code page.
# Environment: VEL_WIN_BUILD (build/w), VEL_NATIVE_BUILD (build/n), WINEPREFIX (build/wineprefix),
# VEL_BENCH_DIR (/dev/shm/vel_install_bench: source, sets and targets all on one file system),
# VEL_BENCH_MB (300), VEL_BENCH_FOLDERS (20), DISPLAY (an Xvfb of its own is started when unset).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
rounds=${1:-5}
win=${VEL_WIN_BUILD:-$root/build/w}
native=${VEL_NATIVE_BUILD:-$root/build/n}
work=${VEL_BENCH_DIR:-/dev/shm/vel_install_bench}
mb=${VEL_BENCH_MB:-300}
folders=${VEL_BENCH_FOLDERS:-20}
export WINEPREFIX=${WINEPREFIX:-$root/build/wineprefix}
export LANG=cs_CZ.UTF-8 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree=d;mshtml=d;winemenubuilder.exe=d"

setup_exe=$win/menu/velsetup.exe
runner=$win/bench/install_wine.exe
for f in "$setup_exe" "$runner" "$native/bench/make_tree" "$native/tools/velmedia/velmedia" \
  "$win/tests/standins/VKD5.EXE" "$win/tests/standins/CONFIG.EXE" "$win/uninst/VELREMOV.EXE"; do
  [ -x "$f" ] || { echo "install_bench: $f is missing (build velsetup, install_wine, standin_vkd5, standin_config and velremov in $win, make_tree and velmedia in $native)" >&2; exit 2; }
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

# The payload, its two sets and the NSIS installer of it (zlib, not solid: each file a stream).
"$native/bench/make_tree" "$work/tree" "$mb" "$folders"
# Every installation brings the suite's programs (stand-ins here), which the steps after the copy
# look for and start.
with_programs() { mkdir -p "$1/EXE" && cp "${programs[@]}" "$1/EXE/"; }
programs=("$win/tests/standins/VKD5.EXE" "$win/tests/standins/CONFIG.EXE" "$win/uninst/VELREMOV.EXE")
with_programs "$work/tree"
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
  WriteUninstaller "\$INSTDIR\uninst.exe"
SectionEnd
Section "Uninstall"
  RMDir /r "\$INSTDIR"
SectionEnd
EOF
makensis -V1 "$work/nsis/setup.nsi" >/dev/null
# Many tiny files, where the work of each file shows alone: 2000 files of 1 KiB in the same folders.
python3 - "$work/small" "$folders" <<'EOF_SMALL'
import os, random, sys
top, folders = sys.argv[1], int(sys.argv[2])
rng = random.Random(5)
for i in range(2000):
    n = i % folders + 1
    folder = os.path.join(top, "EXE" if n == 1 else "D%02d" % n)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "F%04d.TXT" % i), "wb") as f:
        f.write(rng.randbytes(1024))
EOF_SMALL
with_programs "$work/small"
"$native/tools/velmedia/velmedia" "$work/small" "$work/small_plain"
"$native/tools/velmedia/velmedia" "$work/small" "$work/small_packed" --packed
# One file of zeros, in a folder so that the packed install also moves it out of the target's root.
mkdir -p "$work/zeros/EXE"
head -c 1073741824 /dev/zero >"$work/zeros/EXE/ZEROS.BIN"
with_programs "$work/zeros"
"$native/tools/velmedia/velmedia" "$work/zeros" "$work/zeros_packed" --packed
echo "sets: plain $(du -sm "$work/plain" | cut -f1) MiB, packed $(du -sm "$work/packed" | cut -f1) MiB," \
  "NSIS installer $(du -sm "$work/nsis/setup.exe" | cut -f1) MiB, zeros packed $(du -sk "$work/zeros_packed" | cut -f1) KiB"

results=$work/results.txt
: >"$results"

# Every file of the first folder must be in the second, byte for byte; the second may hold more
# (the installer adds its own files), and names given after the folders may differ.
check_same() {
  local expected=$1 found=$2 differences
  shift 2
  differences=$(LC_ALL=C diff -rq "$expected" "$found" | grep -v "^Only in $found" || true)
  for name in "$@"; do differences=$(echo "$differences" | grep -vF "/$name and " || true); done
  if [ -n "$differences" ]; then
    echo "install_bench: $found differs from $expected:" >&2
    echo "$differences" | head >&2
    exit 1
  fi
}

# One timed run into a fresh folder on the drive: NAME COMMAND...; what it made is then checked.
timed() {
  rm -rf "$work/drive" && mkdir "$work/drive"
  timed_here "$@"
}

# One timed run on the drive as it is (a removal of what the run before installed).
timed_here() {
  local name=$1 out
  shift
  # Only the figures: the uninstaller's batch file echoes its commands on the same console, even
  # on the line of the figures.
  out=$(wine "$runner" "$@" | grep -oE "seconds=[0-9.]+( [a-z_]+=[0-9.]+)*" | head -n 1) ||
    { echo "install_bench: $name failed" >&2; exit 1; }
  out=${out//$'\r'/}  # the Windows console's line ends
  echo "  $name $out load=$(load | cut -d' ' -f1)" | tee -a "$results"
}

plain_source="$(winpath "$work/plain")\\"
packed_source="$(winpath "$work/packed")\\"
zeros_source="$(winpath "$work/zeros_packed")\\"
for r in $(seq "$rounds"); do
  echo "round $r of $rounds (load $(load))"
  timed copy copy "$(winpath "$work/plain")" "$drive\\out"
  check_same "$work/plain" "$work/drive/out"
  timed inflate inflate "$(winpath "$work/packed")" "$drive\\out"
  check_same "$work/plain" "$work/drive/out" DISKLIST.LST  # its header says packed
  timed setup_plain setup "$(winpath "$setup_exe")" "$plain_source" "$drive\\VKD5\\"
  check_same "$work/tree" "$work/drive/VKD5"
  timed_here remove_plain remove "$drive\\VKD5" "$drive\\VKD5\\EXE\\VELREMOV.EXE" -r
  timed setup_packed setup "$(winpath "$setup_exe")" "$packed_source" "$drive\\VKD5\\"
  check_same "$work/tree" "$work/drive/VKD5"
  timed_here remove_packed remove "$drive\\VKD5" "$drive\\VKD5\\EXE\\VELREMOV.EXE" -r
  # The same installations without a window, from the program's start to its end (the window's
  # are timed from the press of Start).
  timed silent_plain run "$(winpath "$setup_exe")" /S "/SOURCE=$plain_source" "/D=$drive\\VKD5\\"
  check_same "$work/tree" "$work/drive/VKD5"
  timed silent_packed run "$(winpath "$setup_exe")" /S "/SOURCE=$packed_source" "/D=$drive\\VKD5\\"
  check_same "$work/tree" "$work/drive/VKD5"
  timed nsis run "$(winpath "$work/nsis/setup.exe")" /S "/D=$drive\\nsis"
  check_same "$work/tree" "$work/drive/nsis"
  timed_here nsis_remove remove "$drive\\nsis" "$drive\\nsis\\uninst.exe" /S
  timed zeros_inflate inflate "$(winpath "$work/zeros_packed")" "$drive\\out"
  # The largest file the loop unpacked is the one of zeros; the programs beside it are small.
  cmp "$work/zeros/EXE/ZEROS.BIN" "$(ls -S "$work/drive/out"/* | head -n 1)"
  timed zeros_setup setup "$(winpath "$setup_exe")" "$zeros_source" "$drive\\VKD5\\"
  check_same "$work/zeros" "$work/drive/VKD5"
  timed small_copy copy "$(winpath "$work/small_plain")" "$drive\\out"
  check_same "$work/small_plain" "$work/drive/out"
  timed small_inflate inflate "$(winpath "$work/small_packed")" "$drive\\out"
  check_same "$work/small_plain" "$work/drive/out" DISKLIST.LST
  timed small_setup_plain setup "$(winpath "$setup_exe")" "$(winpath "$work/small_plain")\\" "$drive\\VKD5\\"
  check_same "$work/small" "$work/drive/VKD5"
  timed small_setup_packed setup "$(winpath "$setup_exe")" "$(winpath "$work/small_packed")\\" "$drive\\VKD5\\"
  check_same "$work/small" "$work/drive/VKD5"
done
rm -rf "$work/drive"
echo "load at end: $(load)"

tree_files=$(find "$work/tree" -type f | wc -l)
tree_bytes=$(find "$work/tree" -type f -printf '%s\n' | awk '{ s += $1 } END { print s }')
python3 - "$results" "$rounds" "$tree_files" "$tree_bytes" <<'EOF'
import statistics, sys
path, rounds, tree_files, tree_bytes = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4])
runs = {}
for line in open(path):
    name, *fields = line.split()
    runs.setdefault(name, []).append(dict(f.split("=") for f in fields))
def med(name, key="seconds"):
    return statistics.median(float(r[key]) for r in runs[name])
# The installed bytes and files of each run, the bar it is held to and the goal for the ratio.
rows = [
    ("copy", "plain copy loop (plain set)", tree_bytes, tree_files, None, None),
    ("setup_plain", "velsetup, plain set", tree_bytes, tree_files, "copy", 1.10),
    ("inflate", "inflate loop (packed set)", tree_bytes, tree_files, None, None),
    ("setup_packed", "velsetup, packed set", tree_bytes, tree_files, "inflate", 1.25),
    ("silent_plain", "velsetup /S, plain set", tree_bytes, tree_files, "setup_plain", None),
    ("silent_packed", "velsetup /S, packed set", tree_bytes, tree_files, "setup_packed", None),
    ("nsis", "NSIS zlib, silent", tree_bytes, tree_files, None, None),
    ("nsis_remove", "NSIS uninstaller, silent", tree_bytes, tree_files, None, None),
    ("remove_plain", "VELREMOV -r, plain install", tree_bytes, tree_files, "nsis_remove", 1.2),
    ("remove_packed", "VELREMOV -r, packed install", tree_bytes, tree_files, "nsis_remove", 1.2),
    ("zeros_inflate", "inflate loop, 1 GiB zeros", 1 << 30, 1, None, None),
    ("zeros_setup", "velsetup, 1 GiB zeros packed", 1 << 30, 1, "zeros_inflate", None),
    ("small_copy", "copy loop, 2000 x 1 KiB", 2000 << 10, 2000, None, None),
    ("small_setup_plain", "velsetup, 2000 x 1 KiB plain", 2000 << 10, 2000, "small_copy", 1.5),
    ("small_inflate", "inflate loop, 2000 x 1 KiB", 2000 << 10, 2000, None, None),
    ("small_setup_packed", "velsetup, 2000 x 1 KiB packed", 2000 << 10, 2000, "small_inflate", 1.5),
]
def ratio(key, bar):
    # A run and its bar ran in the same round, under much the same load.
    return statistics.median(float(a["seconds"]) / float(b["seconds"]) for a, b in zip(runs[key], runs[bar]))
head = "%-30s" % "run" + "".join("%8s" % ("r%d s" % (i + 1)) for i in range(rounds))
print()
print("%d files, %.1f MiB in the tree; medians of %d rounds; ratio: median of each round's ratio to its bar" %
      (tree_files, tree_bytes / 2**20, rounds))
print(head + "%8s %8s %8s %7s %12s %8s" % ("median", "MiB/s", "ms/file", "ratio", "goal", "peak MiB"))
for key, label, size, files, bar, target in rows:
    times = [float(r["seconds"]) for r in runs[key]]
    m = med(key)
    line = "%-30s" % label + "".join("%8.2f" % t for t in times)
    line += "%8.2f %8.1f %8s" % (m, size / m / 2**20, "%.3f" % (m * 1000 / files) if files > 1 else "")
    if bar:
        r = ratio(key, bar)
        goal = "<=%.2fx %s" % (target, "ok" if r <= target else "MISS") if target else ""
        line += " %6.2fx %12s" % (r, goal)
    else:
        line += " %7s %12s" % ("", "")
    if "peak_mib" in runs[key][0]:
        line += " %8.1f" % max(float(r["peak_mib"]) for r in runs[key])
    print(line)
print()
print("every ratio (median over the rounds of each round's ratio):")
for key, label, size, files, bar, target in rows:
    if bar:
        r = ratio(key, bar)
        goal = " (goal <= %.2f: %s)" % (target, "ok" if r <= target else "MISS") if target else ""
        print("  %-30s %6.2fx %s%s" % (key, r, bar, goal))
for key in ("setup_plain", "setup_packed"):
    r = ratio(key, "nsis")
    print("  %-30s %6.2fx nsis (goal < 1: %s)" % (key, r, "ok" if r < 1 else "MISS"))
for key in ("small_setup_plain", "small_setup_packed"):
    print("  %-30s %6.2fx small_copy, %.2fx small_inflate" % (key, ratio(key, "small_copy"), ratio(key, "small_inflate")))
peak = max(float(r["peak_mib"]) for k in runs for r in runs[k] if "peak_mib" in r)
print("%-30s %.1f MiB (goal < 64: %s)" % ("velsetup peak working set", peak, "ok" if peak < 64 else "MISS"))
loads = [float(r["load"]) for v in runs.values() for r in v]
print("load (1 min) after the runs: %.2f to %.2f" % (min(loads), max(loads)))
EOF

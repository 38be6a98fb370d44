#!/bin/bash
# Importing a theme against "Save active Theme..." of the same look, under Wine:
# bench/wine_import_run.sh [BUILD] (default build/windows, a build folder of the windows presets,
# whose static libraries bench/wine_import/import_save.cpp is linked with). ROUNDS (default 41)
# rounds, in one process in a private prefix, the contenders taking turns within each round and
# timed with QueryPerformanceCounter: for the VS Code theme and the base16 scheme of the import
# tests, the save of the look its import gives and the import itself, each writing the theme
# file and drawing its picture, and the picture alone. Medians and the fastest round, and each
# row's ratio to the save of its look.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/.." && pwd)
rounds=${ROUNDS:-41}
build=${1:-$root/build/windows}
[ -f "$build/src/libhuebox_import.a" ] || { echo "no static libraries in $build" >&2; exit 2; }
. "$here/wine_setup.sh"

cp "$root/tests/import/sources/harbour-night-color-theme.json" \
    "$root/tests/import/sources/lantern.yaml" "$bin/"
flags=(-O2 -std=c++20 -static -DWIN32_LEAN_AND_MEAN -DNOMINMAX=1 -I"$deps/include" -I"$root/src")
libs=()
for lib in ui import themes picture base prefs; do libs+=("$build/src/libhuebox_$lib.a"); done
libs+=("$build/src/platform/libhuebox_platform.a")
x86_64-w64-mingw32-g++ "${flags[@]}" "$here/wine_import/import_save.cpp" -o "$bin/import_save.exe" \
    "${libs[@]}" -L"$deps/lib" -lyaml -lpng16 -lz "$build"/src/platform/lib*_delayed.a \
    -lgdi32 -luser32 || exit 1
x86_64-w64-mingw32-g++ "${flags[@]}" -mwindows "$here/wine_end/keep_alive.cpp" \
    -o "$bin/keep_alive.exe" || exit 1

hb_start 3600 'C:\bench\keep_alive.exe'
sleep 2

echo "Wine $(wine --version 2>/dev/null), $rounds rounds, one process;" \
    "$(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //'), $(nproc) CPUs," \
    "load $(cut -d' ' -f1-3 /proc/loadavg)"
wine 'C:\bench\import_save.exe' "$rounds" 'C:\bench' 'C:\bench\harbour-night-color-theme.json' \
    'C:\bench\lantern.yaml' 2>>"$HB_TMP/wine.log" || {
    echo "import_save failed:" >&2
    tail -5 "$HB_TMP/wine.log" >&2
    exit 1
}

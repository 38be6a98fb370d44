#!/bin/bash
# The "End" run under Wine against what it is measured by: bench/wine_end_run.sh [HUEBOX.EXE...]
# (default build/windows/huebox.exe; give two to compare builds). RUNS (default 41) runs each,
# timed inside the prefix from CreateProcess to the end of the process; medians, with the
# fastest run after them. A GUI program stays alive in the prefix, as a running IDE would, so
# that Wine's desktop process does not come and go between runs.
#   empty exe                        the C runtime alone
#   kernel32 + shell32, one file     asks the shell for the application-data folder, reads the
#                                    state file: what an "End" run cannot do without
#   End, nothing pending             PB_TOOL_IDE set, the state file holds no switch
#   End without PB_TOOL_IDE          returns before any file is read
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/.." && pwd)
runs=${RUNS:-41}
exes=("$@")
[ ${#exes[@]} -eq 0 ] && exes=("$root/build/windows/huebox.exe")
for exe in "${exes[@]}"; do
    [ -f "$exe" ] || { echo "no such exe: $exe" >&2; exit 2; }
done

. "$root/tests/wine/lib.sh"
ensure_packages "${BUILD_PACKAGES[@]}"
hb_setup private
hb_fix_wine_layout  # as wine_setup.sh does, for the same reason

bin=$WINEPREFIX/drive_c/bench
mkdir -p "$bin"
for program in stopwatch empty shell32_read keep_alive; do
    flags=(-O2 -static -DWIN32_LEAN_AND_MEAN -DNOMINMAX=1)
    case $program in
        shell32_read) libs=(-lshell32) ;;
        keep_alive) flags+=(-mwindows) libs=() ;;
        *) libs=() ;;
    esac
    x86_64-w64-mingw32-g++ "${flags[@]}" "$here/wine_end/$program.cpp" -o "$bin/$program.exe" \
        "${libs[@]}" || exit 1
done
for i in "${!exes[@]}"; do cp "${exes[$i]}" "$bin/huebox$i.exe"; done

hb_find_appdata
mkdir -p "$hb_appdata/huebox"
ide='C:\IDE\PureBasic.exe'
hb_write_lines "$hb_appdata/huebox/huebox.prefs" "[$ide]" 'Path_To_Prefs = C:\IDE\PureBasic.prefs' \
    'SetNewTheme = ' 'UsedTheme = Ocean'
cp "$hb_appdata/huebox/huebox.prefs" "$HB_TMP/state.before"

hb_start 3600 'C:\bench\keep_alive.exe'
sleep 2

# measure NAME PROGRAM [PARAMETER...]: one line of the table; the environment is the caller's.
base=""
measure() {
    local name=$1 median fastest
    shift
    read -r median fastest < <(wine 'C:\bench\stopwatch.exe' "$runs" "$@" 2>>"$HB_TMP/wine.log")
    [ -z "$base" ] && base=$median
    printf '%-52s %8s ms %8s ms %6sx\n' "$name" "$median" "$fastest" \
        "$(awk "BEGIN { printf \"%.2f\", $median / $base }")"
}

printf '%-52s %11s %11s %7s\n' "$runs runs each" median fastest ratio
measure "empty exe" 'C:\bench\empty.exe'
measure "kernel32 + shell32, one file read" 'C:\bench\shell32_read.exe'
for i in "${!exes[@]}"; do
    PB_TOOL_IDE=$ide measure "End, nothing pending (${exes[$i]##*/} #$i)" "C:\\bench\\huebox$i.exe" End
    measure "End without PB_TOOL_IDE (${exes[$i]##*/} #$i)" "C:\\bench\\huebox$i.exe" End
done
cmp -s "$HB_TMP/state.before" "$hb_appdata/huebox/huebox.prefs" ||
    echo "warning: the End runs changed the state file" >&2

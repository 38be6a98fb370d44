#!/bin/bash
# The preview under Wine against what it is measured by: bench/wine_preview_run.sh [HUEBOX.EXE]
# (default build/windows/huebox.exe). ROUNDS (default 41) rounds each, timed inside the prefix
# with QueryPerformanceCounter by bench/wine_preview/timer.cpp, which watches the preview box's
# pixels from outside the program; medians, then the fastest. A GUI program stays alive in the
# prefix, as a running IDE would, so that Wine's desktop process does not come and go.
#   pick -> painted        the list's pick of a 1080p theme until the box shows its picture,
#                          against libpng decoding the same file alone in the same run (RGBA
#                          pictures take the fused Mitchell shrink, RGB ones GDI's halftone
#                          stretch, also timed alone), and against the least window that does
#                          the same pick: same list and box, libpng decoding the picked picture
#                          and painting its corner as it is (bench/wine_preview/minimal_pick.cpp);
#                          and the pick as a click in the open list makes it, the selection's
#                          notification followed by two more, each a refresh
#   Menu first paint       from CreateProcess until the window shows the picture of the theme
#                          in use, against a minimal window of the same size that decodes the
#                          same picture once with libpng (bench/wine_preview/minimal_window.cpp)
# PICTURES="ShotAlpha ShotPlain PhotoAlpha PhotoPlain" chooses the 1080p pictures
# (make_pictures.cpp); LARGEST=1 adds the pick of the largest photo-like pictures the limits let
# the win32 backend show, RGBA and RGB (LARGEST_ROUNDS, default 5). The peak beside a pick is
# the huebox process's peak resident size over its whole run (VmHWM, Wine's own pages included).
# TinyAlpha, a 64 x 64 picture, shows what a pick costs beyond its picture's decode.
# PHASES=1 adds where a refresh's time goes, in-process (bench/wine_preview/phases.cpp), built
# from the static libraries beside the exe (a build folder of the windows presets), and where the
# first paint's goes (bench/wine_preview/first_paint_phases.cpp). BEFORE=OTHER.EXE adds that exe's
# first paints to the same rounds, to compare two builds.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/.." && pwd)
rounds=${ROUNDS:-41}
pictures=${PICTURES:-ShotAlpha ShotPlain PhotoAlpha PhotoPlain}
largest=${LARGEST:-0}
largest_rounds=${LARGEST_ROUNDS:-5}
phases=${PHASES:-0}
before=${BEFORE:-}
exe=${1:-$root/build/windows/huebox.exe}
[ -f "$exe" ] || { echo "no such exe: $exe" >&2; exit 2; }
. "$here/wine_setup.sh"

themes=$bin/Themes
mkdir -p "$themes"
g++ -O2 -std=c++20 -I"$root/src" -I"$root/tests" "$here/wine_preview/make_pictures.cpp" \
    "$root/tests/support/picture_corpus.cpp" -lpng -o "$HB_TMP/make_pictures" || exit 1
"$HB_TMP/make_pictures" "$themes" || exit 1
if [ "$largest" = 1 ]; then "$HB_TMP/make_pictures" "$themes" largest || exit 1; fi
flags=(-O2 -std=c++20 -static -DWIN32_LEAN_AND_MEAN -DNOMINMAX=1 -I"$deps/include")
for program in timer minimal_window minimal_pick; do
    x86_64-w64-mingw32-g++ "${flags[@]}" "$here/wine_preview/$program.cpp" -o "$bin/$program.exe" \
        -L"$deps/lib" -lpng16 -lz -lgdi32 -luser32 || exit 1
done
x86_64-w64-mingw32-g++ "${flags[@]}" -mwindows "$here/wine_end/keep_alive.cpp" \
    -o "$bin/keep_alive.exe" || exit 1
cp "$exe" "$bin/huebox.exe"
# The other build beside, sharing the themes folder that it looks for beside itself.
if [ -n "$before" ]; then
    mkdir -p "$bin/before"
    cp "$before" "$bin/before/huebox.exe" || exit 1
    ln -sfn ../Themes "$bin/before/Themes"
fi
# before_contender STEPS: sets `extra` to the timer's arguments for the other build's first
# paint after STEPS, or to none.
before_contender() {
    extra=()
    [ -n "$before" ] && extra=(HueboxMainWindow "${1:-}C:\\bench\\before\\huebox.exe Menu")
    return 0
}
before_row() {  # before_row LABEL OUTPUT LINE PEER_MS OWN_MS
    local ms fast
    [ -n "$before" ] || return 0
    read -r _ ms fast _ <<<"$(sed -n "${3}p" <<<"$2")"
    row "$1" "$ms" "$fast" "$(ratio "$ms" "$4")" "(this build $(ratio "$5" "$ms") of it)"
}
for png in "$themes"/*.png; do
    name=${png##*/}
    hb_write_lines "${png%.png}.prefs" '[_Theme_Info_]' "Autor = ${name%.png}" \
        'Created = 01.01.2025' 'AutorWebSite = https://example.com/'
done

hb_find_appdata
mkdir -p "$hb_appdata/huebox"
# The state folder as the prefix's programs name it: C:\users\NAME\AppData\Roaming\huebox\.
state="C:\\${hb_appdata#*/drive_c/}\\huebox\\"
state=${state//\//\\}
export PB_TOOL_IDE='C:\IDE\PureBasic.exe'
# use_theme NAME: the theme in use, whose picture the window shows first.
use_theme() {
    hb_write_lines "$hb_appdata/huebox/huebox.prefs" "[$PB_TOOL_IDE]" \
        'Path_To_Prefs = C:\IDE\PureBasic.prefs' 'SetNewTheme = ' "UsedTheme = $1"
}
use_theme "${pictures%% *}Red"

hb_start 3600 'C:\bench\keep_alive.exe'
sleep 2

ratio() { awk "BEGIN { printf \"%.2fx\", $1 / $2 }"; }
row() { printf '%-44s %9s %9s %9s %s\n' "$@"; }
failed=0

# peak_rss_of FILE: waits for huebox.exe to start in this prefix (its own process, not the timer
# whose command line names it), then writes its peak resident size in MB to FILE until it ends.
peak_rss_of() {
    local pid="" i candidate
    for i in $(seq 300); do
        for candidate in $(pgrep -i -f '^"?[a-z]:\\([^" ]*\\)?huebox\.exe'); do
            grep -qzxF "WINEPREFIX=$WINEPREFIX" "/proc/$candidate/environ" 2>/dev/null &&
                pid=$candidate
        done
        [ -n "$pid" ] && break
        sleep 0.1
    done
    [ -z "$pid" ] && return
    while [ -e "/proc/$pid/status" ]; do
        awk '/^VmHWM:/ { printf "%.0f\n", $2 / 1024 }' "/proc/$pid/status" 2>/dev/null >"$1.new" &&
            [ -s "$1.new" ] && mv "$1.new" "$1"
        sleep 0.05
    done
}

# pick PICTURE ROUNDS: the rows of the pick of PICTURE's red and blue variants.
pick() {
    local picture=$1 out peer pick_ms pick_fast png_ms png_fast ht_ms ht_fast rss sampler width
    local height peer_ms peer_fast mouse mouse_ms mouse_fast
    # The window starts on the blue variant; the timer picks red, then blue, and so on.
    use_theme "${picture}Blue"
    rm -f "$HB_TMP/rss"
    peak_rss_of "$HB_TMP/rss" &
    sampler=$!
    local files=("${picture}Red" "${picture}Blue" "C:\\bench\\Themes\\${picture}Red.png"
        "C:\\bench\\Themes\\${picture}Blue.png")
    if ! out=$(wine 'C:\bench\timer.exe' pick "$2" HueboxMainWindow 'C:\bench\huebox.exe Menu' \
        "${files[@]}" 2>>"$HB_TMP/wine.log") ||
        ! mouse=$(wine 'C:\bench\timer.exe' mouse-pick "$2" HueboxMainWindow \
            'C:\bench\huebox.exe Menu' "${files[@]}" 2>>"$HB_TMP/wine.log") ||
        ! peer=$(wine 'C:\bench\timer.exe' pick "$2" HueboxBenchPick \
            "C:\\bench\\minimal_pick.exe C:\\bench\\Themes ${picture}Blue ${picture}Red" \
            "${files[@]}" 2>>"$HB_TMP/wine.log"); then
        echo "pick of $picture failed:" >&2
        tail -5 "$HB_TMP/wine.log" >&2
        failed=1
        return 1
    fi
    wait "$sampler"
    rss=$(cat "$HB_TMP/rss" 2>/dev/null)
    read -r _ pick_ms pick_fast _ <<<"$(sed -n 1p <<<"$out")"
    read -r _ png_ms png_fast _ <<<"$(sed -n 2p <<<"$out")"
    read -r _ peer_ms peer_fast _ <<<"$(sed -n 1p <<<"$peer")"
    read -r _ mouse_ms mouse_fast _ <<<"$(sed -n 1p <<<"$mouse")"
    # The size from the PNG header: width and height, big-endian, at bytes 16 and 20.
    read -r width height < <(od -An -tu4 --endian=big -j16 -N8 "$themes/${picture}Red.png")
    echo "$picture, ${width}x$height, PNG" \
        "$(($(stat -c %s "$themes/${picture}Red.png") / 1024)) KB"
    row "  libpng decode alone" "$png_ms" "$png_fast" "1.00x"
    row "  pick -> painted" "$pick_ms" "$pick_fast" "$(ratio "$pick_ms" "$png_ms")" \
        "(peak RSS ${rss:-?} MB; $(ratio "$pick_ms" "$peer_ms") of the least pick)"
    row "  least pick: decode, paint as it is" "$peer_ms" "$peer_fast" "$(ratio "$peer_ms" "$png_ms")"
    row "  pick as a click makes it, 3 refreshes" "$mouse_ms" "$mouse_fast" \
        "$(ratio "$mouse_ms" "$png_ms")"
    if [ "$(wc -l <<<"$out")" -ge 3 ]; then
        read -r _ ht_ms ht_fast _ <<<"$(sed -n 3p <<<"$out")"
        if [ "$ht_ms" = -1.0 ]; then
            row "  GDI halftone StretchBlt alone" "failed"
        else
            row "  GDI halftone StretchBlt alone" "$ht_ms" "$ht_fast" "$(ratio "$ht_ms" "$png_ms")"
        fi
    fi
}

# first_paint PICTURE: the rows of the window's first paint with PICTURE's red variant in use.
first_paint() {
    local picture=$1 out bare_ms bare_fast peer_ms peer_fast menu_ms menu_fast
    use_theme "${picture}Red"
    before_contender
    if ! out=$(wine 'C:\bench\timer.exe' first-paint "$rounds" red \
        HueboxBenchWindow 'C:\bench\minimal_window.exe' \
        HueboxBenchWindow "C:\\bench\\minimal_window.exe C:\\bench\\Themes\\${picture}Red.png" \
        HueboxMainWindow 'C:\bench\huebox.exe Menu' "${extra[@]}" 2>>"$HB_TMP/wine.log"); then
        echo "first paint of $picture failed:" >&2
        tail -5 "$HB_TMP/wine.log" >&2
        failed=1
        return 1
    fi
    read -r _ bare_ms bare_fast _ <<<"$(sed -n 1p <<<"$out")"
    read -r _ peer_ms peer_fast _ <<<"$(sed -n 2p <<<"$out")"
    read -r _ menu_ms menu_fast _ <<<"$(sed -n 3p <<<"$out")"
    row "  minimal window, no picture" "$bare_ms" "$bare_fast" "$(ratio "$bare_ms" "$peer_ms")"
    row "  minimal window decoding it once" "$peer_ms" "$peer_fast" "1.00x"
    row "  Menu first paint, theme in use" "$menu_ms" "$menu_fast" "$(ratio "$menu_ms" "$peer_ms")"
    before_row "  the same, BEFORE's exe" "$out" 4 "$peer_ms" "$menu_ms"
}

# first_use: the window's first paint when the state file names no theme, so that the capture
# reads the IDE's settings and keeps their look as MyOwnTheme: with MyOwnTheme.prefs holding the
# look and its picture up to date (nothing is written), and with the picture missing (drawn
# 1540 x 866 and written first); against the same window with MyOwnTheme in use (no capture)
# and the minimal window, bare and decoding MyOwnTheme.png once. The IDE's settings are the
# catalogue's keys (the code's background red, so that the probe sees the picture) amid the
# groups of a real settings file, about 600 lines.
first_use() {
    local ide=$WINEPREFIX/drive_c/IDE out
    local lines=() group="" g k
    mkdir -p "$ide"
    while IFS='"' read -r _ g _ k _ v _; do
        [ "$g" != "$group" ] && lines+=("" "[$g]") && group=$g
        case $k in
            BackgroundColor | ProcedureBackColor | LineNumberBackColor | LineNumberColor) v=255 ;;
        esac
        lines+=("$k = $v")
    done < <(grep '^    {"' "$root/src/themes/catalogue.cpp")
    for g in $(seq 24); do
        lines+=("" "[Group$g]")
        for k in $(seq 24); do lines+=("Setting${g}_$k = value $k of group $g"); done
    done
    hb_write_lines "$ide/PureBasic.prefs" "${lines[@]}"
    hb_write_lines "$hb_appdata/huebox/in_use.prefs" "[$PB_TOOL_IDE]" \
        'Path_To_Prefs = C:\IDE\PureBasic.prefs' 'SetNewTheme = ' 'UsedTheme = MyOwnTheme'
    hb_write_lines "$hb_appdata/huebox/in_use_shot.prefs" "[$PB_TOOL_IDE]" \
        'Path_To_Prefs = C:\IDE\PureBasic.prefs' 'SetNewTheme = ' 'UsedTheme = ShotAlphaRed'
    hb_write_lines "$hb_appdata/huebox/first_use.prefs" "[$PB_TOOL_IDE]" \
        'Path_To_Prefs = C:\IDE\PureBasic.prefs' 'SetNewTheme = '
    rm -f "$themes/MyOwnTheme.prefs" "$themes/MyOwnTheme.png"
    local first="copy ${state}first_use.prefs ${state}huebox.prefs|"
    local drawn="remove C:\\bench\\Themes\\MyOwnTheme.png|"
    # With BEFORE, its exe's first use also runs with MyOwnTheme.png a red 64 x 64 square that the
    # probe sees at once (for a build that draws no pictures, the first paint without them, as
    # near as the probe can tell); the picture is put back before every other start.
    local keep="copy C:\\bench\\Themes\\MyOwnTheme.keep C:\\bench\\Themes\\MyOwnTheme.png|"
    local square="copy C:\\bench\\Themes\\Square.keep C:\\bench\\Themes\\MyOwnTheme.png|"
    convert -size 64x64 xc:red "png24:$themes/Square.keep"
    before_contender "$keep$first"
    [ -n "$before" ] && extra+=(HueboxMainWindow "$first${square}C:\\bench\\before\\huebox.exe Menu")
    # One start makes MyOwnTheme.prefs and its picture, which the rounds then find.
    wine 'C:\bench\timer.exe' first-paint 1 red HueboxMainWindow "${first}C:\\bench\\huebox.exe Menu" \
        >/dev/null 2>>"$HB_TMP/wine.log"
    cp "$themes/MyOwnTheme.png" "$themes/MyOwnTheme.keep" 2>/dev/null
    if [ ! -f "$themes/MyOwnTheme.png" ] || ! out=$(wine 'C:\bench\timer.exe' first-paint \
        "$rounds" red HueboxBenchWindow 'C:\bench\minimal_window.exe' \
        HueboxBenchWindow "${keep}C:\\bench\\minimal_window.exe C:\\bench\\Themes\\MyOwnTheme.png" \
        HueboxMainWindow "${keep}copy ${state}in_use.prefs ${state}huebox.prefs|C:\\bench\\huebox.exe Menu" \
        HueboxMainWindow "${keep}${first}C:\\bench\\huebox.exe Menu" \
        HueboxMainWindow "${first}${drawn}C:\\bench\\huebox.exe Menu" \
        "${extra[@]}" 2>>"$HB_TMP/wine.log"); then
        echo "first use failed:" >&2
        tail -5 "$HB_TMP/wine.log" >&2
        failed=1
        return 1
    fi
    local ms=() fast=() i
    for i in 1 2 3 4 5; do read -r _ "ms[$i]" "fast[$i]" _ <<<"$(sed -n ${i}p <<<"$out")"; done
    echo "First use, MyOwnTheme.png $(od -An -tu4 --endian=big -j16 -N8 "$themes/MyOwnTheme.keep" |
        awk '{ print $1 "x" $2 }'), IDE settings of $(wc -l <"$ide/PureBasic.prefs") lines"
    row "  minimal window, no picture" "${ms[1]}" "${fast[1]}" "$(ratio "${ms[1]}" "${ms[2]}")"
    row "  minimal window decoding it once" "${ms[2]}" "${fast[2]}" "1.00x"
    row "  Menu first paint, MyOwnTheme in use" "${ms[3]}" "${fast[3]}" "$(ratio "${ms[3]}" "${ms[2]}")"
    row "  first use, look and picture unchanged" "${ms[4]}" "${fast[4]}" \
        "$(ratio "${ms[4]}" "${ms[2]}")" "($(ratio "${ms[4]}" "${ms[3]}") of MyOwnTheme in use)"
    row "  first use, the picture drawn first" "${ms[5]}" "${fast[5]}" \
        "$(ratio "${ms[5]}" "${ms[2]}")" "($(ratio "${ms[5]}" "${ms[3]}") of MyOwnTheme in use)"
    before_row "  first use, unchanged, BEFORE's exe" "$out" 6 "${ms[2]}" "${ms[4]}"
    before_row "  BEFORE's first use, a 64 x 64 picture" "$out" 7 "${ms[2]}" "${ms[4]}"
}

# median: the median of the numbers on stdin, one a line.
median() {
    sort -n | awk '{ v[NR] = $1 } END { printf "%.1f", NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

# start_phases NAME STEPS: the first paint of first_paint_phases.exe after STEPS (first-paint's
# steps before a start), beside huebox.exe's in the same rounds: medians in ms of the phases
# from CreateProcess to the picture on the screen, then of each control's creation.
start_phases() {
    local name=$1 steps=$2 out
    rm -f "$bin/timer.log" "$bin/phases.log"
    if ! out=$(TIMER_LOG='C:\bench\timer.log' HUEBOX_PHASES_LOG='C:\bench\phases.log' \
        wine 'C:\bench\timer.exe' first-paint "$rounds" red \
        HueboxMainWindow "${steps}C:\\bench\\huebox.exe Menu" \
        HueboxMainWindow "${steps}C:\\bench\\first_paint_phases.exe Menu" 2>>"$HB_TMP/wine.log"); then
        echo "phases of $name failed" >&2
        failed=1
        return 1
    fi
    echo "$name: huebox.exe $(sed -n '1s/^[^ ]* //p' <<<"$out") ms, the helper $(sed -n '2s/^[^ ]* //p' <<<"$out") ms (median, fastest)"
    # The helper's lines, round by round, beside the timer's of contender 1 (the helper).
    local columns=(start_to_main init_ui state capture keep theme_file mark window controls list refresh
        picture show paint box_wait box_paint to_screen box_to_screen total) i line=""
    paste -d' ' <(awk '$1 == 1' "$bin/timer.log") "$bin/phases.log" | tail -n +2 |
        awk '{ printf "%.2f", $4 - $2; for (i = 5; i <= 17; ++i) printf " %s", $i
               printf " %s %s %.2f %.2f %.2f\n", $19, $20, $3 - $18, $3 - ($18 - $17 + $19 + $20), $3 - $2 }' \
        >"$HB_TMP/phases"
    for i in "${!columns[@]}"; do
        line+="${line:+, }${columns[$i]} $(cut -d' ' -f$((i + 1)) "$HB_TMP/phases" | median)"
    done
    echo "  $line"
    # The helper's fields 18 on: each control's creation, in creation order.
    line=""
    for ((i = 18; i <= $(awk '{ print NF; exit }' "$bin/phases.log"); ++i)); do
        line+=" $(tail -n +2 "$bin/phases.log" | cut -d' ' -f$i | median)"
    done
    echo "  each control's creation, in creation order:$line"
}

# minimal_phases PICTURE: the same phases of the minimal window decoding PICTURE's red variant.
# Its GUI libraries are imported, not delay-loaded: their load is in start_to_main.
minimal_phases() {
    local png="C:\\bench\\Themes\\${1}Red.png" out columns=(start_to_main decode window show paint
        to_screen total) i line=""
    rm -f "$bin/timer.log" "$bin/minimal.log"
    if ! out=$(TIMER_LOG='C:\bench\timer.log' MINIMAL_PHASES_LOG='C:\bench\minimal.log' \
        wine 'C:\bench\timer.exe' first-paint "$rounds" red \
        HueboxBenchWindow "C:\\bench\\minimal_window.exe $png" 2>>"$HB_TMP/wine.log"); then
        echo "phases of the minimal window failed" >&2
        failed=1
        return 1
    fi
    echo "minimal window decoding ${1}Red.png: $(sed -n '1s/^[^ ]* //p' <<<"$out") ms (median, fastest)"
    paste -d' ' "$bin/timer.log" "$bin/minimal.log" | tail -n +2 |
        awk '{ printf "%.2f %s %s %s %s %.2f %.2f\n", $4 - $2, $5, $6, $7, $8, $3 - ($4 + $5 + $6 + $7 + $8), $3 - $2 }' \
        >"$HB_TMP/phases"
    for i in "${!columns[@]}"; do
        line+="${line:+, }${columns[$i]} $(cut -d' ' -f$((i + 1)) "$HB_TMP/phases" | median)"
    done
    echo "  $line"
}

# shipped PICTURE: the pick of a shipped theme's picture, 1540 x 866, against the same picture
# halved to 770 x 433 (what the 96 DPI preview shows), each with the red or blue corner the
# probe looks for, and each written as Huebox writes its pictures: RGB, unfiltered rows, zlib
# level 6 (ImageMagick's filter 1 is libpng's "none"), as ImageMagick's own choice (RGBA and
# filtered rows) would time another kind of file.
shipped() {
    local name=$1 size colour
    for size in Full Half; do
        for colour in Red Blue; do
            convert "$root/Themes/$name.png" $([ $size = Half ] && echo -resize 50%) \
                -fill "$(tr A-Z a-z <<<"$colour")" -draw 'rectangle 0,0,63,63' \
                -define png:color-type=2 -define png:compression-filter=1 \
                -define png:compression-level=6 -define png:compression-strategy=0 \
                "$themes/$name$size$colour.png" || return 1
            hb_write_lines "$themes/$name$size$colour.prefs" '[_Theme_Info_]' "Autor = $name"
        done
    done
    pick "${name}Full" "$rounds" && pick "${name}Half" "$rounds"
}

echo "CPU: $(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -1)"
echo "Wine $(wine --version 2>/dev/null), $rounds rounds, medians (fastest); $(nproc) CPUs," \
    "load $(cut -d' ' -f1-3 /proc/loadavg)"
row "" "median" "fastest" "ratio" ""
pick TinyAlpha "$rounds"
for picture in $pictures; do
    pick "$picture" "$rounds" && first_paint "$picture"
done
first_use
shipped Midnight
if [ "$largest" = 1 ]; then
    for picture in LargestAlpha LargestPlain; do pick "$picture" "$largest_rounds"; done
fi
if [ "$phases" = 1 ]; then
    build=$(dirname "$exe")
    libs=()
    for lib in app ui import themes base picture prefs; do
        libs+=("$build/src/libhuebox_$lib.a")
    done
    libs+=("$build/src/platform/libhuebox_platform.a")
    if x86_64-w64-mingw32-g++ "${flags[@]}" -I"$root/src" "$here/wine_preview/phases.cpp" \
        -o "$bin/phases.exe" "${libs[@]}" -L"$deps/lib" -lyaml -lpng16 -lz \
        "$build"/src/platform/lib*_delayed.a -lgdi32 -luser32 2>>"$HB_TMP/wine.log"; then
        echo "In-process phases of a refresh, ms (the PNG read, libpng alone, the whole load of" \
            "the picture, the platform's shrink within it, the show with its paint, a paint" \
            "alone; the whole pick, refresh_preview and the window's update):"
        files=()
        for picture in TinyAlpha $pictures; do files+=("C:\\bench\\Themes\\${picture}Red.png"); done
        wine 'C:\bench\phases.exe' "$rounds" "${files[@]}" 2>>"$HB_TMP/wine.log" || failed=1
    else
        echo "phases.exe not built: $build holds no static libraries of the product" >&2
        failed=1
    fi
    res=$(find "$build/src" -name 'huebox.rc.res' | head -1)
    if [ -n "$res" ] && x86_64-w64-mingw32-g++ "${flags[@]}" -mwindows -I"$root/src" \
        "$here/wine_preview/first_paint_phases.cpp" "$res" -o "$bin/first_paint_phases.exe" \
        "${libs[@]}" -L"$deps/lib" -lyaml -lpng16 -lz "$build"/src/platform/lib*_delayed.a -lgdi32 \
        -luser32 2>>"$HB_TMP/wine.log"; then
        echo "In-process phases of the first paint (bench/wine_preview/first_paint_phases.cpp), ms:"
        minimal_phases ShotAlpha
        start_phases "theme in use (ShotAlphaRed)" "copy ${state}in_use_shot.prefs ${state}huebox.prefs|"
        start_phases "MyOwnTheme in use" "copy ${state}in_use.prefs ${state}huebox.prefs|"
        start_phases "first use, unchanged" "copy ${state}first_use.prefs ${state}huebox.prefs|"
        start_phases "first use, picture drawn" \
            "copy ${state}first_use.prefs ${state}huebox.prefs|remove C:\\bench\\Themes\\MyOwnTheme.png|"
    else
        echo "first_paint_phases.exe not built" >&2
        failed=1
    fi
fi
rm -f "$themes/MyOwnTheme.prefs" "$themes/MyOwnTheme.png"
exit $failed

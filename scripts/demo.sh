#!/bin/bash
# The demo: builds huebox.exe and shows its whole road under Wine, in a private Wine prefix on
# a private X display: a portable stand-in IDE, the installation into its Tools menu, the theme
# manager opened from that menu, a theme chosen and set, and the IDE coming back in the theme's
# colours. Every step is told on stdout and photographed into build/demo/.
#
#   scripts/demo.sh              on a private Xvfb
#   scripts/demo.sh --visible    on $DISPLAY, to watch it
set -uo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
visible=no
case "${1:-}" in
    "") ;;
    --visible)
        if [ -z "${DISPLAY:-}" ]; then
            echo "--visible needs a display: DISPLAY is not set" >&2
            exit 2
        fi
        visible=yes
        ;;
    *)
        echo "usage: $0 [--visible]" >&2
        exit 2
        ;;
esac

demo_start=$SECONDS
step_number=0
shots=()

# step TEXT: the next step's headline.
step() {
    step_number=$((step_number + 1))
    printf '\n[%3d s] %d. %s\n' $((SECONDS - demo_start)) "$step_number" "$1"
}
say() { echo "        $*"; }

# fail TEXT: ends the demo with the reason and the end of Wine's log.
fail() {
    echo >&2
    echo "demo FAILED at step $step_number: $*" >&2
    if [ -s "${HB_TMP:-/nonexistent}/wine.log" ]; then
        echo "last lines of the Wine log:" >&2
        tail -n 15 "$HB_TMP/wine.log" >&2
    fi
    exit 1
}

# A person watching needs a moment to see each step; Xvfb does not.
linger() { [ "$visible" = yes ] && sleep 1.5; }

# --- Building ---

cd "$repo" || exit 1
. scripts/wine-session.sh
step "Installing what the build and Wine need (only what is missing)"
ensure_packages "${BUILD_PACKAGES[@]}" "${WINE_PACKAGES[@]}" || fail "apt-get failed"

shot_dir=$repo/build/demo
rm -rf "$shot_dir"
mkdir -p "$shot_dir"
build_log=$shot_dir/build.log
step "Building libpng for mingw (once) and huebox.exe, the stand-in IDE and the robot"
if ! { scripts/build-libpng-mingw.sh "$HOME/.cache/huebox/mingw-deps" &&
    cmake --preset windows-e2e && cmake --build --preset windows-e2e -j "$(nproc)"; } >"$build_log" 2>&1
then
    tail -n 30 "$build_log" >&2
    fail "the build failed; its whole log: $build_log"
fi
say "built build/windows-e2e/huebox.exe, PureBasic.exe (the stand-in IDE) and robot.exe"

hb_build_dir=$repo/build/windows-e2e
exe=$hb_build_dir/huebox.exe

# --- Driving ---

# robot COMMAND PARAMETER...: hb_robot, failing the demo with the robot's complaint.
robot() { hb_robot "$@" || fail "robot $1: ${hb_err:-exit code $hb_rc}"; }

# shot NAME CLASS TEXT: the window of that class alone, as build/demo/NAME.png.
shot() {
    local file=$shot_dir/$1.png
    hb_window_shot "$2" PNG8:"$file" +dither -colors 256 || fail "no screenshot of $2"
    shots+=("$file")
    say "screenshot: $file ($3)"
}

# answer BUTTON_ID: tells what the next message box says and answers it with the button.
answer() {
    robot dialog-text 10000
    say "message box: ${hb_out//$'\n'/ | }"
    robot dialog-click "$1" 5000
}

# bgr R G B: a colour as the IDE's settings hold it, 0xBBGGRR in decimal.
bgr() { echo $((($3 << 16) | ($2 << 8) | $1)); }

ide_dir_win='C:\PureBasic\'
ide_win=${ide_dir_win}PureBasic.exe
tool_dir_win='C:\Tools\Huebox\'
tool_win=${tool_dir_win}huebox.exe

# theme_settings NAME BG TEXT COMMENT KEYWORD STRING NUMBER: a theme's settings, as in the IDE's
# settings file.
theme_settings() {
    printf '%s\r\n' '[Editor]' "BackgroundColor = $2" "NormalTextColor = $3" \
        "CommentColor = $4" "BasicKeywordColor = $5" "StringColor = $6" "NumberColor = $7" \
        'EditorFontName = Courier New' 'EditorFontSize = 10' \
        '[ToolsPanel]' "FrontColor = $3" "BackColor = $2"
}

# A theme's preview picture is the stand-in IDE photographed in the theme's colours.
theme_picture() {
    local name=$1 folder=$WINEPREFIX/drive_c/previews/$1
    mkdir -p "$folder"
    cp "$(hb_built PureBasic.exe)" "$folder/"
    cp "$ide_themes/$name.settings" "$folder/PureBasic.prefs"
    hb_start 30 "C:\\previews\\$name\\PureBasic.exe" /PORTABLE
    robot wait-window $hb_ide_class 15000
    # The first paint may come a moment after the window shows.
    hb_poll 3000 hb_ide_bg_is "$2" || fail "the IDE does not show $name's background"
    hb_window_shot $hb_ide_class PNG24:"$ide_themes/$name.png" || fail "no picture of $name"
    hb_close_ide || fail "the IDE does not close: $hb_err"
    wait "$hb_pid"
    rm "$ide_themes/$name.settings"
}

lay_out() {
    local ide_dir=$WINEPREFIX/drive_c/PureBasic tool_dir=$WINEPREFIX/drive_c/Tools/Huebox
    ide_themes=$tool_dir/Themes
    mkdir -p "$ide_dir" "$ide_themes"
    cp "$(hb_built PureBasic.exe)" "$ide_dir/"
    cp "$exe" "$tool_dir/"
    # The IDE's own look: its built-in colours, but another font.
    printf '%s\r\n' '[Global]' 'CurrentTheme = SilkTheme.zip' '[Editor]' \
        'BackgroundColor = 14680063' 'NormalTextColor = 0' 'CommentColor = 11184640' \
        'BasicKeywordColor = 6710784' 'StringColor = 0' 'NumberColor = 0' \
        'EditorFontName = Courier New' 'EditorFontSize = 10' >"$ide_dir/PureBasic.prefs"
    say "stand-in IDE (portable): $ide_win, its settings beside it"
    say "Huebox: $tool_win, themes in ${tool_dir_win}Themes\\"

    ocean_bg=$(bgr 16 40 72)
    local name info
    for name in Ocean Forest Paper; do
        info=$(printf '%s\r\n' '[_Theme_Info_]' 'Autor = Huebox demo' \
            "Created = $(date +%d.%m.%Y)" "AutorWebSite = https://example.org/huebox/$name")
        case $name in
            Ocean) theme_settings $name "$ocean_bg" "$(bgr 232 232 232)" "$(bgr 150 160 170)" \
                "$(bgr 255 192 192)" "$(bgr 128 255 128)" "$(bgr 255 128 128)" ;;
            Forest) theme_settings $name "$(bgr 28 48 30)" "$(bgr 220 235 200)" \
                "$(bgr 120 160 110)" "$(bgr 255 210 120)" "$(bgr 180 230 120)" \
                "$(bgr 255 160 90)" ;;
            Paper) theme_settings $name "$(bgr 250 246 232)" "$(bgr 40 40 40)" \
                "$(bgr 140 140 120)" "$(bgr 0 90 160)" "$(bgr 160 60 20)" \
                "$(bgr 120 40 140)" ;;
        esac >"$ide_themes/$name.settings"
        { echo "$info"; cat "$ide_themes/$name.settings"; } >"$ide_themes/$name.prefs"
        theme_picture $name "$(sed -n 's/^BackgroundColor = \([0-9]*\).*/\1/p' \
            "$ide_themes/$name.settings")"
        say "theme $name: Themes\\$name.prefs and a preview, Themes\\$name.png"
    done
}

install_tool() {
    hb_start 60 "$tool_win"
    say "huebox.exe without a parameter: the installer asks for the IDE's folder"
    robot wait-window '#32770' 15000
    linger
    shot 01-install-folder '#32770' "the folder requester"
    robot choose-folder "$ide_dir_win" 15000
    say "chose $ide_dir_win (${hb_out})"
    robot wait-window '#32770' 10000
    shot 02-install-portable '#32770' "the portable question"
    answer 6
    robot wait-window '#32770' 10000
    shot 03-install-success '#32770' "done"
    answer 1
    wait "$hb_pid" || fail "the installer ended with exit code $?"
    say "the IDE's tools file now holds the menu entry and the exit entry:"
    grep -a '^MenuItemName\|^Arguments' "$WINEPREFIX/drive_c/PureBasic/tools.prefs" |
        tr -d '\r' | sed 's/^/          /'
}

start_ide() {
    hb_start 120 "$ide_win" /PORTABLE
    robot wait-window $hb_ide_class 15000
    hb_poll 3000 hb_ide_bg_is 14680063 || fail "the IDE does not show its own background"
    robot menu-items $hb_ide_class
    say "the IDE's Tools menu: $hb_out"
    linger
    shot 04-ide-own-look $hb_ide_class "the IDE in its own look"
}

open_window() {
    robot menu $hb_ide_class Huebox
    say "Tools > Huebox starts huebox.exe Menu"
    robot wait-window HueboxMainWindow 15000
    # The list is filled once the window is up.
    hb_poll 5000 eval 'hb_robot get-text HueboxMainWindow 100 && [ -n "$hb_out" ]' ||
        fail "the theme list stays empty"
    robot combo-items HueboxMainWindow 100
    say "themes listed: ${hb_out//$'\n'/, }"
    robot get-text HueboxMainWindow 100
    say "selected: $hb_out, the theme in use"
    [ "$hb_out" = MyOwnTheme ] &&
        say "(the IDE's own look, which this first start saved as Themes\\MyOwnTheme.prefs)"
    linger
    shot 05-huebox HueboxMainWindow "the theme manager"
}

choose_ocean() {
    local index
    robot combo-items HueboxMainWindow 100
    index=$(grep -nxF Ocean <<<"$hb_out" | cut -d: -f1)
    [ -n "$index" ] || fail "Ocean is not listed"
    robot combo-select HueboxMainWindow 100 $((index - 1))
    hb_poll 5000 eval 'hb_robot is-enabled HueboxMainWindow 105 && [ "$hb_out" = 1 ]' ||
        fail "Set Theme does not become enabled for Ocean"
    robot get-text HueboxMainWindow 101
    say "selected Ocean: author \"$hb_out\", preview shown, Set Theme enabled"
    linger
    shot 06-huebox-ocean HueboxMainWindow "Ocean selected"
}

set_theme() {
    local log=$WINEPREFIX/drive_c/PureBasic/$hb_ide_log_name
    robot click HueboxMainWindow 105
    say "Set Theme: Huebox records Ocean and asks the IDE to close"
    robot wait-gone HueboxMainWindow 10000
    say "the closing IDE starts huebox.exe End, which writes Ocean into its settings"
    hb_poll 15000 hb_has_lines "$log" 3 || fail "the IDE did not come back"
    robot wait-window $hb_ide_class 10000
    hb_poll 3000 hb_ide_bg_is "$ocean_bg" || fail "the IDE came back without Ocean's background"
    say "the IDE is back, in Ocean's colours"
    linger
    shot 07-ide-ocean $hb_ide_class "the IDE after the switch"
}

close_ide() {
    hb_close_ide || fail "the IDE does not close: $hb_err"
    hb_poll 10000 hb_no_process PureBasic.exe || fail "the IDE does not end"
    hb_poll 10000 hb_no_process huebox.exe || fail "huebox.exe does not end"
    say "closed; nothing is left running"
}

if [ "$visible" = yes ]; then
    step "Making a private Wine prefix (on display $DISPLAY)"
    hb_setup current >/dev/null
else
    step "Starting a private X server and making a private Wine prefix"
    hb_setup private >/dev/null
fi
hb_find_appdata

step "Laying out a portable stand-in IDE and Huebox with three themes"
lay_out
step "Installing Huebox into the IDE (the robot answers the requesters)"
install_tool
step "Starting the IDE"
start_ide
step "Opening Huebox from the IDE's Tools menu"
open_window
step "Selecting the theme Ocean"
choose_ocean
step "Pressing Set Theme"
set_theme
step "Closing the IDE"
close_ide

printf '\nDemo done in %d s. Screenshots:\n' $((SECONDS - demo_start))
printf '  %s\n' "${shots[@]}"

#!/bin/bash
# The demo: builds the release ZIP and shows its whole road under Wine, in a private Wine prefix
# on a private X display: the ZIP unzipped beside a portable stand-in IDE, the installation into
# the IDE's Tools menu, the theme manager opened from that menu with Huebox's own shipped themes
# and two of VS Code's converted ones, each with its preview, a base16 scheme and a VS Code theme
# imported, a theme set and the IDE coming back in its colours, and the way back to MyOwnTheme.
# Every step is told on stdout and photographed into build/demo/; docs/window.png,
# docs/ide-before.png, docs/ide-after.png and docs/window-import.png are copies of
# 06-theme-Nord.png, 04-ide-own-look.png, 07-ide-Nord.png and 06-import-base16.png.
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
step "Building libpng and libyaml for mingw (once), the release ZIP, and the stand-in IDE and the robot"
if ! { scripts/build-libpng-mingw.sh "$HOME/.cache/huebox/mingw-deps" &&
    scripts/build-libyaml-mingw.sh "$HOME/.cache/huebox/mingw-deps" &&
    cmake --preset windows-package && cmake --build --preset windows-package -j "$(nproc)" &&
    cmake --preset windows-e2e && cmake --build --preset windows-e2e -j "$(nproc)"; } >"$build_log" 2>&1
then
    tail -n 30 "$build_log" >&2
    fail "the build failed; its whole log: $build_log"
fi
package=$(hb_package_zip "$repo")
say "built ${package#"$repo"/}"
say "and build/windows-e2e/PureBasic.exe (the stand-in IDE) and robot.exe"

# The helpers come from the test build, huebox.exe only from the ZIP.
hb_build_dir=$repo/build/windows-e2e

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

ide_dir_win='C:\PureBasic\'
ide_win=${ide_dir_win}PureBasic.exe
tool_dir_win='C:\Tools\Huebox\'
tool_win=${tool_dir_win}huebox.exe
# The IDE's own background, 0xBBGGRR in decimal, and the shipped theme that the demo sets.
own_bg=14680063
chosen=Nord
# Of VS Code's 14 converted themes the walk shows two, one of each kind: a screenshot of each of
# the 23 would double the demo's run time and show the same window.
shown_vscode=("Dark+" "Solarized (light)")
vscode_home=https://github.com/microsoft/vscode

lay_out() {
    local ide_dir=$WINEPREFIX/drive_c/PureBasic tool_dir=$WINEPREFIX/drive_c/Tools/Huebox
    ide_themes=$tool_dir/Themes
    mkdir -p "$ide_dir" "$tool_dir"
    cp "$(hb_built PureBasic.exe)" "$ide_dir/"
    # The IDE's own look: its built-in colours, but another font.
    printf '%s\r\n' '[Global]' 'CurrentTheme = SilkTheme.zip' '[Editor]' \
        "BackgroundColor = $own_bg" 'NormalTextColor = 0' 'CommentColor = 11184640' \
        'BasicKeywordColor = 6710784' 'StringColor = 0' 'NumberColor = 0' \
        'EditorFontName = Courier New' 'EditorFontSize = 10' >"$ide_dir/PureBasic.prefs"
    say "stand-in IDE (portable): $ide_win, its settings beside it"
    unzip -q "$package" -d "$tool_dir" || fail "$package does not unzip"
    say "unzipped ${package##*/} into $tool_dir_win:"
    (cd "$tool_dir" && find . -maxdepth 1 ! -name . -printf '%P\n' | LC_ALL=C sort) |
        sed 's/^/          /'
    say "themes: $(cd "$ide_themes" && ls -- *.prefs | sed 's/\.prefs$//' | paste -sd '|' | sed 's/|/, /g')"
    say "(each with its preview, NAME.png)"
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
    hb_poll 3000 hb_ide_bg_is $own_bg || fail "the IDE does not show its own background"
    robot menu-items $hb_ide_class
    say "the IDE's Tools menu: $hb_out"
    linger
    shot 04-ide-own-look $hb_ide_class "the IDE in its own look"
}

open_window() {
    robot menu $hb_ide_class Huebox
    say "Tools > Huebox starts huebox.exe Menu"
    robot wait-window $hb_main 15000
    # The list is filled once the window is up.
    hb_poll 5000 eval 'hb_text $hb_theme_list && [ -n "$hb_out" ]' ||
        fail "the theme list stays empty"
    robot combo-items $hb_main $hb_theme_list
    say "themes listed: ${hb_out//$'\n'/, }"
    robot get-text $hb_main $hb_theme_list
    say "selected: $hb_out, the theme in use"
}

# choose NAME: selects the theme and waits for its author data and preview.
choose() {
    local file=$ide_themes/$1.prefs
    hb_select "$1" "$(hb_theme_value "$file" Autor)" ||
        fail "$1 is not listed, or its author does not show"
    say "$1: by \"$hb_out\", preview ${1}.png"
}

# is_shown NAME: whether the walk shows the theme: every one but VS Code's outside shown_vscode.
is_shown() {
    local file=$ide_themes/$1.prefs pick
    [ "$(hb_theme_value "$file" AutorWebSite)" = "$vscode_home" ] || return 0
    for pick in "${shown_vscode[@]}"; do [ "$pick" = "$1" ] && return 0; done
    return 1
}

browse() {
    local name names
    robot combo-items $hb_main $hb_theme_list
    mapfile -t names <<<"$hb_out"
    for name in "${names[@]}"; do
        [ "$name" = MyOwnTheme ] && continue
        is_shown "$name" || continue
        choose "$name"
        linger
        shot "06-theme-$name" $hb_main "$name with its preview"
    done
    choose $chosen
    hb_poll 5000 hb_enabled_is $hb_set_theme_button 1 || fail "Set Theme is not enabled for $chosen"
    say "Set Theme is enabled for $chosen"
}

# Themes of other editors, as a user has them lying about: the project's own small VS Code
# theme and base16 scheme, written into a folder of the prefix, which goes with it. The shot of
# the first, 06-import-base16.png, is docs/window-import.png.
import_sources() {
    local dir=$WINEPREFIX/drive_c/Downloads dir_win='C:\Downloads\' name
    mkdir -p "$dir"
    cp "$repo/tests/import/sources/lantern.yaml" \
        "$repo/tests/import/sources/harbour-night-color-theme.json" "$dir/"
    robot click $hb_main $hb_import_theme_button
    say "Import Theme... opens the open-file requester, filtered to theme files"
    robot wait-window '#32770' 10000
    linger
    # The open requester has the save requester's file-name box.
    robot save-as "${dir_win}lantern.yaml" 10000
    say "chose ${dir_win}lantern.yaml, a base16 scheme"
    name=Lantern
    hb_poll 5000 hb_text_is $hb_theme_list $name || fail "$name is not listed and selected"
    say "$name: imported with the IDE's fonts, listed, selected, previewed"
    linger
    shot 06-import-base16 $hb_main "$name, imported from a base16 scheme"

    robot drop-files $hb_main "${dir_win}harbour-night-color-theme.json"
    say "dropped ${dir_win}harbour-night-color-theme.json, a VS Code theme, onto the window"
    name='Harbour Night'
    hb_poll 5000 hb_text_is $hb_theme_list "$name" || fail "$name is not listed and selected"
    say "$name: imported the same way"
    linger
    shot 06-import-vscode $hb_main "$name, imported from a VS Code theme"
    choose $chosen
}

# switch NAME BG SHOT: Set Theme on the selected theme NAME; the IDE comes back showing the
# background BG, photographed as SHOT.
switch() {
    local log=$WINEPREFIX/drive_c/PureBasic/$hb_ide_log_name lines
    lines=$(wc -l <"$log")
    robot click $hb_main $hb_set_theme_button
    say "Set Theme: Huebox records $1 and asks the IDE to close"
    robot wait-gone $hb_main 10000
    say "the closing IDE starts huebox.exe End, which writes $1 into its settings"
    hb_poll 15000 hb_has_lines "$log" $((lines + 2)) || fail "the IDE did not come back"
    robot wait-window $hb_ide_class 10000
    hb_poll 3000 hb_ide_bg_is "$2" || fail "the IDE came back without $1's background"
    say "the IDE is back, in $1's colours"
    linger
    shot "$3" $hb_ide_class "the IDE after the switch to $1"
}

undo() {
    hb_poll 5000 hb_text_is $hb_theme_list $chosen || fail "$chosen is not the theme in use"
    hb_select MyOwnTheme "" || fail "MyOwnTheme is not listed"
    say "MyOwnTheme: the IDE's own look, which the first start kept"
    linger
    shot 08-huebox-myowntheme $hb_main "MyOwnTheme selected"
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

step "Laying out a portable stand-in IDE and unzipping the release ZIP beside it"
lay_out
step "Installing Huebox into the IDE (the robot answers the requesters)"
install_tool
step "Starting the IDE"
start_ide
step "Opening Huebox from the IDE's Tools menu"
open_window
linger
shot 05-huebox $hb_main "the theme manager, MyOwnTheme selected"
step "Looking at the previews of Huebox's own themes and two of VS Code's"
browse
step "Importing a base16 scheme with the button and a VS Code theme by dropping it"
import_sources
step "Pressing Set Theme on $chosen"
switch $chosen "$(hb_theme_value "$ide_themes/$chosen.prefs" BackgroundColor)" "07-ide-$chosen"
step "Undoing: Set Theme on MyOwnTheme"
open_window
undo
switch MyOwnTheme $own_bg 09-ide-own-look-again
step "Closing the IDE"
close_ide

printf '\nDemo done in %d s. Screenshots:\n' $((SECONDS - demo_start))
printf '  %s\n' "${shots[@]}"

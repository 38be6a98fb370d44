# The installer, end to end: huebox.exe started without a parameter asks for the IDE's folder
# and whether the IDE runs portable, adds its menu and exit entries to the IDE's tools file and
# records the IDE in the state file. The stand-in IDE then lists the menu entry, starts the
# window from it and starts the exit entry when it closes. Cancelling the folder requester, or
# a tools file that cannot be created or written, leaves every file as it was but the log, whose
# last line then tells why.

# The tool runs from a folder outside the prefix, so Wine reports its path on drive Z:.
inst_tool_dir="$HB_TMP/install tool"
inst_tool=$inst_tool_dir/huebox.exe
inst_tool_win="Z:${inst_tool//\//\\}"
inst_tool_dir_win="Z:${inst_tool_dir//\//\\}\\"
inst_portable_dir="$WINEPREFIX/drive_c/IDE Portable"
inst_portable='C:\IDE Portable\'
inst_installed_dir="$WINEPREFIX/drive_c/IDE Installed"
inst_installed='C:\IDE Installed\'
inst_locked_dir="$WINEPREFIX/drive_c/IDE Read-only"
inst_locked='C:\IDE Read-only\'

# The two entries that an installation into a tools file without entries writes.
inst_expect_tools() {
    local lines
    mapfile -t lines < <(hb_installed_tools_lines "$inst_tool_win" "$inst_tool_dir_win")
    hb_expect_lines "$1" "$2" "${lines[@]}"
}

# inst_window_round NAME: the IDE's menu entry starts huebox.exe Menu, whose window opens, and a
# close request sent to that window ends the run.
inst_window_round() {
    local name=$1
    if ! hb_robot menu $hb_ide_class Huebox ||
        ! hb_robot wait-window $hb_main 15000; then
        hb_fail "$name: menu entry opens the theme manager window" "$hb_err"
        return 1
    fi
    hb_pass "$name: menu entry opens the theme manager window"
    hb_robot close $hb_main
    hb_expect_end "$name: WM_CLOSE from another program ends the window run" 3000 huebox.exe
}

# inst_ide_round NAME IDE_EXE [/PORTABLE]: the freshly installed IDE lists the menu entry (and,
# with inst_with_window=yes, starts the window from it), and on closing starts the exit entry,
# which finds nothing pending: no file changes and no IDE is started again.
inst_ide_round() {
    local name=$1 ide=$2 end_run lines
    shift 2
    hb_snapshot "$hb_appdata" "$inst_tool_dir" >"$HB_TMP/inst.before"
    hb_start 60 "$ide" "$@"
    if ! hb_robot wait-window $hb_ide_class 15000; then
        hb_fail "$name: IDE starts" "$hb_err"
        return 1
    fi
    hb_robot menu-items $hb_ide_class
    if [ "$hb_out" = Huebox ]; then
        hb_pass "$name: Tools menu lists Huebox"
    else
        mapfile -t lines <<<"$hb_out"
        hb_fail "$name: Tools menu lists Huebox" "menu items:" "${lines[@]}" "$hb_err"
    fi
    if [ "${inst_with_window:-}" = yes ]; then
        inst_window_round "$name"
        # What the window run writes on its first use is not the installer's to check.
        hb_snapshot "$hb_appdata" "$inst_tool_dir" >"$HB_TMP/inst.before"
    fi
    hb_mark_unread "$hb_appdata/huebox/huebox.prefs"
    hb_robot close $hb_ide_class
    # Started inside the close handler that the robot waited for; a run with nothing to do may
    # be over already, its read of the state file still shows.
    end_run=$(hb_wine_pids huebox.exe)
    hb_was_read "$hb_appdata/huebox/huebox.prefs" && end_run+=" state file read"
    if [ -z "$end_run" ]; then
        hb_fail "$name: IDE exit runs End, which starts nothing" "no End run seen"
        return 1
    fi
    if ! hb_poll 5000 hb_no_process huebox.exe || ! hb_poll 5000 hb_no_process PureBasic.exe; then
        hb_fail "$name: IDE exit runs End, which starts nothing" \
            "still running: $(hb_wine_pids huebox.exe) $(hb_wine_pids PureBasic.exe)"
        return 1
    fi
    inst_untouched "$name: IDE exit runs End, which starts nothing" "$hb_appdata"
}

# inst_untouched NAME ROOT [log]: every file below ROOT and the tool's folder as in the snapshot
# taken before the run ($HB_TMP/inst.before); with "log", but for the log, which a failed install
# adds its line to (changing its folder's time too).
inst_untouched() {
    local name=$1 line changed=()
    hb_files_changed "$HB_TMP/inst.before" "$2" "$inst_tool_dir"
    for line in "${hb_changed[@]}"; do
        [ "${3:-}" = log ] && [[ $line == [\<\>]" $hb_appdata/huebox "* ||
            $line == [\<\>]" $inst_log "* ]] && continue
        changed+=("$line")
    done
    if [ ${#changed[@]} -gt 0 ]; then
        hb_fail "$name" "files changed:" "${changed[@]}"
    else
        hb_pass "$name"
    fi
}

# inst_expect_log NAME LINE: the log's last line is the time, a blank and LINE, then CR LF.
inst_expect_log() {
    local last
    last=$(tail -n 1 "$inst_log" 2>/dev/null)
    if [[ $last =~ ^[0-9]{4}-[0-9]{2}-[0-9]{2}\ [0-9]{2}:[0-9]{2}:[0-9]{2}\ (.*)$'\r'$ ]] &&
        [ "${BASH_REMATCH[1]}" = "$2" ]; then
        hb_pass "$1"
    else
        hb_fail "$1" "expected: $2" "last line: $(printf '%q' "$last")"
    fi
}

inst_lay_out() {
    hb_find_appdata
    hb_clear_user_files
    inst_state=$hb_appdata/huebox/huebox.prefs
    inst_log=$hb_appdata/huebox/huebox.log
    rm -rf "$inst_tool_dir" "$inst_portable_dir" "$inst_installed_dir" "$inst_locked_dir"
    mkdir -p "$inst_tool_dir" "$inst_portable_dir" "$inst_installed_dir" "$inst_locked_dir"
    cp "$HB_EXE" "$inst_tool_dir/"
    cp "$(hb_built PureBasic.exe)" "$inst_portable_dir/"
    cp "$(hb_built PureBasic.exe)" "$inst_installed_dir/"
}

inst_portable() {
    local name="install for a portable IDE"
    hb_install "$name" "$inst_tool" "$inst_portable" 6 "$hb_install_success" || return 1
    inst_expect_tools "$name: tools file beside the IDE" "$inst_portable_dir/tools.prefs"
    inst_expect_log "$name: the log has the install" \
        "Install: added to ${inst_portable}tools.prefs"
    hb_expect_lines "$name: state file records the IDE" "$inst_state" \
        "[${inst_portable}PureBasic.exe]" "Path_To_Prefs = ${inst_portable}PureBasic.prefs"
    inst_with_window=yes inst_ide_round "portable IDE" "${inst_portable}PureBasic.exe" /PORTABLE
}

inst_installed() {
    local name="install for an installed IDE"
    # An installed IDE has its per-user folder; the tools file is made in it.
    mkdir -p "$hb_appdata/Purebasic"
    hb_install "$name" "$inst_tool" "$inst_installed" 7 "$hb_install_success" || return 1
    inst_expect_tools "$name: tools file in the user's IDE folder" \
        "$hb_appdata/Purebasic/tools.prefs"
    if [ -e "$inst_installed_dir/tools.prefs" ]; then
        hb_fail "$name: no tools file beside the IDE"
    else
        hb_pass "$name: no tools file beside the IDE"
    fi
    # The second IDE gets a group of its own after the first one's.
    hb_expect_lines "$name: state file records both IDEs" "$inst_state" \
        "[${inst_portable}PureBasic.exe]" "Path_To_Prefs = ${inst_portable}PureBasic.prefs" \
        "[${inst_installed}PureBasic.exe]" \
        "Path_To_Prefs = $hb_appdata_win\\Purebasic\\PureBasic.prefs"
    inst_ide_round "installed IDE" "${inst_installed}PureBasic.exe"
}

inst_cancel() {
    local name="cancel at the folder requester" rc
    hb_snapshot "$WINEPREFIX" "$inst_tool_dir" >"$HB_TMP/inst.before"
    hb_start 60 "$inst_tool"
    if ! hb_robot cancel-dialog 15000; then
        hb_fail "$name" "folder browser: $hb_err"
        kill "$hb_pid" 2>/dev/null
        wait "$hb_pid"
        return 1
    fi
    wait "$hb_pid"
    rc=$?
    if [ "$rc" -eq 0 ]; then
        hb_pass "$name: exit code 0"
    else
        hb_fail "$name: exit code 0" "exit code $rc"
    fi
    inst_untouched "$name: nothing written" "$WINEPREFIX"
}

# inst_fails NAME FOLDER BUTTON LINE: the install into FOLDER, the portable question answered with
# BUTTON, shows the error and writes nothing but the log, whose last line is LINE after the time.
inst_fails() {
    hb_snapshot "$WINEPREFIX" "$inst_tool_dir" >"$HB_TMP/inst.before"
    hb_install "$1" "$inst_tool" "$2" "$3" $'Error!\nUnable to install Huebox!' || return 1
    inst_untouched "$1: nothing written but the log" "$WINEPREFIX" log
    inst_expect_log "$1: the log tells why" "$4"
}

inst_no_tools_folder() {
    rm -rf "$hb_appdata/Purebasic"
    inst_fails "tools file not creatable" "$inst_installed" 7 \
        "Install: failed: $hb_appdata_win\\Purebasic\\tools.prefs: Path not found."
}

# The folder requester gives at most MAX_PATH characters; with the tools file's name the path is
# past what the system's single-byte calls take, and the log says so in the system's words.
inst_folder_past_max_path() {
    local folder
    folder=$(printf 'x%.0s' {1..252})
    mkdir -p "$WINEPREFIX/drive_c/$folder"
    inst_fails "IDE folder past MAX_PATH" "C:\\$folder\\" 6 \
        "Install: failed: C:\\$folder\\tools.prefs: File name is too long."
    rm -rf "$WINEPREFIX/drive_c/$folder"
}

# A tools file that can be read but not written: the error, never "Success", and nothing is
# written, the state file included. As root, a read-only mode does not stop a Wine program; the
# immutable attribute does.
inst_read_only_tools() {
    local name="tools file read-only" tools="$inst_locked_dir/tools.prefs" lock unlock
    hb_write_lines "$tools" '[ToolsInfo]' 'ToolCount = 1' '[Tool_0]' 'Command = C:\x.exe'
    if [ "$(id -u)" -eq 0 ]; then
        lock=(chattr +i) unlock=(chattr -i)
    else
        lock=(chmod 444) unlock=(chmod 644)
    fi
    if ! "${lock[@]}" "$tools"; then
        hb_fail "$name" "cannot make $tools read-only"
        return 1
    fi
    inst_fails "$name" "$inst_locked" 6 "Install: failed: ${inst_locked}tools.prefs: Access denied."
    "${unlock[@]}" "$tools"
}

if hb_need_helpers "installer"; then
    hb_end_leftovers PureBasic.exe huebox.exe
    inst_lay_out
    inst_portable
    inst_installed
    inst_cancel
    inst_no_tools_folder
    inst_folder_past_max_path
    inst_read_only_tools
fi

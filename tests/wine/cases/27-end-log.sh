# The log beside the state file, %APPDATA%\huebox\huebox.log, as "End" runs write it, with the
# system's own texts for the causes: a switch that went well, one whose settings file is
# read-only (chattr +i, the one read-only that Wine programs see as root), one whose IDE is gone
# and so cannot be started again, and one whose settings path is past MAX_PATH. An exit with
# nothing pending adds nothing. The IDE that is started again is a console program of Wine's own
# that ends at once, so no IDE window is needed.

log_ide_dir="$WINEPREFIX/drive_c/Log IDE"
log_ide='C:\windows\system32\hostname.exe'
log_tool_dir="$WINEPREFIX/drive_c/Log Tool"
log_tool='C:\Log Tool\huebox.exe'
log_stamp='[0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2}'

log_lay_out() {
    hb_find_appdata
    hb_clear_user_files
    log_settings=$hb_appdata/Purebasic/PureBasic.prefs
    log_settings_win="$hb_appdata_win\\Purebasic\\PureBasic.prefs"
    log_file=$hb_appdata/huebox/huebox.log
    rm -rf "$log_ide_dir" "$log_tool_dir"
    mkdir -p "$log_ide_dir" "$log_tool_dir/Themes" "$hb_appdata/Purebasic" "$hb_appdata/huebox"
    cp "$HB_EXE" "$log_tool_dir/"
    hb_write_lines "$log_tool_dir/Themes/Ocean.prefs" '[Editor]' 'BackgroundColor = 8388608'
    hb_write_lines "$log_settings" '[Editor]' 'BackgroundColor = 16777215'
}

# log_pending IDE SETTINGS_PATH: a switch to Ocean pending for the IDE at that path.
log_pending() {
    hb_write_lines "$hb_appdata/huebox/huebox.prefs" "[$1]" "Path_To_Prefs = $2" \
        'SetNewTheme = Ocean'
}

# log_end IDE: the End run as the closing IDE at that path starts it.
log_end() {
    PB_TOOL_IDE=$1 timeout -k 5 30 wine "$log_tool" End >>"$HB_TMP/end-log.out" 2>&1
}

# log_expect_last NAME PATTERN: the log's last line is a time and then matches PATTERN (an
# extended regular expression), and ends with CR LF.
log_expect_last() {
    local last
    last=$(tail -n 1 "$log_file" 2>/dev/null)
    if [[ $last =~ ^$log_stamp\ $2$'\r'$ ]]; then
        hb_pass "$1"
    else
        hb_fail "$1" "last line: $(printf '%q' "$last")"
    fi
}

log_switch_and_failures() {
    local lines
    log_lay_out
    log_pending "$log_ide" "$log_settings_win"
    log_end "$log_ide"
    log_expect_last "log: a switch that went well" 'End "Ocean": switched'

    # Nothing pending: the common exit adds nothing to the log.
    cp "$log_file" "$HB_TMP/end-log.before"
    log_end "$log_ide"
    if cmp -s "$log_file" "$HB_TMP/end-log.before"; then
        hb_pass "log: an exit with nothing pending adds nothing"
    else
        hb_fail "log: an exit with nothing pending adds nothing" "$(tail -n 1 "$log_file")"
    fi

    hb_write_lines "$log_settings" '[Editor]' 'BackgroundColor = 16777215'
    log_pending "$log_ide" "$log_settings_win"
    chattr +i "$log_settings"
    log_end "$log_ide"
    chattr -i "$log_settings"
    hb_expect_lines "read-only settings file keeps its look" "$log_settings" \
        '[Editor]' 'BackgroundColor = 16777215'
    log_expect_last "log: a read-only settings file, with the system's text" \
        "End \"Ocean\": not switched: ${log_settings_win//\\/\\\\}: [A-Z][^:]*\\."

    local gone='C:\Log IDE\Gone\PureBasic.exe'
    log_pending "$gone" "$log_settings_win"
    log_end "$gone"
    log_expect_last "log: an IDE that cannot be started again, with the system's text" \
        "End \"Ocean\": switched; the IDE could not be started: ${gone//\\/\\\\}: [A-Z][^:]*\\."

    # Past MAX_PATH the system's single-byte calls refuse the path.
    local long="C:\\Log IDE\\$(printf 'x%.0s' {1..250})\\PureBasic.prefs"
    log_pending "$log_ide" "$long"
    log_end "$log_ide"
    log_expect_last "log: a settings path past MAX_PATH, with the system's text" \
        "End \"Ocean\": not switched: ${long//\\/\\\\}: [A-Z][^:]*\\."

    mapfile -t lines <"$log_file"
    if [ ${#lines[@]} -eq 4 ]; then
        hb_pass "log: one line for each End run that found a request"
    else
        hb_fail "log: one line for each End run that found a request" "${lines[@]}"
    fi
}

hb_end_leftovers huebox.exe
log_switch_and_failures

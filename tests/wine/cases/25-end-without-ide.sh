# The "End" run on its own, with a text file standing in for the IDE's path, which CreateProcess
# cannot start:
# - the shell then opens the path with its default action, and the shell asks for COM on the
#   calling thread, apartment-threaded and without OLE1 DDE (model 0x6, as Wine's ole trace
#   shows the call), released after; an exit with nothing pending starts no COM at all;
# - "PB_TOOL_IDE" in quotes names the group the installer recorded, unquoted;
# - a state file that cannot be written (chattr +i, the one read-only that Wine programs see as
#   root) keeps its request, which is then not acted on: nothing switched, nothing started.

fallback_dir="$WINEPREFIX/drive_c/Fallback IDE"
fallback_ide='C:\Fallback IDE\PureBasic.txt'
fallback_tool_dir="$WINEPREFIX/drive_c/Fallback Tool"
fallback_tool='C:\Fallback Tool\huebox.exe'

fallback_lay_out() {
    hb_find_appdata
    hb_clear_user_files
    fallback_settings=$hb_appdata/Purebasic/PureBasic.prefs
    rm -rf "$fallback_dir" "$fallback_tool_dir"
    mkdir -p "$fallback_dir" "$fallback_tool_dir/Themes" "$hb_appdata/Purebasic" \
        "$hb_appdata/huebox"
    cp "$HB_EXE" "$fallback_tool_dir/"
    hb_write_lines "$fallback_dir/PureBasic.txt" 'not a program'
    hb_write_lines "$fallback_tool_dir/Themes/Ocean.prefs" '[Editor]' 'BackgroundColor = 8388608'
    hb_write_lines "$fallback_settings" '[Editor]' 'BackgroundColor = 16777215'
    hb_write_lines "$hb_appdata/huebox/huebox.prefs" "[$fallback_ide]" \
        "Path_To_Prefs = $hb_appdata_win\\Purebasic\\PureBasic.prefs" 'SetNewTheme = Ocean'
}

# fallback_end LOG [IDE_PATH]: the End run for the text-file IDE, or for IDE_PATH as the
# variable gives it, with Wine's ole trace in LOG.
fallback_end() {
    PB_TOOL_IDE=${2:-$fallback_ide} WINEDEBUG=trace+ole timeout -k 5 30 wine "$fallback_tool" \
        End >"$1" 2>&1
}

fallback_run() {
    local name="End run starts the IDE through the shell with COM initialised" lines
    fallback_end "$HB_TMP/fallback-switch.log"
    hb_expect_lines "End run through the shell: the theme is written first" "$fallback_settings" \
        '[Editor]' 'BackgroundColor = 8388608'
    # One line a call: "TID:trace:ole:CoInitializeEx RESERVED, MODEL" and "...CoUninitialize ".
    # The shell may start COM again inside, for a handler of its own (seen once the prefix has
    # associations), and other processes that the run brings up (Wine's desktop, once it draws
    # the kept look's picture) trace into the same log: only the thread of the run's own call
    # counts.
    local calls='^[0-9a-f]*:trace:ole:\(CoInitializeEx [0-9a-f]*, 0x[0-9a-f]*\|CoUninitialize \)$'
    local thread
    thread=$(grep -m1 -o '^[0-9a-f]*:trace:ole:CoInitializeEx [0-9a-f]*, 0x6$' \
        "$HB_TMP/fallback-switch.log" | cut -d: -f1)
    mapfile -t lines < <(grep "$calls" "$HB_TMP/fallback-switch.log" |
        grep "^${thread:-none}:" | sed 's/^[0-9a-f]*:trace://')
    if [ ${#lines[@]} -ge 2 ] && [ "${lines[0]}" = "ole:CoInitializeEx 0000000000000000, 0x6" ] &&
        [ "${lines[-1]}" = "ole:CoUninitialize " ]; then
        hb_pass "$name"
    else
        hb_fail "$name" "COM calls seen:" "${lines[@]}"
    fi
    # Whatever the shell started for a text file is not this test's.
    hb_end_leftovers notepad.exe

    fallback_end "$HB_TMP/fallback-nothing.log"
    if grep -q 'CoInitialize' "$HB_TMP/fallback-nothing.log"; then
        hb_fail "End run with nothing pending starts no COM" \
            "$(grep 'CoInitialize' "$HB_TMP/fallback-nothing.log" | head -n 3)"
    else
        hb_pass "End run with nothing pending starts no COM"
    fi
}

fallback_quoted() {
    fallback_lay_out
    fallback_end "$HB_TMP/fallback-quoted.log" "\"$fallback_ide\""
    hb_expect_lines "End run with PB_TOOL_IDE in quotes switches the recorded IDE" \
        "$fallback_settings" '[Editor]' 'BackgroundColor = 8388608'
    hb_end_leftovers notepad.exe
}

fallback_read_only_state() {
    local name="End run with a read-only state file switches and starts nothing" state
    fallback_lay_out
    state=$hb_appdata/huebox/huebox.prefs
    cp "$state" "$HB_TMP/fallback-state.before"
    chattr +i "$state"
    fallback_end "$HB_TMP/fallback-read-only.log"
    chattr -i "$state"
    if ! cmp -s "$state" "$HB_TMP/fallback-state.before"; then
        hb_fail "$name" "the state file changed"
    elif grep -q 'CoInitialize' "$HB_TMP/fallback-read-only.log"; then
        hb_fail "$name" "the IDE was started through the shell"
    else
        hb_expect_lines "$name" "$fallback_settings" '[Editor]' 'BackgroundColor = 16777215'
    fi
}

hb_end_leftovers huebox.exe notepad.exe
fallback_lay_out
fallback_run
fallback_quoted
fallback_read_only_state

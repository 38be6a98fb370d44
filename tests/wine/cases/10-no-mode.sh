# A first parameter that names no mode ends the run at once, with exit code 0, and touches
# nothing: not the prefix (where the per-user state lives) and not the program's folder.

no_mode_run() {
    local name="no mode for first parameter \"$1\""
    hb_snapshot "$WINEPREFIX" "$HB_APP" >"$HB_TMP/before"
    hb_run 20 "$HB_EXE" "$1"
    if [ "$hb_rc" -ne 0 ]; then
        hb_fail "$name" "exit code $hb_rc after $hb_ms ms"
    elif hb_files_changed "$HB_TMP/before" "$WINEPREFIX" "$HB_APP"; then
        hb_fail "$name" "files changed:" "${hb_changed[@]}"
    else
        hb_pass "$name ($hb_ms ms)"
    fi
}

no_mode_run menu  # the keywords count letter case
no_mode_run END
no_mode_run End2  # and are not prefixes
no_mode_run ''    # an empty pair of double quotes on the command line
no_mode_run Themes

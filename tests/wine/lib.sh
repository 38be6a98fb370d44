# The end-to-end tests' own pieces: reporting results and checking files. Sourced by run.sh,
# whose case files use these and the Wine session of scripts/wine-session.sh.

. "$(dirname "${BASH_SOURCE[0]}")/../../scripts/wine-session.sh"

# Each result is one line of $HB_TMP/results, so that cases run in shells of their own count.
hb_pass() {
    echo "PASS $1" >>"$HB_TMP/results"
    echo "PASS $1"
}

# hb_fail NAME [DETAIL...]: DETAIL lines are shown indented under the name.
hb_fail() {
    echo "FAIL $1" >>"$HB_TMP/results"
    echo "FAIL $1"
    shift
    local line
    for line in "$@"; do printf '    %s\n' "$line"; done
}

# The one summary line; the status is non-zero when anything failed.
hb_summary() {
    local passed failed
    passed=$(grep -c '^PASS ' "$HB_TMP/results" 2>/dev/null)
    failed=$(grep -c '^FAIL ' "$HB_TMP/results" 2>/dev/null)
    echo "${passed:-0} passed, ${failed:-0} failed"
    [ "${failed:-0}" -eq 0 ]
}

# hb_need_helpers NAME: true when robot.exe and the stand-in IDE are built; otherwise the test
# NAME fails, saying so.
hb_need_helpers() {
    hb_built robot.exe >/dev/null && hb_built PureBasic.exe >/dev/null && return 0
    hb_fail "$1" "robot.exe or PureBasic.exe not built in $hb_build_dir" \
        "(they are built with HUEBOX_E2E_HELPERS=ON, as by the windows-e2e preset)"
    return 1
}

# Lists every file and folder below the given folders with type, size and modification time.
# Wine rewrites its registry files (*.reg, through reg*.tmp) on its own, so they are left out.
hb_snapshot() {
    find "$@" -mindepth 1 ! -name '*.reg' ! -name 'reg*.tmp' -printf '%p %y %s %T@\n' | sort
}

# Ends what an earlier, failed case left running of the named programs (it was started by this
# run, in this prefix), so a case does not drive another case's windows: hb_end_leftovers NAME...
hb_end_leftovers() {
    local name pids
    for name in "$@"; do
        pids=$(hb_wine_pids "$name")
        [ -z "$pids" ] && continue
        echo "ending a leftover $name: $pids"
        kill -KILL $pids
        hb_poll 5000 hb_no_process "$name"
    done
}

# Removes the IDE's and huebox's per-user folders, so a case starts as on a machine where
# neither has run. Needs hb_find_appdata.
hb_clear_user_files() { rm -rf "$hb_appdata/Purebasic" "$hb_appdata/huebox"; }

# hb_write_lines FILE LINE...: the lines, each ended by CR LF, as the store writes them.
hb_write_lines() {
    local file=$1
    shift
    printf '%s\r\n' "$@" >"$file"
}

# hb_expect_lines NAME FILE LINE...: passes when FILE holds exactly these lines, each ended by
# CR LF; otherwise fails, showing the difference with line ends visible (^M$).
hb_expect_lines() {
    local name=$1 file=$2 lines
    shift 2
    if [ ! -f "$file" ]; then
        hb_fail "$name" "missing: $file"
    elif printf '%s\r\n' "$@" | cmp -s - "$file"; then
        hb_pass "$name"
    else
        mapfile -t lines < <(diff <(printf '%s\r\n' "$@" | cat -A) <(cat -A "$file"))
        hb_fail "$name" "$file (< expected, > found):" "${lines[@]}"
    fi
}

# hb_screenshot NAME: the whole screen as build/wine-artifacts/NAME.png, for a person to look at.
hb_screenshot() {
    local dir
    dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)/build/wine-artifacts
    mkdir -p "$dir" && import -window root "$dir/$1.png" 2>>"$HB_TMP/wine.log"
}

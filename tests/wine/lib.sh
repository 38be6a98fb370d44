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

# hb_files_changed SNAPSHOT FOLDER...: true when the folders differ from SNAPSHOT, a file that
# hb_snapshot wrote of the same folders; the lines that differ are then in hb_changed.
hb_files_changed() {
    local snapshot=$1
    shift
    mapfile -t hb_changed < <(diff "$snapshot" <(hb_snapshot "$@") | grep '^[<>]')
    [ ${#hb_changed[@]} -gt 0 ]
}

# hb_expect_end NAME TIMEOUT_MS PROGRAM: passes when no process of PROGRAM (a program file name)
# is left within the time; otherwise fails and kills those left, so no later test meets them.
hb_expect_end() {
    local pids
    if hb_poll "$2" hb_no_process "$3"; then
        hb_pass "$1"
        return 0
    fi
    pids=$(hb_wine_pids "$3")
    hb_fail "$1" "still running after $2 ms; killed: $pids"
    kill -KILL $pids
    hb_poll 5000 hb_no_process "$3"
    return 1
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
# A short run may be over before a process list shows it; what it read tells instead. A read
# moves a file's access time off one set into the past (relatime), and snapshots compare
# modification times only. hb_mark_unread FILE before the run, hb_was_read FILE after.
hb_mark_unread() { touch -a -d 2000-01-01 "$1"; }
hb_was_read() { [ "$(stat -c %X "$1")" -gt "$(date -d 2000-01-02 +%s)" ]; }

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

# hb_check NAME EXPECTED COMMAND...: passes when COMMAND's output (hb_out) is EXPECTED.
hb_check() {
    local name=$1 expected=$2
    shift 2
    if "$@" && [ "$hb_out" = "$expected" ]; then
        hb_pass "$name"
    else
        hb_fail "$name" "expected: $expected" "found: $hb_out $hb_err"
    fi
}

# --- The installer ---

hb_portable_question=$'Portable?\nDo you start this Purebasic-Instance with the Programparameter "/PORTABLE"?'
hb_install_success=$'Success\nHuebox Tool successfully installed!\nPlease restart your IDE (If open).'

# The lines of the tools file that an installation makes where there was none: the menu and
# the exit entry of the tool TOOL_EXE in TOOL_DIR (Windows paths, the folder with its last
# backslash), one a line: hb_installed_tools_lines TOOL_EXE TOOL_DIR.
hb_installed_tools_lines() {
    printf '%s\n' \
        '[Tool_0]' "Command = $1" 'Arguments = Menu' "WorkingDir = $2" 'MenuItemName = Huebox' \
        'Trigger = 0' 'Flags = 0' 'ReloadSource = 0' 'HideEditor = 0' 'Shortcut = 65648' \
        'HideFromMenu = 0' 'SourceSpecific = 0' 'Deactivate = 0' 'ConfigLine = ' \
        '[Tool_1]' "Command = $1" 'Arguments = End' "WorkingDir = $2" \
        'MenuItemName = Huebox End' 'Trigger = 2' 'Flags = 0' 'ReloadSource = 0' \
        'HideEditor = 0' 'Shortcut = 0' 'HideFromMenu = 1' 'SourceSpecific = 0' \
        'Deactivate = 0' 'ConfigLine = ' \
        '[ToolsInfo]' 'ToolCount = 2'
}

# hb_answer NAME EXPECTED_TEXT BUTTON_ID: the next message box shows that title and text
# (lines joined by line breaks) and is answered with the button.
hb_answer() {
    if ! hb_robot dialog-text 10000; then
        hb_fail "$1" "no message box: $hb_err"
        return 1
    fi
    if [ "$hb_out" != "$2" ]; then
        local lines
        mapfile -t lines <<<"$hb_out"
        hb_fail "$1" "message box shows:" "${lines[@]}"
        return 1
    fi
    if ! hb_robot dialog-click "$3" 5000; then
        # A robot that ends without a word of its own (killed, or Wine failed) leaves its code.
        hb_fail "$1" "button $3: ${hb_err:-robot exit code $hb_rc}"
        return 1
    fi
}

# hb_install NAME TOOL FOLDER BUTTON_ID BOX: starts the installer TOOL (a path as wine takes
# it), chooses FOLDER, answers the portable question with the button and the BOX that follows
# (title and text) with OK; the program must then end with exit code 0.
hb_install() {
    local name="$1: requesters and exit code" selected rc
    hb_start 60 "$2"
    if ! hb_robot choose-folder "$3" 15000; then
        hb_fail "$name" "folder browser: $hb_err"
    elif selected=$hb_out &&
        hb_answer "$name" "$hb_portable_question" "$4" &&
        hb_answer "$name" "$5" 1; then
        wait "$hb_pid"
        rc=$?
        if [ "$rc" -eq 0 ]; then
            hb_pass "$name (folder $selected)"
            return 0
        fi
        hb_fail "$name" "exit code $rc"
        return 1
    fi
    kill "$hb_pid" 2>/dev/null
    wait "$hb_pid"
    return 1
}

# --- Pixels ---

# hb_rgb CLASS X Y: the pixel as R,G,B in hb_pixel.
hb_rgb() {
    hb_robot pixel "$@" || return 1
    hb_pixel=${hb_out#*$'\n'}
}

# hb_near R,G,B R,G,B TOLERANCE: every channel within the tolerance.
hb_near() {
    local a b i
    IFS=, read -ra a <<<"$1"
    IFS=, read -ra b <<<"$2"
    for i in 0 1 2; do
        [ $((a[i] - b[i])) -le "$3" ] && [ $((b[i] - a[i])) -le "$3" ] || return 1
    done
}

# Pictures of the screen for a person to look at.
hb_artifacts=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)/build/wine-artifacts

# hb_screenshot NAME: the whole screen as $hb_artifacts/NAME.png.
hb_screenshot() {
    mkdir -p "$hb_artifacts" && import -window root "$hb_artifacts/$1.png" 2>>"$HB_TMP/wine.log"
}

# hb_window_screenshot NAME CLASS: the window of that class alone, as an 8-bit palette PNG,
# $hb_artifacts/NAME.png.
hb_window_screenshot() {
    mkdir -p "$hb_artifacts" && hb_window_shot "$2" PNG8:"$hb_artifacts/$1.png" +dither -colors 256
}

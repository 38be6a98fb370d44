# Shared pieces of the end-to-end tests under Wine; sourced by run.sh and the case files.
# Every run gets its own temp folder, X display and Wine prefix, so runs on one machine do not
# meet, and everything is removed again on exit.

hb_passed=0
hb_failed=0

. "$(dirname "${BASH_SOURCE[0]}")/../../scripts/ensure-packages.sh"

hb_cleanup() {
    if [ -n "${WINEPREFIX:-}" ] && [ -d "$WINEPREFIX" ]; then
        wineserver -k 2>/dev/null
        wineserver -w 2>/dev/null
    fi
    if [ -n "${hb_xvfb_pid:-}" ]; then
        kill "$hb_xvfb_pid" 2>/dev/null
        wait "$hb_xvfb_pid" 2>/dev/null
    fi
    [ -n "${HB_TMP:-}" ] && rm -rf "$HB_TMP"
}

# A private X server on the first free display; Xvfb picks the number itself (-displayfd) and
# only clients holding this run's cookie may connect.
hb_start_xvfb() {
    local cookie number="" i
    cookie=$(mcookie)
    # The server accepts every cookie in its file, whatever display the entry names.
    : >"$HB_TMP/xvfb.auth"
    xauth -q -f "$HB_TMP/xvfb.auth" add :0 MIT-MAGIC-COOKIE-1 "$cookie"
    Xvfb -displayfd 3 -auth "$HB_TMP/xvfb.auth" -nolisten tcp -screen 0 1280x800x24 \
        3>"$HB_TMP/display" >"$HB_TMP/xvfb.log" 2>&1 &
    hb_xvfb_pid=$!
    for i in $(seq 100); do
        number=$(cat "$HB_TMP/display")
        [ -n "$number" ] && break
        kill -0 "$hb_xvfb_pid" 2>/dev/null || break
        sleep 0.1
    done
    if [ -z "$number" ]; then
        echo "Xvfb did not start:" >&2
        cat "$HB_TMP/xvfb.log" >&2
        return 1
    fi
    export DISPLAY=:$number
    export XAUTHORITY=$HB_TMP/Xauthority
    : >"$XAUTHORITY"
    xauth -q -f "$XAUTHORITY" add "$DISPLAY" MIT-MAGIC-COOKIE-1 "$cookie"
}

# A fresh 64-bit prefix with a wineserver that stays up for the whole run, so each test pays
# only for its own process and the prefix changes only through what the tests start.
hb_make_prefix() {
    export WINEPREFIX=$HB_TMP/prefix WINEARCH=win64 WINEDEBUG=-all
    export WINEDLLOVERRIDES="mscoree=d;mshtml=d"
    mkdir -p "$WINEPREFIX"
    wineserver -p
    wineboot -i >>"$HB_TMP/wine.log" 2>&1 || return 1
    # Without a window manager Wine waits 2 s on every window that hides or closes.
    wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >>"$HB_TMP/wine.log" 2>&1
}

# Sets up HB_TMP, the display and the prefix; undone on exit.
hb_setup() {
    ensure_packages "${WINE_PACKAGES[@]}"
    HB_TMP=$(mktemp -d /tmp/huebox-wine.XXXXXX)
    trap hb_cleanup EXIT
    trap 'exit 130' INT TERM
    hb_start_xvfb || exit 1
    local start=$SECONDS
    hb_make_prefix || { echo "wineboot failed, see the log:" >&2; cat "$HB_TMP/wine.log" >&2; exit 1; }
    echo "prefix ready in $((SECONDS - start)) s (display $DISPLAY)"
}

# Runs a Windows program under a time limit: hb_run SECONDS EXE [PARAMETER...].
# Leaves the exit code in hb_rc (124 after the time limit) and the time taken in hb_ms.
hb_run() {
    local limit=$1 start
    shift
    start=$(date +%s%N)
    timeout -k 5 "$limit" wine "$@" >>"$HB_TMP/wine.log" 2>&1
    hb_rc=$?
    hb_ms=$((($(date +%s%N) - start) / 1000000))
}

# Lists every file and folder below the given folders with type, size and modification time.
# Wine rewrites its registry files (*.reg, through reg*.tmp) on its own, so they are left out.
hb_snapshot() {
    find "$@" -mindepth 1 ! -name '*.reg' ! -name 'reg*.tmp' -printf '%p %y %s %T@\n' | sort
}

hb_pass() {
    hb_passed=$((hb_passed + 1))
    echo "PASS $1"
}

# hb_fail NAME [DETAIL...]: DETAIL lines are shown indented under the name.
hb_fail() {
    hb_failed=$((hb_failed + 1))
    echo "FAIL $1"
    shift
    local line
    for line in "$@"; do printf '    %s\n' "$line"; done
}

# The one summary line; the status is non-zero when anything failed.
hb_summary() {
    echo "$hb_passed passed, $hb_failed failed"
    [ "$hb_failed" -eq 0 ]
}

# --- Driving the stand-in IDE and the dialogs (cases 20 and on) ---

# The folder of the exe under test, taken once: run.sh sets $exe before it sources this file,
# and a case may well use a local of that name.
hb_build_dir=$(dirname "${exe:-.}")

# A program built beside the exe under test (robot.exe, the stand-in PureBasic.exe). Prints
# nothing and fails when it was not built.
hb_built() {
    [ -f "$hb_build_dir/$1" ] && echo "$hb_build_dir/$1"
}

# Runs robot.exe COMMAND PARAMETER... The robot's own waits end at the TIMEOUT_MS it is given;
# the limit here only ends a robot that hangs. Leaves its exit code in hb_rc, its stdout in
# hb_out and its complaints (stderr lines "robot: ...") in hb_err.
hb_robot() {
    local err=$HB_TMP/robot.err
    hb_out=$(timeout -k 5 30 wine "$(hb_built robot.exe)" "$@" 2>"$err")
    hb_rc=$?
    hb_err=$(grep -a '^robot: ' "$err")
    cat "$err" >>"$HB_TMP/wine.log"
    return "$hb_rc"
}

# Starts a Windows program in the background under a time limit: hb_start SECONDS EXE
# [PARAMETER...]. Leaves the pid in hb_pid; `wait "$hb_pid"` gives its exit code (124 after the
# time limit).
hb_start() {
    local limit=$1
    shift
    timeout -k 5 "$limit" wine "$@" >>"$HB_TMP/wine.log" 2>&1 &
    hb_pid=$!
}

# Runs COMMAND... every 50 ms until it succeeds or TIMEOUT_MS have passed: hb_poll TIMEOUT_MS
# COMMAND... The first try comes at once; the status is 1 after the time limit.
hb_poll() {
    local deadline=$(($(date +%s%N) / 1000000 + $1))
    shift
    until "$@"; do
        [ $(($(date +%s%N) / 1000000)) -ge "$deadline" ] && return 1
        sleep 0.05
    done
}

# The pids of this prefix's live processes running the program file NAME (letter case ignored).
# Wine shows a process's Windows command line as its Unix one, which is what is matched; other
# prefixes' processes are told apart by their environment, and zombies have none.
hb_wine_pids() {
    local pid pattern="^\"?[a-z]:\\\\([^\"]*\\\\)?${1//./\\.}(\"| |\$)"
    for pid in $(pgrep -i -f "$pattern"); do
        grep -qzxF "WINEPREFIX=$WINEPREFIX" "/proc/$pid/environ" 2>/dev/null && echo "$pid"
    done
}

hb_no_process() { [ -z "$(hb_wine_pids "$1")" ]; }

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

# hb_has_lines FILE COUNT: FILE exists and holds at least COUNT lines.
hb_has_lines() { [ "$(wc -l 2>/dev/null <"$1" || echo 0)" -ge "$2" ]; }

# The user's application-data folder in the prefix, as a Unix path (hb_appdata) and as Windows
# programs see it (hb_appdata_win); neither ends with a slash.
hb_find_appdata() {
    local user
    for user in "$WINEPREFIX"/drive_c/users/*; do
        [ "${user##*/}" != Public ] && break
    done
    hb_appdata=$user/AppData/Roaming
    hb_appdata_win="C:\\users\\${user##*/}\\AppData\\Roaming"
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

# Asks the stand-in IDE to close and checks that its window went: the close handler destroys it
# before SendMessage returns, so it must be gone at once. Once in many runs Wine has lost that
# WM_CLOSE; it is then sent a second time, and a note says so.
hb_close_ide() {
    hb_robot close HueboxStandInIDE
    hb_robot wait-gone HueboxStandInIDE 150 && return 0
    echo "note: the stand-in IDE needed a second WM_CLOSE"
    hb_robot close HueboxStandInIDE
}

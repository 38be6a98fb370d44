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

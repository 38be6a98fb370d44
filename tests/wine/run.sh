#!/bin/bash
# End-to-end tests of huebox.exe under Wine: run.sh EXE, or run.sh FOLDER holding huebox.exe
# Sets up a private display and prefix, copies EXE into a clean folder of its own ($HB_APP),
# then runs every cases/*.sh in name order, each in a shell of its own, so that what one case
# defines ends with it. A case uses the helpers of lib.sh and reports each test through hb_pass
# or hb_fail; a case that does not run to its end fails as well.
set -uo pipefail

exe=${1:-}
[ -d "$exe" ] && exe=$exe/huebox.exe
if [ $# -ne 1 ] || [ ! -f "$exe" ]; then
    echo "usage: $0 path/to/huebox.exe | folder holding huebox.exe" >&2
    exit 2
fi
exe=$(realpath "$exe")
here=$(cd "$(dirname "$0")" && pwd)

# The stand-in IDE and robot.exe are built beside the exe.
hb_build_dir=$(dirname "$exe")
. "$here/lib.sh"
hb_setup private

HB_APP=$HB_TMP/app
mkdir -p "$HB_APP"
cp "$exe" "$HB_APP/huebox.exe"
HB_EXE=$HB_APP/huebox.exe

start=$SECONDS
for case_file in "$here"/cases/*.sh; do
    (
        . "$case_file"
        exit 0
    ) || hb_fail "${case_file##*/} runs to its end" "exit code $?"
done
echo "tests ran in $((SECONDS - start)) s"

hb_summary

#!/usr/bin/env bash
# Lists the functions of Qtx that run while it starts, in src/app/start_functions.txt. The linker
# lays those out together at the front of the program's code, so a start reads and maps only
# that part (see "Qtx's start-up code laid out together" in docs/development.md).
#
#   scripts/list-start-functions.sh [build folder]     (default: build)
#
# Runs the built Qtx under callgrind on a virtual X display, on a normal morning's home: once with
# the key that ends the splash coming late (the main window made ahead), once with it coming at
# once, followed by a few calls typed. Needs valgrind, Xvfb and xdotool. Takes a few minutes.
# Run it again after large changes to what the start does; a list gone stale costs memory, and
# scripts/check-start-functions.sh (the test start_functions_listed) says when it has.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"
qtx="$(realpath -m "$build/bin/Qtx")"
prepare="$(realpath -m "$build/bin/startup_on_display")"
for tool in valgrind Xvfb xdotool nm; do
    command -v "$tool" >/dev/null || { echo "error: $tool is not installed" >&2; exit 1; }
done
[ -x "$qtx" ] && [ -x "$prepare" ] || { echo "error: build $qtx and $prepare first" >&2; exit 1; }

work="$(mktemp -d)"
display=":$((90 + RANDOM % 100))"
Xvfb "$display" -screen 0 1280x1024x24 >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null || true; pkill -f "callgrind.*$work" 2>/dev/null || true; rm -rf "$work"' EXIT
sleep 1

# One start under callgrind: $1 names the run, $2 the seconds before the key, $3 the calls typed after.
run() {
    local home="$work/home-$1"
    "$prepare" --prepare "$qtx" "$home" >/dev/null
    (cd "$home" && env -u QT_QPA_PLATFORM -u QT_STYLE_OVERRIDE -u QT_QPA_PLATFORMTHEME DISPLAY="$display" HOME="$home" XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" \
        valgrind --tool=callgrind --callgrind-out-file="$work/$1.out" --dump-instr=no \
        --compress-strings=no --demangle=no "$qtx" >"$work/$1.log" 2>&1) &
    local program=$! splash
    splash="$(DISPLAY="$display" timeout 180 xdotool search --sync --onlyvisible --name "CORVALEN SECTION NET" | tail -1)"
    sleep "$2"
    # The splash also ends its wait by itself, so a key that missed it changes only the timing.
    DISPLAY="$display" xdotool key --window "$splash" space || true
    DISPLAY="$display" timeout 180 xdotool search --sync --name "Corvalen Net Version" >/dev/null
    sleep 2
    # Each call typed, then its Return as a key of its own (Caps Lock is on: calls are typed small).
    for call in $3; do
        DISPLAY="$display" xdotool type --delay 150 "$call"
        DISPLAY="$display" xdotool key Return
    done
    sleep 3
    pkill -TERM -f "callgrind-out-file=$work/$1.out"
    wait "$program" || true # ended by the signal
}
run late 4 ""
run early 0 "w1aw k9xyz"

# Every function of the program that ran, with its cold part (error paths taken at start, such as a
# file the server does not have), in the order of their names.
{
    echo "# The functions of Qtx that run while it starts, laid out first by the linker."
    echo "# Made by scripts/list-start-functions.sh; not edited by hand."
    cat "$work"/*.out | awk -v prog="$qtx" '
        /^ob=/ { ob = substr($0, 4) }
        /^fn=/ && ob == prog { name = substr($0, 4); sub(/'"'"'[0-9]+$/, "", name); print name }' |
        sort -u >"$work/ran.txt"
    # A template's copy that a shared library also defines (std::string's members in libstdc++)
    # is bound to that library's: the linker cannot place it and says so.
    ldd "$qtx" | awk '$3 ~ /^\// { print $3 }' | xargs -r nm -D --defined-only |
        awk '{ sub(/@.*/, "", $3); print $3 }' | sort -u >"$work/shared.txt"
    nm --defined-only "$qtx" | awk '{ print $3 }' | sort -u | comm -23 - "$work/shared.txt" >"$work/defined.txt"
    sed 's/$/.cold/' "$work/ran.txt" | sort | comm -12 - "$work/defined.txt" >"$work/cold.txt"
    sort -u "$work/ran.txt" "$work/cold.txt" | comm -12 - "$work/defined.txt"
} >src/app/start_functions.txt
echo "$(grep -vc '^#' src/app/start_functions.txt) functions listed in src/app/start_functions.txt"

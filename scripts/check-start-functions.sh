#!/usr/bin/env bash
# Checks the list of Qtx's start-up functions against a built Qtx: prints every listed name the
# program no longer defines, and fails when they are more than MAX_PERCENT of the list. Names go
# missing when functions are renamed, moved or removed (a lambda in main() renumbered is one); the
# list then lays out less of what the start runs, and the start maps more of the program's code.
# scripts/list-start-functions.sh makes the list again.
#
#   scripts/check-start-functions.sh <Qtx> [list] [max percent] [nm]
#       (defaults: src/app/start_functions.txt, 1, nm)
set -euo pipefail
program="$1"
list="${2:-$(dirname "$0")/../src/app/start_functions.txt}"
max_percent="${3:-1}"
nm="${4:-nm}"
[ -f "$program" ] || { echo "error: no program at $program" >&2; exit 2; }
[ -f "$list" ] || { echo "error: no list at $list" >&2; exit 2; }

defined="$("$nm" --defined-only "$program" | awk '{ print $3 }' | LC_ALL=C sort -u)"
listed="$(grep -v '^#' "$list" | grep -v '^$' | LC_ALL=C sort -u)"
missing="$(LC_ALL=C comm -23 <(printf '%s\n' "$listed") <(printf '%s\n' "$defined") | grep -v '^$' || true)"
total=$(printf '%s\n' "$listed" | grep -c . || true)
count=$(printf '%s\n' "$missing" | grep -c . || true)
[ "$total" -gt 0 ] || { echo "error: $list lists no functions" >&2; exit 2; }

if [ "$count" -gt 0 ]; then
    echo "$count of the $total functions in $list are not in $program:"
    printf '  %s\n' $missing
fi
if [ $((count * 100)) -gt $((total * max_percent)) ]; then
    echo "more than $max_percent% of the list is missing: run scripts/list-start-functions.sh" >&2
    exit 1
fi
echo "$((total - count)) of the $total listed functions are in the program"

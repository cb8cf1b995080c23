#!/usr/bin/env bash
# Checks the naming rules of .clang-tidy (and only those) over every source file under src/.
# Needs a tree configured with each file compiled alone (-DCORVALEN_UNITY_BUILD=OFF) and built, for
# its compile_commands.json and the generated moc files:
#   cmake -S . -B build-lint -G Ninja -DCORVALEN_UNITY_BUILD=OFF && cmake --build build-lint
#   scripts/lint.sh build-lint      (default: build)
# Prints one line per finding and fails when there is any. Slow: not part of test.sh.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
tidy="$(command -v clang-tidy-14 || command -v clang-tidy || true)"
if [ -z "$tidy" ]; then
    echo "error: clang-tidy is not installed (Debian: apt-get install clang-tidy)" >&2
    exit 2
fi
if [ ! -f "$build/compile_commands.json" ]; then
    echo "error: no $build/compile_commands.json; build first, e.g. cmake -S . -B build -G Ninja && cmake --build build" >&2
    exit 2
fi

mapfile -t files < <(grep -o '"file": "[^"]*"' "$build/compile_commands.json" | sed 's/^"file": "//; s/"$//' |
    grep "^$root/src/" | sort -u)
if [ "${#files[@]}" -eq 0 ]; then
    echo "error: $build compiles no file under src/ alone; configure it with -DCORVALEN_UNITY_BUILD=OFF" >&2
    exit 2
fi
echo "clang-tidy naming checks over ${#files[@]} files under src/ ..." >&2

out="$(mktemp)"
trap 'rm -f "$out"' EXIT
printf '%s\0' "${files[@]}" |
    xargs -0 -n 4 -P 2 "$tidy" -p "$build" --quiet --checks='-*,readability-identifier-naming' 2>/dev/null >"$out" || true

# A header seen from several files is reported once per file; keep each finding once.
# Paths like src/app/../session/x.h are made plain first.
findings="$(grep -E '^/.*: (warning|error): ' "$out" | sed -E ':a; s#/[^/.][^/]*/\.\./#/#; ta' |
    sed "s|^$root/||" | sort -u || true)"
if [ -n "$findings" ]; then
    echo "$findings"
    echo "$(echo "$findings" | wc -l) finding(s)" >&2
    exit 1
fi
echo "no naming findings" >&2

#!/usr/bin/env bash
# Fails, listing the files, when any C++ file under src/ tests/ bench/ fuzz/ tools/ differs from
# what clang-format makes of it with the project's .clang-format. Changes nothing; to fix a file:
#   clang-format -i <file>
set -euo pipefail
cd "$(dirname "$0")/.."
format="$(command -v clang-format-14 || command -v clang-format || true)"
if [ -z "$format" ]; then
    echo "error: clang-format is not installed (Debian: apt-get install clang-format)" >&2
    exit 2
fi

differ=()
while IFS= read -r -d '' f; do
    if ! report="$("$format" --dry-run --Werror "$f" 2>&1 >/dev/null)"; then
        if [[ "$report" != *clang-format-violations* ]]; then
            echo "error: clang-format failed on $f:" >&2
            echo "$report" >&2
            exit 2
        fi
        differ+=("$f")
    fi
done < <(find src tests bench fuzz tools -type f \( -name '*.cpp' -o -name '*.h' \) -print0 | sort -z)

if ((${#differ[@]})); then
    echo "These files are not formatted with clang-format (see the differences with: clang-format --dry-run <file>):" >&2
    printf '  %s\n' "${differ[@]}" >&2
    exit 1
fi
echo "All C++ files are formatted."

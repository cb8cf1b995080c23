#!/usr/bin/env bash
# Installs what is missing, builds incrementally and starts Qtx. The tests, the benchmarks and the
# Windows stub Snapcrate.exe are not configured here, so neither GoogleTest, Google Benchmark nor
# mingw-w64 needs to be installed. The benchmarks and the stub are left empty, to follow the tests'
# OFF: an OFF kept in build/'s cache would drop them from a later configure with the tests on.
# Arguments go to Qtx (./run.sh --server URL).
set -euo pipefail
cd "$(dirname "$0")"
./scripts/ensure-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCORVALEN_BUILD_TESTS=OFF -DCORVALEN_BUILD_BENCHMARKS= -DCORVALEN_WINDOWS_STUB= >/dev/null
cmake --build build --target Qtx
./scripts/install-sample.sh
exec ./build/bin/Qtx "$@"

#!/usr/bin/env bash
# Installs what is missing, builds incrementally and starts Qtx. The tests and benchmarks are not
# configured here, so neither GoogleTest nor Google Benchmark needs to be installed. Arguments go to
# Qtx (./run.sh --server URL).
set -euo pipefail
cd "$(dirname "$0")"
./scripts/ensure-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCORVALEN_BUILD_TESTS=OFF -DCORVALEN_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build build --target Qtx
./scripts/install-sample.sh
exec ./build/bin/Qtx "$@"

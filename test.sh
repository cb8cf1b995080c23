#!/usr/bin/env bash
# Installs what is missing, checks the formatting, builds, and runs every test twice: once in a
# normal build and once with AddressSanitizer and UndefinedBehaviorSanitizer in a build folder of
# its own. Every option the tests rely on is given here, so a folder that run.sh configured with them
# off runs the same tests as a fresh one.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/ensure-deps.sh --tests
# The outside readers the export tests check against (an ADIF reader from npm).
(cd tests/oracles && npm install --no-audit --no-fund --silent)

echo "== format =="
./scripts/check-format.sh

jobs=$(nproc)
# Line tables only (-g1): a failure's stack still names each function, file and line, and both
# builds compile a fifth faster and link smaller (an optimised batch of the window code: 5.0 s of
# CPU against 6.5 s, 0.9 MB of object against 3.8 MB).
lines_only=(-DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG"
    -DCMAKE_C_FLAGS_DEBUG="-g1" -DCMAKE_CXX_FLAGS_DEBUG="-g1")

echo "== build (warnings are errors) =="
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${lines_only[@]}" -DCORVALEN_WERROR=ON \
    -DCORVALEN_BUILD_TESTS=ON -DCORVALEN_BUILD_BENCHMARKS=ON -DCORVALEN_WINDOWS_STUB=ON >/dev/null
cmake --build build -j "$jobs"
echo "== tests =="
ctest --test-dir build --output-on-failure -j "$jobs"

echo "== build with AddressSanitizer + UndefinedBehaviorSanitizer =="
# The benchmarks are not run here, and Snapcrate.exe (cross-built, never sanitized) is the one the
# normal build made: neither is compiled a second time.
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug "${lines_only[@]}" -DCORVALEN_WERROR=ON -DCORVALEN_SANITIZE=ON \
    -DCORVALEN_BUILD_TESTS=ON -DCORVALEN_BUILD_BENCHMARKS=OFF -DCORVALEN_WINDOWS_STUB=ON \
    -DCORVALEN_WINDOWS_SNAPCRATE_BUILT="$PWD/build/bin/Snapcrate.exe" >/dev/null
cmake --build build-asan -j "$jobs"
echo "== tests under the sanitizers =="
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest --test-dir build-asan --output-on-failure -j "$jobs"

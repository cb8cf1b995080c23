#!/usr/bin/env bash
# Installs what is missing, checks the formatting, builds, and runs every test twice: once in a
# normal build and once with AddressSanitizer and UndefinedBehaviorSanitizer in a build folder of
# its own. Every option the tests rely on is given here, so a folder that run.sh configured with them
# off runs the same tests as a fresh one.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/ensure-deps.sh --tests
# The outside readers and checkers the tests use (an ADIF reader, and axe-core for the net's page,
# from npm).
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
# The sanitizer build compiles while the normal build's tests run: they leave about half of the
# processors idle (waiting on servers, brokers and a virtual display), and the build, at the lowest
# priority, takes only what they leave. Its output goes to build-asan/build.log, shown when it fails.
# The benchmarks are not built there, and Snapcrate.exe (cross-built, never sanitized) is the one
# the normal build made: neither is compiled a second time.
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug "${lines_only[@]}" -DCORVALEN_WERROR=ON -DCORVALEN_SANITIZE=ON \
    -DCORVALEN_BUILD_TESTS=ON -DCORVALEN_BUILD_BENCHMARKS=OFF -DCORVALEN_WINDOWS_STUB=ON \
    -DCORVALEN_WINDOWS_SNAPCRATE_BUILT="$PWD/build/bin/Snapcrate.exe" >/dev/null
# A session of its own, so that the whole build (cmake, ninja, the compilers) stops with this script.
setsid -w nice -n 19 cmake --build build-asan -j "$jobs" >build-asan/build.log 2>&1 &
asan_build=$!
trap 'kill -- -"$asan_build" 2>/dev/null || true' EXIT

echo "== tests (the sanitizer build compiling beside them) =="
ctest --test-dir build --output-on-failure -j "$jobs"

echo "== build with AddressSanitizer + UndefinedBehaviorSanitizer =="
if ! wait "$asan_build"; then
    tail -n 200 build-asan/build.log
    echo "error: the sanitizer build failed (build-asan/build.log has all of it)" >&2
    exit 1
fi
tail -n 1 build-asan/build.log
echo "== tests under the sanitizers =="
# Twice as many at once as there are processors: nothing else runs now, and one at a time per
# processor they leave about half of them idle, waiting on servers, brokers and the display.
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest --test-dir build-asan --output-on-failure -j "$((jobs * 2))"

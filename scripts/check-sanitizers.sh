#!/usr/bin/env bash
# Builds the unit tests with AddressSanitizer (leak checking included) and UndefinedBehaviorSanitizer into
# build-asan/ and runs the unit tests there (the end-to-end tests stay with the main suite). Needs a
# display like the main suite; scripts/test.sh calls it under the same virtual X server.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
jobs="${QUORVEL_JOBS:-$(nproc)}"
flags="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
targets=()
for area in tests/unit/*/; do
  targets+=("tst_$(basename "$area")")
done
cmake --build build-asan --parallel "$jobs" --target "${targets[@]}"
# A finding ends the test with a failing status rather than SIGABRT: Qt Test's crash handler would take
# the signal, attach gdb to the instrumented process and, after a leak report at exit, keep catching
# the signal until ctest's time-out.
export ASAN_OPTIONS="detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"
export QTEST_DISABLE_STACK_DUMP=1
# Instrumented code runs a few times slower; tests whose wall-clock bounds guard complexity stretch them.
export QUORVEL_TEST_TIME_SCALE=4
cd build-asan
ctest --output-on-failure --parallel "$jobs" --label-exclude e2e

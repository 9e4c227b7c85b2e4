#!/usr/bin/env bash
# Installs what is missing, builds, and runs the whole test suite through CTest,
# then builds it again with AddressSanitizer and UndefinedBehaviorSanitizer and
# runs it once more. Exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh

JOBS="$(nproc)"

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$JOBS"
ctest --test-dir build --output-on-failure -j"$JOBS" --timeout 600

cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTINTOREL_SANITIZE=ON -DTINTOREL_BENCH=OFF
cmake --build build-sanitize -j"$JOBS"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS="suppressions=$PWD/tests/sanitizer/lsan.supp"
ASAN_OPTIONS=detect_leaks=1 ctest --test-dir build-sanitize --output-on-failure -j"$JOBS" --timeout 900 -LE x11
# The X libraries that SDL loads at run time keep memory after SDL unloads them,
# where no suppression can name them; these tests run with every check but that.
ASAN_OPTIONS=detect_leaks=0 ctest --test-dir build-sanitize --output-on-failure -j"$JOBS" --timeout 900 -L x11

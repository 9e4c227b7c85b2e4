#!/usr/bin/env bash
# Installs what is missing, builds, and runs the whole test suite through CTest,
# then builds it again with AddressSanitizer and UndefinedBehaviorSanitizer and
# runs it once more. Exits non-zero on any failure.
# CMAKE_BUILD_PARALLEL_LEVEL sets how many build and test jobs run at once.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh test

JOBS="${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
# Everything the suite needs is installed above, and the servers its tests
# start are part of it: here a case that misses one fails, naming it, where a
# developer's partial run skips it.
export TINTOREL_FULL_SUITE=1

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTINTOREL_TESTS=ON -DTINTOREL_BENCH=ON
cmake --build build -j"$JOBS"
# The package test checks the Debian package; its Release build (with CMake's
# default generator, so the tree is built the usual way too) is made here,
# beside the other builds, rather than inside the test run.
scripts/package.sh
ctest --test-dir build --output-on-failure -j"$JOBS" --timeout 600

cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTINTOREL_SANITIZE=ON -DTINTOREL_TESTS=ON -DTINTOREL_BENCH=OFF
cmake --build build-sanitize -j"$JOBS"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS="suppressions=$PWD/tests/sanitizer/lsan.supp"
# The package is the same for both builds; it is checked once, above.
ASAN_OPTIONS=detect_leaks=1 ctest --test-dir build-sanitize --output-on-failure -j"$JOBS" --timeout 900 -LE 'x11|package'
# The X libraries that SDL loads at run time keep memory after SDL unloads them,
# where no suppression can name them; these tests run with every check but that.
ASAN_OPTIONS=detect_leaks=0 ctest --test-dir build-sanitize --output-on-failure -j"$JOBS" --timeout 900 -L x11

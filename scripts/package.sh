#!/usr/bin/env bash
# Builds the Debian package of Tintorel 5 from a Release build of its own
# (build-release/, or the folder given) with Debian's build flags, and prints
# the package's path as its last line.
#   scripts/package.sh [BUILD_DIR]
# CMAKE_BUILD_PARALLEL_LEVEL sets how many build jobs run at once.
set -euo pipefail
cd "$(dirname "$0")/.."
# The folders the install step makes get Debian's usual permissions, whatever
# the caller's umask.
umask 022

scripts/install-deps.sh package

dir="$(realpath -m "${1:-build-release}")"
jobs="${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"

# Every time stamp in the package is this one moment, so two builds of one
# commit are the same file byte for byte: the caller's SOURCE_DATE_EPOCH, or
# the last commit's date (the changelog's, outside a git checkout).
if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
  SOURCE_DATE_EPOCH="$(git log -1 --format=%ct 2>/dev/null ||
    dpkg-parsechangelog -l packaging/changelog -S Timestamp)"
fi
export SOURCE_DATE_EPOCH

# Debian's optimisation, hardening and reproducibility flags, in place of
# CMake's own for a Release build; the preprocessor's go with the compiler's,
# since CMake reads no CPPFLAGS.
export DEB_BUILD_MAINT_OPTIONS="hardening=+all"
cppflags="$(dpkg-buildflags --get CPPFLAGS)"
cflags="$(dpkg-buildflags --get CFLAGS) $cppflags"
cxxflags="$(dpkg-buildflags --get CXXFLAGS) $cppflags"
ldflags="$(dpkg-buildflags --get LDFLAGS)"

# CMake's default generator, as Debian's own build tools use it.
cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
  -DTINTOREL_TESTS=OFF -DTINTOREL_BENCH=OFF -DTINTOREL_SANITIZE=OFF -DTINTOREL_LOG=OFF \
  -DCMAKE_C_FLAGS="$cflags" -DCMAKE_CXX_FLAGS="$cxxflags" \
  -DCMAKE_C_FLAGS_RELEASE="-DNDEBUG" -DCMAKE_CXX_FLAGS_RELEASE="-DNDEBUG" \
  -DCMAKE_EXE_LINKER_FLAGS="$ldflags" -DCMAKE_SHARED_LINKER_FLAGS="$ldflags" \
  -DCMAKE_STRIP="$PWD/packaging/strip"
cmake --build "$dir" -j"$jobs"

rm -f "$dir"/package/*.deb
(cd "$dir" && cpack -G DEB >"$dir/cpack.log" 2>&1) || {
  cat "$dir/cpack.log" >&2
  exit 1
}
debs=("$dir"/package/*.deb)
if [ ${#debs[@]} -ne 1 ] || [ ! -f "${debs[0]}" ]; then
  echo "package.sh: CPack made no single package in $dir/package" >&2
  exit 1
fi
echo "${debs[0]}"

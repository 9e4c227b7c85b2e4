#!/usr/bin/env bash
# Installs what building and running need, builds the program quietly (a
# progress line, and the compiler's messages only if the build fails), and
# starts it through the start script in the per-user folder of pages.
#
# Options after the command are given to the start script, for example
#   scripts/run.sh --reset-pages
# CMAKE_BUILD_PARALLEL_LEVEL sets how many build jobs run at once.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh run

jobs="${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
log="build/run-build.log"
mkdir -p build

fail() {
  printf '\n%s\n' "$1" >&2
  tail -n 60 "$log" >&2
  echo "(the whole output is in $log)" >&2
  exit 1
}

# Ninja's own status, [done/total], is turned into one line that rewrites
# itself on a terminal.
progress() {
  local line finished total percent last=-1
  while IFS= read -r line; do
    printf '%s\n' "$line" >>"$log"
    if [[ "$line" =~ ^\[([0-9]+)/([0-9]+)\] ]]; then
      finished="${BASH_REMATCH[1]}"
      total="${BASH_REMATCH[2]}"
      percent=$((finished * 100 / total))
      if [ -t 1 ] && [ "$percent" -ne "$last" ]; then
        printf '\rBuilding Tintorel 5: %3d%%' "$percent"
        last="$percent"
      fi
    fi
  done
}

: >"$log"
echo "Building Tintorel 5..."
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTINTOREL_TESTS=OFF -DTINTOREL_BENCH=OFF >>"$log" 2>&1 || fail "Setting up the build failed:"
set +e
NINJA_STATUS="[%f/%t] " cmake --build build -j"$jobs" 2>&1 | progress
status="${PIPESTATUS[0]}"
set -e
[ "$status" -eq 0 ] || fail "The build failed:"
if [ -t 1 ]; then printf '\rBuilding Tintorel 5: done\n'; else echo "Building Tintorel 5: done"; fi

export TINTOREL_PROGRAM="$PWD/build/src/tintorel5" TINTOREL_DATA="$PWD/build/data"
echo "The child's pages are kept in $(scripts/tintorel5-start --folder) (scripts/tintorel5-start --help tells how to restore them)."
exec scripts/tintorel5-start "$@"

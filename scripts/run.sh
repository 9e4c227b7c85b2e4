#!/usr/bin/env bash
# Installs what is missing, builds, prepares the per-user working directory and
# starts Tintorel 5 there.
#
# The working directory holds the six pages and the song. They are copied in
# once; later runs keep the child's colouring and never overwrite a page.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTINTOREL_BENCH=OFF
cmake --build build -j"$(nproc)" --target tintorel5

exec scripts/tintorel5-start "$PWD/build/src/tintorel5" "$PWD/build/data"

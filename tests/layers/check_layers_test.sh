#!/usr/bin/env bash
# The layer check finds each kind of upward include in a small tree, and
# passes a tree whose includes all run downwards.
set -euo pipefail
check="$(cd "$(dirname "$0")" && pwd)/check_layers.sh"
tree="$(mktemp -d)"
trap 'rm -rf "$tree"' EXIT

put() {
    mkdir -p "$tree/$(dirname "$1")"
    printf '#include "%s"\n' "$2" >> "$tree/$1"
}
put src/page/flood.cpp core/input.h
put src/shell/main.cpp page/canvas.h
put src/platform/window/queue.cpp platform/window/window_internal.h
put src/platform/window/queue.cpp platform/drawing/drawing.h
if ! "$check" "$tree" > "$tree/out"; then
    cat "$tree/out"
    echo "a tree that keeps to the layers was refused"
    exit 1
fi

put src/page/flood.cpp shell/main_window.h
put src/dialogs/info.cpp shell/startup.h
put src/platform/drawing/blit.cpp platform/window/window.h
put src/platform/system/file.cpp core/log_file.h
put src/core/input.cpp page/canvas.h
put src/print/job.cpp platform/window/window_internal.h
if "$check" "$tree" > "$tree/out"; then
    echo "upward includes were let through"
    exit 1
fi
expected=(
    "src/page/flood.cpp:2: includes shell/main_window.h, above its layer"
    "src/dialogs/info.cpp:1: includes shell/startup.h, above its layer"
    "src/platform/drawing/blit.cpp:1: includes platform/window/window.h, above its layer"
    "src/platform/system/file.cpp:1: includes core/log_file.h, above its layer"
    "src/core/input.cpp:1: includes page/canvas.h, above its layer"
    "src/print/job.cpp:1: includes platform/window/window_internal.h, which is internal to src/platform/window"
)
status=0
for line in "${expected[@]}"; do
    grep -qxF "$line" "$tree/out" || { echo "not reported: $line"; status=1; }
done
[ "$(grep -c 'above its layer\|internal to' "$tree/out")" -eq "${#expected[@]}" ] || { echo "reported more than the faults:"; cat "$tree/out"; status=1; }
exit $status

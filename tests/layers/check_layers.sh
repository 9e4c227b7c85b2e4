#!/usr/bin/env bash
# Checks that includes run only downwards through the layers of src/:
#   platform/system < platform/drawing < platform/window < platform/backends,
#   platform/audio and platform/print beside them; core above the platform;
#   the subsystems (page, screen, dialogs, print, audio, access) above core; shell on top,
#   which alone may use the pictures' drawings (resources/art/drawing_at_scale.h).
# A header named *_internal.h belongs to its folder: only that folder (and the
# tests of that folder) include it. Prints every include that breaks a rule and
# fails when there is one.
set -euo pipefail
root="${1:-$(cd "$(dirname "$0")/../.." && pwd)}"
cd "$root"

subsystems="page/ screen/ dialogs/ print/ audio/ access/"
platform_public="platform/system/ platform/drawing/ platform/window/ platform/audio/ platform/print/"

# What a folder of src/ may include, by the start of the included path.
allowed_for() {
    case "$1" in
        src/platform/system/*)   echo "platform/system/" ;;
        src/platform/drawing/*)  echo "platform/system/ platform/drawing/" ;;
        src/platform/window/*)   echo "platform/system/ platform/drawing/ platform/window/" ;;
        src/platform/backends/*) echo "platform/system/ platform/drawing/ platform/window/ platform/backends/" ;;
        src/platform/audio/*)    echo "platform/system/ platform/audio/" ;;
        src/platform/print/*)    echo "platform/system/ platform/drawing/ platform/window/ platform/print/" ;;
        src/platform/*)          echo "platform/" ;;
        src/core/*)              echo "$platform_public core/" ;;
        src/page/* | src/screen/* | src/dialogs/* | src/print/* | src/audio/* | src/access/*)
                                 echo "$platform_public core/ $subsystems" ;;
        src/shell/*)             echo "platform/ core/ $subsystems shell/ art/drawing_at_scale.h" ;;
        *)                       echo "" ;;
    esac
}

faults=0
report() {
    echo "$1"
    faults=$((faults + 1))
}

while IFS= read -r file; do
    allowed="$(allowed_for "$file")"
    while IFS= read -r line; do
        [ -n "$line" ] || continue
        number="${line%%:*}"
        included="${line#*:}"
        included="${included#*\"}"
        included="${included%%\"*}"
        # Includes that name no folder are the file's own neighbours.
        case "$included" in */*) ;; *) continue ;; esac
        ok=0
        for prefix in $allowed; do
            case "$included" in "$prefix"*) ok=1 ;; esac
        done
        [ "$ok" = 1 ] || report "$file:$number: includes $included, above its layer"
    done < <(grep -n '^#include "' "$file" || true)
done < <(find src -name '*.h' -o -name '*.cpp' | sort)

# Internal headers stay in their folder; a test mirrors the folder it tests.
while IFS= read -r line; do
    file="${line%%:*}"
    rest="${line#*:}"
    number="${rest%%:*}"
    included="${rest#*\"}"
    included="${included%%\"*}"
    folder="$(dirname "$included")"
    case "$file" in
        "src/$folder/"* | "tests/$folder/"*) ;;
        *) report "$file:$number: includes $included, which is internal to src/$folder" ;;
    esac
done < <(for dir in src tests bench resources; do
             [ -d "$dir" ] && grep -rn --include='*.h' --include='*.cpp' '^#include "[^"]*_internal\.h"' "$dir"
         done || true)

if [ "$faults" -ne 0 ]; then
    echo "$faults include(s) break the layers"
    exit 1
fi
echo "every include runs downwards"

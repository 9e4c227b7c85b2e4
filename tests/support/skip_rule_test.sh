#!/usr/bin/env bash
# A case is reported skipped only when it skipped and nothing failed: a suite
# whose set-up failed is a failure, however its cases print.
set -uo pipefail
probe="$1"
line="$2"
status=0
check() {  # filter, expected exit status (0 or 1), whether the skip line is expected
    out="$("$probe" --gtest_filter="$1" 2>&1)"
    code=$?
    printed=no
    grep -qxF "$line" <<<"$out" && printed=yes
    if [ "$code" -ne "$2" ] || [ "$printed" != "$3" ]; then
        echo "$1: exit $code, skip line printed: $printed (wanted exit $2, $3)"
        status=1
    fi
}
check 'BrokenSetUp.*' 1 no
check 'Skipping.*' 0 yes
check 'Passing.*' 0 no
check 'Skipping.*:Passing.*' 0 no
exit $status

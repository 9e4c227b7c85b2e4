#!/usr/bin/env bash
# A case is reported skipped only when it skipped and nothing failed: a suite
# whose set-up failed is a failure, however its cases print. Tried on the probe
# run by hand, and on its cases as discovery gives them to CTest, with a list
# of two labels and two variables of their own. A missing part skips, but
# fails the full suite.
#   skip_rule_test.sh PROBE_PROJECT_DIR SKIPPED_LINE
set -uo pipefail
project="$1"
line="$2"
unset TINTOREL_FULL_SUITE
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
status=0
bad() { echo "$*"; status=1; }

if ! out="$(cmake -S "$project" -B "$work/build" -DTINTOREL_SKIPPED_LINE="$line" 2>&1 &&
  cmake --build "$work/build" 2>&1)"; then
  printf '%s\n' "$out"
  echo "the probe does not build"
  exit 1
fi
probe="$work/build/skip_rule_probe"

check() {  # filter, expected exit status (0 or 1), whether the skip line is expected [, variable=value]
  out="$(env ${4:-} "$probe" --gtest_filter="$1" 2>&1)"
  code=$?
  printed=no
  grep -qxF "$line" <<<"$out" && printed=yes
  if [ "$code" -ne "$2" ] || [ "$printed" != "$3" ]; then
    bad "$1: exit $code, skip line printed: $printed (wanted exit $2, $3)"
  fi
}
check 'BrokenSetUp.*' 1 no
check 'Skipping.*' 0 yes
check 'Passing.*' 0 no
check 'Skipping.*:Passing.*' 0 no
check 'MissingPart.*' 0 yes
check 'MissingPart.*' 1 no TINTOREL_FULL_SUITE=1
grep -qF "the probe's own part" <<<"$out" || bad "the full suite's failure does not name the missing part"

# Through CTest: each case as discovered, judged by CTest alone.
ctest --test-dir "$work/build" --output-junit "$work/results.xml" >"$work/ctest.log" 2>&1
result() { # case -> its status in CTest's report
  sed -n "s/.*<testcase name=\"$1\".*status=\"\([a-z]*\)\".*/\1/p" "$work/results.xml"
}
for want in "probe.BrokenSetUp.NeverRuns fail" "probe.Skipping.Skips notrun" "probe.MissingPart.Misses notrun" \
  "probe.Passing.Passes run" \
  "probe.Environment.HasEveryVariableItWasGiven run"; do
  read -r name expected <<<"$want"
  got="$(result "$name")"
  [ "$got" = "$expected" ] || bad "CTest reports $name as '$got', not '$expected'"
done
for label in support tsan; do
  n="$(ctest --test-dir "$work/build" -N -L "^$label\$" | sed -n 's/^Total Tests: //p')"
  [ "$n" = 5 ] || bad "the label $label selects $n of the 5 cases"
done
[ "$status" -eq 0 ] || cat "$work/ctest.log"
exit $status

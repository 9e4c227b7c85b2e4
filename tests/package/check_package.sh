#!/usr/bin/env bash
# Checks of the Debian package that scripts/package.sh makes.
#   check_package.sh build    SOURCE_DIR STATE_DIR VERSION   make it, note its path, make it again
#                                                            from another folder: the same bytes
#   check_package.sh contents SOURCE_DIR STATE_DIR VERSION   what it holds, lintian, validators
#   check_package.sh install  SOURCE_DIR STATE_DIR VERSION   apt install and remove
# The install check runs apt in a throwaway copy of this machine (an overlay of
# / in a private mount namespace), so the machine's own package database is
# never changed. It needs root, since apt writes the files of the machine's
# root, which no user namespace may write, and is skipped (status 77) without
# it. A copy that root cannot make is a missing part: skipped in a partial run,
# a failure under scripts/test.sh (TINTOREL_FULL_SUITE).
set -euo pipefail

mode="$1"
src="$(realpath "$2")"
state="$3"
version="$4"
app_id="example.tintorel.tintorel5"
pages=(kite.tpg duck.tpg egg.tpg owl.tpg octopus.tpg tulip.tpg)
mkdir -p "$state"

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
missing() {
  echo "MISSING: $*"
  if [ -n "${TINTOREL_FULL_SUITE:-}" ]; then
    echo "FAIL: the full suite needs it"
    exit 1
  fi
  exit 77
}
finish() {
  [ "$failures" -eq 0 ] || { echo "$failures check(s) failed"; exit 1; }
  echo "all checks passed"
}

package_path() {
  [ -s "$state/package-path" ] || { echo "no package: the package_build test did not make one"; exit 1; }
  cat "$state/package-path"
}

check_build() {
  local out deb
  out="$("$src/scripts/package.sh" 2>&1)" || { printf '%s\n' "$out"; echo "FAIL: scripts/package.sh failed"; exit 1; }
  deb="$(printf '%s\n' "$out" | tail -n 1)"
  printf '%s\n' "$out" | tail -n 3
  [ -f "$deb" ] || { echo "FAIL: the last line of scripts/package.sh is not a package: $deb"; exit 1; }
  [ "$(basename "$deb")" = "tintorel5_${version}_$(dpkg --print-architecture).deb" ] ||
    fail "the package is named $(basename "$deb")"
  if printf '%s\n' "$out" | grep -E -i '(^|[^a-z])warning:'; then fail "the Release build is not free of warnings"; fi
  printf '%s\n' "$deb" >"$state/package-path"
  check_time_stamps "$deb"
  check_reproducible "$deb"
  finish
}

# The moment every time stamp in the package is: as scripts/package.sh chooses it.
package_epoch() {
  if [ -n "${SOURCE_DATE_EPOCH:-}" ]; then
    echo "$SOURCE_DATE_EPOCH"
  else
    git -C "$src" log -1 --format=%ct 2>/dev/null || dpkg-parsechangelog -l "$src/packaging/changelog" -S Timestamp
  fi
}

# Every member of the archive and of its two tar files carries that moment.
check_time_stamps() {
  local deb="$1" epoch want part stamp
  epoch="$(package_epoch)"
  want="$(date -u -d "@$epoch" '+%b %-d %H:%M %Y')"
  while read -r stamp; do
    [ "$stamp" = "$want" ] || { fail "an archive member of the package is dated $stamp, not $want"; break; }
  done < <(TZ=UTC ar tv "$deb" | awk '{print $4, $5, $6, $7}')
  want="$(date -u -d "@$epoch" '+%Y-%m-%d %H:%M:%S')"
  for part in ctrl fsys; do
    while read -r stamp; do
      [ "$stamp" = "$want" ] || { fail "a file in the package's $part tar is dated $stamp, not $want"; break; }
    done < <(dpkg-deb "--$part-tarfile" "$deb" | tar -tv --full-time --utc | awk '{print $4, $5}')
  done
}

# The same sources in another folder, with the changes not yet committed: a
# clone of the same commit with the working files over it, or a copy where
# there is no git.
second_tree() {
  local copy="$1"
  if git -C "$src" rev-parse --git-dir >/dev/null 2>&1; then
    git clone -q --no-checkout "$src" "$copy"
    git -C "$copy" checkout -q --detach "$(git -C "$src" rev-parse HEAD)"
    (cd "$src" && git ls-files -z --cached --others --exclude-standard |
      tar --null --ignore-failed-read -T - -cf - 2>/dev/null) | tar -xf - -C "$copy"
    (cd "$src" && git ls-files -z --deleted) | (cd "$copy" && xargs -0 -r rm -f)
  else
    mkdir -p "$copy"
    (cd "$src" && tar --exclude='./build*' -cf - .) | tar -xf - -C "$copy"
  fi
}

# Built again from a second folder, the package is the same file byte for byte.
check_reproducible() {
  local deb="$1" copy out again
  copy="$state/second-tree"
  rm -rf "$copy"
  second_tree "$copy"
  out="$("$copy/scripts/package.sh" 2>&1)" || { printf '%s\n' "$out"; fail "scripts/package.sh failed in $copy"; return; }
  again="$(printf '%s\n' "$out" | tail -n 1)"
  if ! cmp -s "$deb" "$again"; then
    fail "a second build of the same sources in $copy makes another package"
    diff <(dpkg-deb -c "$deb") <(dpkg-deb -c "$again") | head -n 20
    return
  fi
  rm -rf "$copy"
}

# The paths the package must carry, from the source tree's own lists.
expected_paths() {
  local p size page name
  for p in tintorel5 tintorel5-start tintorel-page; do echo "usr/bin/$p"; done
  for p in "${pages[@]}" tintorel5.mid; do echo "usr/share/tintorel5/$p"; done
  echo "usr/share/applications/$app_id.desktop"
  echo "usr/share/metainfo/$app_id.metainfo.xml"
  for size in 16 22 24 32 48 64 128 256; do echo "usr/share/icons/hicolor/${size}x${size}/apps/tintorel5.png"; done
  echo "usr/share/icons/hicolor/scalable/apps/tintorel5.svg"
  echo "usr/share/man/man6/tintorel5.6.gz"
  echo "usr/share/man/man6/tintorel5-start.6.gz"
  for page in "$src"/resources/man/*.[1-9]; do
    name="$(basename "$page")"
    echo "usr/share/man/man${name##*.}/$name.gz"
  done
  # The translated pages: each page po/man/po4a.cfg names, in each language.
  for lang in $(sed -n 's/^\[po4a_langs\] *//p' "$src/po/man/po4a.cfg"); do
    sed -n 's|^\[type: man\] *resources/man/\([^ ]*\).*|\1|p' "$src/po/man/po4a.cfg" | while read -r name; do
      echo "usr/share/man/$lang/man${name##*.}/$name.gz"
    done
  done
  # The catalogues, for the start script: one for each language of po/LINGUAS.
  for lang in $(sed 's/#.*//' "$src/po/LINGUAS"); do
    echo "usr/share/locale/$lang/LC_MESSAGES/tintorel5.mo"
  done
  echo "usr/share/doc/tintorel5/copyright"
  echo "usr/share/doc/tintorel5/screen.png"
  echo "usr/share/doc/tintorel5/changelog.gz"
}

check_contents() {
  local deb root field out p size dims
  deb="$(package_path)"
  root="$(mktemp -d)"
  unpacked="$root"
  trap 'rm -rf "$unpacked"' EXIT
  dpkg-deb -x "$deb" "$root"

  while read -r p; do
    [ -f "$root/$p" ] || fail "the package has no /$p"
  done < <(expected_paths | sort -u)

  field="$(dpkg-deb -f "$deb" Depends)"
  for p in fonts-liberation2 fonts-liberation timgm6mb-soundfont webp-pixbuf-loader librsvg2-common gettext-base libsdl2-2.0-0 \
    libfluidsynth3 libcups2 libc6; do
    [[ ", $field," == *", $p"[\ ,]* ]] || fail "Depends lacks $p: $field"
  done
  [ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "the package's version is not $version"

  for p in tintorel5 tintorel-page; do
    file -b "$root/usr/bin/$p" | grep -q ', stripped' || fail "/usr/bin/$p is not stripped"
    if readelf -S "$root/usr/bin/$p" | grep -q -E '\.(debug_info|symtab|comment)\b'; then
      fail "/usr/bin/$p keeps symbols or the compiler's comment"
    fi
  done

  for size in 16 22 24 32 48 64 128 256; do
    dims="$(file -b "$root/usr/share/icons/hicolor/${size}x${size}/apps/tintorel5.png")"
    [[ "$dims" == "PNG image data, $size x $size,"* ]] || fail "the ${size}x${size} icon is $dims"
  done
  file -b "$root/usr/share/icons/hicolor/scalable/apps/tintorel5.svg" | grep -q '^SVG' ||
    fail "the scalable icon is not an SVG picture"

  # The menu entry starts the installed start script by its full path.
  grep -q '^Exec=/usr/bin/tintorel5-start$' "$root/usr/share/applications/$app_id.desktop" ||
    fail "the menu entry does not start /usr/bin/tintorel5-start"
  out="$(desktop-file-validate "$root/usr/share/applications/$app_id.desktop" 2>&1)" ||
    fail "desktop-file-validate rejects the menu entry"
  [ -z "$out" ] || { printf '%s\n' "$out"; fail "desktop-file-validate has remarks on the menu entry"; }

  echo "--- appstreamcli validate"
  appstreamcli validate --no-net --pedantic "$root/usr/share/metainfo/$app_id.metainfo.xml" ||
    fail "appstreamcli validate rejects the metadata"
  appstreamcli validate-tree --no-net "$root" >/dev/null || fail "appstreamcli validate-tree rejects the installed tree"
  grep -q "<release version=\"$version\"" "$root/usr/share/metainfo/$app_id.metainfo.xml" ||
    fail "the metadata has no release $version"
  zcat "$root/usr/share/doc/tintorel5/changelog.gz" | head -n 1 | grep -q "^tintorel5 ($version) " ||
    fail "the changelog does not begin with $version"

  for p in "$root"/usr/share/man/man*/*.gz "$root"/usr/share/man/*/man*/*.gz; do
    out="$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$p" 2>&1 >/dev/null)"
    [ -z "$out" ] || { printf '%s\n' "$out"; fail "man has warnings for $(basename "$p")"; }
  done

  # No error and no warning.
  echo "--- lintian"
  out="$(lintian -I --pedantic "$deb" 2>&1 | grep -v 'running with root privileges' || true)"
  printf '%s\n' "$out"
  if printf '%s\n' "$out" | grep -q -E '^[EW]: '; then fail "lintian reports errors or warnings"; fi

  # Every dependency can be had from this machine's archives.
  apt-get install --simulate "$deb" >"$state/apt-simulate.log" 2>&1 ||
    { cat "$state/apt-simulate.log"; fail "apt cannot resolve the package's dependencies"; }
  finish
}

# Runs in the private mount namespace: builds the throwaway copy of the
# machine, installs, checks and removes the package in it.
install_in_scratch() {
  local deb="$1" scratch root listed p status help
  scratch="$(mktemp -d)"
  mount -t tmpfs tintorel-scratch "$scratch" || missing "a scratch folder (tmpfs) for the copy of the machine"
  mkdir "$scratch/upper" "$scratch/work" "$scratch/root"
  mount -t overlay tintorel-scratch -o "lowerdir=/,upperdir=$scratch/upper,workdir=$scratch/work" "$scratch/root" ||
    missing "an overlay of this machine"
  root="$scratch/root"
  mount -t proc proc "$root/proc"
  mount --rbind /dev "$root/dev"
  mount -t tmpfs tmp "$root/tmp"
  cp "$deb" "$root/tmp/"
  in_root() { chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/tmp/home LC_ALL=C.UTF-8 "$@"; }
  # shellcheck disable=SC2016  # the format is dpkg-query's, not the shell's
  state_in_root() { in_root dpkg-query -W -f='${db:Status-Abbrev}' tintorel5 2>/dev/null || true; }

  echo "--- apt install"
  if ! in_root apt-get install -q -y "/tmp/$(basename "$deb")"; then
    fail "apt install failed"
    return
  fi
  status="$(state_in_root)"
  [ "$status" = "ii " ] || fail "after apt install the package's state is '$status'"
  mapfile -t listed < <(dpkg-deb -c "$deb" | awk '{print $6}' | sed 's#^\./#/#')

  # Installed, the start script finds the original pages in the prefix's
  # share folder and the manual pages are found by name. The reset runs in a
  # network namespace of its own, where no copy of the program running
  # elsewhere on this machine holds the single-instance name it looks for.
  unshare -n chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/tmp/home LC_ALL=C.UTF-8 \
    /usr/bin/tintorel5-start --reset-pages || fail "the installed start script cannot reset the pages"
  for p in "${pages[@]}"; do
    cmp -s "$root/tmp/home/.local/share/tintorel5/$p" "$root/usr/share/tintorel5/$p" ||
      fail "the installed start script did not put the original $p in place"
  done
  for p in tintorel5 tintorel5-start; do
    in_root man -w "$p" | grep -q "^/usr/share/man/man6/$p.6.gz$" || fail "man does not find $p(6)"
  done
  # It speaks the desktop's language from the installed catalogues, with no
  # locale generated for it.
  help="$(in_root env LC_ALL= LANG=de_DE.UTF-8 /usr/bin/tintorel5-start --help)" || true
  [[ "$help" == "Aufruf: tintorel5-start "* ]] || fail "the installed start script does not speak German: $help"

  echo "--- apt remove"
  if ! in_root apt-get remove -q -y tintorel5; then
    fail "apt remove failed"
    return
  fi
  # Nothing is kept: no configuration, no file, no folder of the package's own.
  status="$(state_in_root)"
  case "$status" in
    "" | "un ") ;;
    *) fail "after apt remove the package's state is '$status'" ;;
  esac
  for p in "${listed[@]}"; do
    if [[ "$p" == */ ]]; then
      if [ -d "$root$p" ] && [ ! -d "$p" ]; then fail "apt remove left the folder $p"; fi
    elif [ -e "$root$p" ]; then
      fail "apt remove left $p"
    fi
  done
}

check_install() {
  local deb
  deb="$(package_path)"
  if [ "$(id -u)" -ne 0 ]; then
    echo "SKIP: installing needs root, for a throwaway copy of the machine"
    exit 77
  fi
  unshare -m --propagation private true 2>/dev/null || missing "a private mount namespace"
  if [ -z "${TINTOREL_IN_SCRATCH:-}" ]; then
    TINTOREL_IN_SCRATCH=1 exec unshare -m --propagation private "$0" "$@"
  fi
  install_in_scratch "$deb"
  finish
}

case "$mode" in
  build) check_build ;;
  contents) check_contents ;;
  install) check_install "$@" ;;
  *) echo "unknown check $mode"; exit 2 ;;
esac

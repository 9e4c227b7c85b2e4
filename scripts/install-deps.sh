#!/usr/bin/env bash
# Installs the Debian packages Tintorel 5 needs for one purpose:
#   scripts/install-deps.sh run       building and running the program
#   scripts/install-deps.sh package   that, and making the Debian package
#   scripts/install-deps.sh test      all of that, and the tests, benchmarks and checks
# Only what is missing is installed; uses sudo when not run as root.
set -euo pipefail

# Building and running: the compiler and build tools, the libraries (potrace
# traces the page's lines into smooth curves), the font the pictures are
# lettered in and the dialogs use (and its narrow cut, for long words of other
# languages; fontconfig's fc-match tells the build where their files are), the
# SoundFont the music plays with, gettext for the catalogues (its gettext and
# envsubst also give the start script its language), the AppStream project's
# rules for translating the metadata, and po4a for the translated manual pages.
RUN_PACKAGES=(
  build-essential cmake ninja-build pkg-config
  libsdl2-dev libx11-dev libfreetype-dev libfontconfig-dev fontconfig fonts-liberation2 fonts-liberation
  gettext appstream po4a
  libasound2-dev libfluidsynth-dev timgm6mb-soundfont
  libcups2-dev
  libcairo2-dev librsvg2-dev libgdk-pixbuf-2.0-dev webp-pixbuf-loader librsvg2-common
  libpotrace-dev
  zlib1g-dev
)
# Making the Debian package: dpkg-shlibdeps, and file, with which CPack finds
# the binaries.
PACKAGE_PACKAGES=(
  dpkg-dev file
)
# The tests: GoogleTest and Benchmark, the sanitizer build, a private X server
# and what drives and reads it, a private CUPS scheduler, picture and sound
# tools, a private sound server and what plays into and records it, the
# synthesizer's command-line player the music benchmark and tests compare with,
# the large General MIDI SoundFont many families have (the music is tested and
# measured with it as with the small one), a compositor that runs without a
# screen, its X server and its screenshot tool for the present benchmark on
# Wayland, and the checkers of the package.
TEST_PACKAGES=(
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev
  cups cups-client poppler-utils
  xvfb xauth xdotool x11-utils imagemagick sox
  pulseaudio pulseaudio-utils fluidsynth fluid-soundfont-gm
  sway xwayland grim
  lintian desktop-file-utils man-db
)

case "${1:-}" in
  run) wanted=("${RUN_PACKAGES[@]}") ;;
  package) wanted=("${RUN_PACKAGES[@]}" "${PACKAGE_PACKAGES[@]}") ;;
  test) wanted=("${RUN_PACKAGES[@]}" "${PACKAGE_PACKAGES[@]}" "${TEST_PACKAGES[@]}") ;;
  *)
    echo "usage: $0 run|package|test" >&2
    exit 2
    ;;
esac

missing=()
for p in "${wanted[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null

#!/usr/bin/env bash
# Installs the Debian packages the game needs, only those missing; --package
# adds what scripts/package.sh needs, --web what the web build needs (Debian's
# emscripten and the tools that build Debian's source packages), --tests what
# the tests need (the package's tools, the web build's, and for the browser
# test its three engines, Debian's chromium, Firefox ESR and WebKitGTK with
# its WebDriver, the PulseAudio that gives Firefox a sound card, and nodejs
# with npm when there is no node).
set -euo pipefail
packages=(cmake g++ make pkg-config git
  libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libsdl2-mixer-dev librsvg2-dev librsvg2-bin
  libfontconfig-dev libsqlite3-dev fonts-dejavu-core)
package_tools=(dpkg-dev lintian)
web=(emscripten node-acorn dpkg-dev xz-utils tcl python3 pngquant zopfli fonttools brotli)
if [[ "${1:-}" == "--package" ]]; then
  packages+=("${package_tools[@]}")
elif [[ "${1:-}" == "--web" ]]; then
  packages+=("${web[@]}")
elif [[ "${1:-}" == "--tests" ]]; then
  # sqlite3: the idle report sets a saved game's hit points to reach game over.
  packages+=(libgtest-dev libgmock-dev libbenchmark-dev libbox2d-dev xvfb xauth
    clang libclang-rt-14-dev sqlite3 desktop-file-utils appstream "${package_tools[@]}"
    "${web[@]}" chromium firefox-esr webkit2gtk-driver pulseaudio)
fi
if [[ "${1:-}" == "--tests" || "${1:-}" == "--web" ]] && ! command -v node >/dev/null; then
  packages+=(nodejs)
fi
if [[ "${1:-}" == "--tests" ]] && ! command -v npm >/dev/null; then
  packages+=(npm)
fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "installing: ${missing[*]}"
  sudo=""
  [[ $(id -u) -ne 0 ]] && sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

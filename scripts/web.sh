#!/usr/bin/env bash
# Builds the game for the browser into build/web/: the page, the game's .js,
# .wasm and data files, the web app manifest, the service worker and the
# icons. Installs what is missing first.
#
#   scripts/web.sh                  build
#   scripts/web.sh --serve [--lan]  build, then serve build/web at http://127.0.0.1:8080/
#                                   (--lan: on every interface, for a phone on this network)
set -euo pipefail
cd "$(dirname "$0")/.."
serve=0 host=127.0.0.1 port=8080
while (($#)); do
  case $1 in
    --serve) serve=1 ;;
    --lan) host=0.0.0.0 ;;
    --port) port=$2; shift ;;
    *) echo "usage: scripts/web.sh [--serve [--lan] [--port N]]" >&2; exit 2 ;;
  esac
  shift
done
jobs="${WEB_JOBS:-$(nproc)}"
scripts/deps.sh --web
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
scripts/web-deps.sh

# The pictures: the native build turns every SVG into its chain of PNGs,
# then each PNG goes down to a palette of at most 256 colours (pngquant, at
# a quality that keeps the look; about a third of the bytes a phone loads)
# and is compressed again as tightly as PNG allows (zopflipng, the same
# pixels). The small PNGs are kept by the big one's content, so an unchanged
# picture is not made again.
cmake -S . -B build/web-native -DCMAKE_BUILD_TYPE=Release -DANTMEADOW_TESTS=OFF >/dev/null
cmake --build build/web-native -j "$jobs" --target antmeadow
rm -rf build/web-pictures build/web-pictures-full
build/web-native/antmeadow pictures build/web-pictures-full
mkdir -p build/web-pictures build/web-pictures-cache
export cache="$PWD/build/web-pictures-cache"
(cd build/web-pictures-full && ls) | xargs -P "$jobs" -I{} sh -c '
  f="build/web-pictures-full/$1" out="build/web-pictures/$1"
  case "$1" in *.png) ;; *) cp "$f" "$out"; exit 0 ;; esac
  key="$(sha256sum "$f" | cut -c1-32)-z"
  if [ ! -f "$cache/$key.png" ]; then
    pngquant --quality=85-100 --speed 3 --skip-if-larger --output "$cache/$key.tmp" -- "$f" ||
      cp "$f" "$cache/$key.tmp"
    zopflipng -y -m "$cache/$key.tmp" "$cache/$key.z.png" >/dev/null && mv "$cache/$key.z.png" "$cache/$key.tmp"
    mv "$cache/$key.tmp" "$cache/$key.png"
  fi
  cp "$cache/$key.png" "$out"' _ {}

# What the page loads first: the pictures of the splash, the menu and the
# loading scene (start.txt) with the list of every chain, in the game's data
# file. Every other picture (the meadow's, the tutorial's, the manual's)
# goes into meadow.data, which the page fetches behind the menu.
rm -rf build/web-pictures-start build/web-pictures-meadow
mkdir -p build/web-pictures-start build/web-pictures-meadow
cp build/web-pictures/pictures.txt build/web-pictures-start/
for f in build/web-pictures/*-*x*.png; do
  stem="$(basename "$f")"
  stem="${stem%-*x*.png}"
  if grep -qxF "$stem" build/web-pictures/start.txt; then
    cp "$f" build/web-pictures-start/
  else
    cp "$f" build/web-pictures-meadow/
  fi
done

# The fonts hold only the characters the game's texts can hold.
python3 src/platform/web/fonts.py src /usr/share/fonts/truetype/dejavu build/web-fonts

# The game for WebAssembly.
emcmake cmake -S . -B build/web-wasm -DCMAKE_BUILD_TYPE=Release \
  -DANTMEADOW_WEB_DEPS="$PWD/build/web-deps/prefix" \
  -DANTMEADOW_WEB_PICTURES="$PWD/build/web-pictures-start" \
  -DANTMEADOW_WEB_FONTS="$PWD/build/web-fonts" >/dev/null
cmake --build build/web-wasm -j "$jobs" --target antmeadow_page

# The site: every file of the build, and a service worker that caches them
# under the build's own version.
out=build/web
rm -rf "$out"
mkdir -p "$out"
cp build/web-wasm/src/platform/web/antmeadow.{js,wasm,data} "$out/"
cp build/web-pictures/icon-192.png build/web-pictures/icon-512.png "$out/"
cp src/platform/web/manifest.webmanifest "$out/"
# meadow.data: the meadow's pictures one after another; the page is told
# their names and sizes, so it needs no second request to find them.
meadow="" bytes=0
for f in build/web-pictures-meadow/*.png; do
  size=$(stat -c %s "$f")
  meadow+="[\"$(basename "$f")\",$size],"
  bytes=$((bytes + size))
  cat "$f"
done >"$out/meadow.data"
sed -e "s|@MEADOW@|{\"file\":\"meadow.data\",\"bytes\":$bytes,\"files\":[${meadow%,}]}|" \
  src/platform/web/index.html >"$out/index.html"
files=(./ index.html antmeadow.js antmeadow.wasm antmeadow.data meadow.data manifest.webmanifest
  icon-192.png icon-512.png)
version="$(cd "$out" && cat "${files[@]:1}" | sha256sum | cut -c1-16)"
list="$(printf '"%s", ' "${files[@]}")"
sed -e "s|@VERSION@|$version|" -e "s|@FILES@|${list%, }|" src/platform/web/sw.js >"$out/sw.js"
# Every file also compressed beside it (.br, .gz), as a static host serves
# them without compressing anything itself.
(cd "$out" && ls) | xargs -P "$jobs" -I{} sh -c \
  'brotli -q 11 -f -k -- "$1" && gzip -9 -n -f -k -- "$1"' _ "$out/{}"
echo "web: build/web/ is ready (version $version)"

if ((serve)); then
  echo "web: serving build/web at http://$host:$port/ (Ctrl-C stops)"
  [[ $host == 0.0.0.0 ]] && echo "web: on a phone on this network, open http://<this machine's address>:$port/"
  exec node tests/web/serve.mjs "$out" "$host" "$port"
fi

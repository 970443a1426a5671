#!/usr/bin/env bash
# Builds the libraries the web build links for WebAssembly, from Debian's own
# source packages with Debian's emscripten: SDL2, FreeType, SDL2_ttf,
# SDL2_image (PNG through its built-in decoder), SDL2_mixer (no codecs: the
# game synthesises its clips) and SQLite. Everything goes under
# build/web-deps/: the sources, the builds and one prefix they install into.
# A library is rebuilt only when its version (or one of the libraries it is
# built on, or its recipe here) changes.
#
# The source packages come through a private apt configuration with deb-src
# entries made from the system's own, so the system's package lists stay as
# they are. Emscripten's ports are never used: they download from the network.
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD/build/web-deps"
prefix="$root/prefix"
mkdir -p "$root/apt/lists/partial" "$root/apt/cache/archives/partial" "$root/apt/sources" \
  "$root/src" "$root/stamps" "$prefix"

# Debian's emscripten runs its optimizer on node; with a node that is not
# Debian's it needs Debian's acorn found through NODE_PATH.
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
export EM_CACHE="${EM_CACHE:-/usr/share/emscripten/cache}"
jobs="${WEB_JOBS:-6}"

# ---- the private apt configuration ------------------------------------------
for f in /etc/apt/sources.list.d/*.sources; do
  [[ -e "$f" ]] || continue
  sed "s/^Types:.*/Types: deb-src/" "$f" \
    >"$root/apt/sources/$(basename "$f")"
done
if [[ -s /etc/apt/sources.list ]]; then
  grep -E '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' >"$root/apt/sources/system.list" || true
fi
apt_opts=(-o "Dir::Etc::SourceList=/dev/null" -o "Dir::Etc::SourceParts=$root/apt/sources"
  -o "Dir::State::Lists=$root/apt/lists" -o "Dir::Cache=$root/apt/cache"
  -o "Debug::NoLocking=1")
lists_age=$(($(date +%s) - $(stat -c %Y "$root/apt/lists/stamp" 2>/dev/null || echo 0)))
if ((lists_age > 86400)); then
  if apt-get -qq "${apt_opts[@]}" update; then
    touch "$root/apt/lists/stamp"
  elif ! ls "$root/apt/lists/"*Sources* >/dev/null 2>&1; then
    echo "web-deps: cannot read Debian's source package lists" >&2
    exit 1
  else
    echo "web-deps: Debian's source lists could not be refreshed; using the last ones" >&2
  fi
fi

# The version apt would fetch of a source package.
version() {
  apt-cache "${apt_opts[@]}" showsrc "$1" 2>/dev/null |
    awk '/^Version:/ {print $2}' | sort -V | tail -1
}

# Fetches and unpacks a source package (once per version); prints its folder.
fetch() {
  local pkg=$1 ver=$2 dir="$root/src/$1-$2"
  if [[ ! -f "$dir/.unpacked" ]]; then
    rm -rf "$dir" "$root/src/$pkg-fetch"
    mkdir -p "$root/src/$pkg-fetch"
    (cd "$root/src/$pkg-fetch" && apt-get -qq "${apt_opts[@]}" source "$pkg=$ver" >/dev/null 2>&1) || {
      echo "web-deps: cannot fetch the source package $pkg $ver" >&2
      return 1
    }
    local unpacked
    unpacked="$(find "$root/src/$pkg-fetch" -mindepth 1 -maxdepth 1 -type d | head -1)"
    mv "$unpacked" "$dir"
    rm -rf "$root/src/$pkg-fetch"
    touch "$dir/.unpacked"
  fi
  echo "$dir"
}

cmake_lib() {  # name source-dir extra-cmake-args...
  local name=$1 src=$2
  shift 2
  rm -rf "$root/build/$name"
  emcmake cmake -S "$src" -B "$root/build/$name" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
    -DBUILD_SHARED_LIBS=OFF "$@"
  cmake --build "$root/build/$name" -j "$jobs"
  cmake --install "$root/build/$name"
}

build_sdl2() {
  cmake_lib sdl2 "$1" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
}

build_freetype() {
  cmake_lib freetype "$1" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
}

build_sdl2_ttf() {
  cmake_lib sdl2_ttf "$1" -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF \
    -DSDL2_DIR="$prefix/lib/cmake/SDL2"
}

build_sdl2_image() {
  local off=()
  for f in AVIF BMP GIF JPG JXL LBM PCX PNM QOI SVG TGA TIF WEBP XCF XPM XV; do
    off+=("-DSDL2IMAGE_$f=OFF")
  done
  cmake_lib sdl2_image "$1" -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_VENDORED=OFF \
    -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_PNG_SAVE=OFF -DSDL2IMAGE_DEPS_SHARED=OFF \
    "${off[@]}" -DSDL2_DIR="$prefix/lib/cmake/SDL2"
}

build_sdl2_mixer() {
  local off=()
  for f in CMD FLAC MOD MP3 MIDI OPUS VORBIS; do off+=("-DSDL2MIXER_$f=OFF"); done
  cmake_lib sdl2_mixer "$1" -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VENDORED=OFF \
    -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_WAVE=ON "${off[@]}" -DSDL2_DIR="$prefix/lib/cmake/SDL2"
}

build_sqlite3() {
  # The amalgamation is made by the source tree's own tools (natively), then
  # compiled for WebAssembly: one thread, no extension loading, and the file
  # held exclusively, so the write-ahead log keeps its index in memory instead
  # of in memory shared through mmap, which the browser's file system lacks.
  local src=$1 b="$root/build/sqlite3"
  rm -rf "$b"
  mkdir -p "$b"
  (cd "$b" && "$src/configure" --disable-tcl >/dev/null && make -s sqlite3.c >/dev/null)
  emcc -O2 -c "$b/sqlite3.c" -o "$b/sqlite3.o" -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION \
    -DSQLITE_DEFAULT_MEMSTATUS=0 -DSQLITE_DQS=0 -DSQLITE_DEFAULT_LOCKING_MODE=1
  rm -f "$prefix/lib/libsqlite3.a"
  emar rcs "$prefix/lib/libsqlite3.a" "$b/sqlite3.o"
  mkdir -p "$prefix/include"
  cp "$b/sqlite3.h" "$b/sqlite3ext.h" "$prefix/include/"
}

# ---- the libraries ------------------------------------------------------------
declare -A ver key
for p in libsdl2 freetype libsdl2-ttf libsdl2-image libsdl2-mixer sqlite3; do
  ver[$p]="$(version "$p")"
  [[ -n "${ver[$p]}" ]] || {
    echo "web-deps: no source package $p in Debian's lists" >&2
    exit 1
  }
done
builder() {
  case $1 in
    libsdl2) echo build_sdl2 ;;
    freetype) echo build_freetype ;;
    libsdl2-ttf) echo build_sdl2_ttf ;;
    libsdl2-image) echo build_sdl2_image ;;
    libsdl2-mixer) echo build_sdl2_mixer ;;
    sqlite3) echo build_sqlite3 ;;
  esac
}

# A library's key: its version and its recipe (a changed flag rebuilds it),
# then the keys of the libraries it is built on.
recipe() { { declare -f cmake_lib "$(builder "$1")"; } | sha256sum | cut -c1-12; }
for p in libsdl2 freetype sqlite3; do key[$p]="${ver[$p]} $(recipe "$p")"; done
key[libsdl2-ttf]="${ver[libsdl2-ttf]} $(recipe libsdl2-ttf) ${key[libsdl2]} ${key[freetype]}"
key[libsdl2-image]="${ver[libsdl2-image]} $(recipe libsdl2-image) ${key[libsdl2]}"
key[libsdl2-mixer]="${ver[libsdl2-mixer]} $(recipe libsdl2-mixer) ${key[libsdl2]}"


# Builds one library unless its stamp holds its key; its log goes beside it.
one() {
  local p=$1 stamp="$root/stamps/$1"
  [[ -f "$stamp" && "$(cat "$stamp")" == "${key[$p]}" ]] && return 0
  rm -f "$stamp"
  local src
  src="$(fetch "$p" "${ver[$p]}")" || return 1
  echo "web-deps: building $p ${ver[$p]}"
  mkdir -p "$root/logs"
  if ! "$(builder "$p")" "$src" >"$root/logs/$p.log" 2>&1; then
    echo "web-deps: building $p failed; the end of $root/logs/$p.log:" >&2
    tail -20 "$root/logs/$p.log" >&2
    return 1
  fi
  echo "${key[$p]}" >"$stamp"
}

# Two waves: the libraries built on SDL2 and FreeType wait for them.
wave() {
  local pids=() p fail=0
  for p in "$@"; do
    one "$p" &
    pids+=($!)
  done
  for p in "${pids[@]}"; do wait "$p" || fail=1; done
  return $fail
}
wave libsdl2 freetype sqlite3
wave libsdl2-ttf libsdl2-image libsdl2-mixer

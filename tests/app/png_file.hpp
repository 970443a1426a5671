// A PNG file the game wrote, read back as 32-bit ARGB pixels.
#pragma once

#include <SDL.h>
#include <SDL_image.h>

#include <memory>
#include <string>

namespace app_test {

using Surface = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

/// The picture at `path`, or null when it cannot be read.
inline Surface load_png(const std::string& path) {
    SDL_Surface* raw = IMG_Load(path.c_str());
    if (!raw) return {nullptr, SDL_FreeSurface};
    Surface s(SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0), SDL_FreeSurface);
    SDL_FreeSurface(raw);
    return s;
}

}  // namespace app_test

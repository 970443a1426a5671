/*
 * Renders the engine's state into a memory surface and saves surfaces as PNG. shoot_png() chains
 * the two and frees the surface in between; the other functions that return one hand it to the
 * caller. Failures come back as null or false, with the reason in error unless that pointer is
 * null.
 */
#include "platform/render/offscreen.hpp"

#include <SDL_image.h>

#include <cmath>

#include "platform/engine.hpp"
#include "platform/render/data_dir.hpp"
#include "platform/render/renderer.hpp"
#include "platform/shown_path.hpp"

namespace pf::render {

SDL_Surface* draw_offscreen(Engine& e, std::string* error) {
    // Rounded to whole pixels, so a width of 719.6 gives 720.
    int w = int(std::lround(e.screen_w())), h = int(std::lround(e.screen_h()));
    if (w < 1 || h < 1 || w > 8192 || h > 8192) {
        if (error) *error = "the screen size must be 1 to 8192 pixels each way";
        return nullptr;
    }
    std::string assets = asset_dir(error);
    if (assets.empty()) return nullptr;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) {
        if (error) *error = SDL_GetError();
        return nullptr;
    }
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(s);
    if (!r) {
        if (error) *error = SDL_GetError();
        // The software renderer draws into the surface without owning it, so the surface is freed
        // separately.
        SDL_FreeSurface(s);
        return nullptr;
    }
    {
        // The inner scope destroys draw, and the textures it made, while the SDL renderer still
        // exists.
        Renderer draw(r, assets, font_files());
        draw.draw(e);
        // Presenting runs any drawing SDL still has queued, so the surface is complete before it
        // is returned.
        SDL_RenderPresent(r);
    }
    SDL_DestroyRenderer(r);
    return s;
}

bool save_png(SDL_Surface* s, const std::string& path, std::string* error) {
    if (!s) {
        if (error) *error = "nothing to write";
        return false;
    }
    if (IMG_SavePNG(s, path.c_str()) != 0) {
        if (error) *error = "cannot write " + shown_path(path) + ": " + IMG_GetError();
        return false;
    }
    return true;
}

bool shoot_png(Engine& e, const std::string& path, std::string* error) {
    SDL_Surface* s = draw_offscreen(e, error);
    // When drawing fails, save_png() is not called, which keeps the drawing's own message in
    // error.
    bool ok = s && save_png(s, path, error);
    if (s) SDL_FreeSurface(s);
    return ok;
}

SDL_Surface* read_renderer(SDL_Renderer* r, std::string* error) {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(r, &w, &h) != 0 || w < 1 || h < 1) {
        if (error) *error = SDL_GetError();
        return nullptr;
    }
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) {
        if (error) *error = SDL_GetError();
        return nullptr;
    }
    if (SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_ARGB8888, s->pixels, s->pitch) != 0) {
        if (error) *error = SDL_GetError();
        SDL_FreeSurface(s);
        return nullptr;
    }
    return s;
}

}  // namespace pf::render

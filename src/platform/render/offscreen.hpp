// Screenshots: the engine's current state drawn by SDL's software renderer
// into a surface (no display needed), and surfaces written as PNG files.
#pragma once

#include <SDL.h>

#include <string>

namespace pf {
class Engine;
}

namespace pf::render {

/// Draws the engine's state at its screen size into a new RGBA surface (the
/// caller frees it with SDL_FreeSurface); nullptr with a message on failure.
SDL_Surface* draw_offscreen(Engine& e, std::string* error);
/// Writes a surface as PNG. False with a message on failure.
bool save_png(SDL_Surface* s, const std::string& path, std::string* error);
/// Draws the engine's state headless and writes it as PNG.
bool shoot_png(Engine& e, const std::string& path, std::string* error);
/// What the renderer's output shows now, as a new surface (F12 in the window).
SDL_Surface* read_renderer(SDL_Renderer* r, std::string* error);

}  // namespace pf::render

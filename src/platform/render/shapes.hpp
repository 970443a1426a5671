// The interface's shapes: anti-aliased rounded rectangles with an edge, drawn
// once per size and colour and kept as textures.
#pragma once

#include <SDL.h>

#include <map>
#include <tuple>

#include "platform/render/pictures.hpp"

namespace pf::render {

class Painter;

struct RoundRect {
    int w = 0, h = 0;   ///< pixels
    float radius = 0;   ///< corner radius, pixels
    uint32_t fill = 0;  ///< RGBA
    uint32_t edge = 0;  ///< RGBA, 0 = none
    float edge_w = 0;   ///< pixels
    auto key() const { return std::make_tuple(w, h, int(radius * 4), fill, edge, int(edge_w * 4)); }
};

class Shapes {
  public:
    /// Drawn through `painter`, or without one straight through the renderer.
    explicit Shapes(SDL_Renderer* r, Painter* painter = nullptr) : r_(r), painter_(painter) {}
    ~Shapes() { clear(); }
    Shapes(const Shapes&) = delete;
    Shapes& operator=(const Shapes&) = delete;
    /// Draws a rounded rectangle at (x, y) of the shape's size.
    void draw(const RoundRect& s, float x, float y, Uint8 alpha = 255);
    void clear();
    void end_frame();

  private:
    struct Entry {
        Texture t;
        uint64_t used = 0;
    };
    SDL_Renderer* r_;
    Painter* painter_;
    std::map<decltype(RoundRect{}.key()), Entry> cache_;
    uint64_t frame_ = 0;
};

}  // namespace pf::render

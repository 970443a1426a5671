// The world's sprites drawn straight through WebGL. The pictures are packed
// into shared pages as the batching painter packs them; each sprite is four
// corners written into one array for the whole world pass, which goes to
// the GPU in one upload and is drawn through a vertex array object set up
// once, one draw for each run of sprites on one page that blend and clip
// alike. The interface's pictures and fills join the same array after the
// world, drawn as SDL's renderer would draw them, so that SDL's renderer
// has only the clear left to do; the painter leaves the context as SDL's
// renderer expects to find it.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/render/painter.hpp"

namespace pf::web {

class GlPainter : public render::BatchPainter {
  public:
    /// Null when the context can't draw so (no vertex arrays, a shader the
    /// browser refuses): the batching painter draws instead.
    static std::unique_ptr<GlPainter> make(SDL_Renderer* r);
    ~GlPainter() override;

    void release(const render::Texture& t) override;
    void clip(const SDL_Rect* r) override;
    void copy(const render::Texture& t, int x, int y, Uint8 alpha) override;
    void turned(const render::Texture& t, SDL_FRect at, double deg, SDL_FPoint mid,
                Uint8 alpha) override;
    void stretch(const render::Texture& t, SDL_FRect at, Uint8 alpha) override;
    void picture(SDL_Texture* tex, const SDL_FRect& at, uint32_t mod) override;
    void fill(const SDL_FRect* rects, int n, uint32_t rgba, bool blend) override;
    void flush() override;

  private:
    explicit GlPainter(SDL_Renderer* r) : BatchPainter(r), r_(r) {}
    bool start_gl();

    // A corner of a sprite, as the vertex shader reads it.
    struct Corner {
        float x, y, u, v;
        uint8_t tint[4];
    };
    // Sprites in a row on one page, blended and clipped alike.
    struct Run {
        SDL_Texture* tex;
        bool blend, clipped;
        SDL_Rect clip;
        int first, count;  // quads
    };
    // A run for the texture (its size read, for the world's sprites).
    void begin(SDL_Texture* tex, bool blend);
    void run(SDL_Texture* tex, bool blend);
    void corner(float x, float y, float u, float v, Uint8 alpha) {
        corners_.push_back({x, y, u, v, {255, 255, 255, alpha}});
    }
    void corner(float x, float y, float u, float v, uint32_t rgba) {
        corners_.push_back(
            {x, y, u, v, {Uint8(rgba >> 24), Uint8(rgba >> 16), Uint8(rgba >> 8), Uint8(rgba)}});
    }
    // An upright rectangle of the current run, its texture's cut from
    // (u0, v0) to (u1, v1), tinted by rgba.
    void quad(const SDL_FRect& at, float u0, float v0, float u1, float v1, uint32_t rgba) {
        const float l = at.x, tp = at.y, r = at.x + at.w, b = at.y + at.h;
        corner(l, tp, u0, v0, rgba);
        corner(r, tp, u1, v0, rgba);
        corner(r, b, u1, v1, rgba);
        corner(l, b, u0, v1, rgba);
        ++runs_.back().count;
    }

    SDL_Renderer* r_;
    unsigned program_ = 0, vao_ = 0, corners_buf_ = 0, quads_buf_ = 0;
    int screen_at_ = -1;  // the program's u_screen
    float screen_w_ = 0, screen_h_ = 0;
    std::vector<Corner> corners_;
    std::vector<Run> runs_;
    bool clipped_ = false;
    SDL_Rect clip_{};
    SDL_Texture* white_ = nullptr;  // one white pixel, which fills are drawn from
    SDL_Texture* sized_ = nullptr;  // the texture whose size is below
    float inv_w_ = 1, inv_h_ = 1;
};

}  // namespace pf::web

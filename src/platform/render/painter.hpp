// How the world's sprites reach the screen. The software renderer copies
// each sprite on its own, from copies made ahead at its exact size and
// heading. A GPU renderer (the browser's WebGL) pays for every draw call
// instead, so there the sprites' pictures share a few large textures and
// the sprites that follow one another on one of them go out as one draw,
// turned as they are drawn. Both draw in the order they are given, the
// interface's pictures and fills after the world among them.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/render/pictures.hpp"

namespace pf::render {

class Painter {
  public:
    virtual ~Painter() = default;
    /// Whether a turned sprite is drawn by turning its upright picture as it
    /// is drawn (true) or needs a turned copy made ahead (false).
    virtual bool turns() const = 0;
    /// Whether make() packs pictures into shared textures (so even one that
    /// fills its rectangle is worth a texture made by it).
    virtual bool packs() const { return false; }
    /// A texture for a world picture of straight ARGB pixels; its pixels may
    /// sit at (t.x, t.y) of an SDL texture shared with others.
    virtual Texture make(const std::vector<uint32_t>& px, int w, int h, bool opaque) = 0;
    /// Gives back a texture from make().
    virtual void release(const Texture& t) = 0;
    /// Only what lies within `r` is drawn from here on (null: all of it).
    virtual void clip(const SDL_Rect* r) = 0;
    /// Copies the texture's pixels with their top left at (x, y), faded by
    /// alpha; an opaque one drawn unfaded covers what is under it.
    virtual void copy(const Texture& t, int x, int y, Uint8 alpha) = 0;
    /// Draws the texture's pixels into `at`, turned clockwise on screen by
    /// `deg` about `mid` (from the top left of `at`).
    virtual void turned(const Texture& t, SDL_FRect at, double deg, SDL_FPoint mid,
                        Uint8 alpha) = 0;
    /// Draws the texture's pixels stretched over `at`, as copy() draws them
    /// unstretched.
    virtual void stretch(const Texture& t, SDL_FRect at, Uint8 alpha) = 0;
    /// The interface's pictures: the whole texture stretched over `at`, its
    /// colours times `mod` (RGBA), blended as the texture is set to blend;
    /// nothing when `at` is empty or lies off the screen (as SDL's copy).
    virtual void picture(SDL_Texture* tex, const SDL_FRect& at, uint32_t mod) = 0;
    /// The interface's fills: the rectangles in `rgba`, blended, or copied
    /// over what is under them (`blend` false).
    virtual void fill(const SDL_FRect* rects, int n, uint32_t rgba, bool blend) = 0;
    /// Sends what is waiting to the renderer; call before drawing anything
    /// else through it.
    virtual void flush() = 0;
    /// Whether the pictures in use lie on several shared textures though
    /// one would hold them all, so that a layer's sprites break into more
    /// draws than they need (made again, they would gather on one).
    virtual bool scattered() const { return false; }
    /// Whether a picture small enough for a shared texture found none with
    /// room since the last call (it got a texture of its own, a draw of its
    /// own each time it is drawn).
    virtual bool ran_out() { return false; }
    /// Pixels of one shared texture (0: the painter shares none).
    virtual size_t page_pixels() const { return 0; }
    /// Draw calls sent so far (for the benchmarks).
    long draws() const { return draws_; }

  protected:
    long draws_ = 0;
};

/// One SDL copy for each sprite, for the software renderer.
class CopyPainter : public Painter {
  public:
    explicit CopyPainter(SDL_Renderer* r) : r_(r) {}
    bool turns() const override { return false; }
    Texture make(const std::vector<uint32_t>& px, int w, int h, bool opaque) override;
    void release(const Texture& t) override;
    void clip(const SDL_Rect* r) override;
    void copy(const Texture& t, int x, int y, Uint8 alpha) override;
    void turned(const Texture& t, SDL_FRect at, double deg, SDL_FPoint mid, Uint8 alpha) override;
    void stretch(const Texture& t, SDL_FRect at, Uint8 alpha) override;
    void picture(SDL_Texture* tex, const SDL_FRect& at, uint32_t mod) override;
    void fill(const SDL_FRect* rects, int n, uint32_t rgba, bool blend) override;
    void flush() override {}

  private:
    SDL_Renderer* r_;
};

/// The pictures packed into shared pages, and the sprites that follow one
/// another on one page (and blend alike) drawn as one piece of geometry.
class BatchPainter : public Painter {
  public:
    /// Pages of `page` x `page` pixels (cut to the renderer's largest
    /// texture), at most `pages` of them; a picture that finds no room
    /// gets a texture of its own.
    explicit BatchPainter(SDL_Renderer* r, int page = 2048, int pages = 4);
    ~BatchPainter() override;
    BatchPainter(const BatchPainter&) = delete;
    BatchPainter& operator=(const BatchPainter&) = delete;
    bool turns() const override { return true; }
    bool packs() const override { return true; }
    Texture make(const std::vector<uint32_t>& px, int w, int h, bool opaque) override;
    void release(const Texture& t) override;
    void clip(const SDL_Rect* r) override;
    void copy(const Texture& t, int x, int y, Uint8 alpha) override;
    void turned(const Texture& t, SDL_FRect at, double deg, SDL_FPoint mid, Uint8 alpha) override;
    void stretch(const Texture& t, SDL_FRect at, Uint8 alpha) override;
    void picture(SDL_Texture* tex, const SDL_FRect& at, uint32_t mod) override;
    void fill(const SDL_FRect* rects, int n, uint32_t rgba, bool blend) override;
    void flush() override;
    bool scattered() const override;
    bool ran_out() override;
    size_t page_pixels() const override { return size_t(side_) * size_t(side_); }
    /// Pages made so far.
    size_t pages() const { return pages_.size(); }
    /// Pictures held in pages.
    size_t packed() const;

  private:
    // A row of pictures of about one height across a page. Once every
    // picture on it is given back its room is taken again from the left, so
    // the sizes of a new zoom settle where the old ones were instead of
    // spilling onto another page (which would split the world's sprites
    // into more draws).
    struct Shelf {
        int y = 0, h = 0, x = 0;  // its top, height, and where its free room starts
        size_t live = 0;          // pictures on it not given back
    };
    struct Page {
        SDL_Texture* tex = nullptr;
        std::vector<Shelf> shelves;
        int bottom = 0;  // where the next shelf starts
        size_t live = 0;
        size_t area = 0;  // pixels of the pictures on it not given back
    };
    bool place(Page& p, int w, int h, int& x, int& y);
    void start(SDL_Texture* tex, SDL_BlendMode mode);
    void quad(const SDL_FPoint (&corner)[4], const Texture& t, Uint8 alpha);

    SDL_Renderer* r_;
    int side_;
    size_t most_;
    std::vector<Page> pages_;
    std::vector<SDL_Vertex> verts_;
    std::vector<int> index_;
    SDL_Texture* tex_ = nullptr;  // the texture of the waiting geometry
    SDL_BlendMode mode_ = SDL_BLENDMODE_BLEND;
    float tex_w_ = 1, tex_h_ = 1;  // its size, for texture coordinates
    bool ran_out_ = false;         // see ran_out()
};

/// The painter that suits the renderer: copies for the software renderer,
/// batches for a GPU.
std::unique_ptr<Painter> painter_for(SDL_Renderer* r);

}  // namespace pf::render

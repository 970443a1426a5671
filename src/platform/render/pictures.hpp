// The game's SVG pictures as textures: each asset stem is parsed once and
// rasterised at the pixel size the current zoom needs, in size steps of about
// a fifth, so zooming re-rasterises only now and then and never blurs. The
// world's sprites are drawn from copies sampled from those rasters at the
// exact pixel size they cover, and turned sprites from copies turned to the
// nearest of a few hundred headings, so the software renderer copies each
// one instead of stretching and turning it anew every frame.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <SDL.h>

namespace pf::render {

/// Where the pictures come from, one kind per front: the SVGs themselves on
/// the desktop (librsvg), the chains of PNGs made from them for the web.
class PictureSource {
  public:
    virtual ~PictureSource() = default;
    /// Finds a picture by its stem and gives its own size in pixels; false,
    /// with the reason, when there is none.
    virtual bool open(const std::string& stem, double& w, double& h, std::string& why) = 0;
    /// The picture drawn at w x h pixels, as straight ARGB; false, with the
    /// reason, when it cannot be drawn (`px` then holds clear pixels).
    virtual bool draw(const std::string& stem, int w, int h, std::vector<uint32_t>& px,
                      std::string& why) = 0;
    /// Whether the picture's files are here: a page fetches the meadow's
    /// behind the menu, and a picture still on its way is drawn once it is.
    virtual bool here(const std::string& /*stem*/) { return true; }
};
/// The front's picture source for the asset folder.
std::unique_ptr<PictureSource> picture_source(const std::string& asset_dir);

/// A texture whose pixels are SDL straight-alpha ARGB.
struct Texture {
    SDL_Texture* tex = nullptr;
    int w = 0, h = 0;     ///< pixels
    int x = 0, y = 0;     ///< where they sit in `tex` (a shared one holds many pictures)
    bool opaque = false;  ///< every pixel fully opaque (drawn without blending when unfaded)
};

class Painter;

class Pictures {
  public:
    /// The world's pictures (the copies `sprite` gives) are made by the
    /// painter that draws them; without one, by a painter of its own that
    /// copies each.
    Pictures(SDL_Renderer* r, std::string asset_dir, Painter* painter = nullptr);
    ~Pictures();
    Pictures(const Pictures&) = delete;
    Pictures& operator=(const Pictures&) = delete;

    /// The picture rasterised for a w x h pixel rectangle (stretched to it), or
    /// an empty texture when the stem has no SVG (logged once per stem).
    Texture get(const std::string& stem, float w, float h);
    /// The picture at exactly `pw` x `ph` pixels, sampled from its raster for
    /// a w x h rectangle (nearest pixel, as a stretched copy would show it).
    Texture exact(const std::string& stem, float w, float h, int pw, int ph);
    /// A texture and where it goes: (dx, dy) pixels from the top left of the
    /// rectangle it was made for. Draw its {t.x, t.y, t.w, t.h}: the texture
    /// may be larger than that.
    struct Placed {
        Texture t;
        int dx = 0, dy = 0;
    };
    /// The picture of a world sprite of w x h pixels covering pw x ph: the
    /// exact copy, or that copy turned clockwise on screen by about `deg`
    /// about the point (w / 2, h / 2) of its rectangle, to the nearest of its
    /// headings (its corners stand within a quarter pixel of where they
    /// belong), each pixel taken from the copy as the software renderer's own
    /// turning takes it. Either is cut to its visible pixels, so the clear
    /// margins cost nothing to draw. `t` is null when the turned copies have
    /// no room left: draw the exact copy turned as it is drawn instead.
    Placed sprite(const std::string& stem, float w, float h, int pw, int ph, float deg);
    /// sprite() upright (`deg` 0), for a painter that turns sprites as it
    /// draws them.
    Placed upright(const std::string& stem, float w, float h, int pw, int ph);
    /// The headings a picture of pw x ph pixels is turned to (a multiple of 4,
    /// so the quarter turns are exact).
    static int headings(int pw, int ph);
    /// The nearest of those headings to `deg` clockwise, from 0 (upright)
    /// to headings(pw, ph) - 1.
    static long heading(int pw, int ph, float deg) { return heading(headings(pw, ph), deg); }
    /// The same, of a picture with `n` headings.
    static long heading(int n, float deg);
    /// The picture's own aspect (width / height), 1 when unknown.
    float aspect(const std::string& stem);
    bool exists(const std::string& stem);
    /// Drops every texture (scene switches; the parsed SVGs stay).
    void clear();
    /// Called once per drawn frame: textures unused for a while are freed.
    void end_frame();
    /// The size step a pixel size is rasterised at.
    static int bucket(float px);
    /// Textures held (rasters, exact copies, cut and turned ones).
    size_t cached() const { return textures_ + turned_n_; }
    /// Bytes of pixels in turned copies; they stay under this budget.
    size_t turned_bytes() const { return turned_bytes_; }
    static constexpr size_t kTurnedBudget = size_t(32) << 20;
    /// Pixels put into textures so far (for the benchmarks: each is an
    /// upload to a GPU).
    size_t made_pixels() const { return made_; }

  private:
    struct Doc {
        double w = 128, h = 128;  // its own size, pixels
    };
    // One texture of a picture at one pixel size.
    struct Sized {
        int w = 0, h = 0;          // pixels
        bool opaque = false;       // every pixel fully opaque
        Texture t;                 // its own texture, made once drawn so (see own())
        std::vector<uint32_t> px;  // straight ARGB pixels, kept to sample copies from
        uint64_t used = 0;         // the frame it was last drawn in
        Placed cut;                // an exact copy cut to its visible pixels (made once drawn)
        bool cut_own = false;      // `cut` is a texture of its own (not `t`)
    };
    // A turned copy.
    struct TurnedEntry {
        Placed t;
        uint64_t used = 0;  // the frame it was last drawn in
        size_t bytes = 0;   // its pixels
    };
    // Everything known of one asset stem.
    struct Stem {
        std::unique_ptr<Doc> doc;    // null: no such picture
        bool looked = false;         // the SVG was looked for
        std::vector<Sized> rasters;  // at size steps
        std::vector<Sized> copies;   // at exact sizes
        // Turned copies by size, centre and heading (see turned_key).
        std::unordered_map<uint64_t, TurnedEntry> turned;
    };
    Stem& stem(const std::string& name);
    Sized* raster(Stem& s, const std::string& name, int bw, int bh);
    Sized* copy(Stem& s, const std::string& name, float w, float h, int pw, int ph);
    void drop_unused(std::vector<Sized>& v, uint64_t age);
    void drop_turned(uint64_t age);
    void gather();
    bool split() const;
    Placed turned(Stem& s, const std::string& name, float w, float h, int pw, int ph, long k,
                  int n);
    Texture own(Sized& z);
    void free(Sized& z);
    bool room(int bw, int bh) const;

    SDL_Renderer* r_;
    std::unique_ptr<Painter> own_painter_;
    Painter* painter_;
    std::unique_ptr<PictureSource> source_;
    std::unordered_map<std::string, Stem> stems_;
    size_t textures_ = 0;      // rasters, exact copies and their cut ones
    size_t turned_bytes_ = 0;  // pixels of the turned copies
    size_t turned_n_ = 0;      // turned copies
    uint64_t frame_ = 0;
    uint64_t gathered_ = 0;  // the frame the pictures were last made again together
    size_t made_ = 0;        // pixels put into textures
};

/// A texture of straight ARGB pixels, blended.
Texture make_texture(SDL_Renderer* r, const std::vector<uint32_t>& px, int w, int h, bool opaque);
/// Premultiplied ARGB pixels (cairo's ARGB32, rows `stride` bytes apart) as
/// straight ARGB.
std::vector<uint32_t> straight_pixels(const unsigned char* data, int w, int h, int stride);
/// Makes an SDL texture from a cairo ARGB32 (premultiplied) image surface's
/// pixels, converting to straight alpha for SDL's blending.
Texture texture_from_premultiplied(SDL_Renderer* r, const unsigned char* data, int w, int h,
                                   int stride);

}  // namespace pf::render

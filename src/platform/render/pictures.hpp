// The game's SVG pictures as textures: each asset stem is parsed once and
// rasterised at the pixel size the current zoom needs, in size steps of about
// a fifth, so zooming re-rasterises only now and then and never blurs.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>

#include <SDL.h>

namespace pf::render {

/// A texture whose pixels are SDL straight-alpha ARGB.
struct Texture {
    SDL_Texture* tex = nullptr;
    int w = 0, h = 0;     ///< pixels
    bool opaque = false;  ///< every pixel fully opaque (drawn without blending when unfaded)
};

class Pictures {
  public:
    Pictures(SDL_Renderer* r, std::string asset_dir);
    ~Pictures();
    Pictures(const Pictures&) = delete;
    Pictures& operator=(const Pictures&) = delete;

    /// The picture rasterised for a w x h pixel rectangle (stretched to it), or
    /// an empty texture when the stem has no SVG (logged once per stem).
    Texture get(const std::string& stem, float w, float h);
    /// The picture's own aspect (width / height), 1 when unknown.
    float aspect(const std::string& stem);
    bool exists(const std::string& stem);
    /// Drops every texture (scene switches; the parsed SVGs stay).
    void clear();
    /// Called once per drawn frame: textures unused for a while are freed.
    void end_frame();
    /// The size step a pixel size is rasterised at.
    static int bucket(float px);
    size_t cached() const { return textures_.size(); }

  private:
    struct Doc;
    Doc* doc(const std::string& stem);
    struct Entry {
        Texture t;
        uint64_t used = 0;
    };
    SDL_Renderer* r_;
    std::string dir_;
    std::map<std::string, std::unique_ptr<Doc>> docs_;
    std::set<std::string> missing_;
    std::map<std::tuple<std::string, int, int>, Entry> textures_;
    uint64_t frame_ = 0;
};

/// Makes an SDL texture from a cairo ARGB32 (premultiplied) image surface's
/// pixels, converting to straight alpha for SDL's blending.
Texture texture_from_premultiplied(SDL_Renderer* r, const unsigned char* data, int w, int h,
                                   int stride);

}  // namespace pf::render

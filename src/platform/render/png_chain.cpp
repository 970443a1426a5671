#include "platform/render/png_chain.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/render/pictures.hpp"
#include "platform/render/renderer.hpp"

namespace pf::render {

namespace {

bool save(const std::vector<uint32_t>& px, int w, int h, const std::string& path,
          std::string* error) {
    // The surface borrows the pixels rather than copying them, so `px` must outlive it; freeing
    // the surface leaves them alone.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(px.data()), w, h, 32,
                                                        w * 4, SDL_PIXELFORMAT_ARGB8888);
    bool ok = s && IMG_SavePNG(s, path.c_str()) == 0;
    if (!ok && error)
        *error = "cannot write " + path + ": " + (s ? IMG_GetError() : SDL_GetError());
    if (s) SDL_FreeSurface(s);
    return ok;
}

// A home-screen icon: the biggest anthill on the meadow's colour, square.
bool icon(PictureSource& src, int size, const std::string& path, std::string* error) {
    // The shift drops the colour's lowest byte, and the other three go under full alpha.
    std::vector<uint32_t> px(size_t(size) * size_t(size),
                             0xff000000u | (Renderer::kBackground >> 8));
    double w = 0, h = 0;
    std::string why;
    // The hill takes four fifths of the side, centred: at 192 it is 153 pixels wide and starts at
    // 19.
    const int inner = size * 4 / 5, at = (size - inner) / 2;
    std::vector<uint32_t> hill;
    if (!src.open("anthill_3", w, h, why) || !src.draw("anthill_3", inner, inner, hill, why)) {
        if (error) *error = "cannot draw the icon: " + why;
        return false;
    }
    for (int y = 0; y < inner; ++y)
        for (int x = 0; x < inner; ++x) {
            uint32_t s = hill[size_t(y) * inner + x], &d = px[size_t(y + at) * size + x + at];
            uint32_t a = s >> 24;
            // Straight-alpha blend of one channel; adding 127 rounds to nearest, so alpha 0 keeps
            // the background exactly and alpha 255 gives the hill's own value.
            auto mix = [&](int sh) {
                return (((s >> sh) & 0xff) * a + ((d >> sh) & 0xff) * (255 - a) + 127) / 255;
            };
            d = 0xff000000u | (mix(16) << 16) | (mix(8) << 8) | mix(0);
        }
    return save(px, size, size, path, error);
}

// The screen size of a picture missing from `largest`: that of the known
// picture whose name shares the longest start with its own (hive_3 is drawn
// where hive_0 is).
PictureNeed guess(const std::string& stem, const PictureNeeds& needs) {
    size_t best = 0;
    PictureNeed size{0, float(kChainUnknown)};
    auto most = [](const PictureNeed& n) { return std::max(n.sprite, n.widget); };
    for (const auto& [name, px] : needs) {
        size_t n = 0;
        while (n < name.size() && n < stem.size() && name[n] == stem[n]) ++n;
        if (n > best || (n == best && n > 0 && most(px) > most(size))) {
            best = n;
            size = px;
        }
    }
    return best >= 3 ? size : PictureNeed{0, float(kChainUnknown)};
}

}  // namespace

std::vector<int> chain_sides(float largest) {
    const int top = std::clamp(int(std::ceil(largest)), 16, kChainLargest);
    std::vector<int> sides{top};
    // Halving while the next size is still drawn on a phone: the widest zoom
    // is a third of the closest (of the top, where that is cut to the largest
    // PNG allowed).
    const float widest = std::min(largest, float(top)) / 3;
    while (sides.back() > 16 && sides.back() / 2 >= widest) sides.push_back(sides.back() / 2);
    return sides;
}

std::vector<int> chain_sides(const PictureNeed& need) {
    // A picture of the interface alone that every phone draws at least as
    // large as its largest PNG needs no smaller one.
    const int widget_top = std::clamp(int(std::ceil(need.widget)), 16, kChainLargest);
    if (!(need.sprite > 0) && need.least >= widget_top) return {widget_top};
    if (!(need.sprite > 0)) return chain_sides(need.widget);
    std::vector<int> sides = chain_sides(need.sprite);
    const int top = std::min(int(std::ceil(need.widget)), kChainLargest);
    if (top <= sides.front()) return sides;
    // The chain's top grows while the size below it is still at least half
    // of it (a phone never averages a picture down by more than two); else
    // the interface's size is a picture of its own above the sprite's chain.
    if (top < 2 * sides.front() && (sides.size() == 1 || 2 * sides[1] >= top))
        sides.front() = top;
    else
        sides.insert(sides.begin(), top);
    return sides;
}

bool write_png_chains(const std::string& asset_dir, const std::string& out_dir,
                      const PictureNeeds& needs, std::string* error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::create_directories(out_dir, ec);
    std::vector<std::string> stems;
    for (const auto& f : fs::directory_iterator(asset_dir, ec))
        if (f.path().extension() == ".svg") stems.push_back(f.path().stem().string());
    if (ec || stems.empty()) {
        if (error) *error = "no SVG pictures in " + asset_dir;
        return false;
    }
    std::sort(stems.begin(), stems.end());
    auto src = picture_source(asset_dir);
    std::ofstream list(out_dir + "/pictures.txt");
    for (const std::string& stem : stems) {
        double w = 0, h = 0;
        std::string why;
        if (!src->open(stem, w, h, why)) {
            if (error) *error = stem + ".svg: " + why;
            return false;
        }
        list << stem << ' ' << w << ' ' << h;
        const double side = std::max(w, h);
        auto known = needs.find(stem);
        PictureNeed need = known != needs.end() ? known->second : guess(stem, needs);
        for (int l : chain_sides(need)) {
            int pw = std::max(1, int(std::lround(l * w / side)));
            int ph = std::max(1, int(std::lround(l * h / side)));
            std::vector<uint32_t> px;
            if (!src->draw(stem, pw, ph, px, why)) {
                if (error) *error = stem + ".svg: " + why;
                return false;
            }
            std::string name = stem + "-" + std::to_string(pw) + "x" + std::to_string(ph) + ".png";
            if (!save(px, pw, ph, out_dir + "/" + name, error)) return false;
            list << ' ' << pw << 'x' << ph;
        }
        list << '\n';
    }
    if (!list.flush()) {
        if (error) *error = "cannot write " + out_dir + "/pictures.txt";
        return false;
    }
    return icon(*src, 192, out_dir + "/icon-192.png", error) &&
           icon(*src, 512, out_dir + "/icon-512.png", error);
}

}  // namespace pf::render

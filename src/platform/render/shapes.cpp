#include "platform/render/shapes.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/render/painter.hpp"

namespace pf::render {

namespace {

// Distance from a point to the edge of a rounded rectangle centred at the
// origin with half sizes (hx, hy) and corner radius r: negative inside.
double round_rect_distance(double x, double y, double hx, double hy, double r) {
    double qx = std::abs(x) - (hx - r), qy = std::abs(y) - (hy - r);
    double ox = std::max(qx, 0.0), oy = std::max(qy, 0.0);
    return std::hypot(ox, oy) + std::min(std::max(qx, qy), 0.0) - r;
}

// The shape's pixels, premultiplied ARGB: the rounded path through the middle
// of the edge, filled, and the edge stroked over it. Each pixel is sampled on
// a 4 x 4 grid, so the edges are smooth at every size; a pixel whose every
// sample falls on the same side of each border (most of a panel) is known from
// its centre alone, since no sample is farther than 0.53 px from it.
std::vector<uint32_t> rasterise(const RoundRect& s) {
    const double e = s.edge ? s.edge_w : 0;
    const double w = s.w - e, h = s.h - e;
    const double r = std::max(0.0, std::min({double(s.radius), w / 2, h / 2}));
    auto channel = [](uint32_t c, int shift) { return ((c >> shift) & 0xff) / 255.0; };
    const double fa = channel(s.fill, 0), sa = e > 0 ? channel(s.edge, 0) : 0;
    std::vector<uint32_t> px(size_t(s.w) * size_t(s.h));
    constexpr int kGrid = 4;
    constexpr double kReach = 0.75;  // past the farthest sample, 0.53 px from the centre
    constexpr int kAll = kGrid * kGrid;
    // A pixel's colour from how many of its samples lie in the fill and on the edge.
    auto colour = [&](int in_fill, int in_edge) {
        double cf = double(in_fill) / kAll, cs = double(in_edge) / kAll;
        double over = sa * cs, under = fa * cf * (1 - over);
        double a = over + under;
        auto mix = [&](int shift) {
            double v = channel(s.edge, shift) * over + channel(s.fill, shift) * under;
            return uint32_t(std::lround(std::clamp(v, 0.0, 1.0) * 255));
        };
        uint32_t pa = uint32_t(std::lround(std::clamp(a, 0.0, 1.0) * 255));
        return (pa << 24) | (mix(24) << 16) | (mix(16) << 8) | mix(8);
    };
    // The four a pixel known from its centre can have: [in the fill][on the edge].
    const uint32_t known[2][2] = {{colour(0, 0), colour(0, kAll)},
                                  {colour(kAll, 0), colour(kAll, kAll)}};
    for (int y = 0; y < s.h; ++y)
        for (int x = 0; x < s.w; ++x) {
            const double c =
                round_rect_distance(x + 0.5 - s.w / 2.0, y + 0.5 - s.h / 2.0, w / 2, h / 2, r);
            const bool fill_known = c < -kReach || c > kReach;
            const bool edge_known =
                e <= 0 || std::abs(c) + kReach < e / 2 || std::abs(c) - kReach > e / 2;
            uint32_t& out = px[size_t(y) * size_t(s.w) + size_t(x)];
            if (fill_known && edge_known) {
                out = known[c < 0][e > 0 && std::abs(c) <= e / 2];
                continue;
            }
            int in_fill = 0, in_edge = 0;
            for (int j = 0; j < kGrid; ++j)
                for (int i = 0; i < kGrid; ++i) {
                    double sx = x + (i + 0.5) / kGrid - s.w / 2.0;
                    double sy = y + (j + 0.5) / kGrid - s.h / 2.0;
                    double d = round_rect_distance(sx, sy, w / 2, h / 2, r);
                    in_fill += d <= 0;
                    in_edge += e > 0 && std::abs(d) <= e / 2;
                }
            out = colour(in_fill, in_edge);
        }
    return px;
}

}  // namespace

void Shapes::clear() {
    for (auto& [k, e] : cache_)
        if (e.t.tex) SDL_DestroyTexture(e.t.tex);
    cache_.clear();
}

void Shapes::draw(const RoundRect& s, float x, float y, Uint8 alpha) {
    if (s.w < 1 || s.h < 1 || s.w > 8192 || s.h > 8192) return;
    auto key = s.key();
    auto it = cache_.find(key);
    if (it == cache_.end()) {
        std::vector<uint32_t> px = rasterise(s);
        Texture t = texture_from_premultiplied(
            r_, reinterpret_cast<const unsigned char*>(px.data()), s.w, s.h, s.w * 4);
        it = cache_.emplace(key, Entry{t, frame_}).first;
    }
    it->second.used = frame_;
    if (!it->second.t.tex) return;
    SDL_FRect dst{std::round(x), std::round(y), float(s.w), float(s.h)};
    if (painter_) {
        painter_->picture(it->second.t.tex, dst, 0xffffff00 | alpha);
        return;
    }
    SDL_SetTextureAlphaMod(it->second.t.tex, alpha);
    SDL_RenderCopyF(r_, it->second.t.tex, nullptr, &dst);
}

void Shapes::end_frame() {
    ++frame_;
    if (cache_.size() < 300) return;
    for (auto it = cache_.begin(); it != cache_.end();) {
        if (frame_ - it->second.used > 300) {
            if (it->second.t.tex) SDL_DestroyTexture(it->second.t.tex);
            it = cache_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace pf::render

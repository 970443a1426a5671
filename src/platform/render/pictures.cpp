// The desktop's pictures: pixels read from the rasters, textures made of
// them, the rasters kept by name and size step, and the turned copies kept
// within their budget.
//
// [SECTION] pixels
// [SECTION] textures
// [SECTION] the rasters by name and size
// [SECTION] turned copies
// [SECTION] dropping what goes unused
#include "platform/render/pictures.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <vector>

#include "platform/log.hpp"
#include "platform/render/painter.hpp"

namespace pf::render {

namespace {

// ---------------------------------------------------------------------------
// [SECTION] pixels
// ---------------------------------------------------------------------------

// Premultiplied ARGB pixels as SDL's straight alpha.
std::vector<uint32_t> straight(const unsigned char* data, int w, int h, int stride, bool* opaque) {
    std::vector<uint32_t> px(size_t(w) * size_t(h));
    bool all = true;
    for (int y = 0; y < h; ++y) {
        const uint32_t* row = reinterpret_cast<const uint32_t*>(data + size_t(y) * size_t(stride));
        for (int x = 0; x < w; ++x) {
            uint32_t p = row[x];
            uint32_t a = p >> 24;
            all = all && a == 255;
            if (a == 0) {
                px[size_t(y) * size_t(w) + size_t(x)] = 0;
                continue;
            }
            auto un = [a](uint32_t c) { return std::min<uint32_t>(255, (c * 255 + a / 2) / a); };
            uint32_t rr = un((p >> 16) & 0xff), gg = un((p >> 8) & 0xff), bb = un(p & 0xff);
            px[size_t(y) * size_t(w) + size_t(x)] = (a << 24) | (rr << 16) | (gg << 8) | bb;
        }
    }
    *opaque = all;
    return px;
}

// The source pixel a stretched copy shows at each of `to` target pixels
// (each target pixel's centre, in 16.16 fixed point).
std::vector<int> nearest(int from, int to) {
    std::vector<int> at(static_cast<size_t>(to));
    const uint64_t step = (uint64_t(from) << 16) / uint64_t(to);
    uint64_t pos = step / 2;
    for (int i = 0; i < to; ++i, pos += step) at[size_t(i)] = std::min(from - 1, int(pos >> 16));
    return at;
}

// The smallest rectangle holding every pixel that is not fully clear, as
// [x0, x1) x [y0, y1); empty (x0 == x1) when all are clear.
struct Box {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};
Box visible(const std::vector<uint32_t>& px, int w, int h) {
    Box b{w, h, 0, 0};
    for (int y = 0; y < h; ++y) {
        const uint32_t* row = px.data() + size_t(y) * size_t(w);
        int x = 0;
        while (x < w && !(row[x] >> 24)) ++x;
        if (x == w) continue;
        int r = w;
        while (!(row[r - 1] >> 24)) --r;
        b.x0 = std::min(b.x0, x);
        b.x1 = std::max(b.x1, r);
        b.y0 = std::min(b.y0, y);
        b.y1 = y + 1;
    }
    if (b.x0 >= b.x1) return {};
    return b;
}

// The pixels of `px` (w wide) within the box.
std::vector<uint32_t> crop(const std::vector<uint32_t>& px, int w, const Box& b) {
    const int bw = b.x1 - b.x0;
    std::vector<uint32_t> out(size_t(bw) * size_t(b.y1 - b.y0));
    for (int y = b.y0; y < b.y1; ++y)
        std::copy_n(px.data() + size_t(y) * size_t(w) + size_t(b.x0), bw,
                    out.data() + size_t(y - b.y0) * size_t(bw));
    return out;
}

}  // namespace

// ---------------------------------------------------------------------------
// [SECTION] textures
// ---------------------------------------------------------------------------

Texture make_texture(SDL_Renderer* r, const std::vector<uint32_t>& px, int w, int h, bool opaque) {
    Texture t;
    t.tex = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
    if (!t.tex) return {};
    SDL_UpdateTexture(t.tex, nullptr, px.data(), w * 4);
    SDL_SetTextureBlendMode(t.tex, SDL_BLENDMODE_BLEND);
    t.w = w;
    t.h = h;
    t.opaque = opaque;
    return t;
}

std::vector<uint32_t> straight_pixels(const unsigned char* data, int w, int h, int stride) {
    bool opaque = false;
    return straight(data, w, h, stride, &opaque);
}

Texture texture_from_premultiplied(SDL_Renderer* r, const unsigned char* data, int w, int h,
                                   int stride) {
    bool opaque = false;
    std::vector<uint32_t> px = straight(data, w, h, stride, &opaque);
    return make_texture(r, px, w, h, opaque);
}

Pictures::Pictures(SDL_Renderer* r, std::string asset_dir, Painter* painter)
    : r_(r),
      own_painter_(painter ? nullptr : std::make_unique<CopyPainter>(r)),
      painter_(painter ? painter : own_painter_.get()),
      source_(picture_source(asset_dir)) {}

// ---------------------------------------------------------------------------
// [SECTION] the rasters by name and size
// ---------------------------------------------------------------------------

Pictures::~Pictures() {
    clear();
}

void Pictures::clear() {
    for (auto& [name, s] : stems_) {
        for (auto& [k, e] : s.turned) painter_->release(e.t.t);
        s.turned.clear();
        for (auto* v : {&s.rasters, &s.copies}) {
            for (Sized& z : *v) free(z);
            v->clear();
        }
    }
    textures_ = 0;
    turned_bytes_ = 0;
    turned_n_ = 0;
}

void Pictures::free(Sized& z) {
    if (z.cut_own && z.cut.t.tex) painter_->release(z.cut.t);
    if (z.t.tex) SDL_DestroyTexture(z.t.tex);
    z = Sized{};
}

int Pictures::bucket(float px) {
    if (!(px > 2)) return 2;
    // Steps of 2^(1/4): at most 19 % larger than asked, so never blurred.
    double k = std::ceil(std::log2(double(px)) * 4.0 - 1e-6);
    int b = int(std::lround(std::pow(2.0, k / 4.0)));
    return std::clamp(b, 2, 2048);
}

Pictures::Stem& Pictures::stem(const std::string& name) {
    Stem& s = stems_[name];
    if (s.looked) return s;
    s.looked = true;
    // Stems are plain names; anything that could leave the asset folder is refused.
    bool plain = !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-';
    });
    auto d = std::make_unique<Doc>();
    std::string why = "its name is not a plain name";
    if (!plain || !source_->open(name, d->w, d->h, why)) {
        log_error("no picture \"" + name + "\": " + why);
        return s;
    }
    s.doc = std::move(d);
    return s;
}

bool Pictures::exists(const std::string& name) {
    return stem(name).doc != nullptr;
}

float Pictures::aspect(const std::string& name) {
    const Stem& s = stem(name);
    return s.doc ? float(s.doc->w / s.doc->h) : 1.0f;
}

Pictures::Sized* Pictures::raster(Stem& s, const std::string& name, int bw, int bh) {
    for (Sized& z : s.rasters)
        if (z.w == bw && z.h == bh) {
            z.used = frame_;
            return &z;
        }
    if (!s.doc || !source_->here(name)) return nullptr;
    Sized z;
    z.w = bw;
    z.h = bh;
    std::string why;
    if (!source_->draw(name, bw, bh, z.px, why))
        log_error("cannot draw picture \"" + name + "\": " + why);
    z.px.resize(size_t(bw) * size_t(bh));
    z.opaque = std::all_of(z.px.begin(), z.px.end(), [](uint32_t p) { return p >> 24 == 255; });
    z.used = frame_;
    s.rasters.push_back(std::move(z));
    return &s.rasters.back();
}

Texture Pictures::own(Sized& z) {
    // Most rasters are only sampled for copies, and a painter that packs
    // pictures draws a copy from its cut on a shared page: only what is
    // drawn as it is gets a texture (and an upload) of its own.
    if (!z.t.tex) {
        z.t = make_texture(r_, z.px, z.w, z.h, z.opaque);
        if (z.t.tex) {
            ++textures_;
            made_ += z.px.size();
        }
    }
    return z.t;
}

Texture Pictures::get(const std::string& name, float w, float h) {
    if (name.empty() || !(w > 0) || !(h > 0)) return {};
    Stem& s = stem(name);
    Sized* z = raster(s, name, bucket(w), bucket(h));
    return z ? own(*z) : Texture{};
}

Pictures::Sized* Pictures::copy(Stem& s, const std::string& name, float w, float h, int pw,
                                int ph) {
    for (Sized& z : s.copies)
        if (z.w == pw && z.h == ph) {
            z.used = frame_;
            return &z;
        }
    Sized* src = raster(s, name, bucket(w), bucket(h));
    if (!src) return nullptr;
    if (src->w == pw && src->h == ph) return src;
    std::vector<int> xs = nearest(src->w, pw), ys = nearest(src->h, ph);
    Sized c;
    c.w = pw;
    c.h = ph;
    c.px.resize(size_t(pw) * size_t(ph));
    for (int y = 0; y < ph; ++y) {
        const uint32_t* row = src->px.data() + size_t(ys[size_t(y)]) * size_t(src->w);
        uint32_t* out = c.px.data() + size_t(y) * size_t(pw);
        for (int x = 0; x < pw; ++x) out[x] = row[xs[size_t(x)]];
    }
    c.opaque = src->opaque;
    c.used = frame_;
    s.copies.push_back(std::move(c));
    return &s.copies.back();
}

Texture Pictures::exact(const std::string& name, float w, float h, int pw, int ph) {
    if (name.empty() || !(w > 0) || !(h > 0) || pw < 1 || ph < 1 || pw > 8192 || ph > 8192)
        return {};
    Sized* c = copy(stem(name), name, w, h, pw, ph);
    return c ? own(*c) : Texture{};
}

// ---------------------------------------------------------------------------
// [SECTION] turned copies
// ---------------------------------------------------------------------------

int Pictures::headings(int pw, int ph) {
    // A step of 1 / (2 R) radians moves the corners (R pixels out) by half a
    // pixel; the nearest heading is then at most a quarter pixel away there.
    double r = 0.5 * std::hypot(double(std::max(pw, 1)), double(std::max(ph, 1)));
    return 4 * std::max(1, int(std::ceil(M_PI * r)));
}

long Pictures::heading(int n, float deg) {
    long k = std::isfinite(deg) ? std::lround(double(deg) / 360.0 * n) % n : 0;
    return k < 0 ? k + n : k;
}

Pictures::Placed Pictures::sprite(const std::string& name, float w, float h, int pw, int ph,
                                  float deg) {
    if (name.empty() || !(w > 0) || !(h > 0) || pw < 1 || ph < 1 || pw > 8192 || ph > 8192)
        return {};
    const int n = headings(pw, ph);
    const long k = heading(n, deg);
    if (k != 0) return turned(stem(name), name, w, h, pw, ph, k, n);
    return upright(name, w, h, pw, ph);
}

Pictures::Placed Pictures::upright(const std::string& name, float w, float h, int pw, int ph) {
    if (name.empty() || !(w > 0) || !(h > 0) || pw < 1 || ph < 1 || pw > 8192 || ph > 8192)
        return {};
    Sized* c = copy(stem(name), name, w, h, pw, ph);
    if (!c) return {};
    if (!c->cut.t.tex) {
        Box b = visible(c->px, pw, ph);
        if (b.x1 - b.x0 == pw && b.y1 - b.y0 == ph && !c->opaque && !painter_->packs()) {
            c->cut = {own(*c), 0, 0};
            if (!c->cut.t.tex) return {};
        } else {
            if (b.x0 == b.x1) b = {0, 0, 1, 1};  // all clear: one clear pixel
            c->cut = {painter_->make(crop(c->px, pw, b), b.x1 - b.x0, b.y1 - b.y0, c->opaque), b.x0,
                      b.y0};
            if (!c->cut.t.tex) return {own(*c), 0, 0};
            c->cut_own = true;
            ++textures_;
            made_ += size_t(c->cut.t.w) * size_t(c->cut.t.h);
        }
    }
    return c->cut;
}

bool Pictures::room(int bw, int bh) const {
    // Known before turning (the copy only shrinks when cut): no one picture
    // takes more than a quarter of the budget, so the zoomed-in few are turned
    // as they are drawn and the many small ones keep their copies.
    const size_t bytes = size_t(bw) * size_t(bh) * 4;
    return bytes <= kTurnedBudget / 4 && turned_bytes_ + bytes <= kTurnedBudget;
}

Pictures::Placed Pictures::turned(Stem& s, const std::string& name, float w, float h, int pw,
                                  int ph, long k, int n) {
    // Where the turning point falls within its pixel (in sixteenths of the
    // size's fraction) is part of the key.
    const int fx = int(std::lround(w * 16)) - 16 * pw, fy = int(std::lround(h * 16)) - 16 * ph;
    const uint64_t key = (uint64_t(pw) << 50) | (uint64_t(ph) << 36) | (uint64_t(fx & 31) << 31) |
                         (uint64_t(fy & 31) << 26) | uint64_t(k);
    auto it = s.turned.find(key);
    if (it != s.turned.end()) {
        it->second.used = frame_;
        return it->second.t;
    }
    Sized* src = copy(s, name, w, h, pw, ph);
    if (!src) return {};
    const double cx = w / 2.0, cy = h / 2.0;
    int x0, y0, bw, bh;
    std::vector<uint32_t> px;
    const uint32_t* from = src->px.data();
    if (k % (n / 4) == 0) {
        // A quarter turn moves whole pixels: the turned rectangle is put on
        // the pixels nearest to it.
        const int q = int(k / (n / 4));
        const double ox[] = {0, cx + cy - ph, 2 * cx - pw, cx - cy};
        const double oy[] = {0, cy - cx, 2 * cy - ph, cx + cy - pw};
        x0 = int(std::lround(ox[q]));
        y0 = int(std::lround(oy[q]));
        bw = q == 2 ? pw : ph;
        bh = q == 2 ? ph : pw;
        if (!room(bw, bh)) return {};
        px.resize(size_t(bw) * size_t(bh));
        for (int j = 0; j < bh; ++j)
            for (int i = 0; i < bw; ++i) {
                const int sx = q == 1 ? j : q == 2 ? pw - 1 - i : pw - 1 - j;
                const int sy = q == 1 ? ph - 1 - i : q == 2 ? ph - 1 - j : i;
                px[size_t(j) * size_t(bw) + size_t(i)] = from[size_t(sy) * size_t(pw) + size_t(sx)];
            }
    } else {
        const double a = 2 * M_PI * double(k) / double(n);
        const double co = std::cos(a), si = std::sin(a);
        // Screen y points down, so this turns clockwise on screen.
        double lo_x = 1e9, hi_x = -1e9, lo_y = 1e9, hi_y = -1e9;
        for (double ux : {0.0, double(pw)})
            for (double uy : {0.0, double(ph)}) {
                const double tx = cx + co * (ux - cx) - si * (uy - cy);
                const double ty = cy + si * (ux - cx) + co * (uy - cy);
                lo_x = std::min(lo_x, tx);
                hi_x = std::max(hi_x, tx);
                lo_y = std::min(lo_y, ty);
                hi_y = std::max(hi_y, ty);
            }
        x0 = int(std::floor(lo_x));
        y0 = int(std::floor(lo_y));
        bw = int(std::ceil(hi_x)) - x0;
        bh = int(std::ceil(hi_y)) - y0;
        if (bw < 1 || bh < 1 || !room(bw, bh)) return {};
        px.resize(size_t(bw) * size_t(bh));
        for (int j = 0; j < bh; ++j) {
            const double dy = y0 + j + 0.5 - cy;
            for (int i = 0; i < bw; ++i) {
                const double dx = x0 + i + 0.5 - cx;
                // The copy's pixel that turns onto this one, taken half a
                // pixel up and left of the turned point, as the software
                // renderer's own turning takes it.
                const double ux = cx + co * dx + si * dy - 0.5, uy = cy - si * dx + co * dy - 0.5;
                const int sx = int(std::floor(ux)), sy = int(std::floor(uy));
                if (sx >= 0 && sx < pw && sy >= 0 && sy < ph)
                    px[size_t(j) * size_t(bw) + size_t(i)] =
                        from[size_t(sy) * size_t(pw) + size_t(sx)];
            }
        }
    }
    // Only the visible pixels are kept and drawn.
    Box b = visible(px, bw, bh);
    if (b.x0 == b.x1) b = {0, 0, 1, 1};  // all clear: one clear pixel
    if (b.x1 - b.x0 != bw || b.y1 - b.y0 != bh) {
        px = crop(px, bw, b);
        x0 += b.x0;
        y0 += b.y0;
        bw = b.x1 - b.x0;
        bh = b.y1 - b.y0;
    }
    const size_t bytes = px.size() * 4;
    if (turned_bytes_ + bytes > kTurnedBudget) return {};
    bool opaque = std::all_of(px.begin(), px.end(), [](uint32_t p) { return (p >> 24) == 255; });
    TurnedEntry e;
    e.t = {painter_->make(px, bw, bh, opaque), x0, y0};
    if (!e.t.t.tex) return {};
    e.used = frame_;
    e.bytes = bytes;
    made_ += px.size();
    turned_bytes_ += bytes;
    ++turned_n_;
    return s.turned.emplace(key, e).first->second.t;
}

// ---------------------------------------------------------------------------
// [SECTION] dropping what goes unused
// ---------------------------------------------------------------------------

void Pictures::drop_unused(std::vector<Sized>& v, uint64_t age) {
    size_t kept = 0;
    for (size_t i = 0; i < v.size(); ++i) {
        if (frame_ - v[i].used > age) {
            textures_ -= size_t(v[i].t.tex != nullptr) + size_t(v[i].cut_own && v[i].cut.t.tex);
            free(v[i]);
        } else {
            if (kept != i) v[kept] = std::move(v[i]);
            ++kept;
        }
    }
    v.resize(kept);
}

void Pictures::drop_turned(uint64_t age) {
    for (auto& [name, s] : stems_)
        for (auto it = s.turned.begin(); it != s.turned.end();) {
            if (frame_ - it->second.used > age) {
                painter_->release(it->second.t.t);
                turned_bytes_ -= it->second.bytes;
                --turned_n_;
                it = s.turned.erase(it);
            } else {
                ++it;
            }
        }
}

void Pictures::end_frame() {
    ++frame_;
    // Turned copies fill their budget as the ants turn: the headings not
    // drawn for a second make room for the new.
    if (turned_bytes_ > kTurnedBudget / 4 * 3) drop_turned(60);
    // A long zoom leaves sizes behind: free those not drawn for 5 s or so.
    // On a painter's shared pages a size left behind also holds room the
    // sizes drawn now would take, so there the copies go after 2 s or so
    // even when there are few (their rasters stay: copying them again is
    // cheap).
    // A painter's pages with no room left for a picture (the sizes of a few
    // steps of the canvas's ratio in turn, each held for its 2 s) gave it a
    // texture of its own, a draw more for each of its sprites: the sizes in
    // use are made again at once, together, where the old ones were. At most
    // once a second, should those alone overflow the pages.
    // So too when the sizes drawn now lie on several pages though one would
    // hold them (a step of the ratio made them where the old ones left room
    // on each): a layer's sprites would take turns between the pages.
    const bool again = painter_->packs() && frame_ - gathered_ >= 60;
    const bool out = again && (painter_->ran_out() || (frame_ % 10 == 0 && split()));
    const bool many = textures_ >= 400, pages = painter_->packs() && frame_ % 60 == 0;
    if (!many && !pages && !out) return;
    for (auto& [name, s] : stems_) {
        if (many) drop_unused(s.rasters, 300);
        drop_unused(s.copies, painter_->packs() ? 120 : 300);
    }
    // What is left is in use. Spread over pages one would hold (the sizes of
    // a few zooms in turn filled one and went on to the next), it is made
    // again, together: one frame's work once, instead of a draw more for
    // every neighbour on another page from then on.
    if (out || (pages && painter_->scattered())) {
        gather();
        gathered_ = frame_;
    }
}

bool Pictures::split() const {
    SDL_Texture* first = nullptr;
    bool several = false;
    size_t area = 0;
    for (const auto& [name, s] : stems_)
        for (const auto* v : {&s.copies, &s.rasters})
            for (const Sized& z : *v)
                if (z.cut_own && z.cut.t.tex && z.used + 1 == frame_) {
                    if (!first) first = z.cut.t.tex;
                    several = several || z.cut.t.tex != first;
                    area += size_t(z.cut.t.w + 2) * size_t(z.cut.t.h + 2);
                }
    // Half a page leaves the shelves room for what they waste.
    return several && area * 2 <= painter_->page_pixels();
}

void Pictures::gather() {
    drop_turned(0);
    for (auto& [name, s] : stems_) {
        drop_unused(s.copies, 0);
        for (Sized& z : s.rasters)
            if (z.cut_own && z.cut.t.tex) {
                painter_->release(z.cut.t);
                --textures_;
                z.cut = {};
                z.cut_own = false;
            }
    }
}

}  // namespace pf::render

#include "platform/render/painter.hpp"

#include <algorithm>
#include <cmath>

namespace pf::render {

namespace {

// The interface's picture and fills through SDL's renderer.
void sdl_picture(SDL_Renderer* r, SDL_Texture* tex, const SDL_FRect& at, uint32_t mod) {
    if (!tex) return;
    const bool tinted = (mod | 0xff) != 0xffffffff;
    if (tinted) SDL_SetTextureColorMod(tex, Uint8(mod >> 24), Uint8(mod >> 16), Uint8(mod >> 8));
    SDL_SetTextureAlphaMod(tex, Uint8(mod));
    SDL_RenderCopyF(r, tex, nullptr, &at);
    if (tinted) SDL_SetTextureColorMod(tex, 255, 255, 255);
}

void sdl_fill(SDL_Renderer* r, const SDL_FRect* rects, int n, uint32_t rgba, bool blend) {
    SDL_SetRenderDrawColor(r, Uint8(rgba >> 24), Uint8(rgba >> 16), Uint8(rgba >> 8), Uint8(rgba));
    if (!blend) SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
    SDL_RenderFillRectsF(r, rects, n);
    if (!blend) SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
}

}  // namespace

Texture CopyPainter::make(const std::vector<uint32_t>& px, int w, int h, bool opaque) {
    // An opaque one is made a pixel wider than its picture: SDL copies rows
    // that start and end on 16-byte boundaries past the cache (streaming
    // stores), so the copy itself is slow and everything blended over it
    // afterwards has to fetch the screen back from memory; the spare column
    // keeps the rows off those bounds.
    if (!opaque) return make_texture(r_, px, w, h, false);
    std::vector<uint32_t> wide(size_t(w + 1) * size_t(h));
    for (int y = 0; y < h; ++y) {
        const uint32_t* row = px.data() + size_t(y) * size_t(w);
        uint32_t* out = wide.data() + size_t(y) * size_t(w + 1);
        std::copy_n(row, w, out);
        out[w] = row[w - 1];
    }
    Texture t = make_texture(r_, wide, w + 1, h, true);
    t.w = w;
    return t;
}

void CopyPainter::release(const Texture& t) {
    if (t.tex) SDL_DestroyTexture(t.tex);
}

void CopyPainter::clip(const SDL_Rect* r) {
    SDL_RenderSetClipRect(r_, r);
}

void CopyPainter::copy(const Texture& t, int x, int y, Uint8 alpha) {
    SDL_Rect part{t.x, t.y, t.w, t.h}, at{x, y, t.w, t.h};
    SDL_SetTextureAlphaMod(t.tex, alpha);
    // An opaque picture drawn unfaded (the ground, the cover) covers what is
    // under it: the software renderer copies it instead of blending.
    if (t.opaque && alpha == 255) SDL_SetTextureBlendMode(t.tex, SDL_BLENDMODE_NONE);
    SDL_RenderCopy(r_, t.tex, &part, &at);
    SDL_SetTextureBlendMode(t.tex, SDL_BLENDMODE_BLEND);
    ++draws_;
}

void CopyPainter::stretch(const Texture& t, SDL_FRect at, Uint8 alpha) {
    SDL_Rect part{t.x, t.y, t.w, t.h};
    SDL_SetTextureAlphaMod(t.tex, alpha);
    if (t.opaque && alpha == 255) SDL_SetTextureBlendMode(t.tex, SDL_BLENDMODE_NONE);
    SDL_RenderCopyF(r_, t.tex, &part, &at);
    SDL_SetTextureBlendMode(t.tex, SDL_BLENDMODE_BLEND);
    ++draws_;
}

void CopyPainter::turned(const Texture& t, SDL_FRect at, double deg, SDL_FPoint mid, Uint8 alpha) {
    SDL_Rect part{t.x, t.y, t.w, t.h};
    SDL_SetTextureAlphaMod(t.tex, alpha);
    SDL_RenderCopyExF(r_, t.tex, &part, &at, deg, &mid, SDL_FLIP_NONE);
    ++draws_;
}

void CopyPainter::picture(SDL_Texture* tex, const SDL_FRect& at, uint32_t mod) {
    sdl_picture(r_, tex, at, mod);
}

void CopyPainter::fill(const SDL_FRect* rects, int n, uint32_t rgba, bool blend) {
    sdl_fill(r_, rects, n, rgba, blend);
}

BatchPainter::BatchPainter(SDL_Renderer* r, int page, int pages)
    : r_(r), side_(page), most_(size_t(std::max(pages, 0))) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(r, &info) == 0) {
        if (info.max_texture_width > 0) side_ = std::min(side_, info.max_texture_width);
        if (info.max_texture_height > 0) side_ = std::min(side_, info.max_texture_height);
    }
}

BatchPainter::~BatchPainter() {
    for (Page& p : pages_) SDL_DestroyTexture(p.tex);
}

size_t BatchPainter::packed() const {
    size_t n = 0;
    for (const Page& p : pages_) n += p.live;
    return n;
}

bool BatchPainter::place(Page& p, int w, int h, int& x, int& y) {
    // The lowest shelf that takes the picture without wasting much of its
    // height, or a new one under the others.
    Shelf* best = nullptr;
    for (Shelf& s : p.shelves)
        if (s.h >= h && s.h - h <= std::max(2, h / 4) && side_ - s.x >= w &&
            (!best || s.h < best->h))
            best = &s;
    if (!best && w <= side_ && p.bottom + h <= side_) {
        p.shelves.push_back({p.bottom, h, 0});
        p.bottom += h;
        best = &p.shelves.back();
    }
    // The page's height is all taken: the room left beside the tall
    // pictures (a ground tile's shelf), though it wastes height, before
    // another page, whose pictures would break a layer's sprites into
    // more draws.
    if (!best)
        for (Shelf& s : p.shelves)
            if (s.h >= h && side_ - s.x >= w && (!best || s.h < best->h)) best = &s;
    if (!best) return false;
    x = best->x;
    y = best->y;
    best->x += w;
    ++best->live;
    ++p.live;
    p.area += size_t(w) * size_t(h);
    return true;
}

bool BatchPainter::scattered() const {
    size_t used = 0, area = 0;
    for (const Page& p : pages_) {
        used += p.live > 0;
        area += p.area;
    }
    // Half a page leaves the shelves room for what they waste.
    return used > 1 && area <= size_t(side_) * size_t(side_) / 2;
}

bool BatchPainter::ran_out() {
    const bool was = ran_out_;
    ran_out_ = false;
    return was;
}

Texture BatchPainter::make(const std::vector<uint32_t>& px, int w, int h, bool opaque) {
    // Each picture sits in a clear border of one pixel, so a turned sprite
    // sampled at its very edge never takes a neighbour's pixel.
    const int bw = w + 2, bh = h + 2;
    Page* at = nullptr;
    int x = 0, y = 0;
    if (bw <= side_ / 2 && bh <= side_ / 2) {
        for (Page& p : pages_)
            if (place(p, bw, bh, x, y)) {
                at = &p;
                break;
            }
        if (!at && pages_.size() < most_) {
            SDL_Texture* tex = SDL_CreateTexture(r_, SDL_PIXELFORMAT_ARGB8888,
                                                 SDL_TEXTUREACCESS_STATIC, side_, side_);
            if (tex) {
                SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
                pages_.push_back({tex, {}, 0, 0});
                if (place(pages_.back(), bw, bh, x, y)) at = &pages_.back();
            }
        }
    }
    // Too large for a page, or no room left: a texture of its own.
    if (!at) {
        ran_out_ = ran_out_ || (bw <= side_ / 2 && bh <= side_ / 2);
        return make_texture(r_, px, w, h, opaque);
    }
    std::vector<uint32_t> framed(size_t(bw) * size_t(bh), 0);
    for (int j = 0; j < h; ++j)
        std::copy_n(px.data() + size_t(j) * size_t(w), w,
                    framed.data() + size_t(j + 1) * size_t(bw) + 1);
    SDL_Rect slot{x, y, bw, bh};
    SDL_UpdateTexture(at->tex, &slot, framed.data(), bw * 4);
    Texture t;
    t.tex = at->tex;
    t.w = w;
    t.h = h;
    t.x = x + 1;
    t.y = y + 1;
    t.opaque = opaque;
    return t;
}

void BatchPainter::release(const Texture& t) {
    if (!t.tex) return;
    if (t.tex == tex_) flush();
    for (Page& p : pages_)
        if (p.tex == t.tex) {
            // A page is used again once every picture on it is given back,
            // a shelf once all of its own are.
            p.area -= std::min(p.area, size_t(t.w + 2) * size_t(t.h + 2));
            if (p.live > 0 && --p.live == 0) {
                p.shelves.clear();
                p.bottom = 0;
                p.area = 0;
                return;
            }
            // The picture sits a pixel inside its slot, within its shelf's rows.
            for (Shelf& s : p.shelves)
                if (t.y - 1 >= s.y && t.y - 1 < s.y + s.h) {
                    if (s.live > 0 && --s.live == 0) s.x = 0;
                    break;
                }
            return;
        }
    SDL_DestroyTexture(t.tex);
    if (t.tex == tex_) tex_ = nullptr;  // a new texture may come at its address
}

void BatchPainter::clip(const SDL_Rect* r) {
    flush();
    SDL_RenderSetClipRect(r_, r);
}

void BatchPainter::start(SDL_Texture* tex, SDL_BlendMode mode) {
    if (tex == tex_ && mode == mode_) return;
    flush();
    tex_ = tex;
    mode_ = mode;
    int w = 1, h = 1;
    SDL_QueryTexture(tex, nullptr, nullptr, &w, &h);
    tex_w_ = float(std::max(w, 1));
    tex_h_ = float(std::max(h, 1));
}

void BatchPainter::quad(const SDL_FPoint (&corner)[4], const Texture& t, Uint8 alpha) {
    const float u0 = float(t.x) / tex_w_, u1 = float(t.x + t.w) / tex_w_;
    const float v0 = float(t.y) / tex_h_, v1 = float(t.y + t.h) / tex_h_;
    const SDL_FPoint uv[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
    const int base = int(verts_.size());
    for (int i = 0; i < 4; ++i) verts_.push_back({corner[i], {255, 255, 255, alpha}, uv[i]});
    for (int i : {0, 1, 2, 0, 2, 3}) index_.push_back(base + i);
}

void BatchPainter::copy(const Texture& t, int x, int y, Uint8 alpha) {
    stretch(t, {float(x), float(y), float(t.w), float(t.h)}, alpha);
}

void BatchPainter::stretch(const Texture& t, SDL_FRect at, Uint8 alpha) {
    if (!t.tex) return;
    // An opaque picture drawn unfaded covers what is under it: no blending
    // (the same pixels, for less work).
    start(t.tex, t.opaque && alpha == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    const float l = at.x, tp = at.y, r = at.x + at.w, b = at.y + at.h;
    quad({{l, tp}, {r, tp}, {r, b}, {l, b}}, t, alpha);
}

void BatchPainter::turned(const Texture& t, SDL_FRect at, double deg, SDL_FPoint mid, Uint8 alpha) {
    if (!t.tex) return;
    start(t.tex, SDL_BLENDMODE_BLEND);
    // Screen y points down, so this turns clockwise on screen.
    const double a = deg * M_PI / 180.0, co = std::cos(a), si = std::sin(a);
    const double cx = double(at.x) + mid.x, cy = double(at.y) + mid.y;
    auto turn = [&](float x, float y) {
        const double dx = x - cx, dy = y - cy;
        return SDL_FPoint{float(cx + co * dx - si * dy), float(cy + si * dx + co * dy)};
    };
    const float r = at.x + at.w, b = at.y + at.h;
    quad({turn(at.x, at.y), turn(r, at.y), turn(r, b), turn(at.x, b)}, t, alpha);
}

void BatchPainter::picture(SDL_Texture* tex, const SDL_FRect& at, uint32_t mod) {
    flush();
    sdl_picture(r_, tex, at, mod);
}

void BatchPainter::fill(const SDL_FRect* rects, int n, uint32_t rgba, bool blend) {
    flush();
    sdl_fill(r_, rects, n, rgba, blend);
}

void BatchPainter::flush() {
    if (index_.empty()) return;
    SDL_SetTextureBlendMode(tex_, mode_);
    SDL_RenderGeometry(r_, tex_, verts_.data(), int(verts_.size()), index_.data(),
                       int(index_.size()));
    SDL_SetTextureBlendMode(tex_, SDL_BLENDMODE_BLEND);
    ++draws_;
    verts_.clear();
    index_.clear();
}

std::unique_ptr<Painter> painter_for(SDL_Renderer* r) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(r, &info) == 0 && !(info.flags & SDL_RENDERER_SOFTWARE))
        return std::make_unique<BatchPainter>(r);
    return std::make_unique<CopyPainter>(r);
}

}  // namespace pf::render

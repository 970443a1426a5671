#include "platform/render/shapes.hpp"

#include <cairo.h>

#include <algorithm>
#include <cmath>

namespace pf::render {

namespace {
void set_rgba(cairo_t* cr, uint32_t c) {
    cairo_set_source_rgba(cr, ((c >> 24) & 0xff) / 255.0, ((c >> 16) & 0xff) / 255.0,
                          ((c >> 8) & 0xff) / 255.0, (c & 0xff) / 255.0);
}
void round_path(cairo_t* cr, double x, double y, double w, double h, double r) {
    r = std::min({r, w / 2, h / 2});
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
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
        cairo_surface_t* surf = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, s.w, s.h);
        cairo_t* cr = cairo_create(surf);
        double e = s.edge ? s.edge_w : 0;
        round_path(cr, e / 2, e / 2, s.w - e, s.h - e, s.radius);
        set_rgba(cr, s.fill);
        if (s.edge && e > 0) {
            cairo_fill_preserve(cr);
            set_rgba(cr, s.edge);
            cairo_set_line_width(cr, e);
            cairo_stroke(cr);
        } else {
            cairo_fill(cr);
        }
        cairo_destroy(cr);
        cairo_surface_flush(surf);
        Texture t = texture_from_premultiplied(r_, cairo_image_surface_get_data(surf), s.w, s.h,
                                               cairo_image_surface_get_stride(surf));
        cairo_surface_destroy(surf);
        it = cache_.emplace(key, Entry{t, frame_}).first;
    }
    it->second.used = frame_;
    if (!it->second.t.tex) return;
    SDL_SetTextureAlphaMod(it->second.t.tex, alpha);
    SDL_FRect dst{std::round(x), std::round(y), float(s.w), float(s.h)};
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

#include "platform/render/pictures.hpp"

#include <librsvg/rsvg.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <vector>

#include "platform/log.hpp"

namespace pf::render {

struct Pictures::Doc {
    RsvgHandle* handle = nullptr;
    double w = 128, h = 128;  // intrinsic size, pixels
    ~Doc() {
        if (handle) g_object_unref(handle);
    }
};

Pictures::Pictures(SDL_Renderer* r, std::string asset_dir) : r_(r), dir_(std::move(asset_dir)) {}

Pictures::~Pictures() {
    clear();
}

void Pictures::clear() {
    for (auto& [k, e] : textures_)
        if (e.t.tex) SDL_DestroyTexture(e.t.tex);
    textures_.clear();
}

int Pictures::bucket(float px) {
    if (!(px > 2)) return 2;
    // Steps of 2^(1/4): at most 19 % larger than asked, so never blurred.
    double k = std::ceil(std::log2(double(px)) * 4.0 - 1e-6);
    int b = int(std::lround(std::pow(2.0, k / 4.0)));
    return std::clamp(b, 2, 2048);
}

Pictures::Doc* Pictures::doc(const std::string& stem) {
    auto it = docs_.find(stem);
    if (it != docs_.end()) return it->second.get();
    if (missing_.count(stem)) return nullptr;
    // Stems are plain names; anything that could leave the asset folder is refused.
    bool plain = !stem.empty() && std::all_of(stem.begin(), stem.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-';
    });
    GError* err = nullptr;
    RsvgHandle* h = nullptr;
    if (plain) h = rsvg_handle_new_from_file((dir_ + "/" + stem + ".svg").c_str(), &err);
    if (!h) {
        log_error("no picture \"" + stem + "\"" +
                  (err ? std::string(": ") + err->message : std::string()));
        if (err) g_error_free(err);
        missing_.insert(stem);
        return nullptr;
    }
    auto d = std::make_unique<Doc>();
    d->handle = h;
    gdouble iw = 0, ih = 0;
    if (rsvg_handle_get_intrinsic_size_in_pixels(h, &iw, &ih) && iw > 0 && ih > 0) {
        d->w = iw;
        d->h = ih;
    } else {
        gboolean has_w, has_h, has_vb;
        RsvgLength lw, lh;
        RsvgRectangle vb;
        rsvg_handle_get_intrinsic_dimensions(h, &has_w, &lw, &has_h, &lh, &has_vb, &vb);
        if (has_vb && vb.width > 0 && vb.height > 0) {
            d->w = vb.width;
            d->h = vb.height;
        }
    }
    Doc* raw = d.get();
    docs_[stem] = std::move(d);
    return raw;
}

bool Pictures::exists(const std::string& stem) {
    return doc(stem) != nullptr;
}

float Pictures::aspect(const std::string& stem) {
    Doc* d = doc(stem);
    return d ? float(d->w / d->h) : 1.0f;
}

Texture texture_from_premultiplied(SDL_Renderer* r, const unsigned char* data, int w, int h,
                                   int stride) {
    std::vector<uint32_t> px(size_t(w) * size_t(h));
    bool opaque = true;
    for (int y = 0; y < h; ++y) {
        const uint32_t* row = reinterpret_cast<const uint32_t*>(data + size_t(y) * size_t(stride));
        for (int x = 0; x < w; ++x) {
            uint32_t p = row[x];
            uint32_t a = p >> 24;
            opaque = opaque && a == 255;
            if (a == 0) {
                px[size_t(y) * size_t(w) + size_t(x)] = 0;
                continue;
            }
            auto un = [a](uint32_t c) { return std::min<uint32_t>(255, (c * 255 + a / 2) / a); };
            uint32_t rr = un((p >> 16) & 0xff), gg = un((p >> 8) & 0xff), bb = un(p & 0xff);
            px[size_t(y) * size_t(w) + size_t(x)] = (a << 24) | (rr << 16) | (gg << 8) | bb;
        }
    }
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

Texture Pictures::get(const std::string& stem, float w, float h) {
    if (stem.empty() || !(w > 0) || !(h > 0)) return {};
    int bw = bucket(w), bh = bucket(h);
    auto key = std::make_tuple(stem, bw, bh);
    auto it = textures_.find(key);
    if (it != textures_.end()) {
        it->second.used = frame_;
        return it->second.t;
    }
    Doc* d = doc(stem);
    if (!d) return {};
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, bw, bh);
    cairo_t* cr = cairo_create(s);
    cairo_scale(cr, bw / d->w, bh / d->h);
    RsvgRectangle view{0, 0, d->w, d->h};
    GError* err = nullptr;
    if (!rsvg_handle_render_document(d->handle, cr, &view, &err)) {
        log_error("cannot draw picture \"" + stem + "\"" +
                  (err ? std::string(": ") + err->message : std::string()));
        if (err) g_error_free(err);
    }
    cairo_destroy(cr);
    cairo_surface_flush(s);
    Texture t = texture_from_premultiplied(r_, cairo_image_surface_get_data(s), bw, bh,
                                           cairo_image_surface_get_stride(s));
    cairo_surface_destroy(s);
    textures_[key] = {t, frame_};
    return t;
}

void Pictures::end_frame() {
    ++frame_;
    if (textures_.size() < 400) return;
    // A long zoom leaves sizes behind: free those not drawn for 5 s or so.
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (frame_ - it->second.used > 300) {
            if (it->second.t.tex) SDL_DestroyTexture(it->second.t.tex);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace pf::render

// Fontconfig (which librsvg uses for the text inside pictures) keeps its font
// cache until the process ends, and D-Bus its connection: no leaks of ours.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n"
           "leak:libdbus-1.so\n";  // SDL's session bus connection, kept for the process
}

/*
 * Turns strings into laid-out, cached lines of text on screen, and measures them for callers that
 * draw nothing. A draw looks up or works out a layout, shrinking the size until the text fits,
 * then takes each line's texture from a second cache and places it. Both caches stamp their
 * entries with the current frame number. Ending a frame advances that number and then uses the
 * stamps to discard what has gone unused, so it has to follow the frame's drawing.
 */
#include "platform/render/text.hpp"

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>

#include "platform/log.hpp"
#include "platform/render/painter.hpp"
#include "platform/shown_path.hpp"

namespace pf::render {

namespace {

// The shifts of `h` make the result depend on the order of mixing, so swapping two fields, such as
// a box's width and height, generally gives another hash.
size_t mix(size_t h, size_t v) {
    return h ^ (v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2));
}

}  // namespace

size_t Text::KeyHash::operator()(const LineKey& k) const {
    size_t h = std::hash<std::string>()(k.line);
    // Doubling the size leaves the lowest bit for the weight: 16 regular gives 32, 16 bold 33, 17
    // regular 34.
    return mix(mix(h, size_t(k.px) * 2 + k.bold), k.rgba);
}

size_t Text::KeyHash::operator()(const LayoutKey& k) const {
    size_t h = std::hash<std::string>()(k.text);
    h = mix(h, size_t(k.px) * 2 + k.bold);
    // Zero and minus zero are equal boxes: both hash as zero.
    auto side = [](float v) { return std::hash<float>()(v == 0 ? 0.0f : v); };
    return mix(mix(h, side(k.w)), side(k.h));
}

Text::Text(SDL_Renderer* r, FontFiles fonts, Painter* painter)
    : r_(r), painter_(painter), files_(std::move(fonts)) {
    if (!TTF_WasInit() && TTF_Init() != 0) {
        log_error(std::string("no text: ") + TTF_GetError());
        return;
    }
    // Opening both faces now finds a missing file early; if either fails, `ok_` stays false and
    // draw() does nothing.
    ok_ = font(16, false) && font(16, true);
}

Text::~Text() {
    clear();
    for (auto& [k, f] : fonts_)
        if (f) TTF_CloseFont(f);
}

void Text::clear() {
    for (auto& [k, e] : cache_)
        if (e.t.tex) SDL_DestroyTexture(e.t.tex);
    cache_.clear();
    bytes_ = 0;
    layouts_.clear();
}

void Text::drop(Cache::iterator it) {
    if (it->second.t.tex) {
        SDL_DestroyTexture(it->second.t.tex);
        // Must mirror the sum added in line_texture(), four bytes a pixel: a 200 by 20 line gives
        // back 16000.
        bytes_ -= size_t(it->second.t.w) * size_t(it->second.t.h) * 4;
    }
    cache_.erase(it);
}

TTF_Font* Text::font(int px, bool bold) {
    // Clamped before the key is built, so sizes 2 and 4 share one opened face.
    px = std::clamp(px, 4, 400);
    auto key = std::make_pair(px, bold);
    auto it = fonts_.find(key);
    if (it != fonts_.end()) return it->second;
    const std::string& path = bold ? files_.bold : files_.regular;
    TTF_Font* f = TTF_OpenFont(path.c_str(), px);
    if (!f) log_error("cannot open the font " + shown_path(path) + ": " + TTF_GetError());
    // A failed open is stored as null too, so it is logged once per size and weight rather than at
    // every call.
    fonts_[key] = f;
    return f;
}

float Text::line_height(int px, bool bold) {
    TTF_Font* f = font(px, bold);
    return float(f ? TTF_FontLineSkip(f) : px);
}

float Text::width(std::string_view line, int px, bool bold) {
    TTF_Font* f = font(px, bold);
    int w = 0, h = 0;
    if (!f || line.empty() || TTF_SizeUTF8(f, std::string(line).c_str(), &w, &h) != 0) return 0;
    return float(w);
}

std::vector<std::string> Text::lines(const std::string& s, int px, bool bold, float max_w) {
    return wrap_text(*this, s, px, bold, max_w);
}

std::shared_ptr<TextMeasure> font_measure() {
    auto t = std::make_shared<Text>(nullptr, font_files());
    if (!t->ok()) return nullptr;
    return t;
}

Texture Text::line_texture(const std::string& line, int px, bool bold, uint32_t rgba) {
    LineKey key{line, px, bold, rgba};
    auto it = cache_.find(key);
    if (it != cache_.end()) {
        it->second.used = frame_;
        return it->second.t;
    }
    Texture t;
    TTF_Font* f = font(px, bold);
    // The colour is packed as red, green, blue, alpha from the top byte down. The texture is
    // rendered opaque because draw_lines() applies the alpha.
    SDL_Color c{Uint8(rgba >> 24), Uint8(rgba >> 16), Uint8(rgba >> 8), 255};
    if (f && !line.empty()) {
        if (SDL_Surface* s = TTF_RenderUTF8_Blended(f, line.c_str(), c)) {
            t.tex = SDL_CreateTextureFromSurface(r_, s);
            t.w = s->w;
            t.h = s->h;
            SDL_FreeSurface(s);
            if (t.tex) {
                SDL_SetTextureBlendMode(t.tex, SDL_BLENDMODE_BLEND);
                bytes_ += size_t(t.w) * size_t(t.h) * 4;
                ++made_;
            }
        }
    }
    // Empty and failed lines are cached with a null texture as well, so they are not tried again
    // while the entry lasts.
    cache_[std::move(key)] = {t, frame_};
    return t;
}

void Text::draw(const std::string& s, const SDL_FRect& rect, int px, bool bold, int align,
                uint32_t rgba) {
    if (!ok_ || s.empty() || px < 1) return;
    // Wrapping and shrinking measure every word: a text drawn in the same box
    // as last frame is laid out as it was then.
    const bool keep = std::isfinite(rect.w) && std::isfinite(rect.h);
    // The box's position is not in the key, so a text that moves keeps its layout. A NaN side
    // would never equal itself and the entry could never be found again, hence such boxes are laid
    // out at each call.
    LayoutKey key{s, px, bold, keep ? rect.w : 0.0f, keep ? rect.h : 0.0f};
    auto it = keep ? layouts_.find(key) : layouts_.end();
    if (it == layouts_.end()) {
        Layout l;
        // Shrink until the text fits, so a long value never spills out of its
        // panel (the layout check makes sure the interface's own texts need not).
        int min_px = std::max(8, px / 2);
        // From 20 the sizes tried are 20, 18, 16, 14, 12 and 10; the last is accepted even if the
        // text still does not fit.
        for (;; px = std::max(min_px, int(std::floor(px * 0.9f)))) {
            l.block = measure_text(*this, s, px, bold, rect.w);
            l.lh = line_height(px, bold);
            if (fits_box(*this, l.block, px, bold, rect.w, rect.h) || px <= min_px) break;
        }
        // The key holds the size asked for and this the size that fitted, so the next call with
        // the same request skips the search.
        l.px = px;
        if (!keep) {
            draw_lines(l, rect, bold, align, rgba);
            return;
        }
        it = layouts_.emplace(std::move(key), std::move(l)).first;
    }
    it->second.used = frame_;
    draw_lines(it->second, rect, bold, align, rgba);
}

void Text::draw_lines(const Layout& l, const SDL_FRect& rect, bool bold, int align, uint32_t rgba) {
    const int px = l.px;
    const float lh = l.lh;
    const std::vector<std::string>& ls = l.block.lines;
    float total = lh * float(ls.size());
    float y = rect.y + (rect.h - total) / 2;
    // With a line height of 20, two lines in a box 100 high start at its top instead of 30 below
    // it.
    if (rect.h > lh * 3.5f && total < rect.h) y = rect.y;  // a text block reads from the top
    Uint8 alpha = Uint8(rgba & 0xff);
    for (auto& l : ls) {
        Texture t = line_texture(l, px, bold, rgba);
        if (t.tex) {
            float x = align < 0   ? rect.x
                      : align > 0 ? rect.x + rect.w - float(t.w)
                                  : rect.x + (rect.w - float(t.w)) / 2;
            SDL_FRect dst{std::round(x), std::round(y), float(t.w), float(t.h)};
            if (painter_) {
                painter_->picture(t.tex, dst, 0xffffff00 | alpha);
            } else {
                SDL_SetTextureAlphaMod(t.tex, alpha);
                SDL_RenderCopyF(r_, t.tex, nullptr, &dst);
            }
        }
        // Advances even without a texture, so a blank line keeps its height.
        y += lh;
    }
}

void Text::end_frame() {
    ++frame_;
    if (layouts_.size() >= 600)
        for (auto it = layouts_.begin(); it != layouts_.end();)
            it = frame_ - it->second.used > 180 ? layouts_.erase(it) : std::next(it);
    // Counters change every frame: drop lines not drawn for a few seconds.
    if (cache_.size() >= 600) {
        for (auto it = cache_.begin(); it != cache_.end();) {
            // The iterator steps on before drop() erases its entry, which would invalidate it.
            if (frame_ - it->second.used > 180)
                drop(it++);
            else
                ++it;
        }
    }
    if (bytes_ > kLineBudget) keep_to_budget();
}

void Text::keep_to_budget() {
    // The lines drawn longest ago go first, down to three quarters of the
    // budget so that the next few new lines fit without another sort; the
    // lines of the frame just drawn go only if they alone overflow it.
    std::vector<Cache::iterator> by_age;
    by_age.reserve(cache_.size());
    // Erasing from an unordered_map leaves iterators to other entries valid, so these can be
    // dropped one by one.
    for (auto it = cache_.begin(); it != cache_.end(); ++it) by_age.push_back(it);
    std::sort(by_age.begin(), by_age.end(),
              [](Cache::iterator a, Cache::iterator b) { return a->second.used < b->second.used; });
    // end_frame() has already advanced the counter, so the lines just drawn carry this number.
    const uint64_t last = frame_ - 1;
    for (Cache::iterator it : by_age) {
        const bool recent = it->second.used >= last;
        // The limit is 6 MiB while old lines are being dropped and 8 MiB from the first recent one
        // on.
        if (bytes_ <= (recent ? kLineBudget : kLineBudget / 4 * 3)) break;
        drop(it);
    }
}

}  // namespace pf::render

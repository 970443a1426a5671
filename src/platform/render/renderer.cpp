// The renderer: the world's sprites gathered and drawn through the camera,
// the GUI pass's list, the widgets and the house advert, through SDL.
//
// [SECTION] colours and covers
// [SECTION] the frame
// [SECTION] the world
// [SECTION] the GUI pass
// [SECTION] widgets
// [SECTION] the house advert
#include "platform/render/renderer.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/engine.hpp"

namespace pf::render {

namespace {

// ---------------------------------------------------------------------------
// [SECTION] colours and covers
// ---------------------------------------------------------------------------

// The interface's colours (RGBA).
constexpr uint32_t kPanelEdge = 0xdfe8c8a6;   // light edge
constexpr uint32_t kButtonFill = 0x3f5e30f2;  // moss green
constexpr uint32_t kButtonHover = 0x4d7139f2;
constexpr uint32_t kButtonPressed = 0x2a3f20f2;
constexpr uint32_t kButtonDisabled = 0x3a3d38b3;
constexpr uint32_t kButtonEdge = 0xf4f1e68c;
constexpr uint32_t kSliderTrack = 0x0f160d99;
constexpr uint32_t kFrameFill = 0x00000066;  // the GUI pass's empty box
constexpr uint32_t kFrameEdge = 0x101010e6;
constexpr uint32_t kTextLight = 0xf4f1e6ff;

void set_draw_color(SDL_Renderer* r, uint32_t c) {
    SDL_SetRenderDrawColor(r, Uint8(c >> 24), Uint8(c >> 16), Uint8(c >> 8), Uint8(c));
}

// The fill one step lighter or darker, keeping alpha.
uint32_t shade(uint32_t c, float f) {
    auto ch = [&](int sh) {
        float v = float((c >> sh) & 0xff) * f;
        return uint32_t(std::clamp(v, 0.0f, 255.0f)) << sh;
    };
    return ch(24) | ch(16) | ch(8) | (c & 0xff);
}

// Whether the rectangles together cover every pixel of a w x h target: band
// by band between their top and bottom edges, the rectangles spanning a band
// must meet from the left edge to the right with no gap.
bool covers(std::vector<SDL_Rect>& rects, int w, int h) {
    if (w < 1 || h < 1) return false;
    // Cut to the target; small ones (insects, tufts) never close a gap worth
    // the sorting.
    size_t n = 0;
    for (const SDL_Rect& r : rects) {
        SDL_Rect c{std::max(r.x, 0), std::max(r.y, 0), 0, 0};
        c.w = std::min(r.x + r.w, w) - c.x;
        c.h = std::min(r.y + r.h, h) - c.y;
        if (c.w >= 16 && c.h >= 16) rects[n++] = c;
    }
    rects.resize(n);
    std::sort(rects.begin(), rects.end(),
              [](const SDL_Rect& a, const SDL_Rect& b) { return a.x < b.x; });
    std::vector<int> spans;  // the bands' top edges
    spans.reserve(2 * n + 1);
    spans.push_back(0);
    for (const SDL_Rect& r : rects) {
        spans.push_back(r.y);
        spans.push_back(r.y + r.h);
    }
    std::sort(spans.begin(), spans.end());
    spans.erase(std::unique(spans.begin(), spans.end()), spans.end());
    for (int top : spans) {
        if (top >= h) break;
        int reach = 0;  // covered from the left edge up to here
        for (const SDL_Rect& r : rects) {
            if (r.x > reach) break;
            if (r.y <= top && r.y + r.h > top) reach = std::max(reach, r.x + r.w);
        }
        if (reach < w) return false;
    }
    return true;
}

}  // namespace

Renderer::Renderer(SDL_Renderer* r, std::string assets, FontFiles fonts,
                   std::unique_ptr<Painter> painter)
    : r_(r),
      painter_(painter ? std::move(painter) : painter_for(r)),
      pictures_(r, std::move(assets), painter_.get()),
      text_(r, std::move(fonts), painter_.get()),
      shapes_(r, painter_.get()) {}

// ---------------------------------------------------------------------------
// [SECTION] the frame
// ---------------------------------------------------------------------------

void Renderer::reset() {
    layers_.clear();
    pictures_.clear();
    text_.clear();
    shapes_.clear();
}

void Renderer::draw(Engine& e) {
    SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_BLEND);
    e.layout();  // a screen set since the last frame is drawn arranged for
    gather_world(e);
    // Where the opaque ground fills the whole view, every pixel the clear
    // would write is copied over anyway: the clear is skipped.
    SDL_Rect view{};
    SDL_RenderGetViewport(r_, &view);
    if (!covers(cover_, view.w, view.h)) {
        set_draw_color(r_, kBackground);
        SDL_RenderClear(r_);
    }
    draw_world();
    draw_gui_list(e);
    float scale = e.ui_scale();
    bool clipped = false;
    for (const Listed& l : e.widget_objects()) {
        Object* o = l.o;
        if (!o->active() || o->removing()) continue;
        // What lies in a scrolling panel is cut at the panel's edges.
        bool in_scroller = false;
        for (Object* p = o->parent().get(); p && !in_scroller; p = p->parent().get())
            in_scroller = p->widget && p->widget->scrolls;
        if (in_scroller) {
            ScreenRect c = e.widget_clip(*o);
            SDL_Rect clip{int(std::floor(c.left)), int(std::floor(c.top)), int(std::ceil(c.width)),
                          int(std::ceil(c.height))};
            if (clip.w < 1 || clip.h < 1) continue;
            painter_->clip(&clip);
            clipped = true;
        } else if (clipped) {
            painter_->clip(nullptr);
            clipped = false;
        }
        draw_widget(e, *o->widget, e.widget_rect(*o), scale);
    }
    if (clipped) painter_->clip(nullptr);
    if (e.ads().showing()) draw_advert(e);
    // The world and the interface go out together.
    painter_->flush();
    pictures_.end_frame();
    text_.end_frame();
    shapes_.end_frame();
}

// ---------------------------------------------------------------------------
// [SECTION] the world
// ---------------------------------------------------------------------------

int Renderer::headings(int pw, int ph) {
    // Sprites of a kind share a few sizes: the answers are kept by size.
    Headings& h = headings_[size_t(pw * 31 + ph) % headings_.size()];
    if (h.w != pw || h.h != ph) h = {pw, ph, Pictures::headings(pw, ph)};
    return h.n;
}

Renderer::Layer& Renderer::layer(int order) {
    // Neighbours in creation order are mostly of one layer.
    if (last_layer_ < layers_.size() && layers_[last_layer_].order == order)
        return layers_[last_layer_];
    auto it = std::lower_bound(layers_.begin(), layers_.end(), order,
                               [](const Layer& l, int o) { return l.order < o; });
    if (it == layers_.end() || it->order != order) it = layers_.insert(it, Layer{order, {}});
    last_layer_ = size_t(it - layers_.begin());
    return *it;
}

void Renderer::gather_world(Engine& e) {
    for (Layer& l : layers_) l.seen.clear();
    cover_.clear();
    Object* cam = e.main_camera();
    if (!cam) return;
    const float sw = e.screen_w(), sh = e.screen_h();
    const float ppu = e.pixels_per_unit(*cam);
    sw_ = sw;
    sh_ = sh;
    ppu_ = ppu;
    // The camera's view, read once for the whole meadow: a world point's
    // place on the screen as Engine::world_to_screen gives it.
    const Vec3 eye = cam->pos();
    const float mid_x = sw / 2, mid_y = sh / 2;
    auto screen_x = [&](float x) { return (x - eye.x) * ppu + mid_x; };
    auto screen_y = [&](float y) { return (y - eye.y) * ppu + mid_y; };
    // Only what the camera sees is sorted and drawn: most of a large meadow
    // (its cover, the far ants) lies outside the view. What is cheapest to
    // read of an object is asked first; its animation, and whether its
    // parents are shown, only of the few on the screen.
    // Neighbours in creation order mostly share their parent (the cover's
    // pieces): its place is read once for them.
    const Object* parent = nullptr;
    Vec3 parent_pos{};
    float parent_rot = 0;
    for (Object* o : e.objects()) {
        if (!o->sprite || o->removing()) continue;
        const Sprite& s = *o->sprite;
        if (!(s.opacity > 0) || !(s.width > 0) || !(s.height > 0)) continue;
        Vec3 at = o->local_pos;  // pos(), with the parent's place kept
        if (!o->parent().unset()) {
            if (const Object* p = o->parent().get()) {
                if (p != parent) {
                    parent = p;
                    parent_pos = p->pos();
                    parent_rot = p->rot();
                }
                at = o->pos_under(parent_pos, parent_rot);
            }
        }
        float cx = screen_x(at.x), cy = sh - screen_y(at.y);
        float w = s.width * ppu, h = s.height * ppu;
        if (s.tile > 0) {
            if (cx + w / 2 < 0 || cx - w / 2 > sw || cy + h / 2 < 0 || cy - h / 2 > sh) continue;
        } else {
            // A turned sprite reaches at most half its diagonal from its centre.
            float reach = std::max(w, h) * 0.75f;
            if (cx + reach < 0 || cx - reach > sw || cy + reach < 0 || cy - reach > sh) continue;
        }
        const std::string* pic = &s.picture;
        if (o->anim && o->anim->enabled && !o->anim->frames.empty()) {
            const auto& f = o->anim->frames;
            long i = long(std::floor(o->anim->time * o->anim->fps));
            long n = long(f.size());
            pic = &f[size_t(((i % n) + n) % n)];
        }
        if (pic->empty() || !o->active()) continue;
        // objects() is in creation order, which each layer keeps.
        layer(s.order).seen.push_back({o, pic, at, cx, cy, w, h, {}, 0, 0, {}, 0});
    }
    for (Layer& l : layers_)
        for (Seen& v : l.seen) {
            const Sprite& s = *v.o->sprite;
            if (s.tile > 0) continue;
            // The pixels the sprite covers, from its edges each rounded down, so
            // two sprites that meet in the world (ground and cover tiles) meet on
            // the screen at every zoom, without a seam or an overlap; the picture
            // is made at exactly that size (and turned ahead of time), so drawing
            // it is a copy rather than a stretch.
            // The edges come from the world's corners, so both sides of a shared
            // edge round the same number.
            const Vec3 at = v.at;
            const float lo_x = screen_x(at.x - s.width / 2), lo_y = screen_y(at.y + s.height / 2);
            const float hi_x = screen_x(at.x + s.width / 2), hi_y = screen_y(at.y - s.height / 2);
            const int x0 = int(std::floor(lo_x)), y0 = int(std::floor(sh - lo_y));
            v.dst = {x0, y0, int(std::floor(hi_x)) - x0, int(std::floor(sh - hi_y)) - y0};
            // The world turns counter-clockwise; SDL's screen angle is clockwise.
            const float deg = -v.o->rot();
            long k = 0;
            v.pw = v.dst.w;
            v.ph = v.dst.h;
            if (painter_->turns()) {
                // Turned as it is drawn, to the same heading a turned copy would have.
                const int n = headings(v.dst.w, v.dst.h);
                k = Pictures::heading(n, deg);
                v.turn = 360.0 * double(k) / n;
                // A large picture (a ground tile) is made once, at its size
                // rounded, and stretched by the pixel its edges round apart,
                // instead of a copy for each of the four sizes that makes:
                // free to a GPU, and the copies' room on the shared pages
                // is a quarter.
                if (float(v.dst.w) * float(v.dst.h) >= kStretchedArea) {
                    v.pw = std::max(1, int(std::lround(v.w)));
                    v.ph = std::max(1, int(std::lround(v.h)));
                }
                v.placed = pictures_.upright(*v.pic, v.w, v.h, v.pw, v.ph);
            } else {
                v.placed = pictures_.sprite(*v.pic, v.w, v.h, v.dst.w, v.dst.h, deg);
            }
            const Pictures::Placed& p = v.placed;
            if (p.t.tex && p.t.opaque && s.opacity >= 1 && k == 0) {
                const SDL_FRect at = stretched(v);
                const int x0 = int(std::ceil(at.x)), y0 = int(std::ceil(at.y));
                cover_.push_back(
                    {x0, y0, int(std::floor(at.x + at.w)) - x0, int(std::floor(at.y + at.h)) - y0});
            }
        }
}

SDL_FRect Renderer::stretched(const Seen& v) {
    const Pictures::Placed& p = v.placed;
    const float sx = float(v.dst.w) / float(v.pw), sy = float(v.dst.h) / float(v.ph);
    return {float(v.dst.x) + sx * float(p.dx), float(v.dst.y) + sy * float(p.dy), sx * float(p.t.w),
            sy * float(p.t.h)};
}

void Renderer::draw_world() {
    const float sw = sw_, sh = sh_, ppu = ppu_;
    for (const Layer& l : layers_)
        for (const Seen& v : l.seen) {
            const Sprite& s = *v.o->sprite;
            const std::string& pic = *v.pic;
            const float cx = v.cx, cy = v.cy, w = v.w, h = v.h;
            Uint8 alpha = Uint8(std::clamp(s.opacity, 0.0f, 1.0f) * 255);
            if (s.tile > 0) {
                // A seamless tile laid across the rectangle, anchored to the world.
                float tw = s.tile * ppu, th = tw / std::max(pictures_.aspect(pic), 0.01f);
                if (tw < 1 || th < 1) continue;
                float left = cx - w / 2, top = cy - h / 2;
                float x0 = std::max(left, 0.0f), x1 = std::min(left + w, sw);
                float y0 = std::max(top, 0.0f), y1 = std::min(top + h, sh);
                if (x0 >= x1 || y0 >= y1) continue;
                // Tiles are aligned to the rectangle's bottom left (a world point).
                float bottom = top + h;
                SDL_Rect clip{int(std::floor(x0)), int(std::floor(y0)), int(std::ceil(x1 - x0)) + 1,
                              int(std::ceil(y1 - y0)) + 1};
                painter_->clip(&clip);
                int i0 = int(std::floor((x0 - left) / tw)), i1 = int(std::ceil((x1 - left) / tw));
                int j0 = int(std::floor((bottom - y1) / th)),
                    j1 = int(std::ceil((bottom - y0) / th));
                for (int j = j0; j < j1; ++j) {
                    int yb = int(std::floor(bottom - float(j) * th));
                    int yt = int(std::floor(bottom - float(j + 1) * th));
                    for (int i = i0; i < i1; ++i) {
                        int xl = int(std::floor(left + float(i) * tw));
                        int xr = int(std::floor(left + float(i + 1) * tw));
                        // Tiles differ by a pixel where their edges round apart:
                        // each width has its own copy.
                        Pictures::Placed p = pictures_.sprite(pic, tw, th, xr - xl, yb - yt, 0);
                        if (p.t.tex) painter_->copy(p.t, xl + p.dx, yt + p.dy, alpha);
                    }
                }
                painter_->clip(nullptr);
                continue;
            }
            const SDL_Rect& dst = v.dst;
            if (const Pictures::Placed& p = v.placed; p.t.tex) {
                if (v.pw != dst.w || v.ph != dst.h) {
                    // Made at another size: stretched over its pixels.
                    const SDL_FRect at = stretched(v);
                    if (v.turn == 0) {
                        painter_->stretch(p.t, at, alpha);
                    } else {
                        const float sx = at.w / float(p.t.w), sy = at.h / float(p.t.h);
                        painter_->turned(p.t, at, v.turn,
                                         {sx * (w / 2 - float(p.dx)), sy * (h / 2 - float(p.dy))},
                                         alpha);
                    }
                } else if (v.turn == 0) {
                    painter_->copy(p.t, dst.x + p.dx, dst.y + p.dy, alpha);
                } else {
                    // Turned about the sprite's centre, which lies (dx, dy) further
                    // from the corner of its visible pixels.
                    SDL_FRect at{float(dst.x + p.dx), float(dst.y + p.dy), float(p.t.w),
                                 float(p.t.h)};
                    painter_->turned(p.t, at, v.turn, {w / 2 - float(p.dx), h / 2 - float(p.dy)},
                                     alpha);
                }
                continue;
            }
            // No room for more turned copies: turned as it is drawn, about the
            // sprite's centre, at half its size within the cut rectangle.
            Texture t = pictures_.exact(pic, w, h, dst.w, dst.h);
            if (!t.tex) continue;
            SDL_FRect fdst{float(dst.x), float(dst.y), float(dst.w), float(dst.h)};
            painter_->turned(t, fdst, -double(v.o->rot()), {w / 2, h / 2}, alpha);
        }
}

// ---------------------------------------------------------------------------
// [SECTION] the GUI pass
// ---------------------------------------------------------------------------

void Renderer::flush_fills() {
    if (fills_.empty()) return;
    // An opaque colour covers what is under it: copied, not blended.
    const bool opaque = (fill_color_ & 0xff) == 0xff;
    painter_->fill(fills_.data(), int(fills_.size()), fill_color_, !opaque);
    fills_.clear();
}

void Renderer::draw_gui_list(Engine& e) {
    // Fills of one colour in a row (the minimap's dots of one kind) go to the
    // renderer together, in their order.
    fills_.clear();
    for (const GuiCommand& c : e.gui().list()) {
        if (!(c.width > 0) || !(c.height > 0)) continue;
        if (c.kind == GuiCommand::Kind::Fill) {
            if (c.color != fill_color_) flush_fills();
            fill_color_ = c.color;
            fills_.push_back({c.left, c.top, c.width, c.height});
            continue;
        }
        flush_fills();
        if (c.kind == GuiCommand::Kind::Frame) {
            float d = std::max(1.0f, c.size);
            SDL_FRect sides[4] = {{c.left, c.top, c.width, d},
                                  {c.left, c.top + c.height - d, c.width, d},
                                  {c.left, c.top, d, c.height},
                                  {c.left + c.width - d, c.top, d, c.height}};
            painter_->fill(sides, 4, c.color, true);
        } else if (c.kind == GuiCommand::Kind::Text) {
            text_.draw(c.texture, {c.left, c.top, c.width, c.height},
                       std::max(1, int(std::lround(c.size))), true, 0, c.color);
        } else if (c.kind == GuiCommand::Kind::Box) {
            RoundRect rr{int(std::lround(c.width)),
                         int(std::lround(c.height)),
                         4,
                         kFrameFill,
                         kFrameEdge,
                         2};
            shapes_.draw(rr, c.left, c.top);
        } else {
            Texture t = pictures_.get(c.texture, c.width, c.height);
            if (!t.tex) continue;
            // Inset by the frame's edge, so the fill sits inside the box.
            SDL_FRect dst{c.left + 2, c.top + 2, std::max(0.0f, c.width - 4), c.height - 4};
            painter_->picture(t.tex, dst, 0xffffffff);
        }
    }
    flush_fills();
}

void Renderer::draw_picture_in(const std::string& stem, SDL_FRect box, bool keep_aspect,
                               uint32_t tint, Uint8 alpha) {
    if (stem.empty() || box.w < 1 || box.h < 1) return;
    SDL_FRect dst = box;
    if (keep_aspect) {
        float a = pictures_.aspect(stem);
        if (box.w / box.h > a) {
            dst.w = box.h * a;
            dst.x = box.x + (box.w - dst.w) / 2;
        } else {
            dst.h = box.w / a;
            dst.y = box.y + (box.h - dst.h) / 2;
        }
    }
    Texture t = pictures_.get(stem, dst.w, dst.h);
    if (!t.tex) return;
    painter_->picture(t.tex, dst, (tint & 0xffffff00) | (unsigned(tint & 0xff) * alpha / 255));
}

void Renderer::draw_tiled(const std::string& stem, SDL_FRect box, float tile) {
    if (stem.empty() || tile < 4) return;
    const float th = tile / std::max(pictures_.aspect(stem), 0.01f);
    Texture t = pictures_.get(stem, tile, th);
    if (!t.tex) return;
    SDL_Rect clip{int(std::floor(box.x)), int(std::floor(box.y)), int(std::ceil(box.w)),
                  int(std::ceil(box.h))};
    painter_->clip(&clip);
    // Whole pixels, so the tiles meet without seams.
    const int tw = int(std::ceil(tile)), tht = int(std::ceil(th));
    for (int y = clip.y; y < clip.y + clip.h; y += tht)
        for (int x = clip.x; x < clip.x + clip.w; x += tw)
            painter_->picture(t.tex, {float(x), float(y), float(tw), float(tht)}, 0xffffffff);
    painter_->clip(nullptr);
}

// ---------------------------------------------------------------------------
// [SECTION] widgets
// ---------------------------------------------------------------------------

void Renderer::draw_widget(Engine& e, const Widget& w, const ScreenRect& sr, float scale) {
    SDL_FRect rect{sr.left, sr.top, sr.width, sr.height};
    if (rect.w < 1 || rect.h < 1) return;
    int iw = int(std::lround(rect.w)), ih = int(std::lround(rect.h));
    int font_px = std::max(1, int(std::lround(float(w.font_size) * scale)));
    switch (w.kind) {
        case Widget::Kind::Panel: {
            // A panel without a background is a frame that only places its children.
            float edge = std::max(1.0f, 2 * scale);
            if (w.veil) {
                // A panel that asks for the player's whole attention dims the screen behind it.
                SDL_FRect all{0, 0, e.screen_w(), e.screen_h()};
                painter_->fill(&all, 1, w.veil, true);
            }
            if (w.background)
                shapes_.draw({iw, ih, 14 * scale, w.background, kPanelEdge, edge}, rect.x, rect.y);
            if (!w.picture.empty())
                draw_picture_in(
                    w.picture, {rect.x + edge, rect.y + edge, rect.w - 2 * edge, rect.h - 2 * edge},
                    false, 0xffffffff);
            if (!w.text.empty())
                text_.draw(w.text, rect, font_px, w.bold, w.align, w.color ? w.color : kTextLight);
            if (w.scrolls && w.content_h > w.h && w.h > 0) {
                // A thumb at the right edge shows there is more, and where the view is.
                const float track = rect.h - 8 * scale;
                const float th = std::max(24 * scale, track * w.h / w.content_h);
                const float ty =
                    rect.y + 4 * scale +
                    (track - th) * std::clamp(w.scroll / (w.content_h - w.h), 0.0f, 1.0f);
                const float tw = 4 * scale;
                shapes_.draw(
                    {int(std::lround(tw)), int(std::lround(th)), tw / 2, kButtonEdge, 0, 0},
                    rect.x + rect.w - tw - 3 * scale, ty);
            }
            break;
        }
        case Widget::Kind::Text: {
            if (w.background) shapes_.draw({iw, ih, 6 * scale, w.background, 0, 0}, rect.x, rect.y);
            text_.draw(w.text, rect, font_px, w.bold, w.align, w.color);
            break;
        }
        case Widget::Kind::Image:
            if (w.background) {
                // The bands beside a picture kept at its own shape.
                painter_->fill(&rect, 1, w.background, true);
            }
            if (w.tile > 0)
                draw_tiled(w.picture, rect, w.tile * scale);
            else
                draw_picture_in(w.picture, rect, true, w.color ? w.color : 0xffffffff);
            break;
        case Widget::Kind::Slider: {
            float edge = std::max(1.0f, scale);
            float radius = rect.h / 2;
            shapes_.draw(
                {iw, ih, radius, w.background ? w.background : kSliderTrack, kButtonEdge, edge},
                rect.x, rect.y);
            float shown = w.countdown ? w.max - w.value : w.value;
            float frac = w.max > 0 ? std::clamp(shown / w.max, 0.0f, 1.0f) : 0.0f;
            if (!std::isfinite(frac)) frac = 0;
            float inset = 2 * edge;
            float fw = (rect.w - 2 * inset) * frac, fh = rect.h - 2 * inset;
            if (fw >= 1 && fh >= 1)
                shapes_.draw({int(std::lround(fw)), int(std::lround(fh)), fh / 2, w.color, 0, 0},
                             rect.x + inset, rect.y + inset);
            break;
        }
        case Widget::Kind::Button: {
            const Input& in = e.input();
            float px = in.pointer.x, py = e.screen_h() - in.pointer.y;
            bool over_pointer =
                px >= rect.x && px < rect.x + rect.w && py >= rect.y && py < rect.y + rect.h;
            bool pressed = w.interactable && in.pointer_held && over_pointer;
            bool hover = w.interactable && hover_ && hover_x_ >= rect.x &&
                         hover_x_ < rect.x + rect.w && hover_y_ >= rect.y &&
                         hover_y_ < rect.y + rect.h;
            uint32_t base = w.background ? w.background : kButtonFill;
            uint32_t fill = !w.interactable || w.dimmed ? kButtonDisabled
                            : pressed ? (w.background ? shade(base, 0.7f) : kButtonPressed)
                            : hover   ? (w.background ? shade(base, 1.2f) : kButtonHover)
                                      : base;
            float edge = std::max(1.0f, 2 * scale);
            shapes_.draw({iw, ih, 10 * scale, fill, kButtonEdge, edge}, rect.x, rect.y);
            Uint8 alpha = !w.interactable ? 110 : w.dimmed ? 170 : 255;
            float sink = pressed ? std::max(1.0f, scale) : 0.0f;  // the face sinks when pressed
            uint32_t tc = (w.color ? w.color : kTextLight) & 0xffffff00;
            tc |= uint32_t(alpha) * (w.color ? (w.color & 0xff) : 255) / 255;
            ScreenRect cap = caption_rect(w, sr, scale);
            if (!w.picture.empty()) {
                float side = std::min(rect.w, rect.h) - 14 * scale;
                bool with_caption = cap.width > 0;
                float ix = with_caption ? rect.x + 8 * scale : rect.x + (rect.w - side) / 2;
                draw_picture_in(w.picture, {ix, rect.y + (rect.h - side) / 2 + sink, side, side},
                                true, 0xffffffff, alpha);
                if (with_caption)
                    text_.draw(w.text, {cap.left, cap.top + sink, cap.width, cap.height}, font_px,
                               w.bold, -1, tc);
            } else {
                text_.draw(w.text, {cap.left, cap.top + sink, cap.width, cap.height}, font_px,
                           w.bold, 0, tc);
            }
            break;
        }
    }
}

// ---------------------------------------------------------------------------
// [SECTION] the house advert
// ---------------------------------------------------------------------------

void Renderer::draw_advert(Engine& e) {
    const float sw = e.screen_w(), sh = e.screen_h(), s = e.ui_scale();
    SDL_FRect all{0, 0, sw, sh};
    painter_->fill(&all, 1, 0x000000a6, true);
    // As wide as the screen allows, up to 620 units.
    float cw = std::min(620.0f, e.ui_width() - 16) * s, ch = 300 * s;
    float x = (sw - cw) / 2, y = (sh - ch) / 2;
    shapes_.draw({int(std::lround(cw)), int(std::lround(ch)), 18 * s, 0x26361fff, kPanelEdge,
                  std::max(1.0f, 2 * s)},
                 x, y);
    float pad = 28 * s;
    // The game's own title picture heads the card.
    draw_picture_in("title", {x + pad, y + pad - 6 * s, 248 * s, 62 * s}, true, 0xffffffff);
    text_.draw(e.ads().text(), {x + pad, y + pad + 76 * s, cw - 2 * pad, 110 * s},
               int(std::lround(26 * s)), false, 0, kTextLight);
    float t = e.ads().shown_for();
    // The card's 6 s as a bar, and when it may be skipped.
    constexpr float kSkipAfter = 2, kLength = 6;
    float bw = cw - 2 * pad, bh = 10 * s;
    float by = y + ch - pad - bh;
    shapes_.draw({int(std::lround(bw)), int(std::lround(bh)), bh / 2, kSliderTrack, 0, 0}, x + pad,
                 by);
    float fw = bw * std::clamp(t / kLength, 0.0f, 1.0f);
    if (fw >= 1)
        shapes_.draw({int(std::lround(fw)), int(std::lround(bh)), bh / 2, 0x8fd14fff, 0, 0},
                     x + pad, by);
    std::string hint = t >= kSkipAfter
                           ? std::string("Tap to skip")
                           : "Skip in " + std::to_string(int(std::ceil(kSkipAfter - t))) + " s";
    text_.draw(hint, {x + pad, by - 40 * s, bw, 32 * s}, int(std::lround(20 * s)), false, 1,
               0xc9d4b8ff);
}

}  // namespace pf::render

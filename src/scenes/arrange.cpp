#include "scenes/arrange.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

namespace ui {

namespace {

bool is_close(const pf::Object& o) {
    const pf::Widget& w = *o.widget;
    return w.kind == pf::Widget::Kind::Button && w.picture == "icon_close" && w.text.empty();
}

bool is_inline(const pf::Object& o) {
    auto k = o.widget->kind;
    return k == pf::Widget::Kind::Button || k == pf::Widget::Kind::Image ||
           k == pf::Widget::Kind::Slider;
}

// A button made narrower than this is no longer comfortable to press.
constexpr float kSmallest = 96;

}  // namespace

// The width a button needs for its caption on one line, units.
float caption_width(const pf::Object& b) {
    return text_width(b) + 12 + (b.widget->picture.empty() ? 0 : b.widget->h + 2);
}

void on_reflow(pf::Object& o, std::function<void(pf::Object&, float, float)> f) {
    if (o.widget) o.widget->reflow = std::move(f);
}

void place(pf::Object& o, Place p) {
    if (!o.widget) return;
    pf::Widget& w = *o.widget;
    w.x = p.x;
    w.y = p.y;
    w.w = p.w;
    w.h = p.h;
    w.ax = p.ax;
    w.ay = p.ay;
}

float text_height(const pf::Object& o, float width) {
    if (!o.widget || o.widget->text.empty()) return 0;
    pf::Engine& e = pf::engine();
    const float s = e.ui_scale();
    const pf::Widget& w = *o.widget;
    const int px = std::max(1, int(std::lround(float(w.font_size) * s)));
    pf::TextBlock b = pf::measure_text(e.text_measure(), w.text, px, w.bold, width * s);
    return std::ceil(b.height / s);
}

float text_width(const pf::Object& o) {
    if (!o.widget || o.widget->text.empty()) return 0;
    pf::Engine& e = pf::engine();
    const float s = e.ui_scale();
    const pf::Widget& w = *o.widget;
    const int px = std::max(1, int(std::lround(float(w.font_size) * s)));
    pf::TextBlock b = pf::measure_text(e.text_measure(), w.text, px, w.bold, 0);
    return std::ceil(b.width / s);
}

pf::Object& meadow_backdrop(const std::string& name) {
    pf::Object& o = image(name, {0, 0, 720, 720}, "ground", nullptr);
    o.widget->fill = true;
    o.widget->tile = 360;  // the tile's own size, about a hand across on a phone
    o.widget->interactable = false;
    return o;
}

void keep_centred(pf::Object& image, float max_w, float aspect, float dy) {
    on_reflow(image, [max_w, aspect, dy](pf::Object& self, float w, float h) {
        const float iw = std::min(max_w, w - 2 * kMargin), ih = iw / aspect;
        place(self, {(w - iw) / 2, (h - ih) / 2 + dy, iw, ih});
    });
}

void column(pf::Object& panel, float room_w, float room_h, Column c) {
    pf::Object* p = &panel;
    const float w = std::min(c.max_w, room_w - 2 * kMargin);
    const float inner = w - 2 * c.pad;

    std::vector<pf::Object*> kids;
    pf::Object* close = nullptr;
    for (const pf::Ref& r : p->children()) {
        pf::Object* k = r.get();
        if (!k || !k->widget) continue;
        if (is_close(*k)) {
            close = k;
            continue;
        }
        if (c.skip_hidden && !k->active_self()) continue;
        kids.push_back(k);
    }
    const float close_side = 56;
    float y = c.pad;
    bool first = true;
    for (size_t i = 0; i < kids.size();) {
        pf::Object* k = kids[i];
        if (!is_inline(*k)) {
            // The first row leaves the top right corner to the close button.
            float tw = first && close ? inner - close_side - kGap : inner;
            float h = std::max(text_height(*k, tw),
                               k->widget->kind == pf::Widget::Kind::Text ? 0.0f : k->widget->h);
            if (k->widget->kind == pf::Widget::Kind::Text && k->widget->background)
                h += 8;  // a strip: its words off its edges
            if (first && close) h = std::max(h, close_side - c.pad + 12);
            place(*k, {c.pad, y, tw, h});
            y += h + c.gap;
            ++i;
            first = false;
            continue;
        }
        // A run of widgets side by side: as many to a row as fit at the
        // width they were made, or, when that is one, two or more at a
        // shared width that still holds each caption on one line.
        size_t end = i;
        while (end < kids.size() && is_inline(*kids[end])) ++end;
        if (first && close) y = std::max(y, 12 + close_side + c.gap);
        while (i < end) {
            size_t n = 1;
            float shared = 0;  // the width of each, when shared
            for (size_t k = end - i; k >= 2; --k) {
                float natural = c.gap * float(k - 1);
                for (size_t j = i; j < i + k; ++j) natural += kids[j]->widget->w;
                if (natural <= inner) {
                    n = k;
                    break;
                }
                const float each = (inner - c.gap * float(k - 1)) / float(k);
                bool holds = true;
                for (size_t j = i; j < i + k && holds; ++j) {
                    const pf::Widget& bw = *kids[j]->widget;
                    holds = each >= std::min(bw.w, kSmallest) &&
                            (bw.text.empty() || caption_width(*kids[j]) <= each);
                }
                if (holds) {
                    n = k;
                    shared = each;
                    break;
                }
            }
            float used = 0, row_h = 0;
            std::vector<std::pair<float, float>> size;  // width, height of each
            for (size_t k = i; k < i + n; ++k) {
                pf::Object& b = *kids[k];
                float bw = shared > 0 ? shared : std::min(b.widget->w, inner);
                float bh = b.widget->h;
                // A caption that needs two lines at this width gets them.
                if (b.widget->kind == pf::Widget::Kind::Button && !b.widget->text.empty() &&
                    b.widget->picture.empty())
                    bh = std::max(bh, text_height(b, bw - 12) + 16);
                size.emplace_back(bw, bh);
                used += bw + (k > i ? c.gap : 0);
                row_h = std::max(row_h, bh);
            }
            float x = c.pad + (inner - used) / 2;
            for (size_t k = i; k < i + n; ++k) {
                auto [bw, bh] = size[k - i];
                place(*kids[k], {x, y + (row_h - bh) / 2, bw, bh});
                x += bw + c.gap;
            }
            y += row_h + c.gap;
            i += n;
        }
        first = false;
    }
    float h = y - c.gap + c.pad;
    if (close) {
        place(*close, {w - close_side - 12, 12, close_side, close_side});
        h = std::max(h, 12 + close_side + 12);
    }

    // Where it stands: within the band its room leaves it.
    const float band_top = c.keep_top + kMargin;
    const float band = room_h - c.keep_top - c.keep_bottom - 2 * kMargin;
    pf::Widget& pw = *p->widget;
    pw.scrolls = h > band;
    pw.content_h = h;
    const float ph = std::min(h, band);
    float px = c.ax <= 0 ? kMargin : c.ax >= 1 ? room_w - kMargin - w : (room_w - w) / 2;
    float py = c.ay <= 0 ? band_top : c.ay >= 1 ? band_top + band - ph : band_top + (band - ph) / 2;
    place(*p, {px, py, w, ph});
}

void arrange_as_column(pf::Object& panel, Column c) {
    on_reflow(panel, [c](pf::Object& self, float w, float h) { column(self, w, h, c); });
}

}  // namespace ui

#include "scenario/layout.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "platform/clear_place.hpp"
#include "platform/engine.hpp"
#include "platform/gui.hpp"
#include "scenario/text.hpp"

namespace pf::scenario {

namespace {

const char* kind_name(Widget::Kind k) {
    switch (k) {
        case Widget::Kind::Panel:
            return "panel";
        case Widget::Kind::Text:
            return "text";
        case Widget::Kind::Image:
            return "image";
        case Widget::Kind::Slider:
            return "slider";
        case Widget::Kind::Button:
            return "button";
    }
    return "widget";
}

/// A shown widget as the screen has it.
struct Placed {
    Object* o = nullptr;
    ScreenRect rect;        // where it stands
    ScreenRect clip;        // where it can be seen: the screen, or the panels it scrolls in
    bool scrolled = false;  // it lies in a scrolling panel
    ScreenRect text_box;    // where its words go (empty: none)
    int font_px = 0;
};

std::vector<Placed> placed(Engine& e) {
    e.layout();
    std::vector<Placed> out;
    const float s = e.ui_scale();
    for (Object* o : e.objects()) {
        if (!o->widget || !o->active() || o->removing()) continue;
        const Widget& w = *o->widget;
        Placed p;
        p.o = o;
        p.rect = e.widget_rect(*o);
        p.clip = e.widget_clip(*o);
        for (Object* up = o->parent().get(); up && !p.scrolled; up = up->parent().get())
            p.scrolled = up->widget && up->widget->scrolls;
        if (!w.text.empty()) {
            if (w.kind == Widget::Kind::Text || w.kind == Widget::Kind::Panel)
                p.text_box = p.rect;
            else if (w.kind == Widget::Kind::Button)
                p.text_box = caption_rect(w, p.rect, s);
            if (p.text_box.width > 0)
                p.font_px = std::max(1, int(std::lround(float(w.font_size) * s)));
        }
        out.push_back(p);
    }
    return out;
}

long px(float v) {
    return std::lround(v);
}

std::string rect_text(const ScreenRect& r) {
    return std::to_string(px(r.left)) + " " + std::to_string(px(r.top)) + " " +
           std::to_string(px(r.width)) + " " + std::to_string(px(r.height));
}

ScreenRect cut(const ScreenRect& a, const ScreenRect& b) {
    float l = std::max(a.left, b.left), t = std::max(a.top, b.top);
    float r = std::min(a.left + a.width, b.left + b.width);
    float d = std::min(a.top + a.height, b.top + b.height);
    return {l, t, std::max(0.0f, r - l), std::max(0.0f, d - t)};
}

bool contains(const ScreenRect& outer, const ScreenRect& in) {
    constexpr float kSlack = 0.5f;
    return in.left >= outer.left - kSlack && in.top >= outer.top - kSlack &&
           in.left + in.width <= outer.left + outer.width + kSlack &&
           in.top + in.height <= outer.top + outer.height + kSlack;
}

bool ancestor(const Object* a, const Object* of) {
    for (const Object* p = of->parent().get(); p; p = p->parent().get())
        if (p == a) return true;
    return false;
}

/// Whether something drawn after widget `i`, with a face of its own (a panel
/// or a page with a background), hides all of `r` where `i` would show: then
/// only what lies on that face can be pressed there. `other` is the widget
/// `i` is weighed against, which hides nothing of it by being there.
bool hidden_under(const std::vector<Placed>& all, size_t i, const ScreenRect& r,
                  size_t other = SIZE_MAX) {
    for (size_t k = i + 1; k < all.size(); ++k) {
        if (k == other) continue;
        const Widget& w = *all[k].o->widget;
        if (w.kind == Widget::Kind::Button || (w.background & 0xff) == 0) continue;
        if (ancestor(all[k].o, all[i].o)) continue;
        if (contains(cut(all[k].rect, all[k].clip), r)) return true;
    }
    return false;
}

/// Where a widget's words stand as the screen draws them: wrapped to their
/// box, placed across by the alignment, centred up and down (a box with room
/// for more than three and a half lines reads from the top).
ScreenRect words_rect(TextMeasure& m, const Placed& p) {
    const Widget& w = *p.o->widget;
    const ScreenRect& box = p.text_box;
    const TextBlock b = measure_text(m, w.text, p.font_px, w.bold, box.width);
    const float lh = m.line_height(p.font_px, w.bold);
    const float total = lh * float(b.lines.size());
    float top = box.top + (box.height - total) / 2;
    if (box.height > lh * 3.5f && total < box.height) top = box.top;
    const float left = w.align < 0   ? box.left
                       : w.align > 0 ? box.left + box.width - b.width
                                     : box.left + (box.width - b.width) / 2;
    return {left, top, b.width, total};
}

/// A text or a panel's words: what of the screen they take, the whole face
/// for a text drawn on a background of its own.
bool has_words(const Placed& p) {
    return p.font_px > 0 && p.o->widget->kind != Widget::Kind::Button;
}
ScreenRect words_area(TextMeasure& m, const Placed& p) {
    const Widget& w = *p.o->widget;
    const bool face = w.kind == Widget::Kind::Text && (w.background & 0xff) != 0;
    return cut(face ? p.rect : words_rect(m, p), p.clip);
}

bool pressable(const Placed& p) {
    const Widget& w = *p.o->widget;
    return w.kind == Widget::Kind::Button && w.interactable;
}

/// What the last GUI pass drew beneath the widgets (the anthill's health bar,
/// the minimap's contents): its fills and texts stand inside the screen's
/// safe edges, and each lies on the face of a widget it is drawn on or clear
/// of every widget a player reads or presses; its texts are large enough to
/// read and fit their box.
int check_gui(Engine& e, const std::vector<Placed>& all, std::ostream& out) {
    constexpr float kSlack = 0.5f;
    int problems = 0;
    auto problem = [&](const std::string& what) {
        out << what << "\n";
        ++problems;
    };
    std::vector<std::pair<const Placed*, ScreenRect>> seen;
    for (const Placed& p : all) {
        const ScreenRect r = cut(p.rect, p.clip);
        if (reads_or_presses(*p.o->widget) && r.width > kSlack && r.height > kSlack)
            seen.push_back({&p, r});
    }
    const ScreenRect safe = e.safe_area();
    TextMeasure& m = e.text_measure();
    for (const GuiCommand& c : e.gui().list()) {
        const bool text = c.kind == GuiCommand::Kind::Text;
        if (!text && c.kind != GuiCommand::Kind::Fill) continue;
        const ScreenRect r{c.left, c.top, c.width, c.height};
        if (!(r.width > 0) || !(r.height > 0)) continue;
        char rgba[10];
        std::snprintf(rgba, sizeof rgba, "#%08x", unsigned(c.color));
        const std::string what =
            text ? "gui text " + quote(c.texture) : "gui fill " + std::string(rgba);
        if (!contains(safe, r)) problem("off screen " + what + ": " + rect_text(r));
        if (text) {
            const int font = std::max(1, int(std::lround(c.size)));
            if (font < kSmallestTextPx)
                problem("small text " + what + ": " + std::to_string(font) + " px, under " +
                        std::to_string(kSmallestTextPx));
            const TextBlock b = measure_text(m, c.texture, font, true, 1e9f);
            if (b.width > r.width + kSlack)
                problem("text does not fit " + what + ": needs " + std::to_string(px(b.width)) +
                        " px across in " + std::to_string(px(r.width)));
        }
        const bool on_face = std::any_of(seen.begin(), seen.end(),
                                         [&](const auto& s) { return contains(s.second, r); });
        if (on_face) continue;
        for (const auto& [p, face] : seen) {
            const ScreenRect both = cut(r, face);
            if (both.width > kSlack && both.height > kSlack)
                problem("gui overlap " + what + " " + quote_name(p->o->name()) + ": " +
                        rect_text(both));
        }
    }
    return problems;
}

}  // namespace

void print_layout(Engine& e, std::ostream& out) {
    for (const Placed& p : placed(e)) {
        out << quote_name(p.o->name()) << " " << kind_name(p.o->widget->kind) << " "
            << rect_text(p.rect);
        if (p.font_px > 0) out << " font " << p.font_px;
        out << "\n";
    }
}

int check_layout(Engine& e, std::ostream& out) {
    const std::vector<Placed> all = placed(e);
    const float sw = e.screen_w(), sh = e.screen_h(), ppmm = e.screen().ppmm;
    constexpr float kSlack = 0.5f;  // rounding of a fractional scale
    const float target = std::max(kSmallestTargetPx, ppmm > 0 ? kTouchMm * ppmm : 0.0f);
    int problems = 0;
    auto problem = [&](const std::string& what) {
        out << what << "\n";
        ++problems;
    };
    for (const Placed& p : all) {
        const Widget& w = *p.o->widget;
        const std::string name = quote_name(p.o->name());
        if (w.kind == Widget::Kind::Button &&
            (p.rect.width + kSlack < target || p.rect.height + kSlack < target))
            problem("small target " + name + ": " + std::to_string(px(p.rect.width)) + " x " +
                    std::to_string(px(p.rect.height)) + " px, under " + std::to_string(px(target)));
        if (p.font_px > 0 && p.font_px < kSmallestTextPx)
            problem("small text " + name + ": " + std::to_string(p.font_px) + " px, under " +
                    std::to_string(kSmallestTextPx));
        // What scrolls may stand below or above the screen; across, it must
        // not. Only what fills the screen reaches into its unsafe edges.
        const ScreenRect& r = p.rect;
        const ScreenRect in = w.fill ? ScreenRect{0, 0, sw, sh} : e.safe_area();
        const bool off_x =
            r.left < in.left - kSlack || r.left + r.width > in.left + in.width + kSlack;
        const bool off_y = !p.scrolled && (r.top < in.top - kSlack ||
                                           r.top + r.height > in.top + in.height + kSlack);
        if (off_x || off_y) problem("off screen " + name + ": " + rect_text(r));
        if (p.font_px > 0) {
            TextMeasure& m = e.text_measure();
            TextBlock b = measure_text(m, w.text, p.font_px, w.bold, p.text_box.width);
            if (!fits_box(m, b, p.font_px, w.bold, p.text_box.width, p.text_box.height))
                problem("text does not fit " + name + ": " + quote(w.text) + " needs " +
                        std::to_string(px(b.width)) + " x " + std::to_string(px(b.height)) +
                        " px in " + std::to_string(px(p.text_box.width)) + " x " +
                        std::to_string(px(p.text_box.height)));
        }
    }
    // Two buttons where one press could mean either, counting only what shows
    // (not what a panel drawn over it hides).
    for (size_t i = 0; i < all.size(); ++i) {
        if (!pressable(all[i])) continue;
        const ScreenRect a = cut(all[i].rect, all[i].clip);
        if (a.width <= 0 || a.height <= 0) continue;
        for (size_t j = i + 1; j < all.size(); ++j) {
            if (!pressable(all[j])) continue;
            const ScreenRect both = cut(a, cut(all[j].rect, all[j].clip));
            if (both.width > kSlack && both.height > kSlack && !hidden_under(all, i, both))
                problem("overlap " + quote_name(all[i].o->name()) + " " +
                        quote_name(all[j].o->name()) + ": " + rect_text(both));
        }
    }
    // A text over another text or over a button: the player reads neither.
    // A label on a button of its own is weighed against the button's caption.
    TextMeasure& m = e.text_measure();
    for (size_t i = 0; i < all.size(); ++i) {
        if (!has_words(all[i])) continue;
        const ScreenRect a = words_area(m, all[i]);
        if (a.width <= 0 || a.height <= 0) continue;
        for (size_t j = 0; j < all.size(); ++j) {
            if (j == i) continue;
            ScreenRect b;
            if (all[j].o->widget->kind == Widget::Kind::Button) {
                if (!ancestor(all[j].o, all[i].o))
                    b = cut(all[j].rect, all[j].clip);
                else if (all[j].font_px > 0)
                    b = cut(words_rect(m, all[j]), all[j].clip);
                else
                    continue;
            } else if (j > i && has_words(all[j])) {
                b = words_area(m, all[j]);
            } else {
                continue;
            }
            const ScreenRect both = cut(a, b);
            if (both.width <= kSlack || both.height <= kSlack) continue;
            if (hidden_under(all, std::min(i, j), both, std::max(i, j))) continue;
            problem("text overlap " + quote_name(all[i].o->name()) + " " +
                    quote_name(all[j].o->name()) + ": " + rect_text(both));
        }
    }
    problems += check_gui(e, all, out);
    return problems;
}

}  // namespace pf::scenario

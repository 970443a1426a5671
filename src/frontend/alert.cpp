// The raid alert's banner and arrow (alert.hpp says what they do): the words
// for what comes, the insects it follows, where the banner and the arrow
// stand, and the tap that moves the view.
//
// [SECTION] the insects an alert follows, and its words
// [SECTION] the alert's frame
// [SECTION] where the banner stands
// [SECTION] the arrow
// [SECTION] the tap that moves the view
#include "frontend/alert.hpp"

#include <algorithm>
#include <cmath>

#include "base/names.hpp"
#include "enemies/raid.hpp"
#include "platform/text_measure.hpp"

namespace {

// ---------------------------------------------------------------------------
// [SECTION] the insects an alert follows, and its words
// ---------------------------------------------------------------------------

bool alive(const pf::Ref& r) {
    pf::Object* o = r.get();
    return o && !o->removing() && o->active();
}

void drop_dead(std::vector<pf::Ref>& v) {
    v.erase(std::remove_if(v.begin(), v.end(), [](const pf::Ref& r) { return !alive(r); }),
            v.end());
}

bool has(const std::vector<pf::Ref>& v, const pf::Object* o) {
    return std::any_of(v.begin(), v.end(), [o](const pf::Ref& r) { return r.get() == o; });
}

int raid_count(const pf::Ref& reid) {
    pf::Object* o = reid.get();
    raid* r = o ? o->get<raid>() : nullptr;
    return r ? r->colraid : -1;
}

// The kinds of intruder a player tells apart, by the names the meadow gives them.
enum Kind { kBee, kBedbug, kSpider, kHostileAnt, kKinds };
Kind kind_of(const pf::Object& o) {
    if (o.tag() == tags::kHostileAnt) return kHostileAnt;
    const std::string& n = o.name();
    if (n.rfind("bee", 0) == 0) return kBee;
    if (n.rfind("clop", 0) == 0) return kBedbug;
    return kSpider;
}

}  // namespace

std::string alert::describe(const std::vector<pf::Ref>& insects) {
    static const char* const one[kKinds] = {"a bee", "a bedbug", "a spider", "a hostile ant"};
    static const char* const many[kKinds] = {"bees", "bedbugs", "spiders", "hostile ants"};
    int n[kKinds] = {};
    for (const pf::Ref& r : insects)
        if (pf::Object* o = r.get()) ++n[kind_of(*o)];
    std::vector<int> order;
    for (int k = 0; k < kKinds; ++k)
        if (n[k] > 0) order.push_back(k);
    // Stable, so kinds of equal number keep the order of Kind. One bee, four spiders and two
    // bedbugs read "4 spiders, 2 bedbugs and a bee".
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return n[a] > n[b]; });
    std::string s;
    for (size_t i = 0; i < order.size(); ++i) {
        int k = order[i];
        if (i > 0) s += i + 1 == order.size() ? " and " : ", ";
        s += n[k] == 1 ? std::string(one[k]) : std::to_string(n[k]) + " " + many[k];
    }
    return s;
}

// ---------------------------------------------------------------------------
// [SECTION] the alert's frame
// ---------------------------------------------------------------------------

void alert::on_create() {
    raids = raid_count(reid);
    pf::engine().each_tagged(tags::kInsect,
                             [&](pf::Object& o) { newest = std::max(newest, o.serial()); });
}

void alert::on_tick() {
    pf::Engine& e = pf::engine();
    drop_dead(threat);
    drop_dead(inside);
    const bool was_quiet = threat.empty();

    // A wave sent since the last tick: the insects made since then, but the
    // big bedbug of the side timer, which comes on its own.
    int now = raid_count(reid);
    uint64_t top = newest;
    std::vector<pf::Ref> fresh;
    e.each_tagged(tags::kInsect, [&](pf::Object& o) {
        top = std::max(top, o.serial());
        if (o.serial() > newest && o.name() != variants::kBigBedbugCopy) fresh.push_back(o.ref());
    });
    newest = top;
    std::string caption;
    if (raids >= 0 && now > raids && !fresh.empty()) {
        for (const pf::Ref& r : fresh)
            if (!has(threat, r.get())) threat.push_back(r);
        caption = "Raid: " + describe(fresh);
        // The first raid of a game says what to do about it, where the
        // banner has room for it.
        int size = kBannerFont;
        if (now == 1) {
            for (int px : {kBannerFont, kBannerSmallFont})
                if (fits(caption + kFirstRaid, px)) {
                    caption += kFirstRaid;
                    size = px;
                    break;
                }
        }
        if (pf::Object* b = banner.get(); b && b->widget) b->widget->font_size = size;
    }
    raids = now;

    // Insects that walk into the alarm zone for the first time.
    if (pf::Object* hill = mi.get()) {
        const pf::Vec2 at = hill->pos().xy();
        std::vector<pf::Ref> came;
        auto look_at = [&](pf::Object& o) {
            if ((o.pos().xy() - at).length() >= zone || has(inside, &o)) return;
            inside.push_back(o.ref());
            if (!has(threat, &o)) {
                threat.push_back(o.ref());
                came.push_back(o.ref());
            }
        };
        e.each_tagged(tags::kInsect, look_at);
        e.each_tagged(tags::kHostileAnt, look_at);
        if (caption.empty() && was_quiet && !came.empty())
            caption = "At the anthill: " + describe(came);
    }

    if (!caption.empty()) pf::set_text(banner, caption);
}

// ---------------------------------------------------------------------------
// [SECTION] where the banner stands
// ---------------------------------------------------------------------------

// After the frame's ticks and the widgets' arranging: the panels opened or
// moved this frame stand where they are drawn.
void alert::on_gui() {
    // The banner waits while it would cover an open panel, and comes back
    // when that closes.
    pf::show(banner, !threat.empty() && !covers(banner));
    place_arrow();
}

bool alert::fits(const std::string& caption, int size) const {
    pf::Object* b = banner.get();
    if (!b || !b->widget) return true;
    pf::Engine& e = pf::engine();
    // Its size as placed (it may not show yet, so it stands nowhere).
    const float s = e.ui_scale();
    pf::Widget w = *b->widget;
    w.text = caption;
    const pf::ScreenRect box = pf::caption_rect(w, {0, 0, w.w * s, w.h * s}, s);
    const int px = std::max(1, int(std::lround(float(size) * s)));
    pf::TextMeasure& m = e.text_measure();
    const pf::TextBlock t = pf::measure_text(m, caption, px, b->widget->bold, box.width);
    return pf::fits_box(m, t, px, b->widget->bold, box.width, box.height);
}

bool alert::covers(const pf::Ref& what) const {
    pf::Object* o = what.get();
    if (!o || !o->widget) return false;
    pf::Engine& e = pf::engine();
    const pf::ScreenRect r = e.widget_rect(*o);
    for (const pf::ScreenRect& t : taken(*o))
        if (r.overlaps(t)) return true;
    return false;
}

std::vector<pf::ScreenRect> alert::taken(const pf::Object& self) const {
    pf::Engine& e = pf::engine();
    std::vector<pf::ScreenRect> places;
    auto of_hud = [&](const pf::Object* o) {
        return std::any_of(hud.begin(), hud.end(), [o](const pf::Ref& r) { return r.get() == o; });
    };
    // The panels open now: each one seen, with all it holds. The HUD's own
    // frames, among which the banner is placed, are not of them.
    for (const pf::Listed& l : e.widget_objects()) {
        pf::Object* o = l.o;
        if (o == &self || !o->active() || o->removing()) continue;
        if (o->widget->kind != pf::Widget::Kind::Panel || o->widget->background == 0) continue;
        if (o->widget->fill || of_hud(o)) continue;
        places.push_back(e.widget_rect(*o));
    }
    return places;
}

// ---------------------------------------------------------------------------
// [SECTION] the arrow
// ---------------------------------------------------------------------------

pf::Object* alert::nearest_unseen() const {
    pf::Engine& e = pf::engine();
    pf::Object* c = cam.get();
    if (!c) return nullptr;
    pf::Object* best = nullptr;
    float best_d = 0;
    for (const pf::Ref& r : threat) {
        pf::Object* o = r.get();
        if (!o) continue;
        pf::Vec3 s = e.world_to_screen(*c, o->pos());
        if (s.x >= 0 && s.x < e.screen_w() && s.y >= 0 && s.y < e.screen_h()) continue;
        float d = (o->pos().xy() - c->pos().xy()).length();
        // A NaN distance taken as the first best would never be replaced, as d < NaN is false.
        if (!std::isfinite(d)) continue;
        if (!best || d < best_d) {
            best = o;
            best_d = d;
        }
    }
    return best;
}

void alert::place_arrow() {
    pf::Object* a = arrow.get();
    if (!a || !a->widget) return;
    pf::Object* target = nearest_unseen();
    pf::Object* c = cam.get();
    a->set_active(target != nullptr);
    if (!target || !c) return;
    pf::Engine& e = pf::engine();
    // From the screen's middle toward the insect, to where that line leaves
    // the screen, held a margin inside its edge.
    const float w = e.screen_w(), h = e.screen_h(), s = e.ui_scale();
    const pf::ScreenRect safe = e.safe_area();
    pf::Vec3 p = e.world_to_screen(*c, target->pos());
    float dx = p.x - w / 2, dy = p.y - h / 2;        // origin bottom left: dy up
    if (!std::isfinite(dx) || !std::isfinite(dy)) {  // an insect nowhere on the meadow
        a->set_active(false);
        return;
    }
    // Clear of the bars along the top (and the banner under them, where it
    // stands there) and the bottom.
    float top_clear = kTopInset * s;
    if (pf::Object* b = banner.get(); b && b->active() && b->widget) {
        pf::ScreenRect r = e.widget_rect(*b);
        top_clear = std::max(top_clear, r.top + r.height + 8 * s);
    }
    const float size = a->widget->w * s, side = size / 2 + 12 * s;
    const float above = size / 2 + top_clear, below = size / 2 + kBottomInset * s;
    float kx = std::fabs(dx) > 0 ? (w / 2 - side) / std::fabs(dx) : 1e9f;
    float ky = std::fabs(dy) > 0 ? (h / 2 - (dy > 0 ? above : below)) / std::fabs(dy) : 1e9f;
    float k = std::max(0.0f, std::min(kx, ky));
    float cx = w / 2 + dx * k, cy = h / 2 - dy * k;  // top-left origin
    // A screen too short for the band between the bars: just under the top ones.
    cy = above <= h - below ? std::clamp(cy, above, h - below) : above;
    // Off what is pressed there: along its edge to the nearest free place.
    const bool on_side = kx < ky && above <= h - below;
    const float lo = on_side ? above : side, hi = on_side ? h - below : w - side;
    float& along = on_side ? cy : cx;
    const float from = along, step = size / 4;
    std::vector<pf::ScreenRect> pressed = pressed_places(*a);
    for (const pf::ScreenRect& r : taken(*a)) pressed.push_back(r);
    auto clear_of_presses = [&] {
        const float l = cx - size / 2, t = cy - size / 2;
        for (const pf::ScreenRect& r : pressed)
            if (std::min(l + size, r.left + r.width) - std::max(l, r.left) > 0.5f &&
                std::min(t + size, r.top + r.height) - std::max(t, r.top) > 0.5f)
                return false;
        return true;
    };
    bool clear = clear_of_presses();
    for (int n = 1; !clear && n < 400; ++n) {
        bool within_edge = false;
        for (float sign : {1.0f, -1.0f}) {
            const float at = from + sign * step * float(n);
            if (clear || at < lo || at > hi) continue;
            within_edge = true;
            along = at;
            clear = clear_of_presses();
        }
        if (!within_edge) break;
    }
    // Nowhere free on that edge (a panel lies along it): it waits.
    if (!clear) {
        a->set_active(false);
        return;
    }
    // Within the screen's safe edges (a notch): a widget stands in them.
    cx = std::clamp(cx, safe.left + size / 2 + 4 * s,
                    std::max(safe.left + size / 2, safe.left + safe.width - size / 2 - 4 * s));
    cy = std::clamp(cy, safe.top + size / 2,
                    std::max(safe.top + size / 2, safe.top + safe.height - size / 2));
    a->widget->ax = a->widget->ay = 0;
    a->widget->x = (cx - size / 2 - safe.left) / s;
    a->widget->y = (cy - size / 2 - safe.top) / s;
    int dir = int(std::lround(std::atan2(dy, dx) / (3.14159265f / 4)));
    a->widget->picture = arrows + std::to_string(((dir % 8) + 8) % 8);
}

std::vector<pf::ScreenRect> alert::pressed_places(const pf::Object& self) const {
    pf::Engine& e = pf::engine();
    std::vector<pf::ScreenRect> places;
    if (pf::Object* m = keep_clear.get(); m && m->widget && m->active())
        places.push_back(e.widget_rect(*m));
    for (const pf::Listed& l : e.widget_objects()) {
        pf::Object* o = l.o;
        if (o == &self || !o->active() || o->removing()) continue;
        if (o->widget->kind != pf::Widget::Kind::Button || !o->widget->interactable) continue;
        places.push_back(e.widget_rect(*o));
    }
    return places;
}

// ---------------------------------------------------------------------------
// [SECTION] the tap that moves the view
// ---------------------------------------------------------------------------

void alert::look() {
    pf::Object* c = cam.get();
    if (!c) return;
    pf::Object* best = nullptr;
    float best_d = 0;
    for (const pf::Ref& r : threat) {
        pf::Object* o = r.get();
        if (!o) continue;
        float d = (o->pos().xy() - c->pos().xy()).length();
        if (!std::isfinite(d)) continue;
        if (!best || d < best_d) {
            best = o;
            best_d = d;
        }
    }
    if (!best) return;
    pf::Vec3 at = best->pos();
    if (!std::isfinite(at.x) || !std::isfinite(at.y)) return;
    // Only the ground position moves and the camera keeps its z. With panx 95, an insect at x 120
    // brings the view to 95.
    c->set_pos({std::clamp(at.x, -panx, panx), std::clamp(at.y, -pany, pany), c->pos().z});
}

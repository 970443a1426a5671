#include "frontend/hint.hpp"

#include <algorithm>
#include <cmath>

#include "colony/manager.hpp"
#include "enemies/raid.hpp"
#include "platform/clear_place.hpp"

void hint::on_create() {
    // "ng" is still 0 on a new game's first visit: the colony marks it later.
    if (pf::store_int("ng") == 0) pf::store_set("hint", kFirstTap);
}

int hint::step() const {
    return pf::store_int("hint");
}

bool hint::raid_near() const {
    pf::Object* d = reid.get();
    raid* r = d ? d->get<raid>() : nullptr;
    return r && r->colraid == 0 && r->t <= lead;
}

void hint::on_tick() {
    pf::Object* hill = mi.get();
    manager* c = hill ? hill->get<manager>() : nullptr;
    // The home panel opened (a tap on the entrance, or its button): the first
    // tap is done, and the first raid's warning waits for its time.
    if (c && c->openshop && step() == kFirstTap) pf::store_set("hint", kFirstRaid);
    // A defender ordered, or the raid come: nothing left to teach.
    if (step() == kFirstRaid) {
        pf::Object* d = reid.get();
        raid* r = d ? d->get<raid>() : nullptr;
        if ((c && c->defenders.ordered > 0) || (r && r->colraid > 0)) pf::store_set("hint", kDone);
    }
    const int s = step();
    pf::Object* p = page.get();
    const bool due = s == kFirstTap || (s == kFirstRaid && raid_near());
    const bool page_open = p && p->active();
    pf::Object* button = order.get();
    at_order =
        due && s == kFirstRaid && !page_open && c && c->openshop && button && button->active();
    // The ring stands on the anthill: with the anthill off the screen, the
    // line waits too.
    bool in_view = true;
    if (pf::Object* at = luch.get(); at && cam.get()) {
        pf::Engine& e = pf::engine();
        const pf::Vec3 q = e.world_to_screen(*cam.get(), at->pos());
        in_view = q.x >= 0 && q.x <= e.screen_w() && q.y >= 0 && q.y <= e.screen_h();
    }
    shown = due && in_view && !page_open && !(c && c->offgui);
    if (shown) pf::set_text(line, s == kFirstTap ? kTapText : kRaidText);
    pf::show(line, shown);
    // The order button itself lights up, on and off, while it is the one to press.
    if (pf::Object* b = order.get(); b && b->widget) {
        const bool lit = at_order && std::fmod(t, 1.0f) < 0.6f;
        if (lit)
            b->widget->background = kLit;
        else if (b->widget->background == kLit)
            b->widget->background = 0;
    }
    if (!shown && !at_order) return;
    t += pf::engine().real_dt();
    if (shown && !place_line()) pf::show(line, false);
}

bool hint::place_line() {
    // The line stands under the ring, or over it, where it covers nothing a
    // player reads or presses; as near the ring as it can, and on the screen.
    pf::Object* l = line.get();
    pf::Object* at = luch.get();
    pf::Object* view = cam.get();
    if (!l || !l->widget || !at || !view) return true;
    pf::Engine& e = pf::engine();
    pf::Widget& w = *l->widget;
    const float s = e.ui_scale(), ppu = e.pixels_per_unit(*view);
    const pf::ScreenRect safe = e.safe_area();
    const pf::Vec3 q = e.world_to_screen(*view, at->pos());
    // The ring's middle and half its height, in units of the safe area.
    const float cx = (q.x - safe.left) / s, cy = (e.screen_h() - q.y - safe.top) / s;
    const float ring = size * ppu * 0.75f / s;
    const float room_w = safe.width / s, room_h = safe.height / s;
    w.ax = w.ay = 0;
    const std::vector<pf::ScreenRect> taken = pf::taken_places(e, l);
    auto clear = [&](float x, float y, float lw) {
        const pf::ScreenRect r{safe.left + x * s, safe.top + y * s, lw * s, w.h * s};
        return std::none_of(taken.begin(), taken.end(),
                            [&](const pf::ScreenRect& o) { return r.overlaps(o); });
    };
    const float below = cy + ring + 8, above = cy - ring - 8 - w.h;
    const float widths[] = {std::min(kLineW, room_w - 20), std::min(kNarrowW, room_w - 20)};
    // Nearest the ring first: under it or over it, then a step further away
    // each time, a wide line before a narrow one at each distance.
    for (float d = 0; d < room_h; d += kStep)
        for (float lw : widths) {
            const float lo = 10, hi = std::max(lo, room_w - 10 - lw);
            const float mid = std::clamp(cx - lw / 2, lo, hi);
            for (float y : {below + d, above - d}) {
                if (y < 10 || y + w.h > room_h - 10) continue;
                // From under the ring outwards, a step at a time either way.
                for (float step = 0; step <= hi - lo + kStep; step += kStep)
                    for (float x : {mid - step, mid + step}) {
                        if (x < lo - 0.5f || x > hi + 0.5f || !clear(x, y, lw)) continue;
                        w.w = lw;
                        w.x = x;
                        w.y = y;
                        return true;
                    }
            }
        }
    // Nowhere free (a small screen with a panel open): the ring alone.
    return false;
}

void hint::on_gui() {
    pf::Engine& e = pf::engine();
    const float pulse = 1.15f + 0.2f * std::sin(t * 6.2832f);
    // On the home panel: a ring about the defender's order button, where it shows.
    if (pf::Object* b = order.get(); at_order && b && b->widget) {
        pf::ScreenRect r = e.widget_rect(*b), clip = e.widget_clip(*b);
        if (!r.overlaps(clip)) return;
        const float w = r.width * (pulse - 0.05f), h = r.height * (pulse + 0.25f);
        e.gui().texture(ring, r.left + r.width / 2 - w / 2, r.top + r.height / 2 - h / 2, w, h);
        return;
    }
    // The ring goes with its line (hidden with the rest of the HUD), or
    // alone where the line finds no room.
    if (!shown) return;
    pf::Object* at = luch.get();
    pf::Object* view = cam.get();
    if (!at || !view) return;
    pf::Vec3 q = e.world_to_screen(*view, at->pos());
    // A ring a little wider than the entrance, breathing once a second.
    float d = size * e.pixels_per_unit(*view) * pulse;
    e.gui().texture(ring, q.x - d / 2, e.screen_h() - q.y - d / 2, d, d);
}

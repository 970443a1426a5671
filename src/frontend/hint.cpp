#include "frontend/hint.hpp"

#include <algorithm>
#include <cmath>

#include "colony/manager.hpp"

void hint::on_create() {
    // "ng" is still 0 on a new game's first visit: the colony marks it later.
    if (pf::store_int("ng") == 0) pf::store_set("hint", 1);
}

bool hint::waiting() const {
    return pf::store_int("hint") == 1;
}

void hint::on_tick() {
    pf::Object* hill = mi.get();
    manager* c = hill ? hill->get<manager>() : nullptr;
    // The home panel opened (a tap on the entrance, or its button): done.
    if (c && c->openshop && waiting()) pf::store_set("hint", 0);
    pf::Object* p = page.get();
    shown = waiting() && !(p && p->active()) && !(c && c->offgui);
    pf::show(line, shown);
    if (!shown) return;
    t += pf::engine().real_dt();
    // The line stands under the ring.
    pf::Object* l = line.get();
    pf::Object* at = luch.get();
    pf::Object* view = cam.get();
    if (!l || !l->widget || !at || !view) return;
    pf::Engine& e = pf::engine();
    const float s = e.ui_scale(), ppu = e.pixels_per_unit(*view);
    pf::Vec3 q = e.world_to_screen(*view, at->pos());
    l->widget->ax = l->widget->ay = 0;
    // As wide as the screen allows, and kept on it.
    const float room = e.screen_w() / s;
    l->widget->w = std::min(kLineW, room - 20);
    l->widget->x = std::clamp(q.x / s - l->widget->w / 2, 10.0f, room - 10 - l->widget->w);
    l->widget->y = (e.screen_h() - q.y + size * ppu * 0.75f) / s + 8;
}

void hint::on_gui() {
    // The ring goes with its line (hidden with the rest of the HUD).
    pf::Object* l = line.get();
    if (!shown || !l || !l->active()) return;
    pf::Object* at = luch.get();
    pf::Object* view = cam.get();
    if (!at || !view) return;
    pf::Engine& e = pf::engine();
    pf::Vec3 q = e.world_to_screen(*view, at->pos());
    // A ring a little wider than the entrance, breathing once a second.
    float d = size * e.pixels_per_unit(*view) * (1.15f + 0.2f * std::sin(t * 6.2832f));
    e.gui().texture(ring, q.x - d / 2, e.screen_h() - q.y - d / 2, d, d);
}

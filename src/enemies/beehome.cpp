// A bee hive's life: bees on a timer, the defensive swarm at the first damage,
// the damage stages, and the honeycomb it leaves when destroyed.
#include "enemies/beehome.hpp"

#include <array>
#include <climits>

#include "base/counts.hpp"
#include "colony/manager.hpp"
#include "enemies/atacamanager.hpp"
#include "enemies/bee.hpp"
#include "expedition/antreid.hpp"
#include "frontend/sfx.hpp"
#include "platform/clear_place.hpp"

namespace {

// Where the ten bees of the defensive swarm appear around the hive, in order.
constexpr std::array<pf::Vec2, 10> kSwarm{
    {{0, 1}, {1, -1}, {0, -2}, {-2, 2}, {0, 0}, {1, 0}, {2, 1}, {-1, -2}, {-2, 0}, {1, 2}}};

// The hurt hive's bar: a dark frame, amber while more than half stands, then red.
constexpr uint32_t kBarBack = 0x1e2a1ae0;
constexpr uint32_t kBarAmber = 0xf2b02eff;
constexpr uint32_t kBarRed = 0xd93a2bff;

}  // namespace

void beehome::on_create() {
    show_stage(0);
    if (pf::Object* e = pf::find("EventSystem")) events = e->ref();
    if (pf::Object* a = pf::find("mi")) mi = a->ref();
}

void beehome::on_tick() {
    t -= pf::dt();
    if (t <= 0) spawn();
    if (hp >= 80) return;
    if (tipbool == 0) release_swarm();

    if (hp >= 11) {
        // 71..79 shows stage 1, 61..70 stage 2, ... 11..20 stage 7.
        show_stage(8 - (hp - 1) / 10);
    } else if (hp <= 0) {
        // The hunters gathered against a hive have nothing left to wait for.
        if (pf::Object* e = events.get())
            if (auto* org = e->get<antreid>()) org->colgot = 0;
        if (!obj().removing()) counts::bump("hivedown");  // the game's hives torn down
        if (!obj().removing()) sfx::play("fall");
        if (dec && !obj().removing()) pf::copy(dec, obj().pos(), obj().rot());
        pf::remove(obj());
    }
    // 1..10: the last stage shown stays
}

void beehome::on_gui() {
    if (hp >= kFullHp || hp <= 0 || obj().removing()) return;
    pf::Engine& e = pf::engine();
    pf::Object* cam = e.main_camera();
    if (!cam) return;
    // Over the hive, as wide as it, its height a little under a finger's line.
    const float ppu = e.pixels_per_unit(*cam), s = e.ui_scale();
    const pf::Vec3 q = e.world_to_screen(*cam, obj().pos() + pf::Vec3{0, 1.5f, 0});
    const float w = 2 * ppu, h = std::max(6 * s, 0.2f * ppu), edge = 2 * s;
    const pf::ScreenRect frame{q.x - w / 2 - edge, e.screen_h() - q.y - h / 2 - edge, w + 2 * edge,
                               h + 2 * edge};
    // On the screen and clear of every widget, or not at all (most hives lie
    // off the screen: they are let go before the costlier tests below).
    const pf::ScreenRect safe = e.safe_area();
    if (frame.left < safe.left || frame.top < safe.top ||
        frame.left + frame.width > safe.left + safe.width ||
        frame.top + frame.height > safe.top + safe.height)
        return;
    // A hive still under the unexplored cover keeps its secret: the cover
    // takes the taps there, as it does a marking.
    if (e.tappable_at(obj().pos().xy()) != &obj()) return;
    for (const pf::ScreenRect& r : pf::taken_places(e))
        if (frame.overlaps(r)) return;
    e.gui().fill(frame.left, frame.top, frame.width, frame.height, kBarBack);
    e.gui().fill(frame.left + edge, frame.top + edge, w * float(hp) / float(kFullHp), h,
                 hp > kFullHp / 2 ? kBarAmber : kBarRed);
}

void beehome::spawn() {
    const int colm = colony_size();
    if (b) {
        pf::copy(b, obj().pos(), obj().rot());
        if (pf::Object* e = events.get())
            if (auto* swarms = e->get<atacamanager>())
                swarms->colbee =
                    counts::up(swarms->colbee);  // a damaged save may hold the largest count
    }
    if (colm >= 70) {
        t = static_cast<float>(pf::rnd(60, 119));
        if (colm >= 150 && b) pf::copy(b, obj().pos(), obj().rot());  // not counted in colbee
    } else {
        t = static_cast<float>(pf::rnd(100, 199));
    }
}

void beehome::release_swarm() {
    trrr = obj().pos();
    pf::Object* tpl = b.get();
    ::bee* proto = tpl ? tpl->get<::bee>() : nullptr;
    if (proto) proto->stat = ::bee::kKind.march;
    if (tpl)
        for (pf::Vec2 d : kSwarm) pf::copy(b, trrr + pf::Vec3(d.x, d.y, 0), obj().rot());
    if (proto) proto->stat = 0;
    tipbool = 1;
}

void beehome::show_stage(int index) {
    if (index < 0 || index >= static_cast<int>(l.size())) return;
    if (obj().sprite) obj().sprite->picture = l[size_t(index)];
}

int beehome::colony_size() const {
    pf::Object* a = mi.get();
    manager* colony = a ? a->get<manager>() : nullptr;
    return colony ? colony->colm : 0;
}

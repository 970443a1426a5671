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

namespace {

// Where the ten bees of the defensive swarm appear around the hive, in order.
constexpr std::array<pf::Vec2, 10> kSwarm{
    {{0, 1}, {1, -1}, {0, -2}, {-2, 2}, {0, 0}, {1, 0}, {2, 1}, {-1, -2}, {-2, 0}, {1, 2}}};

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
        if (dec && !obj().removing()) pf::copy(dec, obj().pos(), obj().rot());
        pf::remove(obj());
    }
    // 1..10: the last stage shown stays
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

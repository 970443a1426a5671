// A blast's short life and the ants it catches.
#include "enemies/boomc.hpp"

#include "ants/unh.hpp"
#include "ants/unr.hpp"
#include "ants/unv.hpp"
#include "base/counts.hpp"
#include "base/names.hpp"

namespace {
constexpr int kBlastDamage = 7;  // hit points a blast takes from each ant it catches
}

void boomc::on_tick() {
    t -= pf::dt();
    if (t <= 0) pf::remove(obj());
}

void boomc::on_enter(pf::Object& other) {
    const std::string& tag = other.tag();
    if (tag == tags::kWorker) {
        if (auto* w = other.get<unr>()) w->hp = counts::sat_add(w->hp, -kBlastDamage);
        hit(other);
    } else if (tag == tags::kDefender) {
        if (auto* d = other.get<unv>()) d->hp = counts::sat_add(d->hp, -kBlastDamage);
        hit(other);
    } else if (tag == tags::kHunter) {
        hit(other);
        if (auto* h = other.get<unh>()) h->hp = counts::sat_add(h->hp, -kBlastDamage);
    }
}

void boomc::hit(pf::Object& ant) {
    ant.set_pos(ant.pos() + pf::Vec3(0.5f, 0, 0));
    if (one) pf::copy(one, ant.pos(), obj().rot());
}

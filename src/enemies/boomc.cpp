// A blast's short life and the ants it catches.
#include "enemies/boomc.hpp"

#if __has_include("ants/unr.hpp")
#include "ants/unr.hpp"
#define ENEMIES_HAVE_UNR 1
#endif
#if __has_include("ants/unv.hpp")
#include "ants/unv.hpp"
#define ENEMIES_HAVE_UNV 1
#endif
// Hunters: their header comes with the expedition; until it is there a
// hunter in a blast is only shoved.
#if __has_include("ants/unh.hpp")
#include "ants/unh.hpp"
#define ENEMIES_HAVE_UNH 1
#endif

namespace {
constexpr int kBlastDamage = 7;  // hit points a blast takes from each ant it catches
}

void boomc::on_tick() {
    t -= pf::dt();
    if (t <= 0) pf::remove(obj());
}

void boomc::on_enter(pf::Object& other) {
    const std::string& tag = other.tag();
    if (tag == "mr") {
#ifdef ENEMIES_HAVE_UNR
        if (auto* w = other.get<unr>()) w->hp -= kBlastDamage;
#endif
        hit(other);
    } else if (tag == "mv") {
#ifdef ENEMIES_HAVE_UNV
        if (auto* d = other.get<unv>()) d->hp -= kBlastDamage;
#endif
        hit(other);
    } else if (tag == "mh") {
        hit(other);
#ifdef ENEMIES_HAVE_UNH
        if (auto* h = other.get<unh>()) h->hp -= kBlastDamage;
#endif
    }
}

void boomc::hit(pf::Object& ant) {
    ant.set_pos(ant.pos() + pf::Vec3(0.5f, 0, 0));
    if (one) pf::copy(one, ant.pos(), obj().rot());
}

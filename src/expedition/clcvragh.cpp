// Tapping a hive: it becomes the expedition's target and the attack panel
// opens, unless hunters are already marching or besieging.
#include "expedition/clcvragh.hpp"

#include <algorithm>

#include "ants/unh.hpp"
#include "base/names.hpp"
#include "colony/manager.hpp"
#include "expedition/antreid.hpp"

namespace {

antreid* organiser(const pf::Ref& ev) {
    pf::Object* o = ev.get();
    return o ? o->get<antreid>() : nullptr;
}

manager* colony_of(const pf::Ref& mi) {
    pf::Object* o = mi.get();
    return o ? o->get<manager>() : nullptr;
}

}  // namespace

void clcvragh::find_neighbours() {
    if (pf::Object* o = pf::find("mi")) mi = o->ref();
    if (pf::Object* o = pf::engine().find_any("EventSystem")) ev = o->ref();
}

void clcvragh::on_create() {
    find_neighbours();
    if (ok == 1)
        if (antreid* org = organiser(ev)) org->beehom = self();
}

void clcvragh::on_tap() {
    // Taps come before the frame's creation hooks: a hive that landed in the
    // last frame is tapped before it has looked its neighbours up.
    if (!created()) find_neighbours();
    manager* mgr = colony_of(mi);
    m = false;
    ants.clear();
    pf::engine().each_tagged(tags::kHunter, [&](pf::Object& o) { ants.push_back(o.ref()); });
    size_t n = std::min(ants.size(), static_cast<size_t>(std::max(mgr ? mgr->hunters.live : 0, 0)));
    for (size_t k = 0; k < n; ++k) {
        pf::Object* o = ants[k].get();
        unh* h = o ? o->get<unh>() : nullptr;
        if (h && h->stat >= unh::kMarching) m = true;
    }
    if (m) {
        if (mgr) mgr->textprv();
        return;
    }
    if (mgr) mgr->clcpanelatac();
    if (antreid* org = organiser(ev)) org->beehom = self();
}

void clcvragh::clcon() {
    if (manager* mgr = colony_of(mi)) mgr->clcpanelatac();
}

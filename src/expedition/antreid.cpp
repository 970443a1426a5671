// The expedition's phases: the muster order calls every hunter home and marks
// the target; while mustering the ready count is kept in range, shown and
// stored; the launch order sends the ready hunters against the marked hive.
#include "expedition/antreid.hpp"

#include <algorithm>
#include <string>

#include "ants/unh.hpp"
#include "base/names.hpp"
#include "colony/manager.hpp"
#include "colony/off.hpp"
#include "expedition/clcvragh.hpp"

namespace {

manager* colony_of(const pf::Ref& mi) {
    pf::Object* o = mi.get();
    return o ? o->get<manager>() : nullptr;
}

// The hunters a loop may visit: the ones found by tag, at most as many as the
// colony counts (never more than were found).
size_t visits(const std::vector<pf::Ref>& ants, const manager* mgr) {
    int colh = mgr ? mgr->hunters.live : 0;
    return std::min(ants.size(), static_cast<size_t>(std::max(colh, 0)));
}

std::vector<pf::Ref> hunters() {
    std::vector<pf::Ref> found;
    pf::engine().each_tagged(tags::kHunter, [&](pf::Object& o) { found.push_back(o.ref()); });
    return found;
}

}  // namespace

void antreid::on_create() {
    if (pf::store_int("startreid11") != 1) return;
    colgot = pf::store_int("colgot");
    pf::show(panr, true);
    pf::show(panatc, false);
    if (manager* mgr = colony_of(mi)) mgr->antreid = true;
}

void antreid::on_tick() {
    manager* mgr = colony_of(mi);
    if (!mgr || !mgr->antreid) return;
    if (colgot < 0) colgot = 0;
    if (colgot > mgr->hunters.live) colgot = mgr->hunters.live;
    pf::store_set("mantr", 1);
    pf::set_text(
        col, "hunters ready: " + std::to_string(colgot) + "/" + std::to_string(mgr->hunters.live));
    pf::store_set("colgot", colgot);
}

void antreid::clcstart() {
    manager* mgr = colony_of(mi);
    ants = hunters();
    i = 0;
    colgot = 0;
    pf::Object* home = mi.get();
    for (size_t n = visits(ants, mgr); static_cast<size_t>(i) < n; ++i) {
        pf::Object* o = ants[i].get();
        unh* h = o ? o->get<unh>() : nullptr;
        if (!h) continue;
        if (home) o->face(home->pos());
        h->stat = unh::kReturning;
    }
    pf::Object* hive = beehom.get();
    if (!hive) return;  // no target: the hunters are only called home
    if (clcvragh* mark = hive->get<clcvragh>()) mark->ok = 1;
    pf::store_set("startreid11", 1);
    pf::show(panr, true);
    pf::show(panatc, false);
    if (mgr) mgr->antreid = true;
}

void antreid::clcgo() {
    if (colgot <= 0) return;
    pf::store_set("startreid11", 0);
    pf::store_set("mantr", 0);
    manager* mgr = colony_of(mi);
    if (mgr) mgr->antreid = false;
    pf::show(panr, false);
    colgot = 0;
    ants = hunters();
    i = 0;
    for (size_t n = visits(ants, mgr); static_cast<size_t>(i) < n; ++i) {
        pf::Object* o = ants[i].get();
        unh* h = o ? o->get<unh>() : nullptr;
        if (h && (h->stat == unh::kWaiting || h->stat == unh::kMustering)) {
            h->anthom = beehom;
            h->stat = unh::kMarching;
        }
    }
}

void antreid::cover_stop() {
    pf::Object* notice = pancvr.get();
    if (!notice) return;
    notice->set_active(true);
    if (off* fade = notice->get<off>()) fade->t = float(fade->rel);  // shown anew for its while
}

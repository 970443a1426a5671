// The expedition's side of the world scene: the organiser `antreid` on
// "EventSystem" with the muster panel (ready text and launch button), the
// attack panel a tapped hive opens, the notice shown when the colony has no
// hunter, the notice that an expedition is under way; the hunter template's
// behaviour and gathering point; and every hive template's mark and tap area.
#include <string>

#include "ants/unh.hpp"
#include "colony/manager.hpp"
#include "colony/off.hpp"
#include "expedition/antreid.hpp"
#include "expedition/clcvragh.hpp"
#include "scenes/ui.hpp"
#include "scenes/values.hpp"
#include "scenes/world.hpp"

namespace scenes {

namespace {

namespace vx = values::expedition;
using ui::Place;

// The hunter template "mh" (made by the ants part) gets its behaviour, the
// gathering point and the hit markers the defender strikes with.
void give_hunter_behaviour(pf::Engine& e) {
    pf::Object* mh = e.find_template("mh");
    if (!mh) return;
    unh* h = mh->get<unh>();
    if (!h) h = mh->add<unh>();
    h->vk = {vx::kGatherX, vx::kGatherY, 0};
    for (const char* name : {"one", "two", "tree"}) {
        pf::Ref* marker = name[0] == 'o' ? &h->one : name[1] == 'w' ? &h->two : &h->tree;
        if (*marker) continue;
        if (pf::Object* t = e.find_template(name)) *marker = t->ref();
    }
}

// The hive template carries the mark and a collider the player can tap.
void give_hive_mark(pf::Object& hive) {
    if (!hive.get<clcvragh>()) hive.add<clcvragh>();
    if (!hive.collider) ui::circle(hive, vx::kHiveTapRadius);
    hive.collider->tappable = true;
}

pf::Object& notice(const std::string& name, const std::string& words, pf::Object& mi,
                   bool closable) {
    // Two lines beside a close button, or one line alone: the panel fits its words.
    float h = closable ? 96.0f : 72.0f;
    pf::Object& p = ui::panel(name, {-260, -200, 520, h, 0.5f, 0.5f}, nullptr, false);
    ui::text(name + " text", {20, 14, closable ? 420.0f : 480.0f, h - 28}, words, &p, 24, false,
             -1);
    if (closable)
        ui::button(name + " close", {450, 12, 56, 56}, "", "icon_close", &mi, "manager",
                   "closepanelatac", &p);
    return p;
}

}  // namespace

void build_world_expedition(pf::SceneBuild& b) {
    b.step([] {
        pf::Engine& e = pf::engine();
        give_hunter_behaviour(e);
        // Every hive is a copy of the template "bh": the new game's first one,
        // the ones swarms found and the ones the snapshot brings back.
        if (pf::Object* hive = e.find_template("bh")) give_hive_mark(*hive);

        pf::Object* mi = e.find_any("mi");
        pf::Object* ev = e.find_any("EventSystem");
        if (!ev) {  // the enemies part makes it; a scene without it still gets one
            ev = &e.create("EventSystem");
            ev->init_order = kInitEventSystem;
        }
        auto* org = ev->get<antreid>();
        if (!org) org = ev->add<antreid>();
        if (!mi) return;
        manager* colony = mi->get<manager>();
        org->mi = mi->ref();

        // The attack panel: the tapped hive is marked; confirm calls the hunters.
        pf::Object& attack =
            ui::panel("panelatac2", {-300, -130, 600, 260, 0.5f, 0.5f}, nullptr, false);
        ui::text("panelatac2 title", {20, 15, 480, 40}, "Attack the hive", &attack, 28, true, -1);
        ui::text("panelatac2 text", {20, 65, 560, 90},
                 "Call every hunter home and send\nthem against this hive?", &attack, 22, false,
                 -1);
        ui::button("panelatac2 close", {530, 12, 56, 56}, "", "icon_close", mi, "manager",
                   "closepanelatac", &attack);
        ui::button("clcstart", {150, 176, 300, 60}, "Call the hunters", "icon_attack", ev,
                   "antreid", "clcstart", &attack);

        pf::Object& none = notice(
            "panelatac", "The colony has no hunter yet.\nOrder one at the anthill.", *mi, true);
        pf::Object& under_way =
            notice("textpred", "The hunters are already on their way.", *mi, false);
        auto* fade = under_way.add<::off>();  // the notice goes away by itself
        fade->rel = vx::kNoticeSeconds;
        fade->t = float(vx::kNoticeSeconds);

        // The muster panel: the ready count and the launch button.
        pf::Object& muster = ui::panel("panr", {-330, 80, 320, 130, 1, 0}, nullptr, false);
        pf::Object& ready =
            ui::text("col", {14, 10, 292, 44}, "hunters ready: 0/0", &muster, 22, true, -1);
        ui::button("clcgo", {14, 62, 292, 56}, "Send the hunters", "icon_attack", ev, "antreid",
                   "clcgo", &muster);

        // Marching hunters that meet unexplored ground turn back: a notice says why.
        pf::Object& covered =
            ui::panel("pancvr", {-260, -200, 520, 96, 0.5f, 0.5f}, nullptr, false);
        ui::text("pancvr text", {20, 14, 480, 68},
                 "The hunters turned back at unexplored ground: send scouts first", &covered, 24,
                 false, -1);
        auto* covered_fade = covered.add<::off>();
        covered_fade->rel = 2 * vx::kNoticeSeconds;  // a longer read than the marching notice
        covered_fade->t = float(covered_fade->rel);
        org->pancvr = covered.ref();

        org->panr = muster.ref();
        org->panatc = attack.ref();
        org->col = ready.ref();
        if (colony) {
            colony->panelatac = none.ref();
            colony->panelatac2 = attack.ref();
            colony->textpred = under_way.ref();
            colony->events = ev->ref();
        }
    });
}

}  // namespace scenes

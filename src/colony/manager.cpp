// The colony's start-up from the store, the health bar, the anthill's contact
// stay, and the tables that name the colony's fields.
//
// [SECTION] the kind-to-field map
// [SECTION] start-up and the anthill levels
// [SECTION] the health bar
// [SECTION] ants arriving at the anthill
// [SECTION] the field and handler lists
#include "colony/manager.hpp"

#include <algorithm>
#include <cmath>

#include "base/counts.hpp"
#include "base/names.hpp"
#include "colony/colony_util.hpp"
#include "expedition/antreid.hpp"
#include "frontend/sfx.hpp"
#include "platform/clear_place.hpp"

using colony_util::sat_add;

// ---------------------------------------------------------------------------
// [SECTION] the kind-to-field map
// ---------------------------------------------------------------------------

manager::Kind& manager::kind(int code) {
    switch (code) {
        case 1:
            return scouts;
        case 2:
            return workers;
        case 3:
            return defenders;
        default:
            return hunters;
    }
}

manager::KindRule manager::rule(int code) {
    switch (code) {
        case 1:
            return {"ds", 6};
        case 2:
            return {"dm", 8};
        case 3:
            return {"dv", 12};
        default:
            return {"dh", 15};
    }
}

// ---------------------------------------------------------------------------
// [SECTION] start-up and the anthill levels
// ---------------------------------------------------------------------------

void manager::on_create() {
    // An expedition muster that was under way goes on counting hunters.
    if (pf::store_int("mantr") == 1) antreid = true;
    // The hatching queue, and the mark that the world has started once
    // (the swarm scheduler has read it already).
    g1 = pf::store_int("g1");
    g2 = pf::store_int("g2");
    g3 = pf::store_int("g3");
    g4 = pf::store_int("g4");
    mall = counts::read("mall");
    pf::store_set("ng", 1);
    gtime = pf::store_float("gtime");
    // A play time that is not a number would stay one for ever; it starts again.
    if (!std::isfinite(gtime)) gtime = 0;
    // Orders, the anthill, the food store and the live ants: none of them is
    // ever below 0 in a game (an anthill below 1 has fallen).
    scouts.ordered = counts::read("ds");
    workers.ordered = counts::read("dm");
    defenders.ordered = counts::read("dv");
    hunters.ordered = counts::read("dh");
    hp = counts::read("hp");
    eat = counts::read("eat");
    workers.live = counts::read("colr");
    scouts.live = counts::read("colmscout");
    defenders.live = counts::read("colv");
    hunters.live = counts::read("colh");
    colm = sat_add(sat_add(sat_add(workers.live, scouts.live), defenders.live), hunters.live);
    // A running ant upgrade resumes where it stood.
    onofflvlup = pf::store_int("onofflvlup");
    scouts.running = pf::store_int("plslvlm");
    workers.running = pf::store_int("plslvlr");
    defenders.running = pf::store_int("plslvlv");
    hunters.running = pf::store_int("plslvlh");
    scouts.uptimer = pf::store_float("upmt");
    workers.uptimer = pf::store_float("upmr");
    defenders.uptimer = pf::store_float("upmv");
    hunters.uptimer = pf::store_float("upmh");
    // The anthill's level, then repair mode, which only a damaged anthill reads.
    lvlhome = pf::store_int("lvlhome");
    apply_home_level(lvlhome);
    if (hp < maxp) {
        recoverb = pf::store_int("recov") != 0;
        pf::set_text(recovert, recoverb ? "cancel recovery" : "recovery anthill");
    }
    // The world runs at one and a half times real time.
    pf::set_timescale(1.5f);
}

void manager::apply_home_level(int level) {
    struct Row {
        float s, m, v, h;  // scout, worker, defender, hunter hatch durations, s
        int maxp;
    };
    Row row;
    if (level == 2) {
        row = {8, 5, 12, 15, 100};
    } else if (level == 3) {
        row = {6, 4, 10, 12, 120};
    } else {
        return;
    }
    scouts.time = scouts.rtime = row.s;
    workers.time = workers.rtime = row.m;
    defenders.time = defenders.rtime = row.v;
    hunters.time = hunters.rtime = row.h;
    colony_util::set_slider_max(ss, row.s);
    colony_util::set_slider_max(sr, row.m);
    colony_util::set_slider_max(sv, row.v);
    colony_util::set_slider_max(sh, row.h);
    lvlhome = level;
    maxp = row.maxp;
    pf::show(panelhome1, false);
    pf::show(panelhome2, level == 2);
    if (level == 3) pf::show(gone, true);
    if (obj().sprite) obj().sprite->picture = level == 2 ? lvlv2 : lvlv3;
}

// ---------------------------------------------------------------------------
// [SECTION] the health bar
// ---------------------------------------------------------------------------

void manager::on_gui() {
    // A loss of hit points since the last frame sets the bar pulsing.
    if (hp < hpseen) hurt = kHurtSeconds;
    hpseen = hp;
    if (hp >= maxp || offgui) return;
    if (pf::Object* t = TEACH.get(); t && t->active()) return;
    pf::Object* c = camer.get();
    pf::Object* anchor = tochk.get();
    if (!c || !anchor) return;
    pf::Engine& e = pf::engine();
    pf::Vec3 p = e.world_to_screen(*c, anchor->pos());
    // Sized in the interface's units, so the bar reads the same on every screen.
    const float u = e.ui_scale();
    const float width = static_cast<float>(maxp) * 1.2f * u, height = 25 * u;
    // Over the anthill, or where the interface or the screen's edge would
    // cover it there, the nearest place clear of both; its pulsing frame
    // counts as part of it, with a little room around it.
    const float pad = 8 * u;
    const pf::ScreenRect want{p.x - 20 * u - pad, e.screen_h() - p.y - 40 * u - pad,
                              width + 2 * pad, height + 2 * pad};
    const pf::ScreenRect at = bar_place(want, e.safe_area(), pf::taken_places(e));
    const float left = at.left + pad, top = at.top + pad;
    e.gui().box(left, top, width, height);
    e.gui().texture(helth, left, top, static_cast<float>(hp) * 1.2f * u, height);
    // While the anthill loses hit points the bar pulses, and it always says
    // how many are left.
    if (hurt > 0) {
        hurt -= e.real_dt();
        float beat = 0.5f + 0.5f * std::cos(hurt * 12.0f);
        uint32_t alpha = static_cast<uint32_t>(80 + 175 * beat);
        e.gui().frame(left - 4 * u, top - 4 * u, width + 8 * u, height + 8 * u,
                      0xff3b30u << 8 | alpha, 3 * u);
    }
    e.gui().text(std::to_string(std::max(hp, 0)) + " / " + std::to_string(maxp), left, top, width,
                 height, 18 * u, 0xffffffff);
}

// ---------------------------------------------------------------------------
// [SECTION] ants arriving at the anthill
// ---------------------------------------------------------------------------

void manager::on_stay(pf::Object& other) {
    const std::string& tag = other.tag();
    // A worker: home from the food, or back from a fight.
    if (tag == tags::kWorker) {
        if (unr* w = other.get<unr>()) {
            // A worker heading out to food keeps going.
            if (w->stat != unr::kGoingToFood) w->stat = unr::kWandering;
            // A loaded worker delivers once, then is sent back to its food.
            if (w->grz > 0) {
                w->stat = unr::kGoingToFood;
                pf::show(w->et, false);
                pf::store_set("eatall", sat_add(pf::store_int("eatall"), 1));
                sfx::play("deliver");
                pf::store_set("foodall", sat_add(pf::store_int("foodall"), w->grz));
                if (hp < maxp && recoverb) {
                    hp = sat_add(hp, w->grz);
                } else {
                    eat = sat_add(eat, w->grz);
                }
                w->grz = 0;
                other.face(w->tr);
            }
        }
    }
    // A scout home from exploring sets out again.
    if (tag == tags::kScout) {
        if (un* s = other.get<un>()) s->stat = un::kWandering;
    }
    // A defender called home goes back to its patrol.
    if (tag == tags::kDefender) {
        if (unv* d = other.get<unv>(); d && d->stat == unv::kReturning) d->stat = unv::kWandering;
    }
    // A hunter: counted for the expedition while hunters gather, else back to wandering.
    if (tag == tags::kHunter) {
        unh* h = other.get<unh>();
        if (!h) return;
        if (antreid) {
            // Each hunter is counted once: a counted one is mustering (4) or beyond.
            if (h->stat <= unh::kFighting) {
                if (pf::Object* ev = events.get())
                    if (auto* reid = ev->get<::antreid>()) reid->colgot = sat_add(reid->colgot, 1);
                h->stat = unh::kMustering;
            }
        } else {
            if (h->stat == unh::kReturning) h->stat = unh::kWandering;
            if (h->stat == unh::kMustering) h->stat = unh::kWandering;
        }
    }
}

// ---------------------------------------------------------------------------
// [SECTION] the field and handler lists
// ---------------------------------------------------------------------------

void manager::fields(pf::FieldVisitor& v) {
    v("eat", eat);
    v("hp", hp);
    v("maxp", maxp);
    v("colm", colm);
    v("colmscout", scouts.live);
    v("colr", workers.live);
    v("colv", defenders.live);
    v("colh", hunters.live);
    v("col", col);
    v("maxcol", maxcol);
    v("max", max);
    v("sp", sp);
    v("rand", rand);
    v("mall", mall);
    v("g1", g1);
    v("g2", g2);
    v("g3", g3);
    v("g4", g4);
    v("ds", scouts.ordered);
    v("dm", workers.ordered);
    v("dv", defenders.ordered);
    v("dh", hunters.ordered);
    v("times", scouts.time);
    v("timem", workers.time);
    v("timev", defenders.time);
    v("timeh", hunters.time);
    v("rtimes", scouts.rtime);
    v("rtimem", workers.rtime);
    v("rtimev", defenders.rtime);
    v("rtimeh", hunters.rtime);
    v("cenam", scouts.price);
    v("cenar", workers.price);
    v("cenav", defenders.price);
    v("cenah", hunters.price);
    v("m", scouts.tpl);
    v("mr", workers.tpl);
    v("mv", defenders.tpl);
    v("mh", hunters.tpl);
    v("lvlm", scouts.level);
    v("lvlr", workers.level);
    v("lvlv", defenders.level);
    v("lvlh", hunters.level);
    v("plslvlm", scouts.running);
    v("plslvlr", workers.running);
    v("plslvlv", defenders.running);
    v("plslvlh", hunters.running);
    v("onofflvlup", onofflvlup);
    v("upmt", scouts.uptimer);
    v("upmr", workers.uptimer);
    v("upmv", defenders.uptimer);
    v("upmhh", hunters.uptimer);
    v("rupmt", scouts.upbase);
    v("rupmr", workers.upbase);
    v("rupmv", defenders.upbase);
    v("rupmhh", hunters.upbase);
    v("lvlcenam", scouts.upprice);
    v("lvlcenar", workers.upprice);
    v("lvlcenav", defenders.upprice);
    v("lvlcenah", hunters.upprice);
    v("lvlhome", lvlhome);
    v("recoverb", recoverb);
    v("antreid", antreid);
    v("openshop", openshop);
    v("offgui", offgui);
    v("timezapis", timezapis);
    v("gtime", gtime);
    v("home", home);
    v("panm", panm);
    v("ps", ps);
    v("cl", cl);
    v("luch", luch);
    v("panelm", panelm);
    v("gpanel", gpanel);
    v("panelpaus", panelpaus);
    v("gameob", gameob);
    v("gameover", gameover);
    v("recoverob", recoverob);
    v("recovern", recovern);
    v("panelhome1", panelhome1);
    v("panelhome2", panelhome2);
    v("gone", gone);
    v("cam", cam);
    v("reid", reid);
    v("events", events);
    v("TEACH", TEACH);
    v("pkeys", pkeys);
    v("tochk", tochk);
    v("camer", camer);
    v("panelatac", panelatac);
    v("panelatac2", panelatac2);
    v("textpred", textpred);
    v("mash", mash);
    v("jag", jag);
    v("eatt", eatt);
    v("colmt", colmt);
    v("mt", mt);
    v("mrt", mrt);
    v("mvt", mvt);
    v("mht", mht);
    v("tgtime", tgtime);
    v("tdedall", tdedall);
    v("teatall", teatall);
    v("tdadedall", tdadedall);
    v("treid", treid);
    v("tcenam", tcenam);
    v("tcenar", tcenar);
    v("tcenav", tcenav);
    v("tcenah", tcenah);
    v("dst", dst);
    v("dmt", dmt);
    v("dvt", dvt);
    v("dht", dht);
    v("ss", ss);
    v("sr", sr);
    v("sv", sv);
    v("sh", sh);
    v("st1", workers.stats);
    v("st2", scouts.stats);
    v("st3", defenders.stats);
    v("st4", hunters.stats);
    v("upst1", workers.preview);
    v("upst2", scouts.preview);
    v("upst3", defenders.preview);
    v("upst4", hunters.preview);
    v("tuplvlm", scouts.lvlcaption);
    v("tuplvlr", workers.lvlcaption);
    v("tuplvlv", defenders.lvlcaption);
    v("tuplvlh", hunters.lvlcaption);
    v("tlvlclm", scouts.pricecaption);
    v("tlvlcr", workers.pricecaption);
    v("tlvlcv", defenders.pricecaption);
    v("tlvlch", hunters.pricecaption);
    v("suplvlm", scouts.upslider);
    v("suplvlr", workers.upslider);
    v("suplvlv", defenders.upslider);
    v("suplvlh", hunters.upslider);
    v("recovert", recovert);
    v("img", img);
    v("on", on);
    v("off", off);
    v("lvlv2", lvlv2);
    v("lvlv3", lvlv3);
    v("helth", helth);
}

void manager::handlers(pf::HandlerVisitor& h) {
    h("buy", [this] { buy(); });
    h("buyr", [this] { buyr(); });
    h("buyv", [this] { buyv(); });
    h("buyh", [this] { buyh(); });
    h("mbuy", [this] { mbuy(); });
    h("mbuyr", [this] { mbuyr(); });
    h("mbuyv", [this] { mbuyv(); });
    h("mbuyh", [this] { mbuyh(); });
    h("pm", [this] { pm(); });
    h("cpm", [this] { cpm(); });
    h("pon", [this] { pon(); });
    h("poff", [this] { poff(); });
    h("homeopen", [this] { homeopen(); });
    h("closem", [this] { closem(); });
    h("recover", [this] { recover(); });
    h("openstat", [this] { openstat(); });
    h("closestat", [this] { closestat(); });
    h("homeup", [this] { homeup(); });
    h("homeup2", [this] { homeup2(); });
    h("lvlupm", [this] { lvlupm(); });
    h("lvlupr", [this] { lvlupr(); });
    h("lvlupv", [this] { lvlupv(); });
    h("lvluph", [this] { lvluph(); });
    h("clcpanelatac", [this] { clcpanelatac(); });
    h("closepanelatac", [this] { closepanelatac(); });
    h("textprv", [this] { textprv(); });
}

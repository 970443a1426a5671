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
#include "platform/clear_place.hpp"

using colony_util::sat_add;

// ---------------------------------------------------------------------------
// [SECTION] the kind-to-field map
// ---------------------------------------------------------------------------

manager::Kind manager::kind(int code) {
    switch (code) {
        case 1:
            return {.code = 1,
                    .order_key = "ds",
                    .count = &colmscout,
                    .ordered = &ds,
                    .time = &times,
                    .rtime = &rtimes,
                    .price = &cenam,
                    .level = &lvlm,
                    .running = &plslvlm,
                    .uptimer = &upmt,
                    .upbase = &rupmt,
                    .upprice = &lvlcenam,
                    .tpl = &m,
                    .upslider = &suplvlm,
                    .lvlcaption = &tuplvlm,
                    .pricecaption = &tlvlclm,
                    .stats = &st2,
                    .preview = &upst2,
                    .cancel_time = 6};
        case 2:
            return {.code = 2,
                    .order_key = "dm",
                    .count = &colr,
                    .ordered = &dm,
                    .time = &timem,
                    .rtime = &rtimem,
                    .price = &cenar,
                    .level = &lvlr,
                    .running = &plslvlr,
                    .uptimer = &upmr,
                    .upbase = &rupmr,
                    .upprice = &lvlcenar,
                    .tpl = &mr,
                    .upslider = &suplvlr,
                    .lvlcaption = &tuplvlr,
                    .pricecaption = &tlvlcr,
                    .stats = &st1,
                    .preview = &upst1,
                    .cancel_time = 8};
        case 3:
            return {.code = 3,
                    .order_key = "dv",
                    .count = &colv,
                    .ordered = &dv,
                    .time = &timev,
                    .rtime = &rtimev,
                    .price = &cenav,
                    .level = &lvlv,
                    .running = &plslvlv,
                    .uptimer = &upmv,
                    .upbase = &rupmv,
                    .upprice = &lvlcenav,
                    .tpl = &mv,
                    .upslider = &suplvlv,
                    .lvlcaption = &tuplvlv,
                    .pricecaption = &tlvlcv,
                    .stats = &st3,
                    .preview = &upst3,
                    .cancel_time = 12};
        default:
            return {.code = 4,
                    .order_key = "dh",
                    .count = &colh,
                    .ordered = &dh,
                    .time = &timeh,
                    .rtime = &rtimeh,
                    .price = &cenah,
                    .level = &lvlh,
                    .running = &plslvlh,
                    .uptimer = &upmhh,
                    .upbase = &rupmhh,
                    .upprice = &lvlcenah,
                    .tpl = &mh,
                    .upslider = &suplvlh,
                    .lvlcaption = &tuplvlh,
                    .pricecaption = &tlvlch,
                    .stats = &st4,
                    .preview = &upst4,
                    .cancel_time = 15};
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
    ds = counts::read("ds");
    dm = counts::read("dm");
    dv = counts::read("dv");
    dh = counts::read("dh");
    hp = counts::read("hp");
    eat = counts::read("eat");
    colr = counts::read("colr");
    colmscout = counts::read("colmscout");
    colv = counts::read("colv");
    colh = counts::read("colh");
    colm = sat_add(sat_add(sat_add(colr, colmscout), colv), colh);
    // A running ant upgrade resumes where it stood.
    onofflvlup = pf::store_int("onofflvlup");
    plslvlm = pf::store_int("plslvlm");
    plslvlr = pf::store_int("plslvlr");
    plslvlv = pf::store_int("plslvlv");
    plslvlh = pf::store_int("plslvlh");
    upmt = pf::store_float("upmt");
    upmr = pf::store_float("upmr");
    upmv = pf::store_float("upmv");
    upmhh = pf::store_float("upmh");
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
    times = rtimes = row.s;
    timem = rtimem = row.m;
    timev = rtimev = row.v;
    timeh = rtimeh = row.h;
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
    const pf::ScreenRect at = pf::place_clear(want, e.safe_area(), pf::taken_places(e));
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
    v("colmscout", colmscout);
    v("colr", colr);
    v("colv", colv);
    v("colh", colh);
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
    v("ds", ds);
    v("dm", dm);
    v("dv", dv);
    v("dh", dh);
    v("times", times);
    v("timem", timem);
    v("timev", timev);
    v("timeh", timeh);
    v("rtimes", rtimes);
    v("rtimem", rtimem);
    v("rtimev", rtimev);
    v("rtimeh", rtimeh);
    v("cenam", cenam);
    v("cenar", cenar);
    v("cenav", cenav);
    v("cenah", cenah);
    v("m", m);
    v("mr", mr);
    v("mv", mv);
    v("mh", mh);
    v("lvlm", lvlm);
    v("lvlr", lvlr);
    v("lvlv", lvlv);
    v("lvlh", lvlh);
    v("plslvlm", plslvlm);
    v("plslvlr", plslvlr);
    v("plslvlv", plslvlv);
    v("plslvlh", plslvlh);
    v("onofflvlup", onofflvlup);
    v("upmt", upmt);
    v("upmr", upmr);
    v("upmv", upmv);
    v("upmhh", upmhh);
    v("rupmt", rupmt);
    v("rupmr", rupmr);
    v("rupmv", rupmv);
    v("rupmhh", rupmhh);
    v("lvlcenam", lvlcenam);
    v("lvlcenar", lvlcenar);
    v("lvlcenav", lvlcenav);
    v("lvlcenah", lvlcenah);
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
    v("panelhome1", panelhome1);
    v("panelhome2", panelhome2);
    v("gone", gone);
    v("cam", cam);
    v("reid", reid);
    v("events", events);
    v("TEACH", TEACH);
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
    v("st1", st1);
    v("st2", st2);
    v("st3", st3);
    v("st4", st4);
    v("upst1", upst1);
    v("upst2", upst2);
    v("upst3", upst3);
    v("upst4", upst4);
    v("tuplvlm", tuplvlm);
    v("tuplvlr", tuplvlr);
    v("tuplvlv", tuplvlv);
    v("tuplvlh", tuplvlh);
    v("tlvlclm", tlvlclm);
    v("tlvlcr", tlvlcr);
    v("tlvlcv", tlvlcv);
    v("tlvlch", tlvlch);
    v("suplvlm", suplvlm);
    v("suplvlr", suplvlr);
    v("suplvlv", suplvlv);
    v("suplvlh", suplvlh);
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

// The colony's clock: every frame it refreshes the open panels, adds to the
// play time, advances a running upgrade, ends the game when the anthill has
// fallen, hatches ordered ants from the queue and lets food grow.
#include <charconv>
#include <cmath>

#include "colony/colony_util.hpp"
#include "colony/manager.hpp"
#include "enemies/raid.hpp"
#include "frontend/sfx.hpp"
#include "frontend/swipe.hpp"
#include "platform/decimal.hpp"

using colony_util::sat_add;

std::string colony_util::play_time(float seconds) {
    double g = seconds;
    if (!std::isfinite(g)) g = 0;
    // nearbyint rounds a value exactly halfway to the even neighbour; + 0.0
    // turns a negative zero into a plain one.
    double t = std::nearbyint(g / 6.0) / 10.0 + 0.0;
    // The shortest form in plain decimals: a long game's 100000 stays
    // "100000", never "1e+05". The largest float needs under 50 characters.
    return pf::shortest_fixed(t);
}

void manager::statistics() {
    // Each line says what its number counts: the colony's own ants that
    // died, the loads workers brought home (not units of food), every enemy
    // killed, the raids sent at the colony so far.
    pf::set_text(tgtime, "Time: " + colony_util::play_time(gtime) + " min");
    pf::set_text(tdedall, "ants lost: " + std::to_string(pf::store_int("deadall")));
    pf::set_text(teatall, "deliveries: " + std::to_string(pf::store_int("eatall")));
    pf::set_text(tdadedall, "insects killed: " + std::to_string(pf::store_int("killins")));
    pf::Object* director = reid.get();
    raid* r = director ? director->get<raid>() : nullptr;
    pf::set_text(treid, "raids so far: " + std::to_string(r ? r->colraid : 0));
}

void manager::set_swipe(bool on_) {
    if (pf::Object* c = cam.get())
        if (swipe* s = c->get<swipe>()) s->enabled = on_;
}

void manager::hold_music(bool held) {
    if (pf::Object* c = cam.get())
        if (swipe* s = c->get<swipe>())
            if (pf::Object* m = s->au.get(); m && m->audio) m->audio->paused = held;
}

void manager::on_tick() {
    // 1. the ant-count popup
    if (p1) {
        pf::set_text(mt, "SCOUT:" + std::to_string(scouts.live));
        pf::set_text(mrt, "WORKER:" + std::to_string(workers.live));
        pf::set_text(mvt, "DEFENDER:" + std::to_string(defenders.live));
        pf::set_text(mht, "HUNTER:" + std::to_string(hunters.live));
    }
    // 2. the statistics panel
    if (p2) statistics();
    // 3. play time in real seconds; nothing while the world stands still
    float scale = pf::timescale();
    if (scale > 0) gtime += pf::dt() / scale;
    if (eat < 0) eat = 0;
    // 4. a running upgrade, before the game-over test
    if (onofflvlup == 1) upgrade_step();
    // 5. game over
    if (hp < 1) {
        if (pf::Object* g = gameover.get(); g && !g->active_self()) sfx::play("lost");
        pf::store_set("sav", 0);
        pf::set_timescale(0);
        pf::show(gameob, false);
        set_swipe(false);
        pf::show(gameover, true);
        offgui = true;
    }
    // 6. the repair toggle, and while repair takes the deliveries (it comes
    // back on by itself when a new level leaves the anthill short of its
    // hit points) a notice that says so beside it
    pf::show(recoverob, hp < maxp);
    pf::show(recovern, hp < maxp && recoverb);
    // 7. the home panel, showing the countdowns as they were before hatching
    if (openshop) {
        pf::set_text(dst, std::to_string(scouts.ordered));
        pf::set_text(dmt, std::to_string(workers.ordered));
        pf::set_text(dvt, std::to_string(defenders.ordered));
        pf::set_text(dht, std::to_string(hunters.ordered));
        colony_util::set_slider(ss, scouts.rtime - scouts.time);
        colony_util::set_slider(sr, workers.rtime - workers.time);
        colony_util::set_slider(sv, defenders.rtime - defenders.time);
        colony_util::set_slider(sh, hunters.rtime - hunters.time);
    }
    // 8. hatching
    hatch_step();
    // 9. food
    spawn_food();
    // 10. the texts always on screen
    pf::set_text(eatt, "eat:" + std::to_string(eat));
    pf::set_text(colmt, "ANT:" + std::to_string(colm));
    pf::set_text(tcenam, std::to_string(scouts.price));
    pf::set_text(tcenar, std::to_string(workers.price));
    pf::set_text(tcenav, std::to_string(defenders.price));
    pf::set_text(tcenah, std::to_string(hunters.price));
}

void manager::hatch_step() {
    // A slot holding no kind code (a damaged store) leaves the queue like a
    // kind without orders; left at the head it would stop all hatching.
    if (g1 < 1 || g1 > 4 || kind(g1).ordered < 1) {
        if (g1 == 0) return;
        g1 = g2;
        g2 = g3;
        g3 = g4;
        g4 = 0;
        return;
    }
    Kind& k = kind(g1);
    k.time -= pf::dt();
    // Exactly 0 waits a frame; a countdown that is not a number counts as run out.
    if (k.time >= 0) return;
    colm = sat_add(colm, 1);
    k.live = sat_add(k.live, 1);
    // The copy starts in state 0 at the kind's current level.
    colony_util::with_ant(k.tpl, g1, [&](auto& ant) {
        ant.stat = 0;
        ant.lvl = k.level;
    });
    if (k.tpl.get()) pf::copy(k.tpl, obj().pos(), obj().rot());
    sfx::play("hatch");
    mall = sat_add(mall, 1);
    pf::store_set("mall", mall);
    k.time = k.rtime;
    k.ordered -= 1;
    pf::store_set(rule(g1).order_key, k.ordered);
}

void manager::spawn_food() {
    sp -= pf::dt();
    if (sp > 0) return;  // a countdown that is not a number counts as run out
    if (col < maxcol) {
        col = sat_add(col, 1);
        rand = pf::rnd(1, 4);
        pf::Ref tpl = rand <= 3 ? mash : jag;
        int x, y;
        if (colm > 40) {
            x = pf::rnd(-100, 99);
            y = pf::rnd(-50, 49);
        } else {
            x = pf::rnd(-50, 49);
            y = pf::rnd(-30, 29);
        }
        if (tpl) pf::copy(tpl, {float(x), float(y), 0}, obj().rot());
    }
    // With max <= 2 the interval 2..max-1 is empty: the next attempt comes in 2 s.
    sp = max > 2 ? static_cast<float>(pf::rnd(2, max - 1)) : 2.0f;
}

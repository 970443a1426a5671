// A small meadow for the hunters and the expedition: the anthill "mi" with its
// colony and contact area, "EventSystem" with the organiser, a hunter template
// with its hit markers, and helpers to place hunters, hives, scouts and
// insects. Frames run at time scale 1, so a frame of 0.1 is 0.1 s of game time.
#pragma once

#include <gtest/gtest.h>

#include "ants/un.hpp"
#include "ants/unh.hpp"
#include "colony/manager.hpp"
#include "enemies/antv.hpp"
#include "enemies/bee.hpp"
#include "enemies/beehome.hpp"
#include "expedition/antreid.hpp"
#include "expedition/clcvragh.hpp"
#include "platform/api.hpp"

namespace meadow_test {

class Meadow : public ::testing::Test {
  protected:
    pf::Engine engine;
    pf::Object* mi = nullptr;
    manager* colony = nullptr;
    pf::Object* ev = nullptr;
    antreid* org = nullptr;
    pf::Object* hunter_tpl = nullptr;
    pf::Object *one = nullptr, *two = nullptr, *tree = nullptr;
    pf::Object *panr = nullptr, *panatc = nullptr, *col = nullptr;
    pf::Object *panelatac = nullptr, *panelatac2 = nullptr, *textpred = nullptr;

    Meadow() {
        engine.store().set_int("hp", 80);  // a whole anthill: the game runs
        ev = &engine.create("EventSystem");
        ev->init_order = -30;
        org = ev->add<antreid>();

        mi = &engine.create("mi");
        mi->init_order = -10;
        mi->collider = pf::Collider{};
        mi->collider->radius = 3;  // the ants' arrival area
        colony = mi->add<manager>();
        colony->sp = 1e9f;  // no food spawns in these meadows
        colony->events = ev->ref();

        panr = &widget("panr", pf::Widget::Kind::Panel, false);
        panatc = &widget("panatc", pf::Widget::Kind::Panel, false);
        col = &widget("col", pf::Widget::Kind::Text, true);
        panelatac = &widget("panelatac", pf::Widget::Kind::Panel, false);
        panelatac2 = &widget("panelatac2", pf::Widget::Kind::Panel, false);
        textpred = &widget("textpred", pf::Widget::Kind::Panel, false);
        org->mi = mi->ref();
        org->panr = panr->ref();
        org->panatc = panatc->ref();
        org->col = col->ref();
        colony->panelatac = panelatac->ref();
        colony->panelatac2 = panelatac2->ref();
        colony->textpred = textpred->ref();

        one = &engine.create_template("one");
        two = &engine.create_template("two");
        tree = &engine.create_template("tree");
        hunter_tpl = &engine.create_template("mh", "mh");
        hunter_tpl->collider = pf::Collider{};
        hunter_tpl->collider->radius = 0.3f;
        unh* h = hunter_tpl->add<unh>();
        h->one = one->ref();
        h->two = two->ref();
        h->tree = tree->ref();
        h->vk = {8, -8, 0};
        h->s = 1e9f;  // hunters walk straight unless a test says otherwise
        colony->hunters.tpl = hunter_tpl->ref();
    }

    /// Runs the creation hooks and one empty frame.
    void start() { step(0); }

    /// One frame of `dt` seconds of game time.
    void step(float dt = 0.1f) {
        engine.set_timescale(1);
        engine.frame(dt);
    }
    /// Frames of 0.1 s for `seconds` of game time.
    void run(float seconds) {
        for (int n = 0; n < static_cast<int>(seconds * 10 + 0.5f); ++n) step(0.1f);
    }
    /// Frames of 0.1 s until `done` holds (false after `limit` seconds).
    template <class F>
    bool run_until(F done, float limit) {
        for (int n = 0; n < static_cast<int>(limit * 10); ++n) {
            if (done()) return true;
            step(0.1f);
        }
        return done();
    }

    /// A hunter copied from the template and created (one frame without time),
    /// then put in `stat`; counted in the colony as hatched ones are.
    unh& hunter(pf::Vec3 at, int stat = unh::kWandering, float rot = 0) {
        pf::Ref r = engine.copy(hunter_tpl->ref(), at, rot);
        colony->hunters.live += 1;
        colony->colm += 1;
        step(0);
        unh& h = *r->get<unh>();
        h.stat = stat;
        return h;
    }

    /// A bee hive with its mark; its own bees and swarm are kept in.
    pf::Object& hive(pf::Vec3 at, int hp = 80) {
        pf::Object& o = engine.create("bh", "bh");
        o.set_pos(at);
        o.collider = pf::Collider{};
        o.collider->radius = 1.5f;
        auto* b = o.add<beehome>();
        b->hp = hp;
        b->t = 1e9f;
        b->tipbool = 1;
        o.add<clcvragh>();
        return o;
    }

    /// An idle bee (it neither walks nor strikes until an ant touches it).
    pf::Object& idle_bee(pf::Vec3 at, int hp = 3) {
        pf::Object& o = engine.create("bee(Clone)", "v");
        o.set_pos(at);
        auto* b = o.add<bee>();
        b->hp = hp;
        b->stat = 2;
        return o;
    }
    pf::Object& hostile_ant(pf::Vec3 at, int hp = 3) {
        pf::Object& o = engine.create("antv(Clone)", "antv");
        o.set_pos(at);
        auto* a = o.add<antv>();
        a->hp = hp;
        a->stat = 2;
        return o;
    }
    pf::Object& scout(pf::Vec3 at, pf::Object* seen) {
        pf::Object& o = engine.create("m(Clone)", "m");
        o.set_pos(at);
        auto* s = o.add<un>();
        s->stat = un::kReturning;
        s->speed = 0;
        if (seen) s->vpos = seen->ref();
        return o;
    }

    /// Removes an object and lets the frame end, so references to it read empty.
    void kill(pf::Object& o) {
        engine.remove(o);
        step(0);
    }

    /// The heading, in degrees, from `from` toward `to`.
    static float heading(pf::Vec3 from, pf::Vec3 to) { return pf::heading_of(to.xy() - from.xy()); }

  private:
    pf::Object& widget(const char* name, pf::Widget::Kind kind, bool active) {
        pf::Object& o = engine.create(name);
        o.widget = std::make_unique<pf::Widget>();
        o.widget->kind = kind;
        o.set_active(active);
        return o;
    }
};

}  // namespace meadow_test

// The real world scene with the anthill "mi", and stand-ins for the ant and
// food templates while those parts of the scene are still missing.
#pragma once

#include <gtest/gtest.h>

#include <functional>

#include "colony/manager.hpp"
#include "colony/peer.hpp"
#include "platform/api.hpp"
#include "scenes/scenes.hpp"

namespace colony_test {

// Stand-in for an ant behaviour: the fields the colony reads and writes.
template <int K>
struct FakeAnt : pf::Script<FakeAnt<K>> {
    static constexpr const char* kType = K == 1 ? "un" : K == 2 ? "unr" : K == 3 ? "unv" : "unh";
    int stat = 0, grz = 0, lvl = 0, hp = 0, dammag = 1, dammage = 1, eatdamm = 1;
    float speed = 0;
    pf::Ref et;
    pf::Vec3 tr;
    void fields(pf::FieldVisitor& v) override {
        v("stat", stat);
        v("grz", grz);
        v("lvl", lvl);
        v("hp", hp);
        v("dammag", dammag);
        v("dammage", dammage);
        v("eatdamm", eatdamm);
        v("speed", speed);
        v("et", et);
        v("tr", tr);
    }
};

// Stand-in for the expedition organiser.
struct FakeReid : pf::Script<FakeReid> {
    static constexpr const char* kType = "antreid";
    int colgot = 0;
    void fields(pf::FieldVisitor& v) override { v("colgot", colgot); }
};

class World : public ::testing::Test {
  protected:
    pf::Engine engine;
    manager* c = nullptr;
    pf::Object* mi = nullptr;

    World() { scenes::register_all(engine); }

    /// Loads the world scene after `store_setup` has written the store. Unless
    /// `whole`, the meadow's other objects (ants, insects, cover, nests) are
    /// switched off so that only the colony and its interface run.
    void load(const std::function<void(pf::Store&)>& store_setup = {}, bool whole = false) {
        if (store_setup) store_setup(engine.store());
        engine.load_scene_now(scenes::kWorld);
        mi = engine.find("mi");
        if (!whole && mi) {
            for (pf::Object* o : engine.objects())
                if (!o->widget && !o->parent() && o != mi && !o->camera) o->set_active(false);
        }
        ASSERT_NE(mi, nullptr);
        c = mi->get<manager>();
        ASSERT_NE(c, nullptr);
        stand_in(c->m, "m", 1);
        stand_in(c->mr, "mr", 2);
        stand_in(c->mv, "mv", 3);
        stand_in(c->mh, "mh", 4);
        if (!c->mash) c->mash = engine.create_template("e", "e").ref();
        if (!c->jag) c->jag = engine.create_template("e2", "e").ref();
    }

    /// A store that holds a live, whole colony with plenty of food.
    static void colony(pf::Store& s) {
        s.set_int("hp", 80);
        s.set_int("eat", 50);
    }

    /// One frame of exactly `dt` seconds of game time (time scale set to 1;
    /// the engine takes at most a third of a second per frame).
    void step(float dt = 0.02f) {
        EXPECT_LE(dt, pf::Engine::kMaxRealDelta);
        engine.set_timescale(1);
        engine.frame(dt);
    }

    /// The template behaviour of kind `code`.
    pf::Behaviour* tpl(int code) {
        static const char* const names[] = {"", "un", "unr", "unv", "unh"};
        pf::Ref r = code == 1 ? c->m : code == 2 ? c->mr : code == 3 ? c->mv : c->mh;
        return r ? r->behaviour(names[code]) : nullptr;
    }

    const std::string& text(const pf::Ref& r) { return r->widget->text; }

  private:
    void stand_in(pf::Ref& r, const char* name, int code) {
        if (r) return;
        pf::Object& t = engine.create_template(name, name);
        switch (code) {
            case 1:
                t.add<FakeAnt<1>>();
                break;
            case 2:
                t.add<FakeAnt<2>>();
                break;
            case 3:
                t.add<FakeAnt<3>>();
                break;
            default:
                t.add<FakeAnt<4>>();
                break;
        }
        r = t.ref();
    }
};

}  // namespace colony_test

// The real world scene with the anthill "mi", its ant and food templates, and
// typed access to the ant behaviours on the kind templates.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <type_traits>

#include "ants/un.hpp"
#include "ants/unh.hpp"
#include "ants/unr.hpp"
#include "ants/unv.hpp"
#include "colony/manager.hpp"
#include "platform/api.hpp"
#include "scenes/scenes.hpp"

namespace colony_test {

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
        for (const pf::Ref* t : {&c->scouts.tpl, &c->workers.tpl, &c->defenders.tpl,
                                 &c->hunters.tpl, &c->mash, &c->jag})
            ASSERT_TRUE(*t) << "the world scene lacks a colony template";
        ASSERT_TRUE(c->scouts.tpl->get<un>() && c->workers.tpl->get<unr>() &&
                    c->defenders.tpl->get<unv>() && c->hunters.tpl->get<unh>());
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

    /// The ant behaviour on its kind's template (un on m, unr on mr, ...).
    template <class Ant>
    Ant& tpl() {
        pf::Ref r;
        if constexpr (std::is_same_v<Ant, un>) r = c->scouts.tpl;
        if constexpr (std::is_same_v<Ant, unr>) r = c->workers.tpl;
        if constexpr (std::is_same_v<Ant, unv>) r = c->defenders.tpl;
        if constexpr (std::is_same_v<Ant, unh>) r = c->hunters.tpl;
        return *r->get<Ant>();  // load() made sure it is there
    }

    const std::string& text(const pf::Ref& r) { return r->widget->text; }
};

}  // namespace colony_test

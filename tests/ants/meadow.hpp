// A small meadow for the ants' tests: the anthill "mi" with its manager held
// still (its own hooks are off, so a test sees only what it steps), the hit
// marker templates, and helpers to place ants, food and enemies.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "colony/manager.hpp"
#include "platform/api.hpp"

namespace ants_test {

// Something tagged like an enemy that carries none of the enemy behaviours.
struct Dummy : pf::Script<Dummy> {
    static constexpr const char* kType = "dummy";
    int hp = 5;  // not an enemy's: a strike must leave it alone
    void fields(pf::FieldVisitor& v) override { v("hp", hp); }
};

class Meadow : public ::testing::Test {
  protected:
    pf::Engine engine;
    pf::Object* mi = nullptr;
    manager* colony = nullptr;
    pf::Ref one, two, tree;

    void SetUp() override {
        mi = &engine.create("mi");
        colony = mi->add<manager>();
        colony->enabled = false;
        one = engine.create_template("one").ref();
        two = engine.create_template("two").ref();
        tree = engine.create_template("tree").ref();
        engine.run_creation_hooks();
        engine.set_timescale(1);
    }

    /// A scene object named `name` and tagged `tag` at `at` carrying T (returned).
    template <class T>
    T& spawn(const std::string& name, const std::string& tag, pf::Vec3 at = {}, float rot = 0) {
        pf::Object& o = engine.create(name, tag);
        o.set_pos(at);
        o.set_rot(rot);
        T& b = *o.add<T>();
        engine.run_creation_hooks();
        return b;
    }
    /// A plain object with a tag (border, cover, anthill area...).
    pf::Object& thing(const std::string& name, const std::string& tag, pf::Vec3 at = {}) {
        pf::Object& o = engine.create(name, tag);
        o.set_pos(at);
        return o;
    }

    void frame(float dt = 0.02f) { engine.frame(dt); }
    /// Steps frames of `dt` until `seconds` have passed.
    void run(float seconds, float dt = 0.02f) {
        const int n = int(seconds / dt + 0.5f);
        for (int i = 0; i < n; ++i) engine.frame(dt);
    }

    /// Live copies of a marker template (named "<tpl>(Clone)").
    std::vector<pf::Object*> markers(const std::string& tpl) const {
        std::vector<pf::Object*> out;
        for (pf::Object* o : engine.objects())
            if (o->name() == tpl + "(Clone)" && !o->removing()) out.push_back(o);
        return out;
    }

    /// Whether `o` faces `p` (within a small angle).
    static bool faces(const pf::Object& o, pf::Vec3 p) {
        pf::Vec2 d = p.xy() - o.pos().xy();
        float len = d.length();
        if (len < 1e-4f) return true;
        pf::Vec2 f = o.forward();
        return (f.x * d.x + f.y * d.y) / len > 0.9999f;
    }
};

}  // namespace ants_test

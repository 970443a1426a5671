// A small meadow for the enemies' tests: the anthill "mi" with its manager,
// "EventSystem" with the swarm scheduler and "ph" with the spider nest, all
// held still (their own ticks are off) so a test sees only what it steps.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "colony/manager.hpp"
#include "enemies/atacamanager.hpp"
#include "enemies/phome.hpp"
#include "platform/api.hpp"

namespace enemies_test {

class Meadow : public ::testing::Test {
  protected:
    pf::Engine engine;
    pf::Object* mi = nullptr;
    manager* colony = nullptr;
    atacamanager* swarms = nullptr;
    phome* nest = nullptr;

    void SetUp() override {
        mi = &engine.create("mi");
        colony = mi->add<manager>();
        colony->enabled = false;
        pf::Object& ev = engine.create("EventSystem");
        swarms = ev.add<atacamanager>();
        swarms->enabled = false;
        pf::Object& ph = engine.create("ph");
        nest = ph.add<phome>();
        nest->enabled = false;
        engine.run_creation_hooks();
        colony->hp = 100;
        engine.set_timescale(1);
    }

    /// Steps frames of `step` scaled seconds until `seconds` have passed.
    void run(float seconds, float step = 0.25f) {
        for (float t = 0; t < seconds; t += step) engine.frame(step);
    }
    void frame(float step = 0.25f) { engine.frame(step); }

    /// A template with one behaviour T attached (returned).
    template <class T>
    T& make_template(const std::string& name, const std::string& tag = {}) {
        return *engine.create_template(name, tag).add<T>();
    }
    pf::Object& marker_template(const std::string& name = "one") {
        return engine.create_template(name);
    }

    /// Active copies whose name is `name`.
    std::vector<pf::Object*> named(const std::string& name) const {
        std::vector<pf::Object*> out;
        for (pf::Object* o : engine.objects())
            if (o->name() == name && !o->removing()) out.push_back(o);
        return out;
    }
};

}  // namespace enemies_test

// The real world scene for the snapshot's tests: load it from a store, place
// objects of every kind with chosen values, save, load it again, and read back
// what every object of the meadow holds.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ants/un.hpp"
#include "ants/unh.hpp"
#include "ants/unr.hpp"
#include "ants/unv.hpp"
#include "colony/manager.hpp"
#include "enemies/antv.hpp"
#include "enemies/atacamanager.hpp"
#include "enemies/bee.hpp"
#include "enemies/beehome.hpp"
#include "enemies/clop.hpp"
#include "enemies/pav.hpp"
#include "enemies/phome.hpp"
#include "enemies/raid.hpp"
#include "expedition/clcvragh.hpp"
#include "food/eat.hpp"
#include "food/sot.hpp"
#include "persistence/adm.hpp"
#include "persistence/keys.hpp"
#include "platform/api.hpp"
#include "scenes/scenes.hpp"

namespace adm_test {

/// What one object of the meadow holds, as far as the snapshot keeps it.
struct Seen {
    std::string name;
    float x = 0, y = 0, rot = 0;
    int stat = 0, hp = 0, lvl = 0, load = 0, mark = 0, swarmed = 0;
    float tx = 0, ty = 0, timer = 0, speed = 0;
    int damage = 0, eatdamm = 0;
    bool marker = false;  // a worker's carried-food marker is shown
};

inline const char* const kTags[] = {"sot", "bh", "e", "m", "mr", "mh", "mv", "en", "v", "antv"};

inline Seen seen(const pf::Object& o) {
    Seen s;
    s.name = o.name();
    s.x = o.pos().x;
    s.y = o.pos().y;
    s.rot = o.rot();
    if (auto* b = o.get<sot>()) s.hp = b->hp;
    if (auto* b = o.get<beehome>()) {
        s.hp = b->hp;
        s.timer = b->t;
        s.swarmed = b->tipbool;
    }
    if (auto* b = o.get<clcvragh>()) s.mark = b->ok;
    if (auto* b = o.get<eat>()) s.hp = b->hp;
    if (auto* b = o.get<un>()) {
        s.stat = b->stat;
        s.lvl = b->lvl;
        s.tx = b->etpos.x;
        s.ty = b->etpos.y;
        s.speed = b->speed;
    }
    if (auto* b = o.get<unr>()) {
        s.stat = b->stat;
        s.hp = b->hp;
        s.lvl = b->lvl;
        s.load = b->grz;
        s.tx = b->tr.x;
        s.ty = b->tr.y;
        s.speed = b->speed;
        s.damage = b->damage;
        s.eatdamm = b->eatdamm;
        s.marker = b->et && b->et->active_self();
    }
    if (auto* b = o.get<unv>()) {
        s.stat = b->stat;
        s.hp = b->hp;
        s.lvl = b->lvl;
        s.tx = b->tr.x;
        s.ty = b->tr.y;
        s.speed = b->speed;
        s.damage = b->damage;
    }
    if (auto* b = o.get<unh>()) {
        s.stat = b->stat;
        s.hp = b->hp;
        s.lvl = b->lvl;
        s.tx = b->tr.x;
        s.ty = b->tr.y;
        s.speed = b->speed;
        s.damage = b->damage;
    }
    const enemies::insect* i = o.get<bee>();
    if (!i) i = o.get<clop>();
    if (!i) i = o.get<pav>();
    if (!i) i = o.get<antv>();
    if (i) {
        s.stat = i->stat;
        s.hp = i->hp;
    }
    return s;
}

class World : public ::testing::Test {
  protected:
    pf::Engine engine;
    std::vector<std::string> errors;  // error lines of the game's log

    World() {
        scenes::register_all(engine);
        pf::set_log_sink([this](pf::LogLevel l, const std::string& line) {
            if (l == pf::LogLevel::Error) errors.push_back(line);
        });
    }
    ~World() override { pf::set_log_sink(nullptr); }

    pf::Store& store() { return engine.store(); }

    /// A continued game: the new game's keys, the world scene already started
    /// once (no first hive), and `edit` applied to the store.
    void continued(const std::function<void(pf::Store&)>& edit = {}) {
        keys::write_new_game();
        store().set_int("ng", 1);
        if (edit) edit(store());
    }

    /// Loads the world scene now (its creation hooks run, no frame yet).
    void load() { engine.load_scene_now(scenes::kWorld); }

    adm& snapshot() {
        pf::Object* o = engine.find("adm");
        EXPECT_NE(o, nullptr);
        return *o->get<adm>();
    }
    manager& colony() { return *engine.find("mi")->get<manager>(); }
    pf::Ref tpl(const char* name) { return engine.find_template(name)->ref(); }

    /// Copies template `name` at a place and rotation; `set` gives it its
    /// values before its creation hook runs, as the game's copies get them.
    template <class B>
    pf::Object& place(const char* name, pf::Vec3 at, float rot,
                      const std::function<void(B&)>& set) {
        pf::Object* o = pf::copy(tpl(name), at, rot).get();
        EXPECT_NE(o, nullptr);
        B* b = o->get<B>();
        EXPECT_NE(b, nullptr) << name;
        if (b) set(*b);
        return *o;
    }

    /// Everything with the tag, in the order the writer finds it.
    std::vector<Seen> all(const char* tag) {
        std::vector<Seen> out;
        engine.each_tagged(tag, [&](pf::Object& o) { out.push_back(seen(o)); });
        return out;
    }
};

}  // namespace adm_test

// The enemy insects: one state machine, four kinds that differ only in the
// rules of their table of differences. Each case runs for every kind.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

#include "ants/unh.hpp"
#include "ants/unr.hpp"
#include "ants/unv.hpp"
#include "enemies/antv.hpp"
#include "enemies/bee.hpp"
#include "enemies/clop.hpp"
#include "enemies/pav.hpp"
#include "meadow.hpp"

namespace enemies_test {
namespace {

using enemies::insect;

// What each kind is expected to do, written out from the table of differences.
struct Kind {
    const char* name;
    const char* tag;
    int march, idle;
    int wander_lo, wander_hi;
    float ant_cooldown;
    int anthill_damage;
    float anthill_cooldown;
    bool wanders_when_anthill_lost;
    bool carcass, upright;
    int colbee_change, spider_change;
};

const Kind kKinds[] = {
    {"bee", "v", 3, 2, 5, 14, 2, 1, 2, true, true, true, -1, 0},
    {"clop", "v", 3, 2, 3, 8, 4, 1, 6, false, true, true, 0, 0},
    {"pav", "v", 2, 3, 5, 19, 2, 3, 2, false, true, false, 0, -1},
    {"antv", "antv", 3, 2, 3, 8, 4, 1, 6, false, false, false, 0, 0},
};

class InsectTest : public Meadow {
    std::map<insect*, pf::Behaviour*> behaviours_;

  protected:
    pf::Object* carcass_tpl = nullptr;
    pf::Object* marker_tpl = nullptr;

    void SetUp() override {
        Meadow::SetUp();
        carcass_tpl = &engine.create_template("dropit2", "en");
        marker_tpl = &marker_template();
    }

    /// An insect of the kind at `at`, turned `rot`, in state `stat`.
    insect& spawn(const Kind& k, pf::Vec3 at = {10, 0, 0}, int stat = 2, float rot = 30) {
        pf::Object& o = engine.create(std::string(k.name) + "(Clone)", k.tag);
        o.set_pos(at);
        o.set_rot(rot);
        insect* b = nullptr;
        pf::Behaviour* hooks = nullptr;
        std::string n = k.name;
        auto keep = [&](auto* kind) {
            b = kind;
            hooks = kind;
        };
        if (n == "bee") keep(with_carcass(o.add<bee>()));
        if (n == "clop") keep(with_carcass(o.add<clop>()));
        if (n == "pav") keep(with_carcass(o.add<pav>()));
        if (n == "antv") keep(o.add<antv>());
        behaviours_[b] = hooks;
        b->stat = stat;
        b->speed = 1;
        b->dam = 0;
        b->one = marker_tpl->ref();
        engine.run_creation_hooks();
        return *b;
    }
    template <class T>
    T* with_carcass(T* b) {
        b->et = carcass_tpl->ref();
        return b;
    }
    pf::Behaviour& behaviour(insect& i) { return *behaviours_.at(&i); }
    pf::Object& body(insect& i) { return behaviour(i).obj(); }
    void touch(insect& i, pf::Object& other) { behaviour(i).on_enter(other); }

    /// An ant of the given tag with its behaviour held still; returns its hp field.
    int* ant(const std::string& tag, pf::Object** out = nullptr, pf::Vec3 at = {12, 3, 0}) {
        pf::Object& o = engine.create("ant", tag);
        o.set_pos(at);
        int* hp = nullptr;
        if (tag == "mv") {
            auto* d = o.add<unv>();
            d->enabled = false;
            hp = &d->hp;
        } else if (tag == "mr") {
            auto* w = o.add<unr>();
            w->enabled = false;
            hp = &w->hp;
        } else if (tag == "mh") {
            auto* h = o.add<unh>();
            h->enabled = false;
            hp = &h->hp;
        }
        engine.run_creation_hooks();
        *hp = 100;
        if (out) *out = &o;
        return hp;
    }
};

TEST_F(InsectTest, StatesByKind) {
    for (const Kind& k : kKinds) {
        SCOPED_TRACE(k.name);
        // Marching: faces the anthill every frame and walks at it.
        insect& marcher = spawn(k, {10, 0, 0}, k.march);
        // Idle: stays put, keeps its heading.
        insect& idler = spawn(k, {0, 10, 0}, k.idle, 30);
        // A fight whose ant is gone (or a restored fighter): marching next.
        insect& fighter = spawn(k, {0, -10, 0}, 1);
        // At the anthill without one (a restored attacker): only the bee wanders.
        insect& attacker = spawn(k, {-10, 0, 0}, 4);
        // Any other value: nothing.
        insect& odd = spawn(k, {-10, 10, 0}, 9);
        frame();
        EXPECT_NEAR(body(marcher).pos().x, 9.75f, 1e-4);
        EXPECT_NEAR(body(marcher).rot(), 90, 1e-3);  // forward (+y) turned to point at -x
        EXPECT_EQ(body(idler).pos(), pf::Vec3(0, 10, 0));
        EXPECT_FLOAT_EQ(body(idler).rot(), 30);
        EXPECT_EQ(fighter.stat, k.march);
        EXPECT_EQ(body(fighter).pos(), pf::Vec3(0, -10, 0));  // no step in the frame it turns
        EXPECT_EQ(attacker.stat, k.wanders_when_anthill_lost ? 0 : 4);
        EXPECT_EQ(body(odd).pos(), pf::Vec3(-10, 10, 0));
        EXPECT_EQ(odd.stat, 9);
        EXPECT_EQ(colony->hp, 100);
    }
}

TEST_F(InsectTest, WanderTurnsOnlyAfterMoreThanItsInterval) {
    for (const Kind& k : kKinds) {
        SCOPED_TRACE(k.name);
        insect& w = spawn(k, {0, 0, 0}, 0, 0);
        w.ms = 5;
        w.s = 0;
        run(5.0f);  // exactly 5 s: no turn yet
        EXPECT_FLOAT_EQ(w.s, 5.0f);
        EXPECT_NEAR(body(w).pos().y, 5.0f, 1e-4);  // walked straight along +y
        frame();
        EXPECT_EQ(w.s, 0);
        EXPECT_GE(w.ms, k.wander_lo);
        EXPECT_LE(w.ms, k.wander_hi);
        // Over many turns the whole range is drawn and nothing outside it.
        int lo = 1000, hi = -1;
        for (int i = 0; i < 400; ++i) {
            w.s = float(w.ms) + 1;
            frame();
            lo = std::min(lo, w.ms);
            hi = std::max(hi, w.ms);
        }
        EXPECT_EQ(lo, k.wander_lo);
        EXPECT_EQ(hi, k.wander_hi);
        pf::remove(body(w));
        frame();
    }
}

TEST_F(InsectTest, StrikesEachAntKindWithItsCooldown) {
    for (const Kind& k : kKinds) {
        for (const char* tag : {"mv", "mr", "mh"}) {
            SCOPED_TRACE(std::string(k.name) + " on " + tag);
            insect& i = spawn(k, {10, 0, 0}, 0, 45);
            pf::Object* victim = nullptr;
            int* hp = ant(tag, &victim);
            i.dam = 0.5f;  // left over from an earlier fight
            touch(i, *victim);
            EXPECT_EQ(i.stat, 1);
            EXPECT_EQ(i.m, victim->ref());
            frame();
            EXPECT_EQ(*hp, 100);
            frame();  // the leftover has run out: the first strike
            EXPECT_EQ(*hp, 99);
            EXPECT_FLOAT_EQ(i.dam, k.ant_cooldown);
            auto marks = named("one(Clone)");
            ASSERT_EQ(marks.size(), 1u);
            EXPECT_EQ(marks[0]->pos(), victim->pos() + pf::Vec3(0.5f, 0, 0));
            EXPECT_FLOAT_EQ(marks[0]->rot(), 45);          // the striker's rotation
            EXPECT_EQ(victim->pos(), pf::Vec3(12, 3, 0));  // the victim stays in place
            EXPECT_EQ(body(i).pos(), pf::Vec3(10, 0, 0));  // a fighter stands
            const int frames = int(k.ant_cooldown / 0.25f);
            run(0.25f * float(frames - 1));
            EXPECT_EQ(*hp, 99);
            frame();
            EXPECT_EQ(*hp, 98);
            // The ant goes: the insect marches on the anthill at its next tick.
            pf::remove(*victim);
            frame();
            frame();
            EXPECT_EQ(i.stat, k.march);
            pf::remove(body(i));
            for (pf::Object* m : named("one(Clone)")) pf::remove(*m);
            frame();
        }
    }
}

TEST_F(InsectTest, FirstStrikeOfAFightUsesTheLeftoverCooldown) {
    const Kind& k = kKinds[0];
    struct Case {
        float leftover;
        int strike_frame;  // frame of the first strike, counted from 1
    };
    for (Case c : {Case{-3, 1}, Case{0, 1}, Case{0.75f, 3}, Case{1.0f, 4}}) {
        SCOPED_TRACE(c.leftover);
        insect& i = spawn(k);
        pf::Object* victim = nullptr;
        int* hp = ant("mv", &victim);
        i.dam = c.leftover;
        touch(i, *victim);
        int struck_at = 0;
        for (int f = 1; f <= 6 && !struck_at; ++f) {
            frame();
            if (*hp < 100) struck_at = f;
        }
        EXPECT_EQ(struck_at, c.strike_frame);
        EXPECT_FLOAT_EQ(i.dam, k.ant_cooldown);  // not the cooldown minus the overshoot
        pf::remove(*victim);
        pf::remove(body(i));
        frame();
    }
}

TEST_F(InsectTest, StrikesTheAnthillWithItsDamageAndCooldown) {
    pf::Object& area = engine.create("anthill area", "a");
    for (const Kind& k : kKinds) {
        SCOPED_TRACE(k.name);
        colony->hp = 100;
        insect& i = spawn(k, {2, 0, 0}, k.march);
        touch(i, area);
        EXPECT_EQ(i.stat, 4);
        EXPECT_EQ(i.m, mi->ref());
        frame();  // no cooldown left: strikes at once
        EXPECT_EQ(colony->hp, 100 - k.anthill_damage);
        EXPECT_FLOAT_EQ(i.dam, k.anthill_cooldown);
        // Ants that touch it now are ignored: it keeps striking the anthill.
        pf::Object* defender = nullptr;
        int* hp = ant("mv", &defender);
        touch(i, *defender);
        EXPECT_EQ(i.stat, 4);
        run(k.anthill_cooldown - 0.25f);
        EXPECT_EQ(colony->hp, 100 - k.anthill_damage);
        frame();
        EXPECT_EQ(colony->hp, 100 - 2 * k.anthill_damage);
        EXPECT_EQ(*hp, 100);
        EXPECT_EQ(body(i).pos(), pf::Vec3(2, 0, 0));
        pf::remove(*defender);
        pf::remove(body(i));
        frame();
    }
}

TEST_F(InsectTest, BorderSendsAnyStateFlyingOnAtTheAnthill) {
    pf::Object& border = engine.create("border", "b");
    pf::Object& area = engine.create("anthill area", "a");
    for (const Kind& k : kKinds) {
        for (int stat = 0; stat <= 5; ++stat) {
            SCOPED_TRACE(std::string(k.name) + " in state " + std::to_string(stat));
            insect& i = spawn(k, {0, 20, 0}, stat, 10);
            if (stat == 4) touch(i, area);
            touch(i, border);
            EXPECT_EQ(i.stat, 5);
            EXPECT_NEAR(body(i).rot(), 180, 1e-3);  // facing the anthill below it
            frame();
            frame();
            EXPECT_EQ(i.stat, 5);
            EXPECT_NEAR(body(i).pos().y, 19.5f, 1e-4);  // straight on, no re-aiming
            pf::remove(body(i));
            frame();
        }
    }
}

TEST_F(InsectTest, OnlyDefendersWorkersAndHuntersStartAFight) {
    const Kind& k = kKinds[0];
    insect& i = spawn(k, {10, 0, 0}, 3);
    pf::Object& scout = engine.create("scout", "m");
    pf::Object& food = engine.create("food", "e");
    touch(i, scout);
    touch(i, food);
    EXPECT_EQ(i.stat, 3);
    EXPECT_FALSE(i.m);
    // The ant that touched it last is the one it fights.
    pf::Object* first = nullptr;
    pf::Object* second = nullptr;
    ant("mr", &first);
    ant("mh", &second);
    touch(i, *first);
    touch(i, *second);
    EXPECT_EQ(i.stat, 1);
    EXPECT_EQ(i.m, second->ref());
}

TEST_F(InsectTest, DeathCountsOnceAndLeavesOneCarcass) {
    for (const Kind& k : kKinds) {
        SCOPED_TRACE(k.name);
        pf::store_set("killins", 4);
        swarms->colbee = 3;
        nest->col = 2;
        insect& i = spawn(k, {5, 6, 0}, 0, 70);
        i.hp = -2;  // struck below 0 by a strong blow
        frame();
        frame();
        frame();
        EXPECT_EQ(pf::store_int("killins"), 5);
        auto carcasses = named("dropit2(Clone)");
        ASSERT_EQ(carcasses.size(), k.carcass ? 1u : 0u);
        if (k.carcass) {
            EXPECT_EQ(carcasses[0]->pos(), pf::Vec3(5, 6, 0));
            EXPECT_NEAR(carcasses[0]->rot(), k.upright ? 0 : 70, 1e-3);
            pf::remove(*carcasses[0]);
        }
        EXPECT_EQ(swarms->colbee, 3 + k.colbee_change);
        EXPECT_EQ(nest->col, 2 + k.spider_change);
        EXPECT_TRUE(named(std::string(k.name) + "(Clone)").empty());
        frame();
    }
}

}  // namespace
}  // namespace enemies_test

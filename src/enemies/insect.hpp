// The body every enemy insect shares: the bee, the bedbug, the spider and the
// hostile ant are one small state machine driven by the frame tick and by
// contacts. Each kind gives only the rules in which it differs (its `kind`).
#pragma once

#include "platform/api.hpp"

namespace enemies {

/// The states an insect's `stat` holds. The marching state is the kind's
/// (`kind::march`: 3, the spider 2); the other of 2 and 3, and any value not
/// named here, is idle: the insect does nothing.
enum State : int {
    kWandering = 0,  // walks, a new random heading every `ms` seconds
    kFighting = 1,   // stands and strikes the ant `m`
    kAttacking = 4,  // stands at the anthill and strikes its hit points
    kFlyingOn = 5,   // walks straight on, keeping its heading (sent by the border)
};

/// What a kind leaves behind when it dies.
enum class Carcass { None, Upright, Turned };
/// Which nest's count a dying insect lowers.
enum class Counter { None, Bees, Spiders };

/// The rules in which the four kinds differ.
struct kind {
    int march = 3;                          // the marching state
    int wander_lo = 5, wander_hi = 14;      // range of a new wander interval `ms`, whole seconds
    float ant_cooldown = 2;                 // seconds between strikes on an ant
    int anthill_damage = 1;                 // anthill hit points taken per strike
    float anthill_cooldown = 2;             // seconds between strikes on the anthill
    bool wander_when_anthill_lost = false;  // state 4 with an empty `m`: back to wandering
    Carcass carcass = Carcass::None;
    Counter counter = Counter::None;
};

/// The fields and the rules of every enemy insect. The behaviours `bee`,
/// `clop`, `pav` and `antv` derive from it and name their `kind`.
struct insect {
    int hp = 5;       // hit points; the insect dies at the first frame tick with hp <= 0
    int stat = 0;     // state (State, or the kind's marching state)
    int ms = 5;       // current wander interval, whole seconds
    float dam = 0;    // strike cooldown, s; runs only while fighting or at the anthill
    float speed = 1;  // forward speed, world units per second (scene value, > 0)
    float s = 0;      // wander clock, s since the last random heading
    pf::Ref m;        // current victim: the ant fought, or "mi" while at the anthill
    pf::Ref one;      // hit-marker template, copied at every strike on an ant

    /// Lists the shared fields (the kind adds its own).
    void insect_fields(pf::FieldVisitor& v);
    /// The frame tick: death, then the state. `carcass` is the kind's `et`
    /// (empty for a kind that leaves none).
    void insect_tick(pf::Object& self, const kind& k, const pf::Ref& carcass);
    /// Contact enter with `other`: the same for every kind.
    void insect_enter(pf::Object& self, pf::Object& other);

  private:
    void die(pf::Object& self, const kind& k, const pf::Ref& carcass);
    void strike_ant(pf::Object& self, pf::Object& ant, const kind& k);
};

}  // namespace enemies

// The body the colony's fighting ants share: the worker, the defender and the
// hunter walk, turn on an enemy, strike it on a cooldown and die alike. Each
// kind adds its own states and rules, and lists these fields under the names
// the store and the scenario runner know it by.
#pragma once

#include "platform/api.hpp"

namespace ants {

/// The state in which every fighting ant stands and strikes `v`, as `stat`
/// holds it (the kinds' other states differ).
inline constexpr int kFighting = 3;

/// The fields and the shared rules of the worker, the defender and the
/// hunter. The behaviours `unr`, `unv` and `unh` derive from it.
struct fighter {
    float s = 0;             // wander timer, s until the next random heading
    float speed;             // forward speed, world units per second (the kind's, by level)
    float dam = 0;           // strike cooldown, s until the next strike; runs only while striking
    int stat = 0;            // state (the kind's State)
    int hp;                  // hit points (the kind's, by level); lowered by enemies and blasts
    int damage = 1;          // damage per strike and its hit marker, 1 to 3 (the kind's, by level)
    int lvl = 0;             // the kind's level at hatching; kept by the world snapshot
    pf::Vec3 tr;             // where the ant heads or last saw its enemy, world units
    pf::Ref v;               // the enemy fought or chased; reads empty once it is removed
    pf::Ref one, two, tree;  // hit-marker templates for amounts 1, 2, 3

    fighter(float speed, int hp) : speed(speed), hp(hp) {}

    /// Stops to fight `enemy`: faces it where it stands.
    void engage(pf::Object& self, pf::Object& enemy);
    /// A step of a chase: follows `v` while it stands, facing it, or goes on
    /// to where it was last seen. True once the ant stands there.
    bool chase(pf::Object& self);
    /// Runs the strike cooldown down and, once it is out, strikes `enemy` for
    /// `damage` and waits `cooldown` seconds for the next blow.
    void strike_on_cooldown(pf::Object& self, pf::Object& enemy, float cooldown);
    /// The ant's death, counted once: one fewer ant of kind `code` (2 worker,
    /// 3 defender, 4 hunter) and of all ants, one more lost, the object
    /// removed at the end of the frame. False when it was already going.
    bool fall(pf::Object& self, int code);
};

}  // namespace ants

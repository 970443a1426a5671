// The hunter, the colony's attack ant (tag "mh"). On its own it wanders near
// the anthill, fights what it touches and chases enemies the scouts report; on
// the player's order it musters at the gathering point, marches on the marked
// bee hive and strikes it until the hive falls.
#pragma once

#include "ants/fighter.hpp"
#include "platform/api.hpp"
#include "scenes/values.hpp"

struct unh : pf::Script<unh>, ants::fighter {
    static constexpr const char* kType = "unh";

    // The hunter's states, as `stat` holds them.
    enum State : int {
        kWandering = 0,  // random heading every 1 to 5 s; after enough headings turns home
        kReturning = 1,  // walks straight on (toward the anthill); resumes a siege if statz is 7
        kChasing = 2,    // follows the enemy a scout reported
        kFighting = ants::kFighting,  // stands and strikes v every 2 s
        kMustering = 4,               // walks to the gathering point vk
        kWaiting = 5,                 // circles near vk, turning 90 degrees every 2 s
        kMarching = 6,                // walks to the hive
        kBesieging = 7,               // stands and strikes the hive every 2 s
    };

    // From the fighter: speed 0.8, 0.9, 1.0 and hp 15, 18, 25 by level; the
    // strike cooldown runs in states 3 and 7; `tr` is the target's last known
    // position.
    unh() : fighter(0.8f, 15) {
        s = values::expedition::kHunterWander0;
        dam = values::expedition::kHunterStrike0;
    }

    float t = values::expedition::kHunterTurn0;         // turn timer at the gathering point, s
    int collll = values::expedition::kHunterHeadings0;  // wander expiries toward the turn home
    pf::Ref anthom;                                     // the hive this hunter is sent against
    pf::Vec3 vk{values::expedition::kGatherX,
                values::expedition::kGatherY};      // the expeditions' gathering point
    int statz = values::expedition::kHunterStatz0;  // state to go back to after a fight; 7 siege

    void fields(pf::FieldVisitor& f) override {
        f("s", s);
        f("speed", speed);
        f("dam", dam);
        f("t", t);
        f("stat", stat);
        f("hp", hp);
        f("dammage", damage);
        f("lvl", lvl);
        f("collll", collll);
        f("v", v);
        f("one", one);
        f("two", two);
        f("tree", tree);
        f("anthom", anthom);
        f("tr", tr);
        f("vk", vk);
        f("statz", statz);
    }

    void on_create() override;
    void on_tick() override;
    void on_enter(pf::Object& other) override;
    void on_stay(pf::Object& other) override;

  private:
    pf::Ref even;  // the object "EventSystem", holding the expedition organiser antreid

    void die();
    void wander();
    void fight();
    void muster();
    void wait_at_gathering_point();
    void march();
    void besiege();
    /// The marked hive of the organiser, or an empty reference.
    pf::Ref marked_hive() const;
    /// If there is a marked hive, this hunter is sent against it.
    void update_hive();
    void face_anthill();
    void move();
    void lock_on_hive(pf::Object& hive);
};

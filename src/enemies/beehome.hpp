// A bee hive (tag "bh"): lets out a bee on a timer that quickens as the colony
// grows, shows its damage in eight stages, answers its first damage with a
// defensive swarm of ten marching bees and, when destroyed, leaves `dec`
// (a honeycomb) in its place. Hunters besiege it. Once hurt it shows what is
// left of it in a small bar over it, where that covers nothing of the
// interface.
#pragma once

#include <string>
#include <vector>

#include "platform/api.hpp"

struct beehome : pf::Script<beehome> {
    static constexpr const char* kType = "beehome";

    int hp = 100;                // hit points; whole while hp >= 80, destroyed at 0 or less
    float t = 60;                // spawn timer, s until the next bee
    pf::Ref b;                   // bee template
    pf::Ref mi;                  // the anthill "mi", found by name at creation
    pf::Ref events;              // the object "EventSystem", found by name at creation
    pf::Ref dec;                 // copied in the hive's place when it is destroyed
    std::vector<std::string> l;  // damage-stage pictures: 0 whole .. 7 nearly destroyed
    int tipbool = 0;             // 1 once the defensive swarm has been released

    void fields(pf::FieldVisitor& v) override {
        v("hp", hp);
        v("t", t);
        v("b", b);
        v("mi", mi);
        v("events", events);
        v("dec", dec);
        v("l", l);
        v("tipbool", tipbool);
    }
    void on_create() override;
    void on_tick() override;
    void on_gui() override;  // the health bar of a hurt hive

    static constexpr int kFullHp = 100;  // a new hive's hit points: the bar's whole width

  private:
    pf::Vec3 trrr;  // the hive's position when the swarm was released, world units

    void spawn();
    void release_swarm();
    void show_stage(int index);
    /// The colony's live ant count (0 without a colony).
    int colony_size() const;
};

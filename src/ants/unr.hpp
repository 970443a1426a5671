// The worker (tag "mr"): the colony's food carrier. It wanders, bites a load
// off the first food it touches, carries it home and goes back for more; it
// learns food spots from scouts and from other workers, and stops to fight
// the enemies it touches.
#pragma once

#include <string>

#include "ants/fighter.hpp"
#include "platform/api.hpp"

struct unr : pf::Script<unr>, ants::fighter {
    static constexpr const char* kType = "unr";

    // The worker's states, as `stat` holds them.
    enum State : int {
        kWandering = 0,               // random heading every 1.5 to 8 s
        kGoingHome = 1,               // walks straight on toward the anthill
        kGoingToFood = 2,             // walks to the remembered food spot `tr`
        kFighting = ants::kFighting,  // stands and strikes `v` every 5 s
    };

    // From the fighter: speed 0.9, 0.9, 1.0 and hp 5, 7, 10 by level; the
    // wander timer `s` runs only while wandering; `tr` is the remembered food
    // spot, or where the enemy fought stood; `v` is not listed.
    unr() : fighter(0.9f, 5) {}

    int eatdamm = 1;         // food taken per bite, and the bite's hit marker (1, 2, 3 by level)
    int grz = 0;             // load carried, food units; 0 when empty-handed
    pf::Ref et;              // carried-food marker, a child shown while carrying a load
    std::string e1, e2;      // pictures of an "e(Clone)" item at 4 and at 3 or fewer hit points
    std::string e3, e4;      // pictures of any other colony food item at 6 to 7 and at 4 or fewer
    std::string e5, e6;      // pictures of a "dropit2(Clone)" carcass at 5 to 6 and at 4 or fewer
    std::string e7, e8;      // pictures of any other carcass at 9 to 14 and at 8 or fewer

    void fields(pf::FieldVisitor& f) override {
        f("s", s);
        f("speed", speed);
        f("dam", dam);
        f("stat", stat);
        f("hp", hp);
        f("dammag", damage);
        f("eatdamm", eatdamm);
        f("grz", grz);
        f("lvl", lvl);
        f("tr", tr);
        f("et", et);
        f("one", one);
        f("two", two);
        f("tree", tree);
        f("e1", e1);
        f("e2", e2);
        f("e3", e3);
        f("e4", e4);
        f("e5", e5);
        f("e6", e6);
        f("e7", e7);
        f("e8", e8);
    }

    void on_create() override;
    void on_tick() override;
    void on_enter(pf::Object& other) override;

  private:
    void die();
    void fight();
    /// Takes a load of `eatdamm` off a food whose hit points are `food_hp`.
    void bite(pf::Object& food, int& food_hp);
    void bite_food(pf::Object& food);
    void bite_carcass(pf::Object& food);
};

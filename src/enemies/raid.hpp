// The raid director: sets the game's difficulty curve. Each time its raid
// timer runs out it sends a wave of bees, spiders and bedbugs, marching on the
// anthill from one of eight spawn points; between raids it drops in a lone big
// bedbug or hostile ant on two side timers. A wave is survived once its
// insects are all dead or gone while the anthill still stands (store
// "raidwon").
#pragma once

#include <vector>

#include "platform/api.hpp"

struct raid : pf::Script<raid> {
    static constexpr const char* kType = "raid";

    pf::Ref bee;               // bee template, used in waves
    pf::Ref pav;               // spider template, used in waves
    pf::Ref clop;              // bedbug template "clop", used in waves
    pf::Ref clop1;             // bedbug variant "clop 1", dropped in by the bedbug side timer
    pf::Ref antv;              // hostile-ant template, dropped in by the hostile-ant side timer
    std::vector<pf::Vec3> ny;  // the eight spawn points, world units
    float t = 100;             // raid timer, s until the next raid (store "read")
    float t2 = 60;             // bedbug side timer, s (scene start value at every start)
    float t3 = 20;             // hostile-ant side timer, s (scene start value at every start)
    int colraid = 0;           // raids sent so far; selects the next wave (store "colraid")
    pf::Ref mi;                // the anthill (carries manager): a wave outlived while it stands
    std::vector<std::vector<pf::Ref>> waves;  // the insects of each wave not yet over

    void fields(pf::FieldVisitor& v) override {
        v("bee", bee);
        v("pav", pav);
        v("clop", clop);
        v("clop1", clop1);
        v("antv", antv);
        v("ny", ny);
        v("t", t);
        v("t2", t2);
        v("t3", t3);
        v("colraid", colraid);
        v("mi", mi);
    }
    void on_create() override;
    void on_tick() override;

  private:
    pf::Vec3 tr;  // spawn cursor while a wave is placed, world units

    void send_raid();
    /// Counts the waves whose insects are all dead or gone, while the anthill stands.
    void count_survived();
    /// Copies `tpl` at a random spawn point with the director's rotation.
    void drop_in(const pf::Ref& tpl);
    /// Spawn point k, or the director's own place if the scene has fewer points.
    pf::Vec3 spawn_point(int k) const;
};

// The goal watch of the world scene: every frame it sees what the colony has
// reached, marks each goal the moment it is reached, and says so once, with a
// banner and a chime. It also keeps the nearest goal not yet reached in view
// under the counters; a tap on that line opens the goals panel.
//
// The feats are seen as they happen: a raid wave beaten while no ant died
// since that raid was sent, or with no hunters in the colony; a hive torn
// down while no hunter died since the hive before it (or since the meadow
// was opened).
#pragma once

#include <vector>

#include "goals/goal_list.hpp"
#include "platform/api.hpp"

struct goal_watch : pf::Script<goal_watch> {
    static constexpr const char* kType = "goal_watch";

    pf::Ref mi;                // the anthill (carries manager)
    pf::Ref next;              // scene: the button under the counters naming the next goal
    pf::Ref chime;             // scene: the sound source of the goal's chime
    float show = 3.5f;         // scene: real seconds a banner stays
    float left = 0;            // real seconds the banner in sight has left
    int raids_seen = 0;        // raid waves beaten when last looked
    int raid_sent = 0;         // the raid number when last looked
    int dead_at_raid = 0;      // ants lost when the latest raid was sent
    int hives_seen = 0;        // hives torn down when last looked
    int hunters_seen = 0;      // live hunters when last looked
    bool hunter_lost = false;  // a hunter died since the last hive fell
    bool raid_on = false;      // a raid was sent since the last wave beaten

    void fields(pf::FieldVisitor& v) override {
        v("mi", mi);
        v("next", next);
        v("chime", chime);
        v("show", show);
        v("left", left);
        v("raids_seen", raids_seen);
        v("raid_sent", raid_sent);
        v("dead_at_raid", dead_at_raid);
        v("hives_seen", hives_seen);
        v("hunters_seen", hunters_seen);
        v("hunter_lost", hunter_lost);
        v("raid_on", raid_on);
    }
    void on_create() override;
    void on_tick() override;

    /// The current game's tally, from the colony and the store.
    goals::Tally tally() const;

  private:
    std::vector<const goals::Goal*> waiting;  // reached goals whose banner is still to come
    bool seen_colony = false;                 // the first frame's figures are taken, not judged

    void reach(const goals::Goal& g);
    void watch_feats();
    void show_banner();
    void stand_aside(pf::Object& line, bool wanted);
};

// The first steps, shown: on the first visit of a new game to the meadow a
// ring pulses over the anthill's entrance, with "Tap the anthill to order
// ants" under it, until the anthill's home panel is first opened. Then, as
// the first raid draws near, the ring comes back with "Raids are coming:
// order defenders"; with the home panel open it rings the defender's order
// button, until a defender is ordered or the raid has come. It waits while a
// tutorial page is open. Which step still waits is kept in the store
// ("hint"), so a game left before it shows it again.
#pragma once

#include <vector>

#include "platform/api.hpp"

struct hint : pf::Script<hint> {
    static constexpr const char* kType = "hint";

    pf::Ref mi;                      // the anthill (carries manager)
    pf::Ref luch;                    // the anthill's entrance
    pf::Ref cam;                     // the world camera
    pf::Ref page;                    // the tutorial page; the hint waits while it shows
    pf::Ref line;                    // the line of text
    pf::Ref reid;                    // the raid director (carries raid)
    pf::Ref order;                   // the defender's order button on the home panel
    float lead = 40;                 // scene: seconds of game time before the first raid it shows
    float size = 3;                  // scene: the ring's size, world units (the entrance's)
    std::string ring = "hint_ring";  // the ring's picture
    float t = 0;                     // seconds of real time the ring has pulsed

    void fields(pf::FieldVisitor& v) override {
        v("mi", mi);
        v("luch", luch);
        v("cam", cam);
        v("page", page);
        v("line", line);
        v("reid", reid);
        v("order", order);
        v("lead", lead);
        v("size", size);
        v("ring", ring);
        v("t", t);
    }
    void on_create() override;
    void on_tick() override;
    void on_gui() override;

    /// What the store's "hint" holds: the step that still waits.
    enum Step { kDone = 0, kFirstTap = 1, kFirstRaid = 2 };
    static constexpr const char* kTapText = "Tap the anthill to order ants";
    static constexpr const char* kRaidText = "Raids are coming: order defenders";

    static constexpr uint32_t kLit =
        0xc8781eff;                         // the order button lit while it is the one to press
    static constexpr float kLineW = 460;    // the line's width where the screen has room, units
    static constexpr float kNarrowW = 250;  // its width in two lines, where one line finds no room
    static constexpr float kStep = 10;      // how far it moves aside at a time, units

  private:
    int step() const;
    /// Whether the first raid is near enough to warn of, and not yet come.
    bool raid_near() const;
    bool at_order = false;  // the ring is on the defender's order button this frame
    /// Places the line near the ring, clear of what a player reads or presses;
    /// false where no place is free.
    bool place_line();
    bool shown = false;  // the ring and the line show this frame
};

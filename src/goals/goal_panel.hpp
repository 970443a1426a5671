// The goals panel: every goal with how far the game has come toward it
// ("Tear down 5 hives: 1 / 5", "Survive 5 raids: done"), and how many are
// reached. The main menu opens it over the menu (the saved game's figures);
// the meadow opens it from the pause panel or the next-goal line (the
// figures as they stand), and closing it there goes back to the pause panel
// when that was where it came from.
#pragma once

#include <vector>

#include "platform/api.hpp"

struct goal_panel : pf::Script<goal_panel> {
    static constexpr const char* kType = "goal_panel";

    pf::Ref panel;               // scene: the panel
    pf::Ref count;               // scene: its "3 of 19 goals reached" line
    std::vector<pf::Ref> lines;  // scene: one text per goal, in the list's order
    pf::Ref watch;               // scene: the meadow's goal watch (none in the menu)
    pf::Ref back;                // scene: the panel it returns to (the pause panel)
    pf::Ref mi;                  // scene: the anthill (carries manager), paused for the panel
    bool from_back = false;      // it was opened from `back`, and closing shows `back` again

    void fields(pf::FieldVisitor& v) override {
        v("panel", panel);
        v("count", count);
        v("lines", lines);
        v("watch", watch);
        v("back", back);
        v("mi", mi);
        v("from_back", from_back);
    }
    void handlers(pf::HandlerVisitor& h) override {
        h("open", [this] { open(); });
        h("close", [this] { close(); });
        h("from_game", [this] { from_game(); });
    }
    void on_tick() override;

    void open();       // shows the panel (from the pause panel, hiding it)
    void close();      // hides it (and shows the pause panel again, if it came from there)
    void from_game();  // the next-goal line's tap: the game pauses, the panel opens over it

  private:
    void refresh();
};

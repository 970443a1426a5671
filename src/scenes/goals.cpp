/*
 * Builds the goals panel and, for the meadow, the objects that go with it: a watch with its chime,
 * a next-goal line, a button on the pause panel and the records. The panel's logic sits on a
 * separate "goals" object that holds references to the widgets, and the buttons name that object
 * as their target. It must therefore exist before any button is made.
 */
#include "scenes/goals.hpp"

#include <string>

#include "goals/goal_list.hpp"
#include "goals/goal_panel.hpp"
#include "goals/goal_watch.hpp"
#include "goals/records.hpp"
#include "scenes/arrange.hpp"
#include "scenes/ui.hpp"

namespace scenes {

namespace {

// The screen behind the goals panel is dimmed by this much.
constexpr uint32_t kVeil = 0x0000006b;

}  // namespace

// Returns the controlling object, not the visible panel, so callers can aim buttons at it and get
// its goal_panel.
pf::Object& build_goals_panel(pf::Object* back, pf::Object* mi) {
    pf::Engine& e = pf::engine();
    pf::Object& o = e.create("goals");
    auto* gp = o.add<goal_panel>();
    pf::Object& panel =
        ui::panel("goals_panel", {-300, -250, 600, 500, 0.5f, 0.5f}, nullptr, false);
    panel.widget->veil = kVeil;
    panel.widget->modal = true;
    panel.widget->background = 0x1e2a1af2;  // nearly solid: many short lines of words
    gp->panel = panel.ref();
    ui::text("goals_panel title", {20, 16, 400, 44}, "Goals", &panel, 30, true, -1);
    // The empty caption and "icon_close" picture are how ui::column recognises a close button and
    // keeps it in the top right corner.
    ui::button("goals_panel close", {530, 10, 56, 56}, "", "icon_close", &o, "goal_panel", "close",
               &panel);
    gp->count = ui::text("goals_panel count", {20, 64, 560, 30}, "0 of 0 goals reached", &panel, 18,
                         false, -1)
                    .ref();
    int i = 0;
    // Lines are added in list order, so gp->lines[k] belongs to goal k. Their y of 0 does not
    // matter, as the column stacks them.
    for (const goals::Goal& g : goals::list()) {
        gp->lines.push_back(
            ui::text("goal " + std::to_string(i++), {20, 0, 560, 30}, g.text, &panel, 20, false, -1)
                .ref());
    }
    if (back) gp->back = back->ref();
    if (mi) gp->mi = mi->ref();
    // In a wide room the panel is 620 across, 580 inside its padding; the title row gets 516,
    // leaving 56 for the close button and 8 for the gap.
    ui::Column c;
    c.max_w = 620;
    c.gap = 6;
    ui::arrange_as_column(panel, c);
    return o;
}

// Objects are looked up by name when the step runs, so they must have been created by then. One
// not found only drops what depends on it.
void build_world_goals(pf::SceneBuild& b) {
    b.step([] {
        pf::Engine& e = pf::engine();
        pf::Object* mi = e.find_any("mi");
        pf::Object* pause = e.find_any("panelpaus");
        pf::Object& panel = build_goals_panel(pause, mi);

        pf::Object& watch = e.create("goal_watch");
        auto* w = watch.add<goal_watch>();
        if (mi) w->mi = mi->ref();
        panel.get<goal_panel>()->watch = watch.ref();
        watch.audio = std::make_unique<pf::Audio>();
        watch.audio->clip = "goal";
        // The watch object carries the audio itself, so the chime refers back to it.
        w->chime = watch.ref();

        // The next goal, under the counters with the HUD the home panel
        // hides; a tap opens the goals panel.
        pf::Object* hud = e.find_any("ps");
        // Without "ps" the line hangs under "gameob"; with neither, no line is made and w->next
        // stays unset.
        if (pf::Object* root = hud ? hud : e.find_any("gameob")) {
            pf::Object& line = ui::button("goal_next", {10, 76, 420, 52}, "Next goal", "", &panel,
                                          "goal_panel", "from_game", root);
            line.widget->font_size = 17;
            w->next = line.ref();
        }
        // The pause panel's way to the goals.
        if (pause)
            ui::button("goals_open", {0, 0, 200, 60}, "Goals", "", &panel, "goal_panel", "open",
                       pause);

        pf::Object& rec = e.create("records");
        rec.add<records>();
    });
}

}  // namespace scenes

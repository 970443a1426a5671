/*
 * Shows, hides and fills the goals panel. While the panel is visible its lines are rewritten every
 * tick, from the goal watch's live tally when there is one and from the saved game otherwise.
 * from_back carries from open to close whether the back panel was hidden and has to return.
 */
#include "goals/goal_panel.hpp"

#include <string>

#include "colony/manager.hpp"
#include "goals/goal_list.hpp"
#include "goals/goal_watch.hpp"

void goal_panel::open() {
    pf::Object* b = back.get();
    from_back = b && b->active_self();
    if (from_back) b->set_active(false);
    pf::show(panel, true);
    refresh();
}

void goal_panel::close() {
    pf::show(panel, false);
    if (from_back) pf::show(back, true);
    from_back = false;
}

void goal_panel::from_game() {
    pf::Object* b = back.get();
    pf::Object* hill = mi.get();
    manager* c = hill ? hill->get<manager>() : nullptr;
    // This comes before open, which looks at whether the back panel is up at that moment.
    if (c && b && !b->active_self()) c->pon();
    open();
}

void goal_panel::on_tick() {
    pf::Object* p = panel.get();
    if (p && p->active_self()) refresh();
}

void goal_panel::refresh() {
    pf::Object* w = watch.get();
    const goal_watch* gw = w ? w->get<goal_watch>() : nullptr;
    const goals::Tally t = gw ? gw->tally() : goals::saved_tally();
    const auto all = goals::list();
    // Stops at the shorter of the two lists, so a scene with fewer lines than goals is not
    // overrun.
    for (size_t i = 0; i < all.size() && i < lines.size(); ++i) {
        pf::set_text(lines[i], goals::progress_line(all[i], t));
        // A goal reached reads in the crumb's gold, the rest in the panel's words.
        if (pf::Object* l = lines[i].get(); l && l->widget)
            l->widget->color = goals::reached(all[i]) ? 0xf2d16bff : 0xf4f1e6ff;
    }
    pf::set_text(count, std::to_string(goals::reached_count()) + " of " +
                            std::to_string(all.size()) + " goals reached");
}

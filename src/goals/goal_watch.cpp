#include "goals/goal_watch.hpp"

#include <algorithm>
#include <cmath>

#include "base/counts.hpp"
#include "colony/manager.hpp"
#include "frontend/cover.hpp"

namespace {

constexpr uint32_t kNextColor = 0x1e2a1ad9;    // the line as the counters' panel
constexpr uint32_t kBannerColor = 0x9a7417f2;  // a goal reached: warm gold

}  // namespace

void goal_watch::on_create() {
    raids_seen = counts::read("raidwon");
    raid_sent = counts::read("colraid");
    dead_at_raid = counts::read("deadall");
    hives_seen = counts::read("hivedown");
    left = 0;
}

goals::Tally goal_watch::tally() const {
    goals::Tally t;
    t.raids = counts::read("raidwon");
    t.hives = counts::read("hivedown");
    t.food = counts::read("foodall");
    t.ants = counts::read("bigcol");
    pf::Object* hill = mi.get();
    if (const manager* c = hill ? hill->get<manager>() : nullptr) {
        t.ants = std::max(t.ants, c->colm);
        t.level = c->lvlhome == 2 || c->lvlhome == 3 ? c->lvlhome : 1;
        if (std::isfinite(c->gtime) && c->gtime > 0)
            t.minutes = int(std::min(c->gtime / 60.0f, 1.0e6f));
    }
    return t;
}

void goal_watch::on_tick() {
    pf::Object* hill = mi.get();
    const manager* c = hill ? hill->get<manager>() : nullptr;
    // A fallen colony reaches nothing more; its last frame's figures stand.
    if (c && c->hp >= 1) {
        if (!seen_colony) {
            hunters_seen = c->hunters.live;
            seen_colony = true;
        }
        watch_feats();
        const goals::Tally t = tally();
        for (const goals::Goal& g : goals::list())
            if (!goals::is_feat(g.measure) && !goals::reached(g) &&
                goals::figure(t, g.measure) >= g.target)
                reach(g);
    }
    if (left > 0) left -= pf::engine().real_dt();
    if (left <= 0 && !waiting.empty()) show_banner();

    pf::Object* line = next.get();
    if (!line || !line->widget) return;
    bool wanted = true;
    if (left <= 0) {  // else the banner holds the line
        const goals::Goal* g = goals::next(tally());
        wanted = g != nullptr;
        if (g) {
            line->widget->background = kNextColor;
            pf::set_text(next, "Next goal: " + goals::progress_line(*g, tally()));
        }
    }
    stand_aside(*line, wanted);
}

void goal_watch::stand_aside(pf::Object& line, bool wanted) {
    // The line steps aside while a panel or button stands over its place
    // (the home panel opens over it), as the minimap does.
    pf::Engine& e = pf::engine();
    e.layout();
    const frontend::Cover cover = frontend::cover_of_others(e, {&line}, {});
    // A new player's first-tap hint comes first: the line waits while the
    // anthill's first tap is awaited (store "hint").
    const bool first_tap = pf::store_int("hint") == 1;
    const bool on = wanted && !first_tap && !cover.over(e.widget_rect(line));
    if (line.active_self() != on) line.set_active(on);
}

void goal_watch::watch_feats() {
    pf::Object* hill = mi.get();
    const manager* c = hill ? hill->get<manager>() : nullptr;
    if (!c) return;
    const int dead = counts::read("deadall");
    const int sent = counts::read("colraid");
    if (sent != raid_sent) {
        raid_sent = sent;
        dead_at_raid = dead;
        raid_on = true;
    }
    const int won = counts::read("raidwon");
    // A wave beaten of a raid this visit to the meadow has seen sent.
    if (won > raids_seen && raid_on) {
        raid_on = false;
        for (const goals::Goal& g : goals::list()) {
            if (goals::reached(g)) continue;
            if (g.measure == goals::Measure::CleanRaid && dead == dead_at_raid) reach(g);
            if (g.measure == goals::Measure::DefenceOnly && c->hunters.live == 0 &&
                c->defenders.live > 0)
                reach(g);
        }
    }
    raids_seen = won;

    if (c->hunters.live < hunters_seen) hunter_lost = true;
    hunters_seen = c->hunters.live;
    const int hives = counts::read("hivedown");
    if (hives > hives_seen) {
        if (!hunter_lost)
            for (const goals::Goal& g : goals::list())
                if (g.measure == goals::Measure::CleanHive && !goals::reached(g)) reach(g);
        hunter_lost = false;
    }
    hives_seen = hives;
}

void goal_watch::reach(const goals::Goal& g) {
    goals::mark(g);
    waiting.push_back(&g);
}

void goal_watch::show_banner() {
    const goals::Goal* g = waiting.front();
    waiting.erase(waiting.begin());
    left = show;
    if (pf::Object* line = next.get(); line && line->widget) {
        line->widget->background = kBannerColor;
        pf::set_text(next, std::string("Goal reached: ") + g->text);
    }
    if (pf::Object* s = chime.get(); s && s->audio) {
        s->audio->volume = pf::store_int("zvint") != 0 ? 0.8f : 0.0f;
        s->audio->play();
    }
}

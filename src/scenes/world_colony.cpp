// The anthill "mi" with its manager, contact area and health-bar anchor, and
// the in-game interface the colony drives: the top bar, the home panel with
// orders, hatching and upgrades, the ant-count popup, the statistics, pause
// and game-over panels and the repair toggle.
//
// Later parts link what they own into the manager by finding "mi": the front
// end sets `cam` (swipe), `TEACH` and `luch`; the expedition sets its panels.
//
// [SECTION] the home panel's rows of ant kinds
// [SECTION] the bars: counts, buttons and the repair toggle
// [SECTION] the home panel: orders, hatching, upgrades, the anthill's build
// [SECTION] the ant-count popup and the statistics panel
// [SECTION] the pause and game-over panels
// [SECTION] the part: the anthill, its areas and what it links
#include <string>

#include "base/names.hpp"
#include "colony/manager.hpp"
#include "colony/off.hpp"
#include "enemies/raid.hpp"
#include "frontend/notice.hpp"
#include "persistence/oblk.hpp"
#include "scenes/ui.hpp"
#include "scenes/values.hpp"
#include "scenes/world.hpp"

namespace scenes {

namespace {

namespace vc = values::colony;
using ui::Place;

// The screen behind a panel that wants the player's whole attention is dimmed by this much.
constexpr uint32_t kVeil = 0x0000006b;

// ---------------------------------------------------------------------------
// [SECTION] the home panel's rows of ant kinds
// ---------------------------------------------------------------------------

// The per-kind rows of the home panel, top to bottom.
struct KindRow {
    const char* label;
    const char* buy;
    const char* cancel;
    const char* lvlup;
    const char* stats0;    // the level-0 stats text
    const char* preview0;  // the level-0 upgrade preview
};
const KindRow kRows[4] = {
    {"Scout", "buy", "mbuy", "lvlupm", " Speed:1.3 \n HP:-- \n Damage:--  ",
     " Speed:1.3 +0.2\n HP:-- \n Damage:--  "},
    {"Worker", "buyr", "mbuyr", "lvlupr", " Speed:0.9 \n HP:5 \n Damage:1   ",
     " Speed:0.9 \n HP:5 +2 \n Damage:1   "},
    {"Defender", "buyv", "mbuyv", "lvlupv", " Speed:0.7 \n HP:10 \n Damage:1   ",
     " Speed:0.7 \n HP:10 +5\n Damage:1 +1   "},
    {"Hunter", "buyh", "mbuyh", "lvluph", " Speed:0.8 \n HP:15 \n Damage:1   ",
     " Speed:0.8 +0.1\n HP:15 +3\n Damage:1 +1  "},
};

pf::Object& bound(const std::string& name, Place p, const std::string& caption,
                  const std::string& icon, pf::Object& mi, const char* method, pf::Object* parent) {
    return ui::button(name, p, caption, icon, &mi, "manager", method, parent);
}

// ---------------------------------------------------------------------------
// [SECTION] the bars: counts, buttons and the repair toggle
// ---------------------------------------------------------------------------

// The in-game interface's root, the food and ant counts, the button row and
// the repair toggle with its note.
void build_bars(pf::Object& mi, manager& c) {
    // Both frames cover the whole window, so the bars keep to its corners at every shape.
    pf::Object& gameob = ui::panel("gameob", {0, 0, 1280, 720, 0, 0});
    gameob.widget->background = 0;  // a frame for the bars, not a panel to see
    gameob.widget->fill = true;
    c.gameob = gameob.ref();
    // The food and ant counts stay in sight above the home panel: orders are paid from them.
    pf::Object& top = ui::panel("top bar", {10, 10, 420, 56, 0, 0}, &gameob);
    c.eatt = ui::text("eatt", {16, 8, 190, 40}, "eat:0", &top, 24, true, -1).ref();
    c.colmt = ui::text("colmt", {216, 8, 190, 40}, "ANT:0", &top, 24, true, -1).ref();
    // The rest of the HUD the home panel hides while it is open: the button
    // row, the repair toggle, and (from the front end) the shop bar and the
    // speed, sound and tutorial buttons.
    pf::Object& ps = ui::panel("ps", {0, 0, 1280, 720, 0, 0}, &gameob);
    ps.widget->background = 0;
    ps.widget->fill = true;
    c.ps = ps.ref();

    ui::panel("ps bar", {-306, -78, 296, 68, 1, 1}, &ps);
    auto row = [&](const char* name, int i, const char* icon) {
        bound(name, {-298 + 72.0f * float(i), -70, 64, 52, 1, 1}, "", icon, mi, name, &ps);
    };
    row("homeopen", 0, "icon_home");
    row("pm", 1, "worker");  // the ant-count popup: an ant reads better than a word
    row("openstat", 2, "icon_stats");
    row("pon", 3, "icon_pause");

    pf::Object& rec =
        bound("recoverob", {10, 76, 260, 52}, "recovery anthill", "", mi, "recover", &ps);
    rec.set_active(false);  // shown while the anthill is damaged
    c.recoverob = rec.ref();
    c.recovert = rec.ref();  // the toggle's own caption
    // While repair is on, every delivery goes to the anthill: said beside the
    // toggle, and pressed as the toggle is, to stop it.
    pf::Object& note = bound("recover note", {280, 76, 420, 52},
                             "Repairing: all food goes to the anthill", "", mi, "recover", &ps);
    note.widget->font_size = 18;
    note.widget->background = ui::kPanelColor;
    note.widget->color = values::colony::kRepairNoteColor;
    note.set_active(false);
    c.recovern = note.ref();
}

// ---------------------------------------------------------------------------
// [SECTION] the home panel: orders, hatching, upgrades, the anthill's build
// ---------------------------------------------------------------------------

// Orders, hatching and upgrades of each kind, and the anthill's next level.
// Under the food and ant counts, which stay shown.
void build_home_panel(pf::Object& mi, manager& c) {
    pf::Object& home = ui::panel("home", {-600, 76, 1200, 620, 0.5f, 0}, nullptr, false);
    c.home = home.ref();
    c.panm = home.ref();  // closing hides the home panel itself
    // Nearly solid: its many small numbers must not sit on ants and berries passing below.
    home.widget->background = 0x1e2a1af2;
    ui::text("home title", {20, 10, 400, 40}, "Anthill", &home, 28, true, -1);
    pf::Object& cl = bound("cl", {1130, 10, 56, 56}, "", "icon_close", mi, "closem", &home);
    c.cl = cl.ref();
    ui::text("col kind", {20, 60, 150, 30}, "Ant", &home, 18, true, -1);
    ui::text("col price", {170, 60, 80, 30}, "Price", &home, 18, true);
    ui::text("col ordered", {260, 60, 186, 30}, "Ordered", &home, 18, true);
    ui::text("col hatch", {470, 60, 150, 30}, "Hatching", &home, 18, true);
    ui::text("col stats", {636, 60, 174, 30}, "Now", &home, 18, true, -1);
    ui::text("col next", {816, 60, 184, 30}, "Next level", &home, 18, true, -1);
    ui::text("col upgrade", {1000, 60, 180, 30}, "Upgrade", &home, 18, true);

    pf::Ref* price[4] = {&c.tcenam, &c.tcenar, &c.tcenav, &c.tcenah};
    pf::Ref* ordered[4] = {&c.dst, &c.dmt, &c.dvt, &c.dht};
    pf::Ref* hatch[4] = {&c.ss, &c.sr, &c.sv, &c.sh};
    pf::Ref* stats[4] = {&c.scouts.stats, &c.workers.stats, &c.defenders.stats, &c.hunters.stats};
    pf::Ref* preview[4] = {&c.scouts.preview, &c.workers.preview, &c.defenders.preview,
                           &c.hunters.preview};
    pf::Ref* caption[4] = {&c.scouts.lvlcaption, &c.workers.lvlcaption, &c.defenders.lvlcaption,
                           &c.hunters.lvlcaption};
    pf::Ref* upprice[4] = {&c.scouts.pricecaption, &c.workers.pricecaption,
                           &c.defenders.pricecaption, &c.hunters.pricecaption};
    pf::Ref* uptimer[4] = {&c.scouts.upslider, &c.workers.upslider, &c.defenders.upslider,
                           &c.hunters.upslider};
    const float hatch_max[4] = {vc::kHatchScout1, vc::kHatchWorker1, vc::kHatchDefender1,
                                vc::kHatchHunter1};
    const int first_price[4] = {c.scouts.upprice, c.workers.upprice, c.defenders.upprice,
                                c.hunters.upprice};
    const int up_max[4] = {c.scouts.upbase, c.workers.upbase, c.defenders.upbase, c.hunters.upbase};
    const char* text_names[4][8] = {
        {"tcenam", "dst", "ss", "st2", "upst2", "tuplvlm", "tlvlclm", "suplvlm"},
        {"tcenar", "dmt", "sr", "st1", "upst1", "tuplvlr", "tlvlcr", "suplvlr"},
        {"tcenav", "dvt", "sv", "st3", "upst3", "tuplvlv", "tlvlcv", "suplvlv"},
        {"tcenah", "dht", "sh", "st4", "upst4", "tuplvlh", "tlvlch", "suplvlh"},
    };
    for (int k = 0; k < 4; ++k) {
        const KindRow& r = kRows[k];
        const char* const* n = text_names[k];
        float y = 95 + 100.0f * float(k);
        ui::text(std::string(r.label) + " label", {20, y + 20, 150, 40}, r.label, &home, 22, true,
                 -1);
        *price[k] = ui::text(n[0], {170, y + 20, 80, 40}, "0", &home).ref();
        bound(r.cancel, {260, y + 16, 56, 48}, "-", "", mi, r.cancel, &home);
        *ordered[k] = ui::text(n[1], {316, y + 20, 74, 40}, "0", &home).ref();
        bound(r.buy, {390, y + 16, 56, 48}, "+", "", mi, r.buy, &home);
        *hatch[k] = ui::slider(n[2], {470, y + 30, 150, 20}, hatch_max[k], &home).ref();
        *stats[k] = ui::text(n[3], {630, y, 180, 90}, r.stats0, &home, 16, false, -1).ref();
        *preview[k] = ui::text(n[4], {810, y, 190, 90}, r.preview0, &home, 16, false, -1).ref();
        *caption[k] = ui::text(n[5], {1000, y, 90, 30}, "LVL 1", &home, 18, true).ref();
        *upprice[k] =
            ui::text(n[6], {1090, y, 90, 30}, std::to_string(first_price[k]), &home, 18).ref();
        bound(r.lvlup, {1000, y + 32, 180, 48}, "Upgrade", "", mi, r.lvlup, &home);
        pf::Object& up = ui::slider(n[7], {1000, y + 84, 180, 10}, float(up_max[k]), &home);
        // The timer drains: the bar fills as the upgrade goes on, from empty
        // (a whole timer) before the first one.
        up.widget->countdown = true;
        up.widget->value = up.widget->max;
        *uptimer[k] = up.ref();
    }

    pf::Object& h1 = ui::panel("panelhome1", {20, 505, 600, 100}, &home);
    c.panelhome1 = h1.ref();
    ui::text("panelhome1 text", {16, 10, 374, 80}, "Anthill level 2\nfaster hatching, 100 HP", &h1,
             20, false, -1);
    bound("homeup", {400, 25, 190, 50}, "200 food", "", mi, "homeup", &h1);
    pf::Object& h2 = ui::panel("panelhome2", {20, 505, 600, 100}, &home, false);
    c.panelhome2 = h2.ref();
    ui::text("panelhome2 text", {16, 10, 374, 80}, "Anthill level 3\nfastest hatching, 120 HP", &h2,
             20, false, -1);
    bound("homeup2", {400, 25, 190, 50}, "500 food", "", mi, "homeup2", &h2);
    pf::Object& gone =
        ui::text("gone", {20, 520, 600, 60}, "The anthill is fully built", &home, 24, true);
    gone.set_active(false);
    c.gone = gone.ref();
}

// ---------------------------------------------------------------------------
// [SECTION] the ant-count popup and the statistics panel
// ---------------------------------------------------------------------------

void build_counts(pf::Object& mi, manager& c) {
    // The ant-count popup, above the button row's ant button that opens it, clear of the muster
    // panel.
    pf::Object& panelm = ui::panel("panelm", {-240, -308, 230, 220, 1, 1}, nullptr, false);
    c.panelm = panelm.ref();
    auto* timer = panelm.add<::off>();
    timer->rel = vc::kPopupSeconds;
    timer->t = float(vc::kPopupSeconds);
    c.mt = ui::text("mt", {14, 14, 200, 36}, "SCOUT:0", &panelm, 22, false, -1).ref();
    c.mrt = ui::text("mrt", {14, 54, 200, 36}, "WORKER:0", &panelm, 22, false, -1).ref();
    c.mvt = ui::text("mvt", {14, 94, 200, 36}, "DEFENDER:0", &panelm, 22, false, -1).ref();
    c.mht = ui::text("mht", {14, 134, 200, 36}, "HUNTER:0", &panelm, 22, false, -1).ref();
    bound("cpm", {170, 166, 50, 48}, "", "icon_close", mi, "cpm", &panelm);

    // The statistics panel.
    pf::Object& gpanel = ui::panel("gpanel", {-300, -170, 600, 340, 0.5f, 0.5f}, nullptr, false);
    c.gpanel = gpanel.ref();
    ui::text("gpanel title", {20, 10, 400, 40}, "Statistics", &gpanel, 28, true, -1);
    c.tgtime = ui::text("tgtime", {20, 70, 560, 36}, "Time: 0 min", &gpanel, 22, false, -1).ref();
    c.tdedall =
        ui::text("tdedall", {20, 115, 560, 36}, "ants lost: 0", &gpanel, 22, false, -1).ref();
    c.teatall =
        ui::text("teatall", {20, 160, 560, 36}, "deliveries: 0", &gpanel, 22, false, -1).ref();
    c.tdadedall =
        ui::text("tdadedall", {20, 205, 560, 36}, "insects killed: 0", &gpanel, 22, false, -1)
            .ref();
    c.treid =
        ui::text("treid", {20, 250, 560, 36}, "raids so far: 0", &gpanel, 22, false, -1).ref();
    bound("closestat", {530, 10, 56, 56}, "", "icon_close", mi, "closestat", &gpanel);
}

// ---------------------------------------------------------------------------
// [SECTION] the pause and game-over panels
// ---------------------------------------------------------------------------

void build_pause_and_game_over(pf::Object& mi, manager& c) {
    pf::Object& pause = ui::panel("panelpaus", {-220, -150, 440, 300, 0.5f, 0.5f}, nullptr, false);
    c.panelpaus = pause.ref();
    pause.widget->veil = kVeil;
    pause.widget->modal = true;  // a paused game answers its own panel only
    ui::text("pause title", {20, 20, 400, 50}, "Paused", &pause, 32, true);
    // The desktop keys, on a strip of their own under the panel (the panel
    // grows downward by the snapshot's saving row).
    pf::Object& keys =
        ui::text("pause keys", {-230, 400, 900, 40},
                 // Each key stays on one line with its words (no-break spaces).
                 "Space\u00a0pause\u00a0/\u00a0resume \u00b7 S\u00a0speed \u00b7 "
                 "M\u00a0sound \u00b7 Esc\u00a0close \u00b7 F11\u00a0full\u00a0screen "
                 "\u00b7 F12\u00a0screenshot",
                 &pause, 18);
    keys.widget->background = ui::kPanelColor;
    c.pkeys = keys.ref();
    // Why the game's progress can't be kept, on a strip above the panel,
    // shown only while saving fails; in a browser, whether it keeps the save.
    pf::Object& nosave = ui::text("save_notice", {-100, -52, 640, 40}, "", &pause, 18);
    nosave.widget->background = ui::kPanelColor;
    nosave.set_active(false);
    notice* says = pause.add<notice>();
    says->t = nosave.ref();
    says->keeping = true;
    c.img = ui::image("img", {190, 90, 60, 60}, c.on, &pause).ref();
    bound("poff", {120, 200, 200, 60}, "Resume", "icon_play", mi, "poff", &pause);

    // The game over.
    pf::Object& over = ui::panel("gameover", {-300, -185, 600, 370, 0.5f, 0.5f}, nullptr, false);
    c.gameover = over.ref();
    over.widget->veil = kVeil;
    over.widget->modal = true;
    // The anthill falls while the player is tapping: New game must not take
    // a tap meant for "+ Defender".
    over.widget->settle = values::frontend::kPanelSettle;
    ui::text("gameover title", {20, 20, 560, 56}, "The anthill has fallen", &over, 34, true);
    // What the colony did, written by the front end's summary when the panel shows.
    // Its lines are there from the start, so the panel is laid out with room for them.
    ui::text("gameover_summary", {40, 86, 520, 180},
             "The colony lasted 0 min\nDeliveries: 0\nAnts lost: 0\nInsects killed: 0\n"
             "Raids survived: 0\nLargest colony: 0 ants\nHives torn down: 0",
             &over, 22, false, -1);
    // The figures that beat the colony's records, shown under them when there are any;
    // made with its longest words, so the panel has room for them all.
    pf::Object& fresh = ui::text("gameover_records", {40, 270, 520, 60},
                                 "New record: time lasted, deliveries, insects killed, raids "
                                 "survived, largest colony, hives torn down",
                                 &over, 20, true, -1);
    fresh.widget->color = 0xf2d16bff;  // the crumb's bright gold
    // A new game at once (the front end binds it), or the way back: the
    // snapshot's save-and-menu handler, the one that opens the main menu from
    // the meadow; the snapshot object is made after the colony, so its
    // builder binds that button.
    ui::button("gameover new", {40, 280, 250, 64}, "New game", "icon_next", nullptr, "", "", &over);
    ui::button("gameover menu", {310, 280, 250, 64}, "Main menu", "icon_home", nullptr, "", "",
               &over);
}

// The whole interface, in the order the panels are made (and drawn).
void build_interface(pf::Object& mi, manager& c) {
    build_bars(mi, c);
    build_home_panel(mi, c);
    build_counts(mi, c);
    build_pause_and_game_over(mi, c);
}

}  // namespace

// ---------------------------------------------------------------------------
// [SECTION] the part: the anthill, its areas and what it links
// ---------------------------------------------------------------------------

void build_world_colony(pf::SceneBuild& b) {
    b.step([] {
        pf::Engine& e = pf::engine();
        pf::Object& mi = e.create("mi");
        mi.init_order = kInitColony;
        ui::sprite(mi, "anthill_1", vc::kAnthillSize, vc::kAnthillSize, ui::kAnthill);
        // The ants' arrival area (contact stay). Like the anthill area below it
        // is an area: it meets only what it heeds, so the alarm zone around
        // it hears ants and insects alone.
        ui::circle(mi, vc::kTriggerRadius);
        mi.collider->layer = layers::kAreas;
        mi.collider->mask = layers::kAnts;
        auto* c = mi.add<manager>();

        // The contact area where an insect stops and strikes the anthill.
        pf::Object& area = e.create("anthill area", tags::kAnthillArea, &mi);
        ui::circle(area, vc::kTriggerRadius);
        area.collider->layer = layers::kAreas;
        area.collider->mask = layers::kInsects;

        pf::Object& tochk = e.create("tochk", {}, &mi);
        tochk.local_pos = {0, vc::kBarAnchorY, 0};
        c->tochk = tochk.ref();

        // The world camera is made by the ground part; without it no bar is drawn.
        if (pf::Object* camera = e.find_any("Main Camera"); camera && camera->camera)
            c->camer = camera->ref();
        // Templates of the ant kinds and the colony food items.
        auto tpl = [&](const char* name) {
            pf::Object* t = e.find_template(name);
            return t ? t->ref() : pf::Ref();
        };
        c->scouts.tpl = tpl("m");
        c->workers.tpl = tpl("mr");
        c->defenders.tpl = tpl("mv");
        c->hunters.tpl = tpl("mh");
        c->mash = tpl("e");
        c->jag = tpl("e2");
        // The raid director (made earlier by the enemies part) and the object
        // the expedition organiser rides on.
        // (While the scene is built its objects are not yet in objects(): by name.)
        if (pf::Object* r = e.find_any("raid"); r && r->behaviour("raid")) {
            c->reid = r->ref();
            r->get<raid>()->mi = mi.ref();  // the waves it outlives
        }
        if (pf::Object* ev = e.find_any("EventSystem")) c->events = ev->ref();

        build_interface(mi, *c);

        // Cover pieces cleared earlier in this game are taken away at start-up.
        pf::Object& cover = e.create("oblk");
        cover.add<oblk>()->nomf = vc::kCoverPieceLast;
    });
}

}  // namespace scenes

// The front end's share of the world scene: the camera's hand (`swipe`) with
// the music and the ambient sounds, the sound, speed and tutorial buttons, the
// tutorial panel, the shop bar with its three sub-panels, and the anthill's
// entrance with its tap area.
//
// It runs after the ground part (the camera "Main Camera") and the colony part
// (the anthill "mi" and its interface root "gameob"), and links what it makes
// into the colony's manager: `cam`, `TEACH` and `luch`.
//
// [SECTION] helpers
// [SECTION] the camera, the sounds and the tutorial
// [SECTION] the shop and its prices
// [SECTION] the raid alert and the minimap
// [SECTION] the game-over summary, the first-tap hint and the entrance
// [SECTION] the part, in its order
#include <string>

#include "colony/manager.hpp"
#include "frontend/TECH.hpp"
#include "frontend/afford.hpp"
#include "frontend/alert.hpp"
#include "frontend/hint.hpp"
#include "frontend/luch.hpp"
#include "frontend/minimap.hpp"
#include "frontend/shop.hpp"
#include "frontend/summary.hpp"
#include "frontend/swipe.hpp"
#include "scenes/builders.hpp"
#include "scenes/ui.hpp"
#include "scenes/values.hpp"
#include "scenes/world.hpp"

namespace scenes {

namespace {

namespace vf = values::frontend;
using ui::Place;

// ---------------------------------------------------------------------------
// [SECTION] helpers
// ---------------------------------------------------------------------------

manager* colony() {
    pf::Object* mi = pf::engine().find_any("mi");
    return mi ? mi->get<manager>() : nullptr;
}

// The HUD frame the colony hides while its home panel is open, so nothing of
// the HUD lies over that panel; a world without it puts the HUD on the root.
pf::Object* interface_root() {
    pf::Engine& e = pf::engine();
    pf::Object* ps = e.find_any("ps");
    return ps ? ps : e.find_any("gameob");
}

pf::Object& sound_source(const std::string& name, const std::string& clip, float volume) {
    pf::Object& o = pf::engine().create(name);
    o.audio = std::make_unique<pf::Audio>();
    o.audio->clip = clip;
    o.audio->loop = true;
    o.audio->volume = volume;
    o.audio->play_on_create = true;
    return o;
}

// ---------------------------------------------------------------------------
// [SECTION] the camera, the sounds and the tutorial
// ---------------------------------------------------------------------------

// The camera's hand, the sounds it keeps and the speed and sound buttons.
void build_camera() {
    pf::Engine& e = pf::engine();
    pf::Object* camera = e.find_any("Main Camera");
    if (!camera) {
        // The ground part places the camera; a world without one still gets a view.
        camera = &e.create("Main Camera");
        camera->camera = std::make_unique<pf::Camera>();
    }
    if (!camera->camera) camera->camera = std::make_unique<pf::Camera>();

    auto* sw = camera->add<swipe>();
    sw->man = camera->ref();
    sw->cam = camera->ref();
    sw->swipeON = vf::kMouseSwipe;
    // The ants part may already have made the music (the alarm zone switches its clip).
    pf::Object* music = e.find_any("music");
    sw->au = (music && music->audio ? *music : sound_source("music", "music", 1)).ref();
    sw->anth = sound_source("anthill sound", "anthill", 0.5f).ref();
    sw->peeh = sound_source("nest sound", "nest", 0.5f).ref();
    sw->beeh = sound_source("hive sound", "hive", 0.5f).ref();

    pf::Object* root = interface_root();
    pf::Object& zv =
        ui::button("zv", {-66, 10, 56, 56, 1, 0}, "", sw->on, camera, "swipe", "zv", root);
    sw->im = zv.ref();
    pf::Object& usk = ui::button("clctimerazrab", {-128, 10, 56, 56, 1, 0}, "", sw->one, camera,
                                 "swipe", "clctimerazrab", root);
    sw->usk = usk.ref();

    if (manager* c = colony(); c && !c->cam) c->cam = camera->ref();
}

// The tutorial: five pages on one full-screen picture, with a next button.
void build_tutorial() {
    pf::Engine& e = pf::engine();
    pf::Object& teach = e.create("teach");
    auto* t = teach.add<TECH>();
    t->s = {"tutorial_1", "tutorial_2", "tutorial_3", "tutorial_4", "tutorial_5"};
    t->st = {"tutorial_1_tall", "tutorial_2_tall", "tutorial_3_tall", "tutorial_4_tall",
             "tutorial_5_tall"};

    // Made before the pages, so an open page lies over it.
    ui::button("openteach", {-190, 10, 56, 56, 1, 0}, "", "icon_tutorial", &teach, "TECH",
               "openteach", interface_root());
    pf::Object& tt = ui::image("TEACH", {0, 0, 1280, 720, 0, 0}, t->s[0], nullptr);
    tt.widget->background = 0x1e2a1aff;  // the bands beside the page on a wider screen
    tt.widget->fill = true;
    tt.widget->modal = true;  // an open page takes every press: nothing beneath reacts
    // A turn of the screen shows the page in the shape that suits it.
    tt.widget->reflow = [tr = teach.ref()](pf::Object&, float, float) {
        if (pf::Object* o = tr.get())
            if (TECH* page = o->get<TECH>()) page->refit();
    };
    tt.set_active(false);
    t->tt = tt.ref();
    ui::button("next", {-190, -90, 170, 64, 1, 1}, "Next", "icon_next", &teach, "TECH", "next",
               &tt);
    pf::Object& prev = ui::button("prev", {20, -90, 170, 64, 0, 1}, "Back", "icon_prev", &teach,
                                  "TECH", "prev", &tt);
    // In the bottom left corner, or over Next where the screen is too narrow for both.
    prev.widget->reflow = [](pf::Object& self, float room_w, float) {
        pf::Widget& w = *self.widget;
        const bool side_by_side = room_w >= 2 * (170 + 20) + 10;
        w.ax = side_by_side ? 0 : 1;
        w.x = side_by_side ? 20 : -190;
        w.y = side_by_side ? -90 : -164;
    };
    ui::button("tutorial close", {-76, 20, 56, 56, 1, 0}, "", "icon_close", &teach, "TECH", "close",
               &tt);
    if (manager* c = colony()) c->TEACH = tt.ref();
}

// ---------------------------------------------------------------------------
// [SECTION] the shop and its prices
// ---------------------------------------------------------------------------

// The shop bar on the left: three entries, each opening a sub-panel of quick
// orders, kind upgrades or anthill upgrades; the hunters' notes point to the
// anthill upgrade until it has been bought.
void build_shop() {
    pf::Engine& e = pf::engine();
    pf::Object* root = interface_root();
    pf::Object* mi = e.find_any("mi");

    pf::Object& bar = ui::panel("shop", {10, -150, 160, 300, 0, 0.5f}, root);
    auto* sh = bar.add<shop>();
    if (mi) sh->manager = mi->ref();
    ui::text("shop title", {10, 6, 140, 30}, "Shop", &bar, 22, true);
    auto entry = [&](const char* name, float y, const char* caption, const char* method) {
        return ui::button(name, {10, y, 140, 52}, caption, "", &bar, "shop", method, &bar).ref();
    };
    sh->bt1 = entry("bt1", 42, "Ants", "c1");
    sh->bt2 = entry("bt2", 102, "Upgrades", "c2");
    sh->bt3 = entry("bt3", 162, "Anthill", "c3");
    sh->btexit = ui::button("btexit", {10, 230, 140, 52}, "Home", "icon_home", mi, "manager",
                            "homeopen", &bar)
                     .ref();
    pf::Object& back =
        ui::button("btclose", {10, 42, 140, 52}, "Back", "icon_prev", &bar, "shop", "close", &bar);
    back.set_active(false);
    sh->btclose = back.ref();

    auto sub = [&](const char* name, const char* title) -> pf::Object& {
        pf::Object& p = ui::panel(name, {180, -150, 420, 300, 0, 0.5f}, root, false);
        ui::text(std::string(name) + " title", {14, 6, 392, 34}, title, &p, 22, true, -1);
        return p;
    };
    auto order = [&](pf::Object& p, const char* name, float x, float y, const char* caption,
                     const char* method) {
        ui::button(name, {x, y, 190, 52}, caption, "", mi, "manager", method, &p);
    };

    pf::Object& p1 = sub("p1", "Order ants");
    sh->p1 = p1.ref();
    order(p1, "shop buy", 14, 46, "+ Scout", "buy");
    order(p1, "shop buyr", 216, 46, "+ Worker", "buyr");
    order(p1, "shop buyv", 14, 106, "+ Defender", "buyv");
    order(p1, "shop buyh", 216, 106, "+ Hunter", "buyh");
    sh->phuner =
        ui::text("phuner", {14, 170, 392, 110},
                 "A bigger anthill hatches every kind faster: see Anthill.", &p1, 18, false, -1)
            .ref();

    pf::Object& p2 = sub("p2", "Upgrade a kind");
    sh->p2 = p2.ref();
    order(p2, "shop lvlupm", 14, 46, "Scouts", "lvlupm");
    order(p2, "shop lvlupr", 216, 46, "Workers", "lvlupr");
    order(p2, "shop lvlupv", 14, 106, "Defenders", "lvlupv");
    order(p2, "shop lvluph", 216, 106, "Hunters", "lvluph");
    sh->phuner2 = ui::text("phuner2", {14, 170, 392, 110},
                           "Hunters tear down hives sooner from a bigger anthill: see Anthill.",
                           &p2, 18, false, -1)
                      .ref();

    // The anthill's own upgrades live on the home panel, where only the offer
    // of the next level is shown: neither upgrade checks the level it starts
    // from, so a second pair of buttons here would sell level 2 to a level-3
    // anthill.
    pf::Object& p3 = sub("p3", "Build the anthill");
    sh->p3 = p3.ref();
    ui::text("p3 text", {14, 46, 392, 120},
             "Each level hatches ants faster and gives the anthill more hit points: "
             "level 2 for 200 food, level 3 for 500.",
             &p3, 18, false, -1);
    ui::button("shop home", {14, 176, 190, 52}, "Build it at home", "", &bar, "shop", "build", &p3);
}

// What can be afforded: every button that costs food, with the text that
// shows its price, and the notice a press on one the store cannot pay shows.
void build_afford() {
    pf::Engine& e = pf::engine();
    pf::Object* mi = e.find_any("mi");
    if (!mi) return;
    pf::Object& o = e.create("afford");
    auto* a = o.add<afford>();
    a->mi = mi->ref();
    auto entry = [&](const char* button, int what, const char* caption, const char* label) {
        pf::Object* b = e.find_any(button);
        if (!b) return;
        pf::Object* c = caption ? e.find_any(caption) : nullptr;
        a->bt.push_back(b->ref());
        a->what.push_back(what);
        a->cap.push_back(c ? c->ref() : pf::Ref());
        a->lbl.push_back(label);
    };
    entry("buy", afford::kScout, "tcenam", "");
    entry("buyr", afford::kWorker, "tcenar", "");
    entry("buyv", afford::kDefender, "tcenav", "");
    entry("buyh", afford::kHunter, "tcenah", "");
    entry("lvlupm", afford::kScoutLevel, "tlvlclm", "");
    entry("lvlupr", afford::kWorkerLevel, "tlvlcr", "");
    entry("lvlupv", afford::kDefenderLevel, "tlvlcv", "");
    entry("lvluph", afford::kHunterLevel, "tlvlch", "");
    entry("homeup", afford::kHome2, nullptr, "");
    entry("homeup2", afford::kHome3, nullptr, "");
    // The shop's entries show their price in their caption.
    entry("shop buy", afford::kScout, nullptr, "+ Scout");
    entry("shop buyr", afford::kWorker, nullptr, "+ Worker");
    entry("shop buyv", afford::kDefender, nullptr, "+ Defender");
    entry("shop buyh", afford::kHunter, nullptr, "+ Hunter");
    entry("shop lvlupm", afford::kScoutLevel, nullptr, "Scouts");
    entry("shop lvlupr", afford::kWorkerLevel, nullptr, "Workers");
    entry("shop lvlupv", afford::kDefenderLevel, nullptr, "Defenders");
    entry("shop lvluph", afford::kHunterLevel, nullptr, "Hunters");

    // Made after the panels, so it stands over them; placed beside the pressed button.
    pf::Object& note = ui::text("afford note", {0, 0, 220, 40}, "", nullptr, 20, true);
    note.widget->background = ui::kPanelColor;
    note.widget->color = afford::kWarning;
    note.set_active(false);
    a->note = note.ref();
}

// ---------------------------------------------------------------------------
// [SECTION] the raid alert and the minimap
// ---------------------------------------------------------------------------

// The raid alert: a banner at the top and an arrow at the screen's edge, on
// the in-game root (they stay while the home panel is open), each a button
// that moves the view to the threat.
void build_alert() {
    pf::Engine& e = pf::engine();
    pf::Object* gameob = e.find_any("gameob");
    pf::Object& o = e.create("raid_alert watch");
    auto* a = o.add<alert>();
    if (pf::Object* mi = e.find_any("mi")) a->mi = mi->ref();
    if (pf::Object* r = e.find_any("raid")) a->reid = r->ref();
    if (pf::Object* c = e.find_any("Main Camera")) a->cam = c->ref();
    a->zone = values::ants::kAlarmRadius;
    a->panx = swipe::kPanX;
    a->pany = swipe::kPanY;
    for (const char* frame : {"top bar", "ps bar", "shop"})
        if (pf::Object* f = e.find_any(frame)) a->hud.push_back(f->ref());
    pf::Object& banner = ui::button("raid_alert", {-200, 10, 400, 56, 0.5f, 0}, "", "icon_attack",
                                    &o, "alert", "look", gameob);
    banner.widget->background = vf::kAlertColor;
    banner.widget->bold = true;
    // Placed with the rest of the HUD (world_layout.cpp), clear of the shop.
    banner.set_active(false);
    a->banner = banner.ref();
    pf::Object& arrow =
        ui::button("raid_arrow", {0, 0, 64, 64}, "", "icon_arrow_0", &o, "alert", "look", gameob);
    arrow.widget->background = vf::kAlertColor;
    arrow.set_active(false);
    a->arrow = arrow.ref();
}

// The minimap in the bottom left corner, with a button that hides and shows
// it and one that brings the view home to the anthill. It is a picture
// widget without a picture: it takes the presses on it, and the map is the
// GUI pass's drawing. On a small screen (a phone) its two buttons stand in a
// column under the top right corner's buttons, and the map, folded at first,
// opens beside them.
void build_minimap() {
    pf::Engine& e = pf::engine();
    pf::Object* root = interface_root();
    pf::Object& watch = e.create("minimap watch");
    auto* m = watch.add<minimap>();
    if (pf::Object* mi = e.find_any("mi")) m->mi = mi->ref();
    if (pf::Object* c = e.find_any("Main Camera")) m->cam = c->ref();
    m->halfw = values::meadow::kHalfWidth;
    m->halfh = values::meadow::kHalfHeight;
    m->tile = values::meadow::kCoverTile;
    m->panx = swipe::kPanX;
    m->pany = swipe::kPanY;
    constexpr float kMapX = 10, kMapY = -10 - vf::kMinimapH, kButtonsX = kMapX + vf::kMinimapW + 10;
    pf::Object& map =
        ui::image("minimap", {kMapX, kMapY, vf::kMinimapW, vf::kMinimapH, 0, 1}, "", root);
    pf::Object& toggle = ui::button("minimap toggle", {kButtonsX, -66, 56, 56, 0, 1}, "",
                                    "icon_map", &watch, "minimap", "toggle", root);
    pf::Object& home = ui::button("minimap home", {kButtonsX, -128, 56, 56, 0, 1}, "", "icon_home",
                                  &watch, "minimap", "home", root);
    if (pf::Object* w = e.find_any("raid_alert watch"))
        if (alert* a = w->get<alert>()) a->keep_clear = map.ref();
    m->map = map.ref();
    m->fold = toggle.ref();
    m->centre = home.ref();
    const pf::Ref self = watch.ref();
    map.widget->reflow = [self](pf::Object& o, float w, float h) {
        pf::Widget& mw = *o.widget;
        const bool compact = vf::minimap_compact(w, h);
        if (pf::Object* s = self.get())
            if (minimap* mm = s->get<minimap>()) mm->compact = compact;
        if (!compact) {
            mw.x = kMapX;
            mw.y = kMapY;
            mw.w = vf::kMinimapW;
            mw.h = vf::kMinimapH;
            mw.ax = 0;
            mw.ay = 1;
            return;
        }
        // Beside the column of its buttons: under them on a phone held
        // upright, to their left on one on its side (below the raid banner
        // where the button bar leaves room under it).
        mw.w = vf::kMinimapSmallW;
        mw.h = vf::kMinimapSmallH;
        mw.ax = 1;
        mw.ay = 0;
        if (h > w) {
            mw.x = -10 - mw.w;
            mw.y = 208;
        } else {
            mw.x = -76 - mw.w;
            mw.y = h - 10 - 68 - 10 - mw.h >= 206 ? 206 : 76;
        }
    };
    const float rows[2] = {-66, -128};
    const float column[2] = {76, 142};
    int i = 0;
    for (pf::Object* b : {&toggle, &home}) {
        const float y_large = rows[i], y_small = column[i];
        ++i;
        b->widget->reflow = [y_large, y_small](pf::Object& o, float w, float h) {
            pf::Widget& bw = *o.widget;
            const bool compact = vf::minimap_compact(w, h);
            bw.ax = compact ? 1 : 0;
            bw.ay = compact ? 0 : 1;
            bw.x = compact ? -66 : kButtonsX;
            bw.y = compact ? y_small : y_large;
        };
    }
}

// ---------------------------------------------------------------------------
// [SECTION] the game-over summary, the first-tap hint and the entrance
// ---------------------------------------------------------------------------

// The game-over panel's summary, and the largest colony it tells, kept as the
// colony grows; its New game button starts one as the main menu does.
void build_summary() {
    pf::Engine& e = pf::engine();
    pf::Object& o = e.create("summary");
    auto* s = o.add<summary>();
    if (pf::Object* mi = e.find_any("mi")) s->mi = mi->ref();
    if (pf::Object* p = e.find_any("gameover")) s->panel = p->ref();
    if (pf::Object* t = e.find_any("gameover_summary")) s->text = t->ref();
    if (pf::Object* t = e.find_any("gameover_records")) s->fresh_text = t->ref();
    s->nomf = values::colony::kCoverPieceLast;
    if (pf::Object* b = e.find_any("gameover new"); b && b->widget)
        b->widget->on_click = {o.ref(), "summary", "ng"};
}

// The first steps, shown: on a new game's first visit a ring pulses over the
// anthill's entrance with a line under it, until the anthill is first opened;
// then, before the first raid, the warning that leads to the defenders.
void build_hint() {
    pf::Engine& e = pf::engine();
    pf::Object& line = ui::text("first_tap_hint", {0, 0, hint::kLineW, 56}, hint::kTapText,
                                interface_root(), 22, true);
    line.widget->background = ui::kPanelColor;
    line.set_active(false);
    pf::Object& o = e.create("first_tap_hint watch");
    o.init_order = kInitHint;  // reads "ng" before the colony marks the game started
    auto* h = o.add<hint>();
    if (pf::Object* mi = e.find_any("mi")) h->mi = mi->ref();
    if (pf::Object* l = e.find_any("luch")) h->luch = l->ref();
    if (pf::Object* c = e.find_any("Main Camera")) h->cam = c->ref();
    if (pf::Object* t = e.find_any("TEACH")) h->page = t->ref();
    h->line = line.ref();
    h->size = 2 * vf::kEntranceHalf;
    if (pf::Object* r = e.find_any("raid")) h->reid = r->ref();
    if (pf::Object* b = e.find_any("buyv")) h->order = b->ref();
    h->lead = vf::kRaidHintLead;
}

// The manual, reached from the pause panel: the book opens in its place over
// the paused game, and closing it gives back the pause panel.
void build_manual_book() {
    pf::Engine& e = pf::engine();
    pf::Object* pause = e.find_any("panelpaus");
    if (!pause) return;
    pf::Object& book = manual_book("manual_book", pause);
    book.widget->modal = true;
    book.widget->veil = 0x0000006b;
    book.set_active(false);
    ui::button("openmanual", {20, 200, 195, 60}, "Manual", "icon_tutorial", &book, "manual", "open",
               pause);
}

// The anthill's entrance: a tap area over the anthill's middle.
void build_entrance() {
    pf::Engine& e = pf::engine();
    pf::Object& entrance = e.create("luch");
    entrance.set_pos({0, 0, 0});
    ui::box(entrance, vf::kEntranceHalf, vf::kEntranceHalf);
    // A tap area only: it touches nothing on the meadow.
    entrance.collider->layer = 0;
    entrance.collider->mask = 0;
    auto* l = entrance.add<luch>();
    l->ng = vf::kWipeStore;
    if (manager* c = colony()) c->luch = entrance.ref();
}

}  // namespace

// ---------------------------------------------------------------------------
// [SECTION] the part, in its order
// ---------------------------------------------------------------------------

void build_world_frontend(pf::SceneBuild& b) {
    b.step([] { ui::effects(); });
    b.step(build_camera);
    b.step(build_shop);
    b.step(build_entrance);
    b.step(build_afford);
    b.step(build_alert);
    b.step(build_minimap);
    b.step(build_summary);
    b.step(build_manual_book);
}

void build_world_pages(pf::SceneBuild& b) {
    b.step(build_tutorial);  // after every other part: the full-screen pages lie over all panels
    b.step(build_hint);      // it waits while the pages show
}

}  // namespace scenes

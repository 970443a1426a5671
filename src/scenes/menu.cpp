// The main menu (scene 1): the title, the menu buttons bound to `start`, the
// new-game confirmation and the booking panel.
//
// Buttons: bt1 continue, bt2 new game (asks first: a game is saved), bt3 new
// game (no game to lose), bt4 manual, bt5 about (the booking panel), bt6 reset.
// The sound, web-page and quit buttons sit on pan7, which the confirmation
// hides while it is open.
#include "frontend/notice.hpp"
#include "frontend/start.hpp"
#include "scenes/builders.hpp"
#include "scenes/ui.hpp"
#include "scenes/values.hpp"

namespace scenes {

namespace {

// The menu behind the confirmation and the booking panel is dimmed by this much.
constexpr uint32_t kVeil = 0x00000080;

pf::Object& menu_button(const std::string& name, float y, const std::string& caption,
                        pf::Object& menu, const char* method, pf::Object* parent) {
    return ui::button(name, {-160, y, 320, 60, 0.5f, 0}, caption, "", &menu, "start", method,
                      parent);
}

}  // namespace

void build_menu(pf::SceneBuild& b) {
    b.step([] {
        pf::Engine& e = pf::engine();
        pf::Object& menu = e.create("menu");
        auto* s = menu.add<start>();
        s->nomf = values::colony::kCoverPieceLast;
        menu.audio = std::make_unique<pf::Audio>();
        menu.audio->clip = "menu";
        menu.audio->loop = true;
        menu.audio->play_on_create = true;
        s->au = menu.ref();

        ui::image("title", {-320, 30, 640, 160, 0.5f, 0}, "title", nullptr);

        s->bt1 = menu_button("bt1", 220, "Continue", menu, "one", nullptr).ref();
        s->bt2 = menu_button("bt2", 290, "New game", menu, "canok", nullptr).ref();
        pf::Object& bt3 = menu_button("bt3", 290, "New game", menu, "ng", nullptr);
        bt3.set_active(false);  // shown when there is no game to continue
        s->bt3 = bt3.ref();
        s->bt4 = menu_button("bt4", 360, "Manual", menu, "s4", nullptr).ref();
        s->bt5 = menu_button("bt5", 430, "About", menu, "openbooking", nullptr).ref();
        s->bt6 = menu_button("bt6", 500, "Reset", menu, "gotovnost1", nullptr).ref();

        pf::Object& pan7 = ui::panel("pan7", {-220, -86, 440, 76, 0.5f, 1});
        s->pan7 = pan7.ref();
        pf::Object& zv =
            ui::button("zv", {12, 10, 120, 56}, "", "icon_sound_on", &menu, "start", "zv", &pan7);
        s->im = zv.ref();
        ui::button("ss", {144, 10, 140, 56}, "Community", "", &menu, "start", "ss", &pan7);
        ui::button("exidos", {296, 10, 132, 56}, "Quit", "", &menu, "start", "exidos", &pan7);

        // Why the game's progress can't be kept, just above the bottom row;
        // shown only while saving fails.
        pf::Object& nosave =
            ui::text("save_notice", {-320, -134, 640, 40, 0.5f, 1}, "", nullptr, 18);
        nosave.widget->background = ui::kPanelColor;
        nosave.set_active(false);
        menu.add<notice>()->t = nosave.ref();

        // The confirmation stands above "About", the one menu button it leaves shown.
        pf::Object& panel = ui::panel("panel", {-260, 206, 520, 210, 0.5f, 0}, nullptr, false);
        s->panel = panel.ref();
        panel.widget->veil = kVeil;
        ui::text("panel text", {24, 20, 472, 90},
                 "Start a new game?\nThe saved colony will be lost.", &panel, 24);
        ui::button("panel yes", {24, 126, 224, 60}, "New game", "", &menu, "start", "ng", &panel);
        ui::button("panel no", {272, 126, 224, 60}, "Keep playing", "", &menu, "start", "cancall",
                   &panel);

        // The booking panel leaves the menu buttons shown: it hides them under a solid face.
        pf::Object& book = ui::panel("book", {-300, -150, 600, 300, 0.5f, 0.5f}, nullptr, false);
        s->book = book.ref();
        book.widget->veil = kVeil;
        book.widget->background = 0x1e2a1aff;
        ui::text("book title", {24, 20, 552, 44}, "antmeadow", &book, 30, true);
        ui::text("book text", {24, 76, 552, 110},
                 "Run an ant colony in a meadow:\nfeed it, grow it, defend it.", &book, 24);
        ui::button("book back", {200, 216, 200, 60}, "Back", "icon_prev", &menu, "start", "zero",
                   &book);
    });
}

}  // namespace scenes

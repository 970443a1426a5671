// The main menu (scene 1): the title, the menu buttons bound to `start`, the
// new-game confirmation and the booking panel.
//
// Buttons: bt1 continue, bt2 new game (asks first: a game is saved), bt3 new
// game (no game to lose), bt4 manual, bt7 goals, bt5 about (the booking panel),
// bt6 reset; under them export_save and import_save side by side: the saved
// game as a file, and one read back (asks first). Under the title, the best
// time a colony lasted, once there is one. The sound, web-page and quit
// buttons sit on pan7, which the confirmation hides while it is open.
//
// [SECTION] the buttons and where they stand
// [SECTION] the scene: title, buttons, notes and panels
#include <algorithm>
#include <cmath>
#include <string_view>
#include <vector>

#include "frontend/ask.hpp"
#include "frontend/notice.hpp"
#include "frontend/start.hpp"
#include "goals/records.hpp"
#include "persistence/carry.hpp"
#include "scenes/arrange.hpp"
#include "scenes/builders.hpp"
#include "scenes/goals.hpp"
#include "scenes/ui.hpp"
#include "scenes/values.hpp"

namespace scenes {

namespace {

// The menu behind the confirmation and the booking panel is dimmed by this much.
constexpr uint32_t kVeil = 0x00000080;

// ---------------------------------------------------------------------------
// [SECTION] the buttons and where they stand
// ---------------------------------------------------------------------------

pf::Object& menu_button(const std::string& name, float y, const std::string& caption,
                        pf::Object& menu, const char* method, pf::Object* parent) {
    return ui::button(name, {-160, y, 320, 60, 0.5f, 0}, caption, "", &menu, "start", method,
                      parent);
}

// The menu arranged for the screen: the title over a column of its buttons,
// or, on a screen too short for that, the title on the left and the buttons
// two by two on the right; the sound, web-page and quit row at the bottom.
// The confirmation stands where it hides no button it leaves shown.
void arrange_menu(pf::Object& frame, float w, float h) {
    using ui::kGap;
    using ui::kMargin;
    pf::Engine& e = pf::engine();
    auto put = [&](const char* name, ui::Place p) {
        if (pf::Object* o = e.find_any(name)) ui::place(*o, p);
    };
    (void)frame;
    // The bottom row: the sound button, then the two words sharing the rest.
    const float row_w = std::min(440.0f, w - 2 * kMargin);
    const float row_y = h - kMargin - 76;
    put("pan7", {(w - row_w) / 2, row_y, row_w, 76});
    pf::Object* ss = e.find_any("ss");
    pf::Object* quit = e.find_any("exidos");
    const float rest = row_w - 24 - 64 - 2 * 12;
    const float ss_need = ss ? ui::caption_width(*ss) : 1;
    const float quit_need = quit ? ui::caption_width(*quit) : 1;
    const float ss_w = std::round(rest * ss_need / (ss_need + quit_need));
    put("zv", {12, 10, 64, 56});
    put("ss", {12 + 64 + 12, 10, ss_w, 56});
    put("exidos", {12 + 64 + 12 + ss_w + 12, 10, rest - ss_w, 56});

    // The saving notice just above the bottom row.
    pf::Object* notice = e.find_any("save_notice");
    const float notice_w = std::min(640.0f, w - 2 * kMargin);
    const float notice_h = notice ? std::max(32.0f, ui::text_height(*notice, notice_w) + 8) : 0;
    put("save_notice", {(w - notice_w) / 2, row_y - kGap - notice_h, notice_w, notice_h});
    pf::Object* web = e.find_any("web_notice");
    const float web_h = web ? std::max(32.0f, ui::text_height(*web, notice_w) + 8) : 0;
    put("web_notice", {(w - notice_w) / 2, row_y - kGap - web_h, notice_w, web_h});
    // What came of an export or an import, in the same place: it shows for
    // a few seconds after a press.
    pf::Object* note = e.find_any("carry_note");
    const float note_h = note ? std::max(32.0f, ui::text_height(*note, notice_w) + 8) : 0;
    put("carry_note", {(w - notice_w) / 2, row_y - kGap - note_h, notice_w, note_h});
    const float above = row_y - kGap - (notice && notice->active_self() ? notice_h + kGap : 0);

    // Continue, new game, manual, goals, reset, about: "About" last of them,
    // with room above it. Only the buttons shown take a place, so a hidden one
    // leaves no gap; while the new-game question is open the buttons it hid
    // keep theirs, so nothing moves under it, nor when it closes and shows
    // them again. Under them, a row of its own: "Export save" and "Import
    // save" side by side, as wide as the rows above.
    pf::Object* question = e.find_any("panel");
    const bool asking = question && question->active_self();
    auto shows = [&](pf::Object* b, bool hidden_by_question) {
        return b && (b->active_self() || (asking && hidden_by_question));
    };
    std::vector<pf::Object*> shown;
    for (const char* name : {"bt1", "bt2", "bt3", "bt4", "bt7", "bt6", "bt5"}) {
        pf::Object* b = e.find_any(name);
        if (shows(b, std::string_view(name) != "bt3" && std::string_view(name) != "bt5"))
            shown.push_back(b);
    }
    pf::Object* exporter = e.find_any("export_save");
    pf::Object* importer = e.find_any("import_save");
    const bool files = shows(exporter, true) && shows(importer, true);
    const int n = int(shown.size());
    // The menu keeps its shape for the screen whatever it shows: the shape
    // and the title are chosen for all six places, the save row and the best
    // time's line. On a short screen the buttons give up some height (never
    // below a finger's) before the menu goes two by two.
    constexpr float kBestH = 30, kTallest = 60, kShortest = 48;
    const float head_room = above - kMargin - 60 - 7 * kGap - kBestH;
    const float column_bh = std::min(kTallest, std::floor(head_room / 7));
    const bool one_column = column_bh >= kShortest;
    std::vector<ui::Place> at(shown.size());
    ui::Place save_row;  // the export and import pair's row
    ui::Place confirm;   // where the confirmation may stand
    if (one_column) {
        const float bh = column_bh;
        const float column_h = 7 * bh + 6 * kGap + kBestH + kGap;
        const float bw = std::min(320.0f, w - 2 * kMargin);
        const float title_h =
            std::min({160.0f, (w - 2 * kMargin) / 4, above - kMargin - column_h - 2 * kGap});
        put("title", {(w - 4 * title_h) / 2, kMargin, 4 * title_h, title_h});
        put("menu_best", {(w - bw) / 2, kMargin + title_h + kGap, bw, kBestH});
        const float head = title_h + kGap + kBestH;
        const int places = n + (files ? 1 : 0);
        const float shown_h = float(places) * bh + float(std::max(0, places - 1)) * kGap;
        const float top = kMargin + head + 2 * kGap +
                          std::max(0.0f, (above - kMargin - head - 2 * kGap - shown_h) / 3);
        for (int i = 0; i < n; ++i) at[i] = {(w - bw) / 2, top + float(i) * (bh + kGap), bw, bh};
        save_row = {(w - bw) / 2, top + float(n) * (bh + kGap), bw, bh};
        const float last = n > 0 ? at[n - 1].y : top;
        confirm = {kMargin, kMargin, w - 2 * kMargin, last - kGap - kMargin};
    } else {
        // Two by two on the right, an odd last one centred under the others,
        // and the save row under them: four rows at most, which share the
        // height there is.
        constexpr int kRows = 4;
        const float half = (w - 2 * kMargin - kGap) / 2;
        const float bw = std::min(300.0f, (half - kGap) / 2);
        const float bh = std::clamp(std::floor((above - kMargin - float(kRows - 1) * kGap) / kRows),
                                    kShortest, kTallest);
        const float grid_w = 2 * bw + kGap;
        const float grid_x = kMargin + half + kGap + (half - grid_w) / 2;
        const int rows = (n + 1) / 2 + (files ? 1 : 0);
        const float grid_h = float(rows) * bh + float(std::max(0, rows - 1)) * kGap;
        const float top = kMargin + std::max(0.0f, (above - kMargin - grid_h) / 2);
        for (int i = 0; i < n; ++i) {
            const bool alone = i == n - 1 && i % 2 == 0;
            const float x =
                alone ? grid_x + (grid_w - bw) / 2 : grid_x + float(i % 2) * (bw + kGap);
            at[i] = {x, top + float(i / 2) * (bh + kGap), bw, bh};
        }
        save_row = {grid_x, top + float((n + 1) / 2) * (bh + kGap), grid_w, bh};
        const float title_h = std::min(160.0f, half / 4);
        const float title_y = kMargin + (above - kMargin - title_h - kGap - kBestH) / 2;
        put("title", {kMargin + (half - 4 * title_h) / 2, title_y, 4 * title_h, title_h});
        put("menu_best", {kMargin, title_y + title_h + kGap, half, kBestH});
        confirm = {kMargin, kMargin, half, h - 2 * kMargin};
    }
    const float pair_w = (save_row.w - kGap) / 2;
    put("export_save", {save_row.x, save_row.y, pair_w, save_row.h});
    put("import_save", {save_row.x + pair_w + kGap, save_row.y, pair_w, save_row.h});
    for (int i = 0; i < n; ++i) ui::place(*shown[i], at[i]);

    // The confirmation: a column in its place, at the bottom of it.
    // The reset's and the import's questions stand in the same place.
    for (const char* name : {"panel", "reset_confirm", "import_confirm"})
        if (pf::Object* panel = e.find_any(name)) {
            ui::Column c;
            c.max_w = std::min(520.0f, confirm.w);
            ui::column(*panel, c.max_w + 2 * kMargin, confirm.h + 2 * kMargin, c);
            panel->widget->x = confirm.x + (confirm.w - panel->widget->w) / 2;
            panel->widget->y = confirm.y + std::max(0.0f, confirm.h - panel->widget->h);
        }
    if (pf::Object* book = e.find_any("book")) ui::column(*book, w, h, ui::Column{});
}

}  // namespace

// ---------------------------------------------------------------------------
// [SECTION] the scene: title, buttons, notes and panels
// ---------------------------------------------------------------------------

void build_menu(pf::SceneBuild& b) {
    b.step([] {
        pf::Engine& e = pf::engine();
        ui::effects();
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
        // The goals panel over the menu, with the saved game's figures.
        pf::Object& goals = build_goals_panel(nullptr, nullptr);
        s->bt7 = ui::button("bt7", {-160, 430, 320, 60, 0.5f, 0}, "Goals", "", &goals, "goal_panel",
                            "open", nullptr)
                     .ref();
        // The best time a colony lasted, told under the title once there is one.
        pf::Object& best = ui::text("menu_best", {-160, 196, 320, 30, 0.5f, 0}, "", nullptr, 20);
        best.set_active(false);
        pf::Object& rec = e.create("records");
        rec.add<records>()->text = best.ref();
        s->bt5 = menu_button("bt5", 430, "About", menu, "openbooking", nullptr).ref();
        // Reset erases the saved game: it asks first.
        pf::Object& asker = e.create("reset ask");
        auto* q = asker.add<ask>();
        s->bt6 = ui::button("bt6", {-160, 500, 320, 60, 0.5f, 0}, "Reset", "", &asker, "ask",
                            "open", nullptr)
                     .ref();

        // The saved game as a file: to keep, or to carry to another device.
        pf::Object& files = e.create("carry");
        auto* cr = files.add<carry>();
        ui::button("export_save", {-160, 570, 156, 60, 0.5f, 0}, "Export save", "", &files, "carry",
                   "exportsave", nullptr)
            .widget->font_size = 20;
        ui::button("import_save", {4, 570, 156, 60, 0.5f, 0}, "Import save", "", &files, "carry",
                   "importask", nullptr)
            .widget->font_size = 20;

        pf::Object& pan7 = ui::panel("pan7", {-220, -86, 440, 76, 0.5f, 1});
        s->pan7 = pan7.ref();
        pf::Object& zv =
            ui::button("zv", {12, 10, 120, 56}, "", "icon_sound_on", &menu, "start", "zv", &pan7);
        s->im = zv.ref();
        ui::button("ss", {144, 10, 140, 56}, "Community", "", &menu, "start", "ss", &pan7)
            .widget->font_size = 20;
        ui::button("exidos", {296, 10, 132, 56}, "Quit", "", &menu, "start", "exidos", &pan7)
            .widget->font_size = 20;

        // Why the game's progress can't be kept, just above the bottom row;
        // shown only while saving fails.
        pf::Object& nosave =
            ui::text("save_notice", {-320, -134, 640, 40, 0.5f, 1}, "", nullptr, 18);
        nosave.widget->background = ui::kPanelColor;
        nosave.set_active(false);
        menu.add<notice>()->t = nosave.ref();
        // The community page's address, when no browser opens for it; in the same place.
        // (Its words are there from the start, so the menu makes room for them.)
        pf::Object& web = ui::text("web_notice", {-320, -134, 640, 40, 0.5f, 1},
                                   "No browser opened. The page is at "
                                   "https://antmeadow.example/community",
                                   nullptr, 18);
        web.widget->background = ui::kPanelColor;
        web.set_active(false);
        s->webnote = web.ref();

        pf::Object& note = ui::text("carry_note", {-320, -134, 640, 40, 0.5f, 1}, "", nullptr, 18);
        note.widget->background = ui::kPanelColor;
        note.set_active(false);
        cr->t = note.ref();

        // The confirmation stands above "About", the one menu button it leaves shown.
        pf::Object& panel = ui::panel("panel", {-260, 206, 520, 210, 0.5f, 0}, nullptr, false);
        s->panel = panel.ref();
        panel.widget->veil = kVeil;
        panel.widget->modal = true;
        ui::text("panel text", {24, 20, 472, 90},
                 "Start a new game?\nThe saved colony will be lost.", &panel, 24);
        ui::button("panel yes", {24, 126, 224, 60}, "New game", "", &menu, "start", "ng", &panel);
        ui::button("panel no", {272, 126, 224, 60}, "Keep playing", "", &menu, "start", "cancall",
                   &panel);

        pf::Object& erase =
            ui::panel("reset_confirm", {-260, 206, 520, 210, 0.5f, 0}, nullptr, false);
        erase.widget->veil = kVeil;
        erase.widget->modal = true;
        q->panel = erase.ref();
        ui::text("reset_confirm text", {24, 20, 472, 90}, "Erase the saved game?", &erase, 26,
                 true);
        ui::button("reset_confirm yes", {24, 126, 224, 60}, "Yes", "", &menu, "start", "gotovnost1",
                   &erase);
        ui::button("reset_confirm no", {272, 126, 224, 60}, "No", "", &asker, "ask", "close",
                   &erase);

        pf::Object& bring =
            ui::panel("import_confirm", {-260, 206, 520, 210, 0.5f, 0}, nullptr, false);
        bring.widget->veil = kVeil;
        bring.widget->modal = true;
        cr->ask = bring.ref();
        ui::text("import_confirm text", {24, 20, 472, 90},
                 "Import a save from a file?\nIt replaces the saved game.", &bring, 24);
        ui::button("import_confirm yes", {24, 126, 224, 60}, "Import", "", &files, "carry",
                   "importyes", &bring);
        ui::button("import_confirm no", {272, 126, 224, 60}, "Cancel", "", &files, "carry",
                   "importno", &bring);

        // The booking panel leaves the menu buttons shown: it hides them under a solid face.
        pf::Object& book = ui::panel("book", {-300, -150, 600, 300, 0.5f, 0.5f}, nullptr, false);
        s->book = book.ref();
        book.widget->veil = kVeil;
        book.widget->modal = true;
        book.widget->background = 0x1e2a1aff;
        ui::text("book title", {24, 20, 552, 44}, "antmeadow", &book, 30, true);
        ui::text("book text", {24, 76, 552, 110},
                 "Run an ant colony in a meadow:\nfeed it, grow it, defend it.", &book, 24);
        ui::button("book back", {200, 216, 200, 60}, "Back", "icon_prev", &menu, "start", "zero",
                   &book);

        // Everything above in one frame that arranges it for the screen.
        pf::Object& frame = ui::panel("menu frame", {0, 0, 1280, 720});
        frame.widget->background = 0;
        frame.widget->fill = true;
        for (const char* name : {"title",       "menu_best",     "bt1",
                                 "bt2",         "bt3",           "bt4",
                                 "bt7",         "bt5",           "bt6",
                                 "export_save", "import_save",   "pan7",
                                 "save_notice", "web_notice",    "carry_note",
                                 "panel",       "reset_confirm", "import_confirm",
                                 "book",        "goals_panel"})
            if (pf::Object* o = e.find_any(name)) e.set_parent(*o, &frame);
        ui::on_reflow(frame, arrange_menu);
    });
}

}  // namespace scenes

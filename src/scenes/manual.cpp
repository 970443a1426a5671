// Scene 4, the manual: a book with one card per spread for the colony's ants,
// the meadow's insects and its foods. The card's picture sits on the left
// page, its name, a few words and its characteristics on the right. Closing
// the book leads back to the main menu.
#include <algorithm>
#include <string>
#include <vector>

#include "frontend/load00.hpp"
#include "frontend/manual.hpp"
#include "scenes/arrange.hpp"
#include "scenes/builders.hpp"
#include "scenes/scenes.hpp"
#include "scenes/ui.hpp"
#include "scenes/values.hpp"

namespace scenes {

namespace {

struct Card {
    const char* picture;
    const char* name;
    const char* words;
};

// In the book's order. Each card shows the picture of the template it is
// about, and its characteristics line (`manual::characteristics`, by index)
// gives that template's own numbers in the meadow: speed, hit points and the
// blow it strikes an ant, or the bites of food it holds.
const Card kCards[values::frontend::kManualCards] = {
    {"scout", "Scout",
     "Quick and light. Scouts roam the meadow, lift the dark cover off unexplored ground and tell "
     "the colony where food and enemies are. They never fight."},
    {"worker", "Worker",
     "The colony lives on its workers: they find food, bite off a load and carry it home to the "
     "store."},
    {"hostile_ant", "Hostile ant",
     "A soldier of a rival colony. It comes alone, straight for the anthill, and bites every ant "
     "that stands in its way."},
    {"hunter", "Hunter",
     "Long-legged and dark. Hunters chase the enemies scouts report and, on your order, march on a "
     "bee hive and tear it down."},
    {"bee", "Bee",
     "Bees fly out of their hives in raids and sting whatever stands between them and the "
     "anthill."},
    {"carcass_bee", "Bee carcass",
     "What a fallen bee leaves behind. Workers eat it up bite by bite."},
    {"spider", "Spider",
     "Slow and tough. Spiders come from their nest under a sheet of web; at the anthill their bite "
     "tears deep."},
    {"bedbug", "Bedbug",
     "Flat and quick, bedbugs scuttle in with the raids ahead of the wave; a bigger, darker kind "
     "turns up on its own now and then."},
    {"seed_0", "Seed",
     "A golden grain, now and then found on the meadow: a large meal for the colony."},
    {"berry_0", "Berry", "A ripe red berry: the meadow's everyday food, small but plentiful."},
    {"carcass_bedbug", "Bedbug carcass",
     "What a fallen bedbug leaves, small or big. A meal as good as a bee's."},
    {"defender", "Defender",
     "Big-headed and strong-jawed. Defenders patrol around the anthill and rush at every intruder "
     "the alarm calls them to."},
};

// The book arranged for the screen: two pages side by side on a screen wider
// than high, the card over its words on one held upright. The words take the
// largest size at which the longest card's fit.
void arrange_book(pf::Object& book, float w, float h) {
    using ui::kGap;
    using ui::kMargin;
    auto* m = book.get<manual>();
    if (!m) return;
    const float bw = std::min(1200.0f, w - 2 * kMargin), bh = std::min(660.0f, h - 2 * kMargin);
    ui::place(book, {(w - bw) / 2, (h - bh) / 2, bw, bh});
    auto put = [&](const char* name, ui::Place p) {
        if (pf::Object* o = book.child(name)) ui::place(*o, p);
    };
    const float pad = 20, row = 64;  // the bottom row: turning buttons and page numbers
    const bool spread = bw > bh;
    ui::Place card, words;
    if (spread) {
        const float left = bw * 0.42f;
        card = {pad, pad, left - 2 * pad, bh - 2 * pad - row - kGap};
        words = {left + pad, pad, bw - left - 2 * pad, bh - 2 * pad - row - kGap};
        put("t1", {pad + row, bh - pad - row + 14, left - 2 * pad - row, 36});
        put("t2", {left + pad, bh - pad - row + 14, bw - left - 2 * pad - row - kGap, 36});
    } else {
        const float card_h = std::min(bh * 0.4f, (bw - 2 * pad) / 0.714f);
        card = {pad, pad + 56, bw - 2 * pad, card_h - 56};
        words = {pad, pad + card_h + kGap, bw - 2 * pad, bh - 2 * pad - card_h - kGap - row - kGap};
        const float mid = (bw - 2 * pad - 2 * row - 2 * kGap) / 2;
        put("t1", {pad + row + kGap, bh - pad - row + 14, mid, 36});
        put("t2", {pad + row + kGap + mid, bh - pad - row + 14, mid, 36});
    }
    put("stnmns", {pad, bh - pad - row, row, row});
    put("stnpls", {bw - pad - row, bh - pad - row, row, row});
    put("close", {bw - 56 - 12, 12, 56, 56});

    // The card's frame at its own shape, its picture in the frame's window.
    const float aspect = 400.0f / 560.0f;
    float cw = std::min(card.w, card.h * aspect), ch = cw / aspect;
    for (size_t i = 0; i < m->cart.size(); ++i) {
        pf::Object* c = m->cart[i].get();
        if (!c) continue;
        ui::place(*c, {card.x + (card.w - cw) / 2, card.y + (card.h - ch) / 2, cw, ch});
        for (const pf::Ref& r : c->children())
            if (pf::Object* pic = r.get())
                ui::place(*pic, {cw * 0.2f, ch * 0.286f, cw * 0.6f, cw * 0.6f});
    }

    // The name over the words, beside the close button on the right page.
    pf::Object* name = m->namtex.get();
    pf::Object* text = m->opes.get();
    if (!name || !text) return;
    const float name_w = spread ? words.w - 56 - kGap : words.w;
    const float name_h = std::max(44.0f, ui::text_height(*name, name_w));
    ui::place(*name, {words.x, words.y, name_w, name_h});
    const float room = words.h - name_h - kGap;
    // The longest card's words decide the size, so turning a page never spills.
    const std::string shown = text->widget->text;
    int size = 20;
    for (; size > 16; --size) {
        text->widget->font_size = size;
        bool fit = true;
        for (size_t i = 0; i < m->op.size() && fit; ++i) {
            const char* har = manual::characteristics(int(i));
            text->widget->text = m->op[i] + (har ? har : "");
            fit = ui::text_height(*text, words.w) <= room;
        }
        if (fit) break;
    }
    text->widget->font_size = size;
    text->widget->text = shown;
    ui::place(*text, {words.x, words.y + name_h + kGap, words.w, room});
}

}  // namespace

pf::Object& manual_book(const std::string& name, pf::Object* back) {
    pf::Object& book = ui::panel(name, {-600, -330, 1200, 660, 0.5f, 0.5f});
    auto* m = book.add<manual>();
    m->str = 0;
    m->str2 = 1;
    m->cartn = 0;
    m->maxstr = values::frontend::kManualMaxStr;
    if (back) m->back = back->ref();
    m->har = manual::characteristics(0);

    for (int i = 0; i < values::frontend::kManualCards; ++i) {
        const Card& c = kCards[i];
        pf::Object& card =
            ui::image("card " + std::to_string(i), {100, 40, 400, 560}, "card_frame", &book);
        ui::image("card " + std::to_string(i) + " picture", {80, 160, 240, 240}, c.picture, &card);
        card.set_active(i == 0);
        m->cart.push_back(card.ref());
        m->nname.push_back(c.name);
        m->op.push_back(c.words);
    }

    m->namtex = ui::text("namtex", {600, 60, 500, 60}, m->nname[0], &book, 36, true, -1).ref();
    m->opes = ui::text("opes", {600, 140, 580, 420}, m->op[0] + m->har, &book, 20, false, -1).ref();
    m->t1 = ui::text("t1", {100, 610, 400, 36}, std::to_string(m->str), &book, 20).ref();
    m->t2 = ui::text("t2", {690, 610, 400, 36}, std::to_string(m->str2), &book, 20).ref();

    // Turning the page from the bottom corners leaves the right page to the words.
    ui::button("stnmns", {16, 580, 64, 64}, "", "icon_prev", &book, "manual", "stnmns", &book);
    ui::button("stnpls", {1120, 580, 64, 64}, "", "icon_next", &book, "manual", "stnpls", &book);
    ui::button("close", {1130, 10, 56, 56}, "", "icon_close", &book, "manual", "close", &book);
    ui::on_reflow(book, arrange_book);
    return book;
}

void build_manual(pf::SceneBuild& b) {
    b.step([] {
        ui::meadow_backdrop("ground");

        // Shown once the book is closed: back to the main menu in a moment.
        pf::Object& back = ui::panel("back", {-220, -40, 440, 80, 0.5f, 0.5f}, nullptr, false);
        ui::text("back text", {10, 20, 420, 40}, "Back to the menu...", &back, 24, true);
        ui::on_reflow(back, [](pf::Object& self, float w, float h) {
            const float bw = std::min(440.0f, w - 2 * ui::kMargin);
            ui::place(self, {(w - bw) / 2, (h - 80) / 2, bw, 80});
            if (pf::Object* t = self.child("back text")) ui::place(*t, {10, 20, bw - 20, 40});
        });
        auto* leave = back.add<load00>();
        leave->t = values::frontend::kBackToMenuSeconds;
        leave->lvl = kMenu;

        manual_book("book", &back);
    });
}

}  // namespace scenes

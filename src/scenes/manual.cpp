// Scene 4, the manual: a book with one card per spread for the colony's ants,
// the meadow's insects and its foods. The card's picture sits on the left
// page, its name, a few words and its characteristics on the right. Closing
// the book leads back to the main menu.
#include <string>
#include <vector>

#include "frontend/load00.hpp"
#include "frontend/manual.hpp"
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
    {"carcass_0", "Bee carcass",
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
    {"carcass_0", "Bedbug carcass",
     "What a fallen bedbug leaves, small or big. A meal as good as a bee's."},
};

}  // namespace

void build_manual(pf::SceneBuild& b) {
    b.step([] {
        // The meadow tile three times across, so a wide screen shows no bare bands.
        ui::image("ground left", {-1080, -360, 720, 720, 0.5f, 0.5f}, "ground", nullptr);
        ui::image("ground", {-360, -360, 720, 720, 0.5f, 0.5f}, "ground", nullptr);
        ui::image("ground right", {360, -360, 720, 720, 0.5f, 0.5f}, "ground", nullptr);

        // Shown once the book is closed: back to the main menu in a moment.
        pf::Object& back = ui::panel("back", {-220, -40, 440, 80, 0.5f, 0.5f}, nullptr, false);
        ui::text("back text", {10, 20, 420, 40}, "Back to the menu...", &back, 24, true);
        auto* leave = back.add<load00>();
        leave->t = values::frontend::kBackToMenuSeconds;
        leave->lvl = kMenu;

        pf::Object& book = ui::panel("book", {-600, -330, 1200, 660, 0.5f, 0.5f});
        auto* m = book.add<manual>();
        m->str = 0;
        m->str2 = 1;
        m->cartn = 0;
        m->maxstr = values::frontend::kManualMaxStr;
        m->back = back.ref();
        m->har = manual::characteristics(0);

        for (int i = 0; i < values::frontend::kManualCards; ++i) {
            const Card& c = kCards[i];
            pf::Object& card =
                ui::image("card " + std::to_string(i), {100, 40, 400, 560}, "card_frame", &book);
            ui::image("card " + std::to_string(i) + " picture", {80, 160, 240, 240}, c.picture,
                      &card);
            card.set_active(i == 0);
            m->cart.push_back(card.ref());
            m->nname.push_back(c.name);
            m->op.push_back(c.words);
        }

        m->namtex = ui::text("namtex", {600, 60, 500, 60}, m->nname[0], &book, 36, true, -1).ref();
        m->opes =
            ui::text("opes", {600, 140, 580, 420}, m->op[0] + m->har, &book, 20, false, -1).ref();
        m->t1 = ui::text("t1", {100, 610, 400, 36}, std::to_string(m->str), &book, 20).ref();
        m->t2 = ui::text("t2", {690, 610, 400, 36}, std::to_string(m->str2), &book, 20).ref();

        // Turning the page from the bottom corners leaves the right page to the words.
        ui::button("stnmns", {16, 580, 64, 64}, "", "icon_prev", &book, "manual", "stnmns", &book);
        ui::button("stnpls", {1120, 580, 64, 64}, "", "icon_next", &book, "manual", "stnpls",
                   &book);
        ui::button("close", {1130, 10, 56, 56}, "", "icon_close", &book, "manual", "close", &book);
    });
}

}  // namespace scenes

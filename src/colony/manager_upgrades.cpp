// Ant upgrades: buying the next level of a kind, the upgrade timer the frame
// loop advances, and the level table written on the kinds' templates.
#include <type_traits>

#include "colony/colony_util.hpp"
#include "colony/manager.hpp"
#include "frontend/sfx.hpp"

using colony_util::sat_add;

namespace {

// The level table: per kind (scout, worker, defender, hunter) and level 0..2.
// Level 0 carries the scene's prices and keeps the scene's texts.
const manager::LevelRow kLevels[4][3] = {
    {
        {1.3f, 0, 0, 0, values::colony::kPriceScout0, nullptr, nullptr},
        {1.5f, 0, 0, 0, 8, " Speed:1.5 \n HP:-- \n Damage:--  ",
         " Speed:1.5 +0.3\n HP:-- \n Damage:--  "},
        {1.8f, 0, 0, 0, 10, " Speed:1.8 \n HP:-- \n Damage:--   ",
         " Speed:1.8 \n HP:-- \n Damage:--   "},
    },
    {
        {0.9f, 5, 1, 1, values::colony::kPriceWorker0, nullptr, nullptr},
        // the worker's damage stays as it is at level 1
        {0.9f, 7, 0, 2, 4, " Speed:0.9 \n HP:7 \n Damage:1   ",
         " Speed:0.9 +0.1 \n HP:7 +3 \n Damage:1    "},
        {1.0f, 10, 1, 3, 5, " Speed:1.0 \n HP:10 \n Damage:1   ",
         " Speed:1.0 \n HP:10 \n Damage:1   "},
    },
    {
        {0.7f, 10, 1, 0, values::colony::kPriceDefender0, nullptr, nullptr},
        {0.7f, 15, 2, 0, 15, " Speed:0.7 \n HP:15 \n Damage:2   ",
         " Speed:0.7 +0.2 \n HP:15 +5\n Damage:2 +1   "},
        {0.9f, 20, 3, 0, 25, " Speed:0.9 \n HP:20 \n Damage:3   ",
         " Speed:0.9 \n HP:20 \n Damage:3   "},
    },
    {
        {0.8f, 15, 1, 0, values::colony::kPriceHunter0, nullptr, nullptr},
        {0.9f, 18, 2, 0, 20, " Speed:0.9 \n HP:18 \n Damage:2   ",
         " Speed:0.9 +0.1\n HP:18 +7\n Damage:2 +1  "},
        {1.0f, 25, 3, 0, 30, " Speed:1.0 \n HP:25 \n Damage:3   ",
         " Speed:1.0 \n HP:25 \n Damage:3   "},
    },
};

}  // namespace

const manager::LevelRow* manager::level_row(int kind, int level) {
    if (kind < 1 || kind > 4 || level < 0 || level > 2) return nullptr;
    return &kLevels[kind - 1][level];
}

void manager::apply_level(int code, int level) {
    const LevelRow* row = level_row(code, level);
    if (!row) return;
    Kind& k = kind(code);
    colony_util::with_ant(k.tpl, code, [&](auto& ant) {
        using Ant = std::decay_t<decltype(ant)>;
        ant.lvl = level;
        ant.speed = row->speed;
        // Scouts have no hit points and no damage.
        if constexpr (!std::is_same_v<Ant, un>) ant.hp = row->hp;
        if constexpr (std::is_same_v<Ant, unr>) {
            if (row->damage > 0) ant.damage = row->damage;  // level 1 keeps the bite it has
            ant.eatdamm = row->eatdamm;
        }
        if constexpr (std::is_same_v<Ant, unv> || std::is_same_v<Ant, unh>)
            ant.damage = row->damage;
    });
    k.price = row->price;
    if (row->stats) pf::set_text(k.stats, row->stats);
    if (row->preview) pf::set_text(k.preview, row->preview);
}

void manager::lvlup(int code) {
    Kind& k = kind(code);
    if (k.level > 1 || eat < k.upprice || onofflvlup != 0) return;
    eat -= k.upprice;
    onofflvlup = 1;
    k.upprice = colony_util::sat_double(k.upprice);
    k.running = sat_add(k.running, 1);
}

void manager::lvlupm() {
    lvlup(1);
}
void manager::lvlupr() {
    lvlup(2);
}
void manager::lvlupv() {
    lvlup(3);
}
void manager::lvluph() {
    lvlup(4);
}

void manager::upgrade_step() {
    for (int code : {4, 1, 2, 3}) {
        Kind& k = kind(code);
        if (k.running <= 0) continue;
        k.uptimer -= pf::dt();
        colony_util::set_slider(k.upslider, k.uptimer);
        // Ends on the frame it reaches 0 or below; a timer that is not a number
        // (a damaged store) ends too, or no upgrade could ever run again.
        if (k.uptimer > 0) continue;
        onofflvlup = 0;
        k.level = sat_add(k.level, 1);
        k.running -= 1;
        k.upbase = colony_util::sat_double(k.upbase);
        k.uptimer = static_cast<float>(k.upbase);
        colony_util::set_slider_max(k.upslider, static_cast<float>(k.upbase));
        pf::set_text(k.lvlcaption, "LVL " + std::to_string(sat_add(k.level, 1)));
        pf::set_text(k.pricecaption, std::to_string(k.upprice));
        apply_level(code, k.level);
        sfx::play("done");
        if (k.level == 2) {
            pf::set_text(k.pricecaption, "--");
            pf::set_text(k.lvlcaption, "3 LVL MAX");
        }
    }
}

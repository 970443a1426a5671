// Ant upgrades: one at a time, doubling prices and durations, and the level
// table written on the kind templates only.
#include <gtest/gtest.h>

#include "world_fixture.hpp"

using colony_test::World;

namespace {

// Follows an ant upgrade from its purchase to the new values on the ants. A lvlup call takes the
// food, doubles the price and sets onofflvlup, the one flag shared by the four kinds, which blocks
// other purchases until the timer ends. Then apply_level() writes the row for the new level to the
// kind's template, the price and the texts, and ants hatched later copy the template. Levels run
// from 0 to 2 and are shown to the player as 1 to 3. SetUp() holds back the food spawner so that
// no new food appears during long runs.
class Upgrades : public World {
  protected:
    void SetUp() override {
        load(colony);
        c->sp = 1e9f;
    }
    // Steps until the running upgrade clears the flag. The cap, 25,000 s of steps, ends the loop
    // if it never does.
    void run_until_done() {
        for (int i = 0; i < 100000 && c->onofflvlup == 1; ++i) step(0.25f);
    }
};

// There is food enough for both, so only the running upgrade can refuse the second purchase. A
// refusal must not take food either.
TEST_F(Upgrades, OnlyOneUpgradeRunsAtATime) {
    c->eat = 10000;
    c->lvlupm();
    EXPECT_EQ(c->onofflvlup, 1);
    EXPECT_EQ(c->scouts.running, 1);
    int eat1 = c->eat;
    c->lvlupr();
    EXPECT_EQ(c->workers.running, 0);
    EXPECT_EQ(c->eat, eat1);
}

// 29 food against a price of 30 buys nothing; exactly 30 buys and leaves 0. The price doubles at
// the purchase, not when the upgrade is complete.
TEST_F(Upgrades, PriceIsPaidExactlyAndDoubled) {
    c->scouts.upprice = 30;
    c->eat = 29;
    c->lvlupm();
    EXPECT_EQ(c->onofflvlup, 0);
    c->eat = 30;
    c->lvlupm();
    EXPECT_EQ(c->eat, 0);
    EXPECT_EQ(c->scouts.upprice, 60);
    EXPECT_EQ(c->onofflvlup, 1);
}

// Level 2 is the top, and with this much food only the level can be the reason for the refusal.
TEST_F(Upgrades, TheTopLevelCannotBeBought) {
    c->eat = 100000;
    c->hunters.level = 2;
    c->lvluph();
    EXPECT_EQ(c->onofflvlup, 0);
    EXPECT_EQ(c->eat, 100000);
}

// Unlike the hatching timer, which has to pass zero, this one is done at exactly 0. The first
// upgrade goes from 0.01 to below zero in one step, the second from 0.5 through 0.25 to 0.
TEST_F(Upgrades, TheTimerEndsOnTheFrameItReachesZeroOrBelow) {
    c->eat = 1000;
    c->lvlupr();
    // Shortened after the purchase, since the upgrade's own duration would take far more steps.
    c->workers.uptimer = 0.01f;
    step(0.02f);
    EXPECT_EQ(c->onofflvlup, 0);
    EXPECT_EQ(c->workers.level, 1);
    c->lvlupr();
    c->workers.uptimer = 0.5f;
    step(0.25f);
    EXPECT_EQ(c->onofflvlup, 1);
    step(0.25f);  // exactly 0
    EXPECT_EQ(c->onofflvlup, 0);
    EXPECT_EQ(c->workers.level, 2);
}

// The purchase doubles the price from 80 to 160. Completion doubles upbase from 100 to 200 and
// loads the timer and the slider's maximum with it, ready for the next purchase. The template and
// the texts then hold the hunters' row for level 1.
TEST_F(Upgrades, CompletingTheFirstHunterUpgradeWritesTheTemplateAndCaptions) {
    c->eat = 1000;
    c->hunters.upprice = 80;
    c->hunters.upbase = 100;
    c->lvluph();
    c->hunters.uptimer = 0.5f;
    step(0.25f);
    EXPECT_FLOAT_EQ(c->hunters.upslider->widget->value, 0.25f);
    step(0.25f);
    EXPECT_EQ(c->hunters.level, 1);
    EXPECT_EQ(c->hunters.running, 0);
    EXPECT_EQ(c->hunters.price, 20);
    EXPECT_EQ(c->hunters.upbase, 200);
    EXPECT_FLOAT_EQ(c->hunters.uptimer, 200);
    EXPECT_FLOAT_EQ(c->hunters.upslider->widget->max, 200);
    const unh& h = tpl<unh>();
    EXPECT_FLOAT_EQ(h.speed, 0.9f);
    EXPECT_EQ(h.hp, 18);
    EXPECT_EQ(h.damage, 2);
    EXPECT_EQ(h.lvl, 1);
    // The caption counts levels from one, so level 1 reads "LVL 2".
    EXPECT_EQ(text(c->hunters.lvlcaption), "LVL 2");
    EXPECT_EQ(text(c->hunters.pricecaption), "160");
    EXPECT_EQ(text(c->hunters.stats), " Speed:0.9 \n HP:18 \n Damage:2   ");
    EXPECT_EQ(text(c->hunters.preview), " Speed:0.9 +0.1\n HP:18 +7\n Damage:2 +1  ");
}

// The base of 30 s becomes 60 s after the first upgrade, and 60 / 0.25 gives the 240 frames
// counted below.
TEST_F(Upgrades, TheSecondUpgradeReachesTheTopAndLastsTwiceTheBase) {
    c->eat = 100000;
    c->scouts.upprice = 30;
    c->scouts.upbase = 30;
    c->lvlupm();
    c->scouts.uptimer = 30;
    run_until_done();
    EXPECT_EQ(c->scouts.level, 1);
    EXPECT_FLOAT_EQ(c->scouts.uptimer, 60);
    c->lvlupm();
    int frames = 0;
    while (c->onofflvlup == 1 && frames < 1000) {
        step(0.25f);
        ++frames;
    }
    EXPECT_EQ(frames, 240);
    EXPECT_EQ(c->scouts.level, 2);
    EXPECT_EQ(c->scouts.price, 10);
    EXPECT_FLOAT_EQ(tpl<un>().speed, 1.8f);
    EXPECT_EQ(text(c->scouts.lvlcaption), "3 LVL MAX");
    EXPECT_EQ(text(c->scouts.pricecaption), "--");
    // At the top there is no next level to gain from, so the preview repeats the current values.
    EXPECT_EQ(text(c->scouts.stats), text(c->scouts.preview));
}

// Completing an upgrade changes the template, not the ants already hatched. The early worker keeps
// its bite of 1 and its hit points, while the late one gets 2 and 7.
TEST_F(Upgrades, WorkersHatchedBeforeTheUpgradeKeepTheirBite) {
    c->eat = 1000;
    c->g1 = 2;
    c->workers.ordered = 1;
    c->workers.time = 0.01f;
    step();
    pf::Object* before = engine.find(c->workers.tpl->name() + "(Clone)");
    ASSERT_NE(before, nullptr);
    // Both workers are found by the same clone name, so the first is renamed to keep the second
    // search from returning it.
    before->set_name("early worker");
    const unr& early = *before->get<unr>();
    int hp_before = early.hp;
    c->lvlupr();
    c->workers.uptimer = 0.01f;
    step();
    EXPECT_EQ(c->workers.level, 1);
    EXPECT_EQ(early.eatdamm, 1);
    EXPECT_EQ(early.hp, hp_before);
    c->workers.ordered = 1;
    // The queue may have dropped the workers once their only order was filled, so the head is set
    // again along with the order.
    c->g1 = 2;
    c->workers.time = 0.01f;
    step();
    pf::Object* after = engine.find(c->workers.tpl->name() + "(Clone)");
    ASSERT_NE(after, nullptr);
    const unr& late = *after->get<unr>();
    EXPECT_EQ(late.eatdamm, 2);
    EXPECT_EQ(late.hp, 7);
    EXPECT_EQ(late.lvl, 1);
    EXPECT_EQ(c->workers.price, 4);
}

// One row of the level table with its texts, as the player reads them.
struct RowCase {
    // Kinds are 1 scouts, 2 workers, 3 defenders and 4 hunters; levels count from 0.
    int kind, level;
    float speed;
    int hp;       // scouts: none
    int damage;   // -1: the template keeps the damage it has
    int eatdamm;  // workers only
    int price;
    const char* stats;    // null: the scene's level-0 text stays
    const char* preview;  // null: the same
};
class LevelTable : public Upgrades, public ::testing::WithParamInterface<RowCase> {
  protected:
    // What the kind's template carries now.
    struct Carried {
        float speed;
        int hp, damage, eatdamm, lvl;
    };
    // Brings the four template types to one shape so that a single test body can compare them.
    // Fields a type lacks are returned as 0.
    Carried carried(int kind) {
        switch (kind) {
            case 1: {
                const un& a = tpl<un>();
                return {a.speed, 0, 0, 0, a.lvl};
            }
            case 2: {
                const unr& a = tpl<unr>();
                return {a.speed, a.hp, a.damage, a.eatdamm, a.lvl};
            }
            case 3: {
                const unv& a = tpl<unv>();
                return {a.speed, a.hp, a.damage, 0, a.lvl};
            }
            default: {
                const unh& a = tpl<unh>();
                return {a.speed, a.hp, a.damage, 0, a.lvl};
            }
        }
    }
};

TEST_P(LevelTable, ApplyLevelWritesTheRowOnTheTemplateAndTheTexts) {
    const RowCase& k = GetParam();
    // A damage the row must leave alone, and texts it must not keep.
    tpl<unr>().damage = 7;
    // Both arrays are in kind order, so kind k is found at k - 1.
    pf::Ref stats[] = {c->scouts.stats, c->workers.stats, c->defenders.stats, c->hunters.stats};
    pf::Ref preview[] = {c->scouts.preview, c->workers.preview, c->defenders.preview,
                         c->hunters.preview};
    const pf::Ref& st = stats[k.kind - 1];
    const pf::Ref& up = preview[k.kind - 1];
    // Taken before the call, because a row with null texts is expected to leave them untouched.
    std::string st0 = text(st), up0 = text(up);

    c->apply_level(k.kind, k.level);

    Carried now = carried(k.kind);
    EXPECT_FLOAT_EQ(now.speed, k.speed);
    EXPECT_EQ(now.lvl, k.level);
    if (k.kind != 1) {
        EXPECT_EQ(now.hp, k.hp);
    }
    // For the workers' level 1 the row gives -1, so the 7 put on the template above must still be
    // there, even though the text for that level says 1.
    EXPECT_EQ(now.damage, k.damage < 0 ? 7 : k.damage);
    if (k.kind == 2) {
        EXPECT_EQ(now.eatdamm, k.eatdamm);
    }
    // The price of one ant belongs to the manager's entry for the kind, not to the template.
    int price = k.kind == 1   ? c->scouts.price
                : k.kind == 2 ? c->workers.price
                : k.kind == 3 ? c->defenders.price
                              : c->hunters.price;
    EXPECT_EQ(price, k.price);
    EXPECT_EQ(text(st), k.stats ? k.stats : st0);
    EXPECT_EQ(text(up), k.preview ? k.preview : up0);
}

namespace vc = values::colony;
// The texts are compared character by character, so their uneven trailing spaces are part of what
// is expected.
INSTANTIATE_TEST_SUITE_P(
    Rows, LevelTable,
    ::testing::Values(RowCase{1, 0, 1.3f, 0, 0, 0, vc::kPriceScout0, nullptr, nullptr},
                      RowCase{1, 1, 1.5f, 0, 0, 0, 8, " Speed:1.5 \n HP:-- \n Damage:--  ",
                              " Speed:1.5 +0.3\n HP:-- \n Damage:--  "},
                      RowCase{1, 2, 1.8f, 0, 0, 0, 10, " Speed:1.8 \n HP:-- \n Damage:--   ",
                              " Speed:1.8 \n HP:-- \n Damage:--   "},
                      RowCase{2, 0, 0.9f, 5, 1, 1, vc::kPriceWorker0, nullptr, nullptr},
                      RowCase{2, 1, 0.9f, 7, -1, 2, 4, " Speed:0.9 \n HP:7 \n Damage:1   ",
                              " Speed:0.9 +0.1 \n HP:7 +3 \n Damage:1    "},
                      RowCase{2, 2, 1.0f, 10, 1, 3, 5, " Speed:1.0 \n HP:10 \n Damage:1   ",
                              " Speed:1.0 \n HP:10 \n Damage:1   "},
                      RowCase{3, 0, 0.7f, 10, 1, 0, vc::kPriceDefender0, nullptr, nullptr},
                      RowCase{3, 1, 0.7f, 15, 2, 0, 15, " Speed:0.7 \n HP:15 \n Damage:2   ",
                              " Speed:0.7 +0.2 \n HP:15 +5\n Damage:2 +1   "},
                      RowCase{3, 2, 0.9f, 20, 3, 0, 25, " Speed:0.9 \n HP:20 \n Damage:3   ",
                              " Speed:0.9 \n HP:20 \n Damage:3   "},
                      RowCase{4, 0, 0.8f, 15, 1, 0, vc::kPriceHunter0, nullptr, nullptr},
                      RowCase{4, 1, 0.9f, 18, 2, 0, 20, " Speed:0.9 \n HP:18 \n Damage:2   ",
                              " Speed:0.9 +0.1\n HP:18 +7\n Damage:2 +1  "},
                      RowCase{4, 2, 1.0f, 25, 3, 0, 30, " Speed:1.0 \n HP:25 \n Damage:3   ",
                              " Speed:1.0 \n HP:25 \n Damage:3   "}));

// Levels 3 and -1 and kind 9 have no row; level_row() answers null for such a pair and
// apply_level() then does nothing. A wrongly applied level 1 would have set the scouts' price to
// 8.
TEST_F(Upgrades, LevelsOutsideTheTableChangeNothing) {
    int cenam0 = c->scouts.price;
    c->apply_level(1, 3);
    c->apply_level(1, -1);
    c->apply_level(9, 1);
    EXPECT_EQ(c->scouts.price, cenam0);
    EXPECT_EQ(manager::level_row(2, 3), nullptr);
    ASSERT_NE(manager::level_row(2, 1), nullptr);
    EXPECT_EQ(manager::level_row(2, 1)->eatdamm, 2);
}

// The scene's prices of one ant sit below the level table's prices at level 1
// (8, 4, 15 and 20 food), its hatch times above those of anthill level 2 (8,
// 5, 12 and 15 s), and its anthill's hit points below level 2's 100: scene
// values, so the compiler checks them.
static_assert(vc::kPriceScout0 < 8);
static_assert(vc::kPriceWorker0 < 4);
static_assert(vc::kPriceDefender0 < 15);
static_assert(vc::kPriceHunter0 < 20);
static_assert(vc::kHatchScout1 > 8);
// The 5 here is the duration the start-up tests expect for a level 2 anthill. The comparison is
// strict, so a scene value equal to it stops the build.
static_assert(vc::kHatchWorker1 > 5);
static_assert(vc::kHatchDefender1 > 12);
static_assert(vc::kHatchHunter1 > 15);
static_assert(vc::kMaxHp1 < 100);

}  // namespace

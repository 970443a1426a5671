// Ant upgrades: one at a time, doubling prices and durations, and the level
// table written on the kind templates only.
#include <gtest/gtest.h>

#include "world_fixture.hpp"

using colony_test::World;

namespace {

class Upgrades : public World {
  protected:
    void SetUp() override {
        load(colony);
        c->sp = 1e9f;
    }
    void run_until_done() {
        for (int i = 0; i < 100000 && c->onofflvlup == 1; ++i) step(0.25f);
    }
};

TEST_F(Upgrades, OnlyOneUpgradeRunsAtATime) {
    c->eat = 10000;
    c->lvlupm();
    EXPECT_EQ(c->onofflvlup, 1);
    EXPECT_EQ(c->plslvlm, 1);
    int eat1 = c->eat;
    c->lvlupr();
    EXPECT_EQ(c->plslvlr, 0);
    EXPECT_EQ(c->eat, eat1);
}

TEST_F(Upgrades, PriceIsPaidExactlyAndDoubled) {
    c->lvlcenam = 30;
    c->eat = 29;
    c->lvlupm();
    EXPECT_EQ(c->onofflvlup, 0);
    c->eat = 30;
    c->lvlupm();
    EXPECT_EQ(c->eat, 0);
    EXPECT_EQ(c->lvlcenam, 60);
    EXPECT_EQ(c->onofflvlup, 1);
}

TEST_F(Upgrades, TheTopLevelCannotBeBought) {
    c->eat = 100000;
    c->lvlh = 2;
    c->lvluph();
    EXPECT_EQ(c->onofflvlup, 0);
    EXPECT_EQ(c->eat, 100000);
}

TEST_F(Upgrades, TheTimerEndsOnTheFrameItReachesZeroOrBelow) {
    c->eat = 1000;
    c->lvlupr();
    c->upmr = 0.01f;
    step(0.02f);
    EXPECT_EQ(c->onofflvlup, 0);
    EXPECT_EQ(c->lvlr, 1);
    c->lvlupr();
    c->upmr = 0.5f;
    step(0.25f);
    EXPECT_EQ(c->onofflvlup, 1);
    step(0.25f);  // exactly 0
    EXPECT_EQ(c->onofflvlup, 0);
    EXPECT_EQ(c->lvlr, 2);
}

TEST_F(Upgrades, CompletingTheFirstHunterUpgradeWritesTheTemplateAndCaptions) {
    c->eat = 1000;
    c->lvlcenah = 80;
    c->rupmhh = 100;
    c->lvluph();
    c->upmhh = 0.5f;
    step(0.25f);
    EXPECT_FLOAT_EQ(c->suplvlh->widget->value, 0.25f);
    step(0.25f);
    EXPECT_EQ(c->lvlh, 1);
    EXPECT_EQ(c->plslvlh, 0);
    EXPECT_EQ(c->cenah, 20);
    EXPECT_EQ(c->rupmhh, 200);
    EXPECT_FLOAT_EQ(c->upmhh, 200);
    EXPECT_FLOAT_EQ(c->suplvlh->widget->max, 200);
    pf::Behaviour* h = tpl(4);
    EXPECT_FLOAT_EQ(*peer::field<float>(h, "speed"), 0.9f);
    EXPECT_EQ(peer::get_int(h, "hp"), 18);
    EXPECT_EQ(peer::get_int(h, "dammage"), 2);
    EXPECT_EQ(peer::get_int(h, "lvl"), 1);
    EXPECT_EQ(text(c->tuplvlh), "LVL 2");
    EXPECT_EQ(text(c->tlvlch), "160");
    EXPECT_EQ(text(c->st4), " Speed:0.9 \n HP:18 \n Damage:2   ");
    EXPECT_EQ(text(c->upst4), " Speed:0.9 +0.1\n HP:18 +7\n Damage:2 +1  ");
}

TEST_F(Upgrades, TheSecondUpgradeReachesTheTopAndLastsTwiceTheBase) {
    c->eat = 100000;
    c->lvlcenam = 30;
    c->rupmt = 30;
    c->lvlupm();
    c->upmt = 30;
    run_until_done();
    EXPECT_EQ(c->lvlm, 1);
    EXPECT_FLOAT_EQ(c->upmt, 60);
    c->lvlupm();
    int frames = 0;
    while (c->onofflvlup == 1 && frames < 1000) {
        step(0.25f);
        ++frames;
    }
    EXPECT_EQ(frames, 240);
    EXPECT_EQ(c->lvlm, 2);
    EXPECT_EQ(c->cenam, 10);
    EXPECT_FLOAT_EQ(*peer::field<float>(tpl(1), "speed"), 1.8f);
    EXPECT_EQ(text(c->tuplvlm), "3 LVL MAX");
    EXPECT_EQ(text(c->tlvlclm), "--");
    EXPECT_EQ(text(c->st2), text(c->upst2));
}

TEST_F(Upgrades, WorkersHatchedBeforeTheUpgradeKeepTheirBite) {
    c->eat = 1000;
    c->g1 = 2;
    c->dm = 1;
    c->timem = 0.01f;
    step();
    pf::Object* before = engine.find(c->mr->name() + "(Clone)");
    ASSERT_NE(before, nullptr);
    before->set_name("early worker");
    int hp_before = peer::get_int(before->behaviour("unr"), "hp");
    c->lvlupr();
    c->upmr = 0.01f;
    step();
    EXPECT_EQ(c->lvlr, 1);
    EXPECT_EQ(peer::get_int(before->behaviour("unr"), "eatdamm"), 1);
    EXPECT_EQ(peer::get_int(before->behaviour("unr"), "hp"), hp_before);
    c->dm = 1;
    c->g1 = 2;
    c->timem = 0.01f;
    step();
    pf::Object* after = engine.find(c->mr->name() + "(Clone)");
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(peer::get_int(after->behaviour("unr"), "eatdamm"), 2);
    EXPECT_EQ(peer::get_int(after->behaviour("unr"), "hp"), 7);
    EXPECT_EQ(peer::get_int(after->behaviour("unr"), "lvl"), 1);
    EXPECT_EQ(c->cenar, 4);
}

struct RowCase {
    int kind, level;
    float speed;
    int hp, price;
};
class LevelTable : public Upgrades, public ::testing::WithParamInterface<RowCase> {};

TEST_P(LevelTable, ApplyLevelWritesTheRowOnTheTemplate) {
    const RowCase& k = GetParam();
    c->apply_level(k.kind, k.level);
    pf::Behaviour* b = tpl(k.kind);
    EXPECT_FLOAT_EQ(*peer::field<float>(b, "speed"), k.speed);
    if (k.kind != 1) {
        EXPECT_EQ(peer::get_int(b, "hp"), k.hp);
    }
    EXPECT_EQ(peer::get_int(b, "lvl"), k.level);
    int price = k.kind == 1 ? c->cenam : k.kind == 2 ? c->cenar : k.kind == 3 ? c->cenav : c->cenah;
    EXPECT_EQ(price, k.price);
}

INSTANTIATE_TEST_SUITE_P(Rows, LevelTable,
                         ::testing::Values(RowCase{1, 0, 1.3f, 0, values::colony::kPriceScout0},
                                           RowCase{1, 2, 1.8f, 0, 10},
                                           RowCase{2, 0, 0.9f, 5, values::colony::kPriceWorker0},
                                           RowCase{2, 2, 1.0f, 10, 5}, RowCase{3, 1, 0.7f, 15, 15},
                                           RowCase{3, 2, 0.9f, 20, 25},
                                           RowCase{4, 0, 0.8f, 15, values::colony::kPriceHunter0},
                                           RowCase{4, 2, 1.0f, 25, 30}));

TEST_F(Upgrades, LevelsOutsideTheTableChangeNothing) {
    int cenam0 = c->cenam;
    c->apply_level(1, 3);
    c->apply_level(1, -1);
    c->apply_level(9, 1);
    EXPECT_EQ(c->cenam, cenam0);
    EXPECT_EQ(manager::level_row(2, 3), nullptr);
    ASSERT_NE(manager::level_row(2, 1), nullptr);
    EXPECT_EQ(manager::level_row(2, 1)->eatdamm, 2);
}

TEST_F(Upgrades, TheScenePricesAndHatchTimesSitBelowTheNextLevels) {
    namespace vc = values::colony;
    EXPECT_LT(vc::kPriceScout0, manager::level_row(1, 1)->price);
    EXPECT_LT(vc::kPriceWorker0, manager::level_row(2, 1)->price);
    EXPECT_LT(vc::kPriceDefender0, manager::level_row(3, 1)->price);
    EXPECT_LT(vc::kPriceHunter0, manager::level_row(4, 1)->price);
    EXPECT_GT(vc::kHatchScout1, 8);
    EXPECT_GT(vc::kHatchWorker1, 5);
    EXPECT_GT(vc::kHatchDefender1, 12);
    EXPECT_GT(vc::kHatchHunter1, 15);
    EXPECT_LT(vc::kMaxHp1, 100);
}

}  // namespace

// The colony's buttons: orders and cancels, the popup, pause, the home panel,
// repair mode, statistics and the anthill upgrades.
#include <gtest/gtest.h>

#include "colony/off.hpp"
#include "frontend/swipe.hpp"
#include "world_fixture.hpp"

using colony_test::World;

namespace {

class Buttons : public World {
  protected:
    void SetUp() override {
        load(colony);
        c->sp = 1e9f;
    }
    // The four slots front first, as ant kind codes (1 scout, 2 worker, 3 defender, 4 hunter) with
    // 0 for a free slot, so one comparison checks both content and order.
    std::vector<int> queue() const { return {c->g1, c->g2, c->g3, c->g4}; }
    // Whether the camera's pan and zoom are switched on.
    bool swipe_on() {
        // A failed EXPECT lets the function run on, so the return tests both pointers again: a
        // missing camera or swipe is recorded as a failure and then reads as switched off, with no
        // null dereference.
        EXPECT_TRUE(c->cam && c->cam->get<swipe>());
        return c->cam && c->cam->get<swipe>() && c->cam->get<swipe>()->enabled;
    }
};

// The price is tried from both sides: 9 food against a price of 10 changes nothing, and exactly 10
// buys the worker and leaves 0. The order is written to the store under "dm" at once, with no step
// in between.
TEST_F(Buttons, AnOrderIsPaidStoredAndQueued) {
    c->workers.price = 10;
    c->eat = 9;
    c->buyr();
    EXPECT_EQ(c->workers.ordered, 0);
    EXPECT_EQ(c->eat, 9);
    EXPECT_EQ(queue(), (std::vector<int>{0, 0, 0, 0}));
    c->eat = 10;
    c->buyr();
    EXPECT_EQ(c->eat, 0);
    EXPECT_EQ(c->workers.ordered, 1);
    EXPECT_EQ(engine.store().get_int("dm"), 1);
    EXPECT_EQ(queue(), (std::vector<int>{2, 0, 0, 0}));
}

// A second scout order raises the scouts' count to 2 but takes no new slot. Hunters are ordered
// before defenders so that the result ends in 4, 3: slots follow the time of the first order, not
// the kind codes.
TEST_F(Buttons, EachKindTakesOneSlotInOrderOfFirstOrder) {
    c->eat = 1000;
    c->buy();
    c->buyr();
    c->buy();
    EXPECT_EQ(queue(), (std::vector<int>{1, 2, 0, 0}));
    EXPECT_EQ(c->scouts.ordered, 2);
    c->buyh();
    c->buyv();
    EXPECT_EQ(queue(), (std::vector<int>{1, 2, 4, 3}));
}

// Orders one ant of kind 1..4 and reads back the kind's order count.
void order(manager& m, int kind) {
    switch (kind) {
        case 1:
            m.buy();
            break;
        case 2:
            m.buyr();
            break;
        case 3:
            m.buyv();
            break;
        default:
            m.buyh();
            break;
    }
}
// Uses the same kind codes as order(), with hunters again as the fallback; the two mappings must
// change together or the tests would order one kind and read another.
int ordered(const manager& m, int kind) {
    return kind == 1   ? m.scouts.ordered
           : kind == 2 ? m.workers.ordered
           : kind == 3 ? m.defenders.ordered
                       : m.hunters.ordered;
}

// Buttons already brings in the gtest base, so the parameter comes from WithParamInterface;
// TestWithParam would add a second Test base.
class FullColony : public Buttons, public ::testing::WithParamInterface<int> {};

TEST_P(FullColony, RefusesOrdersAtTwoThousandAnts) {
    // Plenty of food, so that only the ant count can be the reason for a refusal. The limit lies
    // between the two counts tried: 2000 refuses, 1999 still takes one order.
    c->eat = 10000;
    c->colm = 2000;
    order(*c, GetParam());
    EXPECT_EQ(ordered(*c, GetParam()), 0);
    EXPECT_EQ(c->eat, 10000);
    c->colm = 1999;
    order(*c, GetParam());
    EXPECT_EQ(ordered(*c, GetParam()), 1);
}

INSTANTIATE_TEST_SUITE_P(Kinds, FullColony, ::testing::Values(1, 2, 3, 4));

TEST_F(Buttons, CancellingTheLastOrderResetsTheCountdownOnly) {
    c->eat = 100;
    c->buyv();
    c->buyv();
    // A value that is neither the full 12 nor zero, so that a countdown left running can be told
    // from one that was reset.
    c->defenders.time = 3.5f;
    int eat1 = c->eat;
    c->mbuyv();
    EXPECT_EQ(c->defenders.ordered, 1);
    EXPECT_FLOAT_EQ(c->defenders.time, 3.5f);  // still running
    EXPECT_EQ(c->eat, eat1 + c->defenders.price);
    EXPECT_EQ(engine.store().get_int("dv"), 1);
    c->mbuyv();
    EXPECT_EQ(c->defenders.ordered, 0);
    EXPECT_FLOAT_EQ(c->defenders.time, 12);
    EXPECT_EQ(engine.store().get_int("dv"), 0);
    EXPECT_EQ(c->g1, 3);  // the queue drops it by itself
    step();
    EXPECT_EQ(c->g1, 0);
}

// The upgrade takes 500 of the 1000 food and shortens the hatch times, the hunters' to 12 for
// example. A cancel still sets the hunters' countdown to 15, so it must not be expected to equal
// rtime.
TEST_F(Buttons, CancelResetsToTheFixedValuesWhateverTheAnthillLevel) {
    c->eat = 1000;
    c->homeup2();
    c->buy();
    c->mbuy();
    EXPECT_FLOAT_EQ(c->scouts.time, 6);
    c->buyr();
    c->mbuyr();
    EXPECT_FLOAT_EQ(c->workers.time, 8);
    c->buyv();
    c->mbuyv();
    EXPECT_FLOAT_EQ(c->defenders.time, 12);
    c->buyh();
    c->mbuyh();
    EXPECT_FLOAT_EQ(c->hunters.time, 15);
}

TEST_F(Buttons, CancelWithoutOrdersDoesNothing) {
    int eat0 = c->eat;
    c->mbuy();
    EXPECT_EQ(c->scouts.ordered, 0);
    EXPECT_EQ(c->eat, eat0);
    // The key is absent rather than 0: a cancel with nothing to cancel does not write to the
    // store.
    EXPECT_FALSE(engine.store().has("ds"));
}

TEST_F(Buttons, PauseAndResumeRestoreTheTimeScale) {
    // Two different scales show that resuming brings back the scale in force before the pause, not
    // one fixed speed.
    for (float scale : {1.5f, 3.0f}) {
        engine.set_timescale(scale);
        // The statistics and the popup are opened first, so that finding both hidden below is the
        // work of pon().
        c->openstat();
        c->pm();
        c->pon();
        EXPECT_EQ(engine.timescale(), 0);
        EXPECT_TRUE(c->panelpaus->active_self());
        EXPECT_FALSE(c->gameob->active_self());
        EXPECT_FALSE(c->gpanel->active_self());
        EXPECT_FALSE(c->panelm->active_self());
        EXPECT_TRUE(c->offgui);
        EXPECT_FALSE(swipe_on());
        float times0 = c->scouts.time;
        // A scout order at the head of the queue would count down in any frame where game time
        // moved; without it the unchanged time would prove nothing.
        c->g1 = 1;
        c->scouts.ordered = 1;
        engine.frame(0.1f);
        EXPECT_EQ(c->scouts.time, times0);  // the world stands still
        c->poff();
        EXPECT_EQ(engine.timescale(), scale);
        EXPECT_FALSE(c->panelpaus->active_self());
        EXPECT_TRUE(c->gameob->active_self());
        EXPECT_FALSE(c->offgui);
        EXPECT_TRUE(swipe_on());
        c->scouts.ordered = 0;
    }
}

TEST_F(Buttons, PauseShowsTheSoundSetting) {
    // The setting is stored before each pon(), which picks the picture as it opens the panel: 1
    // gives the on picture, 0 the off one.
    engine.store().set_int("zvint", 1);
    c->pon();
    EXPECT_EQ(c->img->widget->picture, c->on);
    c->poff();
    engine.store().set_int("zvint", 0);
    c->pon();
    EXPECT_EQ(c->img->widget->picture, c->off);
}

TEST_F(Buttons, ThePopupHidesItselfAfterItsTime) {
    c->pm();
    auto* timer = c->panelm->get<::off>();
    ASSERT_NE(timer, nullptr);
    ASSERT_EQ(timer->rel, 3);
    engine.set_timescale(1.5f);
    int frames = 0;
    // The bound of 1000 frames makes a popup that never hides fail the count below instead of
    // hanging the test.
    while (c->panelm->active_self() && frames < 1000) {
        engine.frame(0.02f);
        ++frames;
    }
    // 3 s of game time are 2 s of real time: 100 frames of 20 ms.
    EXPECT_NEAR(frames, 100, 2);
    c->pm();
    EXPECT_TRUE(c->panelm->active_self());
    EXPECT_FLOAT_EQ(timer->t, 3);
    c->cpm();
    EXPECT_FALSE(c->panelm->active_self());
}

// The texts are refreshed by a step, and only while the popup is shown: after cpm() the count goes
// to 9 but the caption keeps its 7.
TEST_F(Buttons, PopupTextsFollowTheCountsWhileShown) {
    c->pm();
    c->workers.live = 7;
    step();
    EXPECT_EQ(text(c->mrt), "WORKER:7");
    c->cpm();
    c->workers.live = 9;
    step();
    EXPECT_EQ(text(c->mrt), "WORKER:7");
}

TEST_F(Buttons, TheHomePanelOpensWithCaptionsAndTogglesClosed) {
    // Stored levels count from 0 and captions from 1: level 1 reads "LVL 2", and level 2 is the
    // last, shown as "3 LVL MAX" with "--" for its price.
    c->workers.level = 2;
    c->defenders.level = 1;
    c->defenders.upprice = 120;
    c->homeopen();
    EXPECT_TRUE(c->home->active_self());
    EXPECT_TRUE(c->openshop);
    EXPECT_TRUE(c->offgui);
    EXPECT_FALSE(c->ps->active_self());
    EXPECT_EQ(text(c->scouts.lvlcaption), "LVL 1");
    EXPECT_EQ(text(c->scouts.pricecaption), std::to_string(c->scouts.upprice));
    EXPECT_EQ(text(c->workers.lvlcaption), "3 LVL MAX");
    EXPECT_EQ(text(c->workers.pricecaption), "--");
    EXPECT_EQ(text(c->defenders.lvlcaption), "LVL 2");
    EXPECT_EQ(text(c->defenders.pricecaption), "120");
    c->workers.ordered = 4;
    step();
    EXPECT_EQ(text(c->dmt), "4");
    c->homeopen();  // the same button closes it
    EXPECT_FALSE(c->home->active_self());
    EXPECT_FALSE(c->openshop);
    EXPECT_TRUE(c->ps->active_self());
}

TEST_F(Buttons, TheEntranceColliderIsOffWhileTheHomePanelIsOpen) {
    pf::Object& entrance = engine.create("entrance");
    entrance.collider = pf::Collider{};
    // A bare object with a collider stands in as the entrance, so the test controls its starting
    // state.
    c->luch = entrance.ref();
    c->homeopen();
    EXPECT_FALSE(entrance.collider->enabled);
    c->closem();
    EXPECT_TRUE(entrance.collider->enabled);
}

TEST_F(Buttons, HatchSlidersShowTheElapsedPartBeforeHatching) {
    c->homeopen();
    c->g1 = 2;
    c->workers.ordered = 1;
    c->workers.time = 0.01f;
    step();
    // Shown as before the hatch of this frame.
    EXPECT_FLOAT_EQ(c->sr->widget->value, c->workers.rtime - 0.01f);
    EXPECT_FLOAT_EQ(c->workers.time, c->workers.rtime);
}

// The caption names what the next press will do, not the present state: "cancel recovery" while
// repair is on.
TEST_F(Buttons, RepairModeToggleIsStored) {
    c->recover();
    EXPECT_TRUE(c->recoverb);
    EXPECT_EQ(text(c->recovert), "cancel recovery");
    EXPECT_EQ(engine.store().get_int("recov"), 1);
    c->recover();
    EXPECT_FALSE(c->recoverb);
    EXPECT_EQ(text(c->recovert), "recovery anthill");
    EXPECT_EQ(engine.store().get_int("recov"), 0);
}

TEST_F(Buttons, TheRepairToggleShowsExactlyWhileDamaged) {
    c->hp = c->maxp - 1;
    step();
    EXPECT_TRUE(c->recoverob->active_self());
    c->hp = c->maxp;
    step();
    EXPECT_FALSE(c->recoverob->active_self());
}

TEST_F(Buttons, StatisticsToggle) {
    c->openstat();
    EXPECT_TRUE(c->gpanel->active_self());
    c->openstat();
    EXPECT_FALSE(c->gpanel->active_self());
    c->openstat();
    // Closing through closestat() must leave the toggle in step with the panel: the next
    // openstat() has to open it, not spend a press on closing.
    c->closestat();
    EXPECT_FALSE(c->gpanel->active_self());
    c->openstat();
    EXPECT_TRUE(c->gpanel->active_self());
}

TEST_F(Buttons, AnthillUpgradeRestartsAHatchAndSetsTheRow) {
    c->eat = 250;
    c->g1 = 2;
    c->workers.ordered = 1;
    // With so little time left the next step would hatch the worker, so the order still standing
    // after that step shows that the upgrade restarted the countdown.
    c->workers.time = 0.001f;  // about to hatch
    c->homeup();
    EXPECT_EQ(c->eat, 50);
    EXPECT_EQ(c->maxp, 100);
    EXPECT_FLOAT_EQ(c->workers.time, 5);
    EXPECT_FLOAT_EQ(c->workers.rtime, 5);
    EXPECT_FLOAT_EQ(c->ss->widget->max, 8);
    EXPECT_FLOAT_EQ(c->sh->widget->max, 15);
    EXPECT_EQ(c->lvlhome, 2);
    EXPECT_FALSE(c->panelhome1->active_self());
    EXPECT_TRUE(c->panelhome2->active_self());
    EXPECT_EQ(mi->sprite->picture, "anthill_2");
    step();
    EXPECT_EQ(c->workers.ordered, 1);  // the hatch starts again from 5 s
}

// Each upgrade is tried one food short of its price, 199 of 200 and 499 of 500. The second one can
// be bought straight from level 0, without the first.
TEST_F(Buttons, AnthillUpgradesAreRefusedBelowTheirPrice) {
    c->eat = 199;
    c->homeup();
    EXPECT_EQ(c->lvlhome, 0);
    c->eat = 499;
    c->homeup2();
    EXPECT_EQ(c->lvlhome, 0);
    c->eat = 500;
    c->homeup2();
    EXPECT_EQ(c->eat, 0);
    EXPECT_EQ(c->lvlhome, 3);
    EXPECT_EQ(c->maxp, 120);
    EXPECT_FLOAT_EQ(c->hunters.rtime, 12);
    EXPECT_TRUE(c->gone->active_self());
    EXPECT_FALSE(c->panelhome2->active_self());
    EXPECT_EQ(mi->sprite->picture, "anthill_3");
}

TEST_F(Buttons, EveryColonyButtonOfTheSceneIsBound) {
    int buttons = 0;
    for (pf::Object* o : engine.objects()) {
        if (!o->widget || o->widget->kind != pf::Widget::Kind::Button) continue;
        if (o->widget->on_click.behaviour != "manager") continue;
        ++buttons;
        bool found = false;
        // Handlers are bound by name, so a button with a misspelt method would compile and load
        // unnoticed. The visitor is called with the name of each handler the colony offers and
        // keeps a match once it has one; the functions themselves are not run.
        struct Find : pf::HandlerVisitor {
            const std::string& want;
            bool& found;
            Find(const std::string& w, bool& f) : want(w), found(f) {}
            void operator()(const char* n, const std::function<void()>&) override {
                found = found || want == n;
            }
        } f(o->widget->on_click.method, found);
        c->handlers(f);
        EXPECT_TRUE(found) << o->name() << " -> " << o->widget->on_click.method;
        EXPECT_EQ(o->widget->on_click.target.get(), mi);
    }
    // Without a lower bound the test would pass if the loop met no colony button at all.
    EXPECT_GE(buttons, 27);
}

}  // namespace

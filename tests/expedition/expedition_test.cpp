// The expedition against a hive, played through with real contacts: the tap,
// the muster and its ready count, the wait, the launch, the march, the siege
// and the way home; and the ways a muster can go astray.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "meadow_fixture.hpp"

namespace {

using meadow_test::Meadow;

class Expedition : public Meadow {
  protected:
    void SetUp() override { start(); }

    bool press(pf::Object& o, const char* behaviour, const char* method) {
        return engine.call_handler(o, behaviour, method);
    }
    void muster() { ASSERT_TRUE(press(*ev, "antreid", "clcstart")); }
    void launch() { ASSERT_TRUE(press(*ev, "antreid", "clcgo")); }
    std::string ready_text() const { return col->widget->text; }

    /// Hunters far out on the meadow, walking away from the anthill.
    std::vector<unh*> far_hunters(int n) {
        std::vector<unh*> hs;
        for (int k = 0; k < n; ++k) hs.push_back(&hunter({12.0f + 4.0f * k, 6, 0}, 0, 270));
        return hs;
    }
    static int count_in(const std::vector<unh*>& hs, int stat) {
        int n = 0;
        for (unh* h : hs) n += h->stat == stat;
        return n;
    }
};

TEST_F(Expedition, FromTheTapToTheFallenHive) {
    pf::Object& target = hive({-25, 15}, 9);
    pf::Ref target_ref = target.ref();
    std::vector<unh*> hs = far_hunters(3);

    // The tap marks the hive and opens the attack panel.
    engine.tap(target);
    EXPECT_TRUE(panelatac2->active_self());
    EXPECT_FALSE(panelatac->active_self());
    EXPECT_EQ(org->beehom, target_ref);

    // Confirm: every hunter is called home, the muster begins.
    panatc->set_active(true);
    muster();
    EXPECT_EQ(count_in(hs, unh::kReturning), 3);
    for (unh* h : hs) EXPECT_NEAR(h->obj().rot(), heading(h->obj().pos(), mi->pos()), 0.5f);
    EXPECT_TRUE(colony->antreid);
    EXPECT_TRUE(panr->active_self());
    EXPECT_FALSE(panatc->active_self());
    EXPECT_EQ(target.get<clcvragh>()->ok, 1);
    EXPECT_EQ(engine.store().get_int("startreid11"), 1);
    step();
    EXPECT_EQ(ready_text(), "hunters ready: 0/3");
    EXPECT_EQ(engine.store().get_int("mantr"), 1);

    // Nobody is ready yet: the launch button does nothing.
    launch();
    EXPECT_TRUE(colony->antreid);
    EXPECT_TRUE(panr->active_self());

    // They come home one by one; each is counted once, however long it stays.
    std::vector<int> counts;
    ASSERT_TRUE(run_until(
        [&] {
            if (counts.empty() || counts.back() != org->colgot) counts.push_back(org->colgot);
            return org->colgot == 3;
        },
        60));
    EXPECT_EQ(counts, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(engine.store().get_int("colgot"), 3);

    // A hunter hatched now is born inside the anthill and counted at once.
    colony->hunters.ordered = 1;
    colony->g1 = 4;
    colony->hunters.time = 0.05f;
    run(0.3f);
    EXPECT_EQ(colony->hunters.live, 4);
    EXPECT_EQ(org->colgot, 4);
    EXPECT_EQ(ready_text(), "hunters ready: 4/4");
    std::vector<unh*> all;
    engine.each_tagged("mh", [&](pf::Object& o) { all.push_back(o.get<unh>()); });
    ASSERT_EQ(all.size(), 4u);

    // All of them gather and wait at the gathering point.
    ASSERT_TRUE(run_until([&] { return count_in(all, unh::kWaiting) == 4; }, 60));
    run(3);
    EXPECT_EQ(org->colgot, 4);  // waiting there counts no one twice
    for (unh* h : all) EXPECT_LT(pf::distance(h->obj().pos(), h->vk), 2.0f);

    // Launch: the party marches on the marked hive.
    launch();
    EXPECT_FALSE(colony->antreid);
    EXPECT_FALSE(panr->active_self());
    EXPECT_EQ(org->colgot, 0);
    EXPECT_EQ(engine.store().get_int("startreid11"), 0);
    EXPECT_EQ(engine.store().get_int("mantr"), 0);
    EXPECT_EQ(count_in(all, unh::kMarching), 4);
    for (unh* h : all) EXPECT_EQ(h->anthom, target_ref);

    // A tap on the hive while they march only shows the notice.
    pf::Object& other = hive({25, -15});
    step(0);
    panelatac2->set_active(false);
    engine.tap(other);
    EXPECT_TRUE(textpred->active_self());
    EXPECT_FALSE(panelatac2->active_self());
    EXPECT_EQ(org->beehom, target_ref);

    // They reach the hive and besiege it, striking every 2 s until it falls.
    ASSERT_TRUE(run_until([&] { return count_in(all, unh::kBesieging) > 0; }, 60));
    int hp = target.get<beehome>()->hp;
    EXPECT_LT(hp, 9 + 1);
    ASSERT_TRUE(run_until([&] { return !target_ref; }, 60));
    EXPECT_EQ(other.get<beehome>()->hp, 80);  // the other hive was never struck

    // The hive is gone: the besiegers turn home and, once there, wander.
    step();
    for (unh* h : all) {
        EXPECT_EQ(h->stat, unh::kReturning);
        EXPECT_EQ(h->statz, unh::kReturning);
    }
    ASSERT_TRUE(run_until([&] { return count_in(all, unh::kWandering) == 4; }, 60));
    EXPECT_FALSE(colony->antreid);
    EXPECT_EQ(org->colgot, 0);
}

TEST_F(Expedition, TheSiegeStrikesEveryTwoSeconds) {
    pf::Object& target = hive({0, 12}, 50);
    std::vector<unh*> hs = {&hunter(hunter_tpl->get<unh>()->vk, unh::kWaiting)};
    org->beehom = target.ref();
    org->colgot = 1;
    launch();
    ASSERT_TRUE(run_until([&] { return hs[0]->stat == unh::kBesieging; }, 60));
    std::vector<int> hps;
    for (int k = 0; k < 60; ++k) {  // 6 s
        step(0.1f);
        int hp = target.get<beehome>()->hp;
        if (hps.empty() || hps.back() != hp) hps.push_back(hp);
    }
    EXPECT_EQ(hps.size(), 4u);  // the first strike, then one every 2 s
    EXPECT_EQ(hps.back(), hps.front() - 3);
}

TEST_F(Expedition, ASecondHiveTappedDuringTheMusterTakesTheMark) {
    pf::Object& first = hive({-25, 15});
    pf::Object& second = hive({25, 15});
    std::vector<unh*> hs = far_hunters(2);
    engine.tap(first);
    muster();
    ASSERT_TRUE(run_until([&] { return org->colgot == 2; }, 60));
    engine.tap(second);
    EXPECT_EQ(org->beehom, second.ref());
    EXPECT_TRUE(panelatac2->active_self());
    launch();
    for (unh* h : hs) {
        EXPECT_EQ(h->stat, unh::kMarching);
        EXPECT_EQ(h->anthom, second.ref());
    }
}

TEST_F(Expedition, TheMarkedHiveFallsWhileTheHuntersWait) {
    pf::Object& target = hive({-25, 15});
    std::vector<unh*> hs = far_hunters(2);
    engine.tap(target);
    muster();
    ASSERT_TRUE(run_until([&] { return count_in(hs, unh::kWaiting) == 2; }, 60));
    EXPECT_EQ(org->colgot, 2);

    target.get<beehome>()->hp = 0;
    run(0.2f);
    EXPECT_EQ(org->colgot, 0);
    EXPECT_EQ(count_in(hs, unh::kWandering), 2);
    // The muster stays: the panel is up and the launch waits for a ready hunter.
    EXPECT_TRUE(colony->antreid);
    EXPECT_TRUE(panr->active_self());
    launch();
    EXPECT_TRUE(colony->antreid);

    // A hunter that reaches the anthill is counted again and, with no hive
    // marked, leaves for wandering at once.
    hs[0]->obj().set_pos({0, 0.5f});
    step();
    EXPECT_EQ(org->colgot, 1);
    step();
    EXPECT_EQ(hs[0]->stat, unh::kWandering);
    launch();  // ends the muster; no one is left to send
    EXPECT_FALSE(colony->antreid);
    EXPECT_FALSE(panr->active_self());
}

TEST_F(Expedition, TheReadyCountStaysBetweenNoneAndTheLivingHunters) {
    std::vector<unh*> hs = far_hunters(2);
    colony->antreid = true;
    org->colgot = -3;
    step();
    EXPECT_EQ(org->colgot, 0);
    EXPECT_EQ(ready_text(), "hunters ready: 0/2");
    org->colgot = 7;
    step();
    EXPECT_EQ(org->colgot, 2);
    EXPECT_EQ(engine.store().get_int("colgot"), 2);

    // A ready hunter that dies lowers the count, and the count follows colh.
    hs[0]->stat = unh::kWaiting;
    hs[0]->hp = 0;
    step();
    step();
    EXPECT_EQ(colony->hunters.live, 1);
    EXPECT_EQ(org->colgot, 1);
    EXPECT_EQ(ready_text(), "hunters ready: 1/1");
}

TEST_F(Expedition, WithoutAMarkedHiveTheMusterOnlyCallsTheHuntersHome) {
    std::vector<unh*> hs = far_hunters(2);
    muster();
    EXPECT_EQ(count_in(hs, unh::kReturning), 2);
    EXPECT_FALSE(colony->antreid);
    EXPECT_FALSE(panr->active_self());
    EXPECT_EQ(engine.store().get_int("startreid11"), 0);
}

TEST_F(Expedition, ATapWithoutHuntersShowsTheNoticeAndStillMarks) {
    pf::Object& target = hive({-25, 15});
    engine.tap(target);
    EXPECT_TRUE(panelatac->active_self());
    EXPECT_FALSE(panelatac2->active_self());
    EXPECT_EQ(org->beehom, target.ref());
    ASSERT_TRUE(press(*mi, "manager", "closepanelatac"));
    EXPECT_FALSE(panelatac->active_self());
    EXPECT_EQ(org->beehom, target.ref());  // closing keeps the mark
}

TEST_F(Expedition, TheAttackButtonOpensThePanelWithoutMarking) {
    far_hunters(1);
    pf::Object& target = hive({-25, 15});
    step(0);
    ASSERT_TRUE(press(target, "clcvragh", "clcon"));
    EXPECT_TRUE(panelatac2->active_self());
    EXPECT_FALSE(org->beehom);
}

TEST_F(Expedition, TheTapLooksOnlyAtAsManyHuntersAsTheColonyCounts) {
    pf::Object& target = hive({-25, 15});
    std::vector<unh*> hs = far_hunters(2);
    hs[1]->stat = unh::kMarching;
    hs[1]->anthom = target.ref();
    colony->hunters.live = 1;  // the marcher is past the colony's count
    engine.tap(target);
    EXPECT_FALSE(textpred->active_self());
    EXPECT_TRUE(panelatac2->active_self());
    colony->hunters.live = 5;  // more than were found: the two found are visited
    engine.tap(target);
    EXPECT_TRUE(textpred->active_self());
}

// ---- a restart ----

class Restart : public Meadow {};

TEST_F(Restart, TheStoredMusterComesBackAndTheWaitGoesOn) {
    engine.store().set_int("startreid11", 1);
    engine.store().set_int("mantr", 1);
    engine.store().set_int("colgot", 2);
    engine.store().set_int("colh", 2);
    panatc->set_active(true);
    pf::Object& saved = hive({-25, 15});
    saved.get<clcvragh>()->ok = 1;
    std::vector<pf::Ref> hs;
    for (int k = 0; k < 2; ++k) {
        hunter_tpl->get<unh>()->stat = unh::kWaiting;  // restored in their saved state
        hs.push_back(engine.copy(hunter_tpl->ref(), hunter_tpl->get<unh>()->vk, 0));
    }
    start();
    EXPECT_EQ(org->colgot, 2);
    EXPECT_EQ(col->widget->text, "hunters ready: 2/2");
    EXPECT_TRUE(panr->active_self());
    EXPECT_FALSE(panatc->active_self());
    EXPECT_TRUE(colony->antreid);
    EXPECT_EQ(org->beehom, saved.ref());
    run(5);
    for (pf::Ref& r : hs) EXPECT_EQ(r->get<unh>()->stat, unh::kWaiting);
    ASSERT_TRUE(engine.call_handler(*ev, "antreid", "clcgo"));
    for (pf::Ref& r : hs) EXPECT_EQ(r->get<unh>()->anthom, saved.ref());
}

TEST_F(Restart, NoStoredMusterLeavesAllAsItIs) {
    engine.store().set_int("colgot", 2);
    pf::Object& other = hive({-25, 15});
    start();
    EXPECT_EQ(org->colgot, 0);
    EXPECT_FALSE(panr->active_self());
    EXPECT_FALSE(colony->antreid);
    EXPECT_FALSE(org->beehom);
    (void)other;
}

}  // namespace

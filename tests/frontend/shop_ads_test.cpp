// The shop's sub-panels by anthill level, the start-up and entrance adverts
// with their counters across restarts, the ad results' log lines, the
// entrance opening the home panel, and the wipe switch.
#include "colony/manager.hpp"
#include "fixture.hpp"
#include "frontend/luch.hpp"
#include "frontend/recl.hpp"
#include "frontend/shop.hpp"

namespace {

using fe_test::FrontendTest;

// Puts a shop and a manager on hand-made objects. Each thing the shop switches is a bare object,
// so the tests read nothing but its own active flag.
class ShopTest : public FrontendTest {
  protected:
    shop* s = nullptr;
    manager* colony = nullptr;
    pf::Object *bt1, *bt2, *bt3, *p1, *p2, *p3, *btclose, *btexit, *phuner, *phuner2;

    void SetUp() override {
        FrontendTest::SetUp();
        pf::Object& mi = engine.create("mi");
        colony = mi.add<manager>();
        pf::Object& o = engine.create("shop");
        s = o.add<shop>();
        s->manager = mi.ref();
        // Creates one object, gives it its starting state and writes its reference into the shop's
        // field `r`, so the shop and the test hold the same object. The states passed below are
        // those of the closed menu: bt1 to bt3 and btexit on, the panels and btclose off.
        auto make = [&](const char* n, bool on, pf::Ref& r, pf::Object* parent = nullptr) {
            pf::Object& x = engine.create(n, {}, parent);
            x.set_active(on);
            r = x.ref();
            return &x;
        };
        bt1 = make("bt1", true, s->bt1);
        bt2 = make("bt2", true, s->bt2);
        bt3 = make("bt3", true, s->bt3);
        p1 = make("p1", false, s->p1);
        p2 = make("p2", false, s->p2);
        p3 = make("p3", false, s->p3);
        btclose = make("btclose", false, s->btclose);
        btexit = make("btexit", true, s->btexit);
        // Each note is a child of its panel, so the tests ask for the note's own flag and not for
        // the panel's.
        phuner = make("phuner", true, s->phuner, p1);
        phuner2 = make("phuner2", true, s->phuner2, p2);
    }
    // Expects `open` to be the one panel switched on: with p2 passed, p1 and p3 must be off. The
    // menu's buttons and btexit give way to btclose.
    void expect_sub_panel(pf::Object* open) {
        for (pf::Object* b : {bt1, bt2, bt3}) EXPECT_FALSE(b->active_self());
        for (pf::Object* p : {p1, p2, p3}) EXPECT_EQ(p->active_self(), p == open) << p->name();
        EXPECT_TRUE(btclose->active_self());
        EXPECT_FALSE(btexit->active_self());
    }
};

TEST_F(ShopTest, SubPanelsHideTheHunterNotesOnceTheAnthillIsUpgraded) {
    struct Case {
        int lvlhome;
        bool notes_stay;
    };
    // The limit lies between levels 1 and 2: 0 and 1 keep the notes, 2 and 3 hide them.
    const Case cases[] = {{0, true}, {1, true}, {2, false}, {3, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lvlhome);
        colony->lvlhome = c.lvlhome;
        // close() does not bring the notes back, so they are switched on by hand. Otherwise level
        // 3 would start with the notes that level 2 had already hidden.
        phuner->set_active(true);
        phuner2->set_active(true);
        s->c1();
        expect_sub_panel(p1);
        EXPECT_EQ(phuner->active_self(), c.notes_stay);
        s->close();
        s->c2();
        expect_sub_panel(p2);
        EXPECT_EQ(phuner2->active_self(), c.notes_stay);
        s->close();
        s->c3();
        expect_sub_panel(p3);
        s->close();
    }
}

TEST_F(ShopTest, CloseRestoresTheMenuButNotTheNotes) {
    colony->lvlhome = 2;
    s->c1();
    // Opened straight after c1() without a close between, so the single close() below has to clear
    // up after both panels.
    s->c2();
    s->close();
    for (pf::Object* b : {bt1, bt2, bt3, btexit}) EXPECT_TRUE(b->active_self());
    for (pf::Object* p : {p1, p2, p3, btclose}) EXPECT_FALSE(p->active_self());
    EXPECT_FALSE(phuner->active_self());
    EXPECT_FALSE(phuner2->active_self());
}

TEST_F(ShopTest, WithoutTheColonyNothingIsHidden) {
    // With an empty reference there is no lvlhome to read, and c1() must leave the note as SetUp()
    // made it.
    s->manager = pf::Ref();
    s->c1();
    EXPECT_TRUE(phuner->active_self());
}

// One "start" is one scene start with a fresh recl: the store carries the count.
class StartAdvertTest : public FrontendTest {
  protected:
    // Loading scene 7 again runs its build step again, so each call returns a new recl and nothing
    // but the store links one start to the next. Fetch the pointer anew after each load.
    recl* start() {
        engine.load_scene_now(7);
        return pf::find_behaviour<recl>("splash");
    }
    void SetUp() override {
        FrontendTest::SetUp();
        engine.register_scene(7, "starts", [](pf::SceneBuild& b) {
            b.step([] { pf::engine().create("splash").add<recl>(); });
        });
    }
};

TEST_F(StartAdvertTest, EveryThirdStartAttemptsTheAdvert) {
    struct Start {
        int shown_after;
        int stored_after;
    };
    // Two full rounds: the stored count goes 1, 2, and the third start shows the advert and stores
    // 0. The sixth start does the same, which brings the shows to 2.
    const Start starts[] = {{0, 1}, {0, 2}, {1, 0}, {1, 1}, {1, 2}, {2, 0}};
    for (size_t k = 0; k < std::size(starts); ++k) {
        SCOPED_TRACE(k + 1);
        recl* r = start();
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(ads->shown, starts[k].shown_after);
        EXPECT_EQ(pf::store_int("s"), starts[k].stored_after);
        EXPECT_EQ(r->s, starts[k].stored_after);
    }
}

TEST_F(StartAdvertTest, NotReadyShowsNothingAndStillRestartsTheCount) {
    ads->is_ready = false;
    // A stored 2 makes the next start the third of its round, so one start() is enough to reach
    // the advert.
    pf::store_set("s", 2);
    start();
    EXPECT_EQ(ads->asked, 1);
    EXPECT_EQ(ads->shown, 0);
    EXPECT_EQ(pf::store_int("s"), 0);
    // These two starts store 1 and 2, one short of the next attempt, so the service is not asked
    // again.
    start();
    start();
    EXPECT_EQ(ads->asked, 1) << "not retried before the third start";
}

TEST_F(StartAdvertTest, ResultsAreLoggedAtTheirLevels) {
    struct Case {
        pf::AdResult result;
        pf::LogLevel level;
        const char* line;
    };
    const Case cases[] = {
        {pf::AdResult::Failed, pf::LogLevel::Error, "The ad failed to be shown."},
        {pf::AdResult::Skipped, pf::LogLevel::Info, "The ad was skipped before reaching the end."},
        {pf::AdResult::Finished, pf::LogLevel::Info, "The ad was successfully shown."},
    };
    for (const Case& c : cases) {
        // The log and the count are both reset, so that each result comes from a single start and
        // leaves exactly one line to compare.
        logged.clear();
        pf::store_set("s", 2);
        start();
        ads->finish(c.result);
        ASSERT_EQ(logged.size(), 1u);
        EXPECT_EQ(logged[0].first, c.level);
        EXPECT_EQ(logged[0].second, c.line);
    }
}

TEST_F(StartAdvertTest, ResultAfterTheSceneIsGoneIsOnlyLogged) {
    pf::store_set("s", 2);
    start();
    engine.register_scene(8, "elsewhere", [](pf::SceneBuild& b) { b.step([] {}); });
    engine.load_scene_now(8);  // the splash is gone while the advert plays
    // The callback handed to show() outlives the recl that passed it, so it must do its work
    // without that object.
    ads->finish(pf::AdResult::Finished);
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0].second, "The ad was successfully shown.");
}

class EntranceTest : public FrontendTest {
  protected:
    manager* colony = nullptr;
    pf::Object* entrance = nullptr;
    pf::Object* home = nullptr;
    luch* l = nullptr;

    // `home` and `panm` point to the same object, so one flag tells whether the panel opened. The
    // entrance needs a collider because the tap test checks that it gets disabled.
    void build() {
        pf::Object& mi = engine.create("mi");
        colony = mi.add<manager>();
        home = &engine.create("home");
        home->set_active(false);
        colony->home = home->ref();
        colony->panm = home->ref();
        entrance = &engine.create("luch");
        entrance->collider = pf::Collider{};
        l = entrance->add<luch>();
        colony->luch = entrance->ref();
    }
    void SetUp() override {
        FrontendTest::SetUp();
        build();
    }
};

TEST_F(EntranceTest, TapOpensTheHomePanelAndSwitchesOffTheTapArea) {
    engine.tap(*entrance);
    EXPECT_TRUE(home->active_self());
    EXPECT_TRUE(colony->openshop);
    EXPECT_TRUE(colony->offgui);
    EXPECT_FALSE(entrance->collider->enabled);
    EXPECT_EQ(pf::store_int("l"), 1);
}

TEST_F(EntranceTest, TwentyFirstTapAttemptsTheAdvertCountedAcrossRestarts) {
    // Taps 1 to 20 raise the stored count to 20 without even asking whether an advert is ready.
    for (int k = 1; k <= 20; ++k) {
        l->open();
        EXPECT_EQ(ads->asked, 0) << "tap " << k;
    }
    EXPECT_EQ(pf::store_int("l"), 20);

    // A restart: a new entrance carries on from the stored count.
    pf::remove(*entrance);
    engine.frame(0.02f);
    entrance = &engine.create("luch");
    // This entrance has no collider, so it is driven through open() directly.
    l = entrance->add<luch>();
    // The new luch takes up the stored 20, which makes this the 21st tap: it shows the advert and
    // puts both the store and its own `s` back to 0.
    l->open();
    EXPECT_EQ(ads->shown, 1);
    EXPECT_EQ(pf::store_int("l"), 0);
    EXPECT_EQ(l->s, 0);
    ads->finish(pf::AdResult::Skipped);
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0].second, "The ad was skipped before reaching the end.");

    // Counting from 0 again, twenty taps reach 20 and the show total stays at 1. The tap after
    // them makes it 2.
    for (int k = 0; k < 20; ++k) l->open();
    EXPECT_EQ(ads->shown, 1) << "the next one is twenty-one taps later";
    l->open();
    EXPECT_EQ(ads->shown, 2);
}

TEST_F(EntranceTest, TapWithoutAColonyOnlyCounts) {
    // The manager still exists, but the entrance finds the colony by its object's name, so
    // renaming that object is enough to cut the link.
    colony->obj().set_name("not the anthill");
    engine.tap(*entrance);
    EXPECT_FALSE(home->active_self());
    EXPECT_EQ(pf::store_int("l"), 1);
}

TEST_F(EntranceTest, WipeSwitchClearsTheStoreEveryFrameWhileSet) {
    frames(1);
    pf::store_set("sav", 1);
    l->ng = true;
    for (int k = 0; k < 3; ++k) {
        // Values are written anew before each frame, one int and one float, so every pass has
        // something to wipe. The `sav` set earlier must go with them.
        pf::store_set("hp", 80 + k);
        pf::store_set("gtime", 1.5f);
        frames(1);
        EXPECT_EQ(engine.store().size(), 0u) << "frame " << k;
    }
    l->ng = false;
    // With the switch off again, a stored value has to outlast a frame.
    pf::store_set("hp", 80);
    frames(1);
    EXPECT_EQ(pf::store_int("hp"), 80);
}

}  // namespace

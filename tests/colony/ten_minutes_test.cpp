// A whole game as a player starts it: the main menu's new game, the loading
// scene, then ten minutes of game time in the full world scene, with ants
// ordered, hatched, upgraded and cancelled through the buttons.
#include <gtest/gtest.h>

#include <cctype>

#include "colony/manager.hpp"
#include "persistence/keys.hpp"
#include "platform/api.hpp"
#include "scenes/scenes.hpp"

namespace {

// A key the registry knows: a literal key, a cover piece or a numbered key.
bool registered(const std::string& key) {
    if (keys::find(key)) return true;
    if (key.rfind("akr (", 0) == 0 && key.back() == ')') return true;
    for (const keys::Stem& s : keys::stems()) {
        std::string stem = s.stem;
        if (key.size() <= stem.size() || key.compare(0, stem.size(), stem) != 0) continue;
        std::string index = key.substr(stem.size());
        bool digits = true;
        for (char ch : index) digits = digits && std::isdigit(static_cast<unsigned char>(ch));
        if (digits && (index == "0" || index[0] != '0')) return true;
    }
    return false;
}

class TenMinutes : public ::testing::Test {
  protected:
    pf::Engine engine;
    TenMinutes() { scenes::register_all(engine); }
    void click(const char* name) {
        pf::Object* b = engine.find(name);
        ASSERT_NE(b, nullptr) << name << " is not shown";
        ASSERT_TRUE(b->widget);
        ASSERT_TRUE(engine.press(b->widget->on_click)) << name;
    }
    manager* colony() { return pf::find_behaviour<manager>("mi"); }
    /// Frames of a third of a second until `seconds` of game time have passed.
    void play(float seconds) {
        float t = 0;
        for (int i = 0; i < 100000 && t < seconds; ++i) {
            engine.frame(1.0f / 3.0f);
            t += engine.dt();
            if (engine.timescale() == 0) break;  // fallen (or paused)
        }
    }
};

TEST_F(TenMinutes, ANewGamePlaysTenMinutesThroughTheButtons) {
    engine.load_scene_now(scenes::kMenu);
    engine.frame(0.02f);
    click("bt3");  // new game: nothing saved yet
    for (int i = 0; i < 2000 && engine.scene() != scenes::kWorld; ++i) engine.frame(0.02f);
    ASSERT_EQ(engine.scene(), scenes::kWorld);
    engine.frame(0.02f);
    // The first game opens with the tutorial: page through it.
    for (int i = 0; i < 10 && engine.find("TEACH"); ++i) {
        click("next");
        engine.frame(0.02f);
    }
    manager* c = colony();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->eat, 50);
    EXPECT_EQ(c->hp, 80);
    EXPECT_EQ(c->colm, 7);
    EXPECT_FLOAT_EQ(engine.timescale(), 1.5f);

    click("homeopen");
    click("buyr");
    click("buyr");
    click("buy");
    click("buyv");
    int eat = c->eat;
    click("mbuyv");  // changed our mind
    EXPECT_EQ(c->eat, eat + c->defenders.price);
    EXPECT_EQ(c->defenders.ordered, 0);
    click("cl");
    int hatched0 = c->mall;
    play(60);
    ASSERT_EQ(colony(), c);
    EXPECT_GE(c->mall, hatched0 + 3);  // two workers and a scout
    EXPECT_EQ(c->workers.ordered, 0);
    EXPECT_EQ(c->scouts.ordered, 0);

    // Every 20 s: upgrade the workers when there is food for it, raise
    // defenders and workers, and switch repair mode on when the anthill is hurt.
    bool upgraded = false;
    for (int round = 0; round < 27 && engine.timescale() > 0; ++round) {
        // The toggle shows on the colony's next tick after a hit, so a hit
        // landed by an insect later in the last frame may not show it yet.
        if (c->hp < c->maxp && !c->recoverb && engine.find("recoverob")) click("recoverob");
        click("homeopen");
        if (!upgraded && c->eat >= c->workers.upprice) {
            click("lvlupr");
            upgraded = c->onofflvlup == 1;
        }
        if (c->eat >= c->defenders.price + c->workers.price) click("buyv");
        if (c->eat >= c->workers.price) click("buyr");
        click("cl");
        play(20);
    }
    EXPECT_GT(engine.timescale(), 0) << "the anthill fell: hp " << c->hp << " after " << c->gtime
                                     << " s, " << c->colm << " ants";
    EXPECT_TRUE(upgraded);
    EXPECT_EQ(c->workers.level, 1);
    EXPECT_EQ(c->workers.price, 4);

    // The store holds only keys the registry names, with the colony's values.
    for (const auto& [key, value] : engine.store().all()) {
        EXPECT_TRUE(registered(key)) << key;
        if (const keys::Key* k = keys::find(key)) {
            EXPECT_EQ(value.is_float, k->type == keys::Type::Float) << key;
        }
    }
    EXPECT_EQ(engine.store().get_int("dm"), c->workers.ordered);
    EXPECT_EQ(engine.store().get_int("mall"), c->mall);
    EXPECT_EQ(engine.store().get_int("ng"), 1);
    EXPECT_EQ(engine.store().get_int("sav"), 1);
}

}  // namespace

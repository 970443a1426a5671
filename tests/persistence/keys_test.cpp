// The key registry and the store operations of the main menu and of `time`
// and `oblk`: a new game writes exactly the registry's values, the reset
// clears the game flags, cover pieces are reset and removed by number.
#include <gtest/gtest.h>

#include <set>

#include "frontend/start.hpp"
#include "persistence/keys.hpp"
#include "persistence/oblk.hpp"
#include "persistence/time.hpp"
#include "platform/api.hpp"
#include "scenes/scenes.hpp"
#include "scenes/values.hpp"

namespace {

// The set's insert reports whether the name was new, so a second entry with the same name fails by
// name even if its type or value differs.
TEST(Registry, EveryKeyOnceWithOneType) {
    std::set<std::string> seen;
    for (const keys::Key& k : keys::registry()) {
        EXPECT_TRUE(seen.insert(k.name).second) << k.name << " listed twice";
        // Cover pieces stay out of the registry because how many there are depends on the menu's
        // nomf; the new-game test below adds their keys separately.
        EXPECT_EQ(std::string(k.name).find("akr ("), std::string::npos);
    }
    // A numbered key a new game writes has its stem's type.
    for (const keys::Stem& s : keys::stems()) {
        // Indices 0 to 3 reach the records of a new game's four workers, such as "hpr0" to "hpr3".
        // A stem without a registered key at some index is skipped, not failed.
        for (int i = 0; i < 4; ++i) {
            const keys::Key* k = keys::find(pf::key(s.stem, i));
            if (k) {
                EXPECT_EQ(k->type, s.type) << k->name;
            }
        }
        const keys::Key* count = keys::find(s.count_key);
        ASSERT_NE(count, nullptr) << s.count_key;
        EXPECT_EQ(count->type, keys::Type::Int);
    }
}

// Lookup goes by the whole name, so a stem that is also a literal key must be registered in both
// forms to be found in both.
TEST(Registry, NumberedKeysOfTheSameStemNeverMeetTheLiteralOnes) {
    // "lvlm" and "lvlm0" are different keys; both are in the registry.
    ASSERT_NE(keys::find("lvlm"), nullptr);
    ASSERT_NE(keys::find("lvlm0"), nullptr);
    // The space and the brackets belong to the key. Scene objects carry the same string as their
    // name, which is how oblk's test pairs a piece with its flag.
    EXPECT_EQ(keys::cover_key(12), "akr (12)");
}

// The value a new game must give each of these keys, as the game's design
// sets them, written once here and never read from the registry's table; a
// key marked kKeep is one a new game leaves as it is.
constexpr double kKeep = -12345;
// One hand-written row. The value is a double so that int and float keys share a column; is_float
// says which type the registry must give.
struct Fresh {
    const char* key;
    bool is_float;
    double value;
};
// clang-format off
const Fresh kFresh[] = {
    {"raz", false, kKeep}, {"zvint", false, kKeep}, {"sav", false, 1}, {"ng", false, 0},
    {"newgame78", false, kKeep}, {"s", false, kKeep}, {"l", false, kKeep}, {"eat", false, 50},
    {"hp", false, 80}, {"colmscout", false, 2}, {"colr", false, 4}, {"colv", false, 1},
    {"colh", false, 0}, {"lvlm", false, 0}, {"lvlr", false, 0}, {"lvlv", false, 0},
    {"lvlh", false, 0}, {"plslvlm", false, 0}, {"plslvlr", false, 0}, {"plslvlv", false, 0},
    {"plslvlh", false, 0}, {"onofflvlup", false, 0}, {"upmt", true, 30}, {"upmr", true, 40},
    {"upmv", true, 70}, {"upmh", true, 100}, {"lvlhome", false, 0}, {"gtime", true, 0},
    {"g1", false, 0}, {"g2", false, 0}, {"g3", false, 0}, {"g4", false, 0}, {"ds", false, 0},
    {"dm", false, 0}, {"dv", false, 0}, {"dh", false, 0}, {"mall", false, 0}, {"recov", false, 0},
    {"eatall", false, 0}, {"deadall", false, 0}, {"killins", false, 0}, {"read", true, 100},
    {"colraid", false, 0}, {"colp", false, 0}, {"peet", true, 600}, {"colbee77", false, 0},
    {"one77", true, 500}, {"colbh77", false, 0}, {"vectx77", true, kKeep}, {"vecty77", true, kKeep},
    {"vl999", false, 0}, {"px999", true, kKeep}, {"py999", true, kKeep}, {"t999", true, 10},
    {"startreid11", false, 0}, {"colgot", false, 0}, {"mantr", false, 0}, {"sot113", false, 0},
    {"bh112", false, 0}, {"eatt1", false, 0}, {"tttt", false, 0}, {"vragcol", false, 0},
    {"antvschet", false, 0}, {"hpr0", false, 5}, {"hpr3", false, 5}, {"hpv0", false, 20},
    {"rv0", true, 20}, {"rv1", true, 98}, {"rv2", true, 127}, {"savmmx1", true, 0},
    {"statmr3", false, 0}, {"lvlv0", false, 0}, {"colb", false, 0}, {"colb2", false, 0},
    {"beet", true, 600}, {"beet2", true, 1},
};
// clang-format on

// The kind the store's file holds each key as: literal keys, numbered keys
// of the snapshot and cover pieces by their family; anything else, or an
// index the game never writes (a sign, a leading zero), is no key of ours.
TEST(Registry, TheTypeOfAKeyByItsNameOrFamily) {
    const std::pair<const char*, std::optional<keys::Type>> cases[] = {
        {"colr", keys::Type::Int},         {"gtime", keys::Type::Float},
        {"lvlm", keys::Type::Int},         {"lvlm12", keys::Type::Int},
        {"savmrx4077", keys::Type::Float}, {"rvr0", keys::Type::Float},
        {"rv3", keys::Type::Float},        {"eathp2v5", keys::Type::Int},
        {"eatxx9", keys::Type::Float},     {"bhposx1120", keys::Type::Float},
        {"akr (17)", keys::Type::Int},     {"akr (017)", std::nullopt},
        {"savmrx", std::nullopt},          {"savmrx-1", std::nullopt},
        {"savmrx01", std::nullopt},        {"savmrx99999999999", std::nullopt},
        {"speed", std::nullopt},           {"", std::nullopt},
    };
    for (const auto& [name, type] : cases) EXPECT_EQ(keys::type_of(name), type) << name;
    EXPECT_EQ(keys::float_key("gtime"), true);
    EXPECT_EQ(keys::float_key("colr"), false);
    EXPECT_EQ(keys::float_key("speed"), std::nullopt);
}

TEST(Registry, NewGameValuesAndTypesAreTheGames) {
    // The loop runs from the table to the registry, so a key newly added to the registry has its
    // value checked here only once it gets a row of its own.
    for (const Fresh& f : kFresh) {
        const keys::Key* k = keys::find(f.key);
        ASSERT_NE(k, nullptr) << f.key;
        EXPECT_EQ(k->type == keys::Type::Float, f.is_float) << f.key;
        if (f.value == kKeep) {
            // No fresh value is not the same as a fresh value of 0: the first leaves the stored
            // value alone, the second overwrites it.
            EXPECT_FALSE(k->fresh.has_value()) << f.key;
        } else {
            ASSERT_TRUE(k->fresh.has_value()) << f.key;
            EXPECT_EQ(*k->fresh, f.value) << f.key;
        }
    }
}

// Each test gets its own engine, with the scenes registered before any is loaded. menu() searches
// again at every call, since a scene change replaces the object, and gives null when there is no
// menu.
class Store : public ::testing::Test {
  protected:
    pf::Engine engine;
    Store() { scenes::register_all(engine); }
    start* menu() {
        pf::Object* o = engine.find("menu");
        return o ? o->get<start>() : nullptr;
    }
};

TEST_F(Store, ANewGameWritesExactlyTheRegistryAndTheCoverPieces) {
    engine.load_scene_now(scenes::kMenu);
    ASSERT_NE(menu(), nullptr);
    menu()->ng();
    std::map<std::string, pf::StoreValue> expect;
    for (const keys::Key& k : keys::registry()) {
        if (!k.fresh) continue;
        pf::StoreValue v;
        // Only the field of the key's own type is filled. The other keeps its default and is
        // compared too, so a value stored under the wrong type shows up.
        v.is_float = k.type == keys::Type::Float;
        if (v.is_float) {
            v.f = float(*k.fresh);
        } else {
            v.i = int(*k.fresh);
        }
        expect[k.name] = v;
    }
    // The range includes nomf itself: a nomf of 3 means four keys, "akr (0)" to "akr (3)".
    for (int n = 0; n <= menu()->nomf; ++n) expect[keys::cover_key(n)] = pf::StoreValue{};
    // the menu's own first-start keys
    expect["raz"] = pf::StoreValue{false, 1, 0};
    expect["zvint"] = pf::StoreValue{false, 1, 0};
    auto all = engine.store().all();
    // Equal sizes, together with every stored key being expected, prove that the two key sets are
    // the same. The count check must come before expect[key], which would insert a missing key.
    ASSERT_EQ(all.size(), expect.size());
    for (const auto& [key, v] : all) {
        ASSERT_TRUE(expect.count(key)) << key;
        EXPECT_EQ(v.is_float, expect[key].is_float) << key;
        EXPECT_EQ(v.i, expect[key].i) << key;
        EXPECT_EQ(v.f, expect[key].f) << key;
    }
    EXPECT_EQ(engine.store().get_int("eat"), 50);
    EXPECT_EQ(engine.store().get_int("hpr3"), 5);
    EXPECT_FLOAT_EQ(engine.store().get_float("rv1"), 98);
    EXPECT_FLOAT_EQ(engine.store().get_float("upmh"), 100);
    engine.frame(0.02f);
    EXPECT_EQ(engine.scene(), scenes::kLoading);
}

TEST_F(Store, ANewGameLeavesTheTutorialFlagAndLaterCoverPieces) {
    engine.store().set_int("newgame78", 1);
    engine.store().set_int("akr (3)", 1);
    engine.load_scene_now(scenes::kMenu);
    // The first number past the inclusive range, so its flag must survive. The reset of "akr (3)"
    // relies on the scene's nomf being at least 3.
    int above = menu()->nomf + 1;
    engine.store().set_int(keys::cover_key(above), 1);
    menu()->ng();
    EXPECT_EQ(engine.store().get_int("newgame78"), 1);
    EXPECT_EQ(engine.store().get_int("akr (3)"), 0);
    EXPECT_EQ(engine.store().get_int(keys::cover_key(above)), 1);
}

TEST_F(Store, ANegativeCoverCountResetsNoPiece) {
    engine.load_scene_now(scenes::kMenu);
    // With -1 the range from 0 to nomf is empty, so even piece 0 keeps its flag.
    menu()->nomf = -1;
    engine.store().set_int("akr (0)", 1);
    menu()->ng();
    EXPECT_EQ(engine.store().get_int("akr (0)"), 1);
}

TEST_F(Store, ResetClearsTheGameFlagsOnlyAndReopensTheMenu) {
    engine.load_scene_now(scenes::kMenu);
    menu()->ng();
    // A new game leaves "ng" at 0 and does not touch "newgame78", so both are raised first;
    // otherwise finding 0 after the reset would prove nothing.
    engine.store().set_int("newgame78", 1);
    engine.store().set_int("ng", 1);
    menu()->gotovnost1();
    EXPECT_EQ(engine.store().get_int("ng"), 0);
    EXPECT_EQ(engine.store().get_int("newgame78"), 0);
    EXPECT_EQ(engine.store().get_int("sav"), 0);
    EXPECT_EQ(engine.store().get_int("s"), 1);
    EXPECT_EQ(engine.store().get_int("eat"), 50);  // no new-game value is written
    engine.frame(0.02f);
    EXPECT_EQ(engine.scene(), scenes::kMenu);
    engine.frame(0.02f);  // the new menu's creation hook
    EXPECT_FALSE(engine.find_any("bt1")->active_self());
}

TEST_F(Store, TimeClearsTheFlagsAndHoldsTheTimeScale) {
    engine.store().set_int("sav", 1);
    engine.store().set_int("newgame78", 1);
    pf::Object& o = engine.create("clock");
    // The namespace is spelled out because a plain "time" can also mean the C library's function.
    auto* t = o.add<persistence::time>();
    t->t = 2;
    engine.frame(0.02f);
    EXPECT_EQ(engine.store().get_int("sav"), 0);
    EXPECT_EQ(engine.store().get_int("ng"), 1);
    EXPECT_EQ(engine.store().get_int("newgame78"), 0);
    EXPECT_EQ(engine.timescale(), 2);
    // While d was false the frame put t, here 2, into the time scale. With d true, the 0.5 set
    // from outside must last through a frame.
    t->d = true;
    engine.set_timescale(0.5f);
    engine.frame(0.02f);
    EXPECT_EQ(engine.timescale(), 0.5f);
}

TEST_F(Store, OblkRemovesExactlyTheClearedPiecesUpToItsCount) {
    // Piece 3 is left out although its flag is set below: a cleared number without an object must
    // do no harm.
    for (int n : {0, 1, 2, 4}) engine.create(keys::cover_key(n), "open");
    engine.store().set_int("akr (1)", 1);
    engine.store().set_int("akr (2)", 2);  // only 1 means cleared
    engine.store().set_int("akr (3)", 1);  // no such piece in the scene
    engine.store().set_int("akr (4)", 1);  // above the count
    pf::Object& o = engine.create("cover");
    o.add<oblk>()->nomf = 3;
    engine.frame(0.02f);
    EXPECT_EQ(engine.find("akr (1)"), nullptr);
    EXPECT_NE(engine.find("akr (0)"), nullptr);
    EXPECT_NE(engine.find("akr (2)"), nullptr);
    EXPECT_NE(engine.find("akr (4)"), nullptr);
    // Four pieces were made and one is removed, 4 - 1 = 3.
    EXPECT_EQ(engine.count_tagged("open"), 3u);
}

}  // namespace

// The world snapshot's writer: the layout table agrees with the key registry,
// records by name and variant, counts, the periodic save on scaled time, and
// the two saving buttons.
#include <algorithm>
#include <cctype>
#include <set>

#include "adm_fixture.hpp"
#include "persistence/snapshot_layout.hpp"

namespace adm_test {
namespace {

TEST(Layout, EveryRecordKeyIsRegisteredWithItsTypeAndCount) {
    std::set<std::string> laid;
    for (const snapshot::Kind* k : snapshot::write_order()) {
        for (const snapshot::Key& key : k->keys) {
            SCOPED_TRACE(key.stem);
            EXPECT_TRUE(laid.insert(key.stem).second) << "laid out twice";
            EXPECT_EQ(key.type == keys::Type::Int, key.i != nullptr);
            const keys::Stem* reg = nullptr;
            for (const keys::Stem& s : keys::stems())
                if (std::string(s.stem) == key.stem) reg = &s;
            ASSERT_NE(reg, nullptr) << "not in the registry";
            EXPECT_EQ(reg->type, key.type);
            EXPECT_STREQ(reg->count_key, k->count);
        }
        const keys::Key* count = keys::find(k->count);
        ASSERT_NE(count, nullptr) << k->count;
        EXPECT_EQ(count->type, keys::Type::Int);
    }
    for (const keys::Stem& s : keys::stems()) EXPECT_TRUE(laid.count(s.stem)) << s.stem;
    // No record key of one family is ever a record key of another, nor a
    // literal key other than the new game's own numbered ones.
    for (const std::string& a : laid)
        for (const std::string& b : laid) {
            if (a == b || b.rfind(a, 0) != 0) continue;
            const std::string rest = b.substr(a.size());
            EXPECT_FALSE(std::all_of(rest.begin(), rest.end(), ::isdigit))
                << a << " + " << rest << " is " << b << " + ...";
        }
    for (const snapshot::Scalar& s : snapshot::scalars()) {
        const keys::Key* reg = keys::find(s.name);
        ASSERT_NE(reg, nullptr) << s.name;
        EXPECT_EQ(reg->type, s.type) << s.name;
        EXPECT_EQ(s.type == keys::Type::Int, s.int_value != nullptr) << s.name;
    }
}

class Writer : public World {
  protected:
    void SetUp() override {
        continued([](pf::Store& s) {
            s.set_int("colmscout", 0);
            s.set_int("colr", 0);
            s.set_int("colv", 0);
            s.set_int("eatt1", 1);  // one berry, so no new food comes
        });
        load();
    }
    bool has(const std::string& key) { return store().has(key); }

    /// Writes the snapshot again by name, into the store wiped and then into
    /// another store, where none of the writer's handles hold: every key it
    /// writes must hold the same value in the store as it was.
    void expect_as_written_by_name() {
        const auto held = store().all();
        for (const char* into : {"the store wiped", "another store"}) {
            SCOPED_TRACE(into);
            if (std::string(into) == "another store")
                engine.set_store(pf::Store::memory());
            else
                store().wipe();
            snapshot().write();
            const auto by_name = store().all();
            EXPECT_GT(by_name.size(), snapshot::scalars().size());
            auto h = held.begin();
            for (const auto& [k, v] : by_name) {
                while (h != held.end() && h->first < k) ++h;
                ASSERT_TRUE(h != held.end() && h->first == k) << k << " is not written";
                EXPECT_EQ(h->second.is_float, v.is_float) << k;
                EXPECT_EQ(h->second.i, v.i) << k;
                EXPECT_EQ(h->second.f, v.f) << k;
            }
        }
    }
};

TEST_F(Writer, RecordsFollowTheObjectsName) {
    for (const auto& [tpl, at] : std::vector<std::pair<const char*, float>>{
             {"clop 1", 1}, {"bee", 2}, {"pav", 3}, {"clop", 4}})
        place<enemies::insect>(tpl, {at, 0, 0}, 0, [](enemies::insect& i) { i.hp = 9; });
    place<eat>("e2", {5, 6, 0}, 0, [](eat& f) { f.hp = 14; });
    place<eat>("pet", {7, 8, 0}, 0, [](eat& f) { f.hp = 3; });
    engine.run_creation_hooks();
    snapshot().write();
    // Insects by name, in the order found: big bedbug, bee, spider, bedbug.
    const int vb[] = {3, 1, 0, 2};
    const char* hp_key[] = {"hpclop", "hpbee", "hppav", "hpclop"};
    EXPECT_EQ(store().get_int("vragcol"), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(store().get_int(pf::key("vb", i)), vb[i]);
        EXPECT_EQ(store().get_int(pf::key(hp_key[i], i)), 9);
        EXPECT_EQ(store().get_float(pf::key("vragx", i)), float(i + 1));
    }
    EXPECT_FALSE(has("hpbee0"));
    EXPECT_FALSE(has("hppav0"));
    // The berry of the scene's start is record 0, the seed record 1.
    EXPECT_EQ(store().get_int("eatt1"), 2);
    EXPECT_EQ(store().get_int("etn1"), 1);
    EXPECT_EQ(store().get_float("eatxx1"), 5);
    EXPECT_EQ(store().get_float("eatyy1"), 6);
    EXPECT_FALSE(has("eatx1"));
    EXPECT_EQ(store().get_int("eathp1"), 14);
    EXPECT_EQ(store().get_int("tttt"), 1);
    EXPECT_EQ(store().get_int("rrr0"), 0);
    EXPECT_EQ(store().get_int("eathp2v0"), 3);
}

TEST_F(Writer, AnItemOfAnotherNameKeepsOnlyItsHitPoints) {
    pf::Object& odd = place<eat>("e", {1, 1, 0}, 0, [](eat& f) { f.hp = 2; });
    odd.set_name("crumb");
    engine.run_creation_hooks();
    store().set_int("etn1", 1);
    snapshot().write();
    EXPECT_EQ(store().get_int("eathp1"), 2);
    EXPECT_EQ(store().get_int("etn1"), 1);  // as an earlier save left it
    EXPECT_FALSE(has("eatx1"));
}

TEST_F(Writer, EmptyKindsWriteZeroCountsAndHostileAntsAlwaysCount) {
    for (pf::Object* o : pf::tagged("e")) o->set_active(false);
    place<antv>("antv", {1, 2, 0}, 0, [](antv& a) { a.hp = 3; });
    engine.run_creation_hooks();
    snapshot().write();
    for (const char* count : {"sot113", "bh112", "eatt1", "tttt", "vragcol"})
        EXPECT_EQ(store().get_int(count), 0) << count;
    EXPECT_FALSE(has("etn0"));
    EXPECT_EQ(store().get_int("antvschet"), 1);
    EXPECT_EQ(store().get_int("hpantv0"), 3);
    // The ant kinds write no count of their own: the colony's counts stand.
    EXPECT_EQ(store().get_int("colr"), colony().workers.live);
}

TEST_F(Writer, RotationsAreStoredFromZeroToUnder360) {
    place<unr>("mr", {}, -90, [](unr&) {});
    place<unr>("mr", {}, 720, [](unr&) {});
    engine.run_creation_hooks();
    snapshot().write();
    EXPECT_EQ(store().get_float("rr0"), 270);
    EXPECT_EQ(store().get_float("rr1"), 0);
}

TEST_F(Writer, ScalarsComeFromTheirOwners) {
    manager& c = colony();
    c.eat = 321;
    c.hunters.uptimer = 12.5f;
    c.g3 = 4;
    engine.find("ph")->get<phome>()->t = 77;
    engine.find("EventSystem")->get<atacamanager>()->colbee = 6;
    snapshot().read->get<raid>()->t = 33;
    snapshot().write();
    EXPECT_EQ(store().get_int("eat"), 321);
    EXPECT_EQ(store().get_float("upmh"), 12.5f);
    EXPECT_EQ(store().get_int("g3"), 4);
    EXPECT_EQ(store().get_float("peet"), 77);
    EXPECT_EQ(store().get_int("colbee77"), 6);
    EXPECT_EQ(store().get_float("read"), 33);
}

// The periodic save writes "eat" from the colony; a value no colony holds
// shows whether a save came since it was put there.
TEST_F(Writer, PeriodicSaveFirstTickThenEvery45sOfScaledTimeNeverWhilePaused) {
    constexpr int kMark = -12345;
    auto saved = [&] { return store().get_int("eat") != kMark; };
    store().set_int("eat", kMark);
    engine.set_timescale(0);
    for (int i = 0; i < 10; ++i) engine.frame(0.1f);
    EXPECT_FALSE(saved()) << "a paused game saves nothing";

    engine.set_timescale(1.5f);
    engine.frame(0.02f);
    EXPECT_TRUE(saved()) << "the first tick with a positive delta saves";

    // 45 s of scaled time at 1.5 is 30 s of real time: 300 frames of 0.1 s.
    store().set_int("eat", kMark);
    for (int i = 0; i < 295; ++i) engine.frame(0.1f);
    EXPECT_FALSE(saved()) << "44.25 s of game time";
    for (int i = 0; i < 10; ++i) engine.frame(0.1f);
    EXPECT_TRUE(saved()) << "45.75 s of game time";

    store().set_int("eat", kMark);
    engine.set_timescale(0);
    for (int i = 0; i < 400; ++i) engine.frame(0.1f);
    EXPECT_FALSE(saved());
}

// The snapshots after the first write through the handles of the keys the
// first one wrote by name, and those after a restore through the handles of
// the keys the reader read: both write what a snapshot writes by name.
TEST_F(Writer, LaterSnapshotsWriteWhatAFirstWritesByName) {
    pf::Object& walker = place<unr>("mr", {1, 2, 0}, 30, [](unr& a) { a.hp = 5; });
    place<enemies::insect>("bee", {3, 4, 0}, 0, [](enemies::insect& i) { i.hp = 2; });
    engine.run_creation_hooks();
    snapshot().write();
    // The meadow moves on: the worker walks and is hurt, a second one hatches.
    walker.set_pos({6, 7, 0});
    walker.get<unr>()->hp = 4;
    place<unr>("mr", {8, 9, 0}, 0, [](unr& a) { a.hp = 3; });
    engine.run_creation_hooks();
    snapshot().write();
    EXPECT_EQ(store().get_float("savmrx0"), 6);
    EXPECT_EQ(store().get_int("hpr0"), 4);
    EXPECT_EQ(store().get_int("hpr1"), 3);
    expect_as_written_by_name();
}

TEST_F(Writer, TheFirstSnapshotAfterARestoreWritesWhatOneByNameWrites) {
    place<unr>("mr", {1, 2, 0}, 30, [](unr& a) { a.hp = 5; });
    place<unr>("mr", {3, 4, 0}, 60, [](unr& a) { a.hp = 6; });
    place<unv>("mv", {5, 6, 0}, 90, [](unv& a) { a.hp = 7; });
    place<enemies::insect>("pav", {7, 8, 0}, 0, [](enemies::insect& i) { i.hp = 2; });
    place<enemies::insect>("bee", {9, 1, 0}, 0, [](enemies::insect& i) { i.hp = 3; });
    place<eat>("pet", {2, 3, 0}, 0, [](eat& f) { f.hp = 4; });
    place<eat>("e2", {4, 5, 0}, 0, [](eat& f) { f.hp = 9; });
    engine.run_creation_hooks();
    colony().workers.live = int(engine.count_tagged("mr"));
    colony().defenders.live = int(engine.count_tagged("mv"));
    snapshot().write();
    load();  // the meadow restored from what was just written
    ASSERT_EQ(engine.count_tagged("mr"), 2u);
    // Everything moves a little before the first save of the scene.
    for (const char* tag : kTags)
        engine.each_tagged(tag, [](pf::Object& o) { o.set_pos(o.pos() + pf::Vec3{0.5f, 0, 0}); });
    for (pf::Object* w : pf::tagged("mr")) w->get<unr>()->hp += 1;
    snapshot().write();
    EXPECT_EQ(store().get_float("savmrx0"), 1.5f);
    EXPECT_EQ(store().get_int("hpr1"), 7);
    expect_as_written_by_name();
}

TEST_F(Writer, SaveOpensTheMenuAndExidosQuitsBothAfterWriting) {
    // The buttons sit on the pause panel and are bound to the snapshot.
    for (const char* name : {"save", "exidos"}) {
        pf::Object* b = engine.find_any(name);
        ASSERT_NE(b, nullptr) << name;
        EXPECT_EQ(b->widget->on_click.behaviour, "adm");
        EXPECT_EQ(b->widget->on_click.method, name);
        EXPECT_EQ(b->parent()->name(), "panelpaus");
    }
    colony().eat = 77;
    store().set_int("eat", 0);
    ASSERT_TRUE(engine.press(engine.find_any("exidos")->widget->on_click));
    EXPECT_EQ(store().get_int("eat"), 77);
    EXPECT_TRUE(engine.quit_requested());

    colony().eat = 78;
    ASSERT_TRUE(engine.press(engine.find_any("save")->widget->on_click));
    EXPECT_EQ(store().get_int("eat"), 78);
    engine.frame(0.02f);
    EXPECT_EQ(engine.scene(), scenes::kMenu);
}

}  // namespace
}  // namespace adm_test

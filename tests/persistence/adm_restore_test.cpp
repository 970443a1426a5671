// The world snapshot's reader: a meadow of every kind saved and restored in a
// new scene comes back as it was (except what is not kept on purpose), the
// starting meadow of a new game, the restored ants' own speeds, the colony's
// levels, and stores that are damaged or edited.
#include <cmath>
#include <limits>

#include "adm_fixture.hpp"
#include "expedition/antreid.hpp"
#include "scenes/builders.hpp"

namespace adm_test {
namespace {

// The speed a restored ant gets for its own stored level (the restore's table,
// not the hatching one): [kind][level], kinds scout, worker, defender, hunter.
const float kRestoredSpeed[4][3] = {
    {1.3f, 1.5f, 1.8f}, {0.9f, 1.0f, 1.2f}, {0.7f, 0.7f, 0.8f}, {0.9f, 1.1f, 1.3f}};

int kind_of(const std::string& tag) {
    return tag == "m" ? 0 : tag == "mr" ? 1 : tag == "mv" ? 2 : tag == "mh" ? 3 : -1;
}

class RoundTrip : public World {
  protected:
    // One object of every kind and variant, with values a fresh copy never has.
    void build_meadow() {
        place<sot>("sot", {5.5f, -3.25f, 0}, 0, [](sot& s) { s.hp = 37; });
        place<beehome>("bh", {-20, 12, 0}, 0,
                       [](beehome& h) {
                           h.hp = 55;
                           h.t = 17.5f;
                           h.tipbool = 1;
                       })
            .get<clcvragh>()
            ->ok = 1;
        place<eat>("e2", {3, 4, 0}, 0, [](eat& f) { f.hp = 9; });
        place<eat>("e", {-7.5f, 2, 0}, 30, [](eat& f) { f.hp = 3; });
        place<un>("m", {1.5f, 2.5f, 0}, 45, [](un& a) {
            a.stat = un::kWandering;
            a.etpos = {4, 5, 0};
            a.lvl = 1;
        });
        place<unr>("mr", {6, 6, 0}, 10, [](unr& a) {
            a.grz = 3;
            a.stat = unr::kGoingHome;
            a.hp = 6;
            a.lvl = 1;
        });
        place<unr>("mr", {-2, 9, 0}, 200, [](unr& a) {
            a.stat = unr::kGoingToFood;
            a.tr = {9, -9, 0};
            a.hp = 4;
            a.lvl = 2;
        });
        place<unh>("mh", {-4, -4, 0}, 300, [](unh& a) {
            a.stat = unh::kWaiting;
            a.hp = 12;
            a.lvl = 1;
            a.tr = {-3, 3, 0};
        });
        place<unv>("mv", {2, -6, 0}, -90, [](unv& a) {
            a.stat = unv::kChasing;
            a.hp = 18;
            a.lvl = 2;
            a.tr = {2, 2, 0};
        });
        place<eat>("dropit2", {8, 1, 0}, 0, [](eat& f) { f.hp = 4; });
        place<eat>("pet", {-8, 1, 0}, 0, [](eat& f) { f.hp = 13; });
        place<bee>("bee", {30, 20, 0}, 15, [](bee& b) {
            b.stat = 3;
            b.hp = 2;
        });
        place<clop>("clop", {31, 20, 0}, 25, [](clop& b) {
            b.stat = 2;
            b.hp = 6;
        });
        place<clop>("clop 1", {32, 20, 0}, 35, [](clop& b) { b.hp = 9; });
        place<pav>("pav", {33, 20, 0}, 45, [](pav& b) {
            b.stat = 1;
            b.hp = 7;
        });
        place<antv>("antv", {34, 20, 0}, 10, [](antv& b) {
            b.stat = 3;
            b.hp = 4;
        });
        engine.run_creation_hooks();
        manager& c = colony();
        c.scouts.live = int(engine.count_tagged("m"));
        c.workers.live = int(engine.count_tagged("mr"));
        c.defenders.live = int(engine.count_tagged("mv"));
        c.hunters.live = int(engine.count_tagged("mh"));
    }
};

TEST_F(RoundTrip, EveryKindComesBackAsItWasExceptWhatIsNotKept) {
    continued();
    load();
    build_meadow();
    snapshot().write();
    std::vector<std::vector<Seen>> before;
    for (const char* tag : kTags) before.push_back(all(tag));

    load();  // a new scene from the same store
    for (size_t k = 0; k < std::size(kTags); ++k) {
        const std::string tag = kTags[k];
        std::vector<Seen> want = before[k];
        if (tag == "v")  // the big bedbug is written and never comes back
            std::erase_if(want, [](const Seen& s) { return s.name == "clop 1(Clone)"; });
        const std::vector<Seen> got = all(tag.c_str());
        ASSERT_EQ(got.size(), want.size()) << tag;
        ASSERT_FALSE(got.empty()) << tag;
        for (size_t i = 0; i < got.size(); ++i) {
            SCOPED_TRACE(tag + " #" + std::to_string(i) + " " + want[i].name);
            const Seen &g = got[i], &w = want[i];
            EXPECT_EQ(g.name, w.name);
            EXPECT_EQ(g.x, w.x);
            EXPECT_EQ(g.y, w.y);
            if (tag == "e" || tag == "en") {
                EXPECT_EQ(g.rot, 0);  // food lies as the snapshot object is turned
            } else if (!(tag == "mr" && w.load > 0)) {  // a loaded worker turns home
                EXPECT_EQ(g.rot, w.rot);
            }
            EXPECT_EQ(g.stat, w.stat);
            EXPECT_EQ(g.hp, w.hp);
            EXPECT_EQ(g.lvl, w.lvl);
            EXPECT_EQ(g.load, w.load);
            EXPECT_EQ(g.marker, w.load > 0);
            EXPECT_EQ(g.tx, w.tx);
            EXPECT_EQ(g.ty, w.ty);
            EXPECT_EQ(g.timer, w.timer);
            EXPECT_EQ(g.mark, w.mark);
            EXPECT_EQ(g.swarmed, w.swarmed);
            if (int kind = kind_of(tag); kind >= 0) {
                EXPECT_FLOAT_EQ(g.speed, kRestoredSpeed[kind][w.lvl]);
            }
        }
    }
    // The defender stored facing -90 degrees comes back at 270; the marked
    // hive is the expedition's target again.
    EXPECT_EQ(all("mv").back().rot, 270);
    EXPECT_EQ(engine.find("EventSystem")->get<antreid>()->beehom, pf::tagged("bh").front()->ref());
    EXPECT_EQ(pf::timescale(), 1.5f);  // the colony's hook ran after the restore
    EXPECT_TRUE(errors.empty());
}

TEST_F(World, NewGameStartingMeadow) {
    keys::write_new_game();
    load();
    const auto food = all("e");
    ASSERT_EQ(food.size(), 25u);
    for (const Seen& f : food) {
        EXPECT_EQ(f.name, "e(Clone)");
        EXPECT_EQ(f.x, std::floor(f.x));
        EXPECT_EQ(f.y, std::floor(f.y));
        EXPECT_GE(f.x, -38);
        EXPECT_LE(f.x, 36);
        EXPECT_GE(f.y, -18);
        EXPECT_LE(f.y, 16);
        EXPECT_EQ(f.hp, 6);  // the berry template's value, set before the copies' hooks
    }
    const auto scouts = all("m"), workers = all("mr"), defenders = all("mv");
    ASSERT_EQ(scouts.size(), 2u);
    ASSERT_EQ(workers.size(), 4u);
    ASSERT_EQ(defenders.size(), 1u);
    for (const Seen& w : workers) {
        EXPECT_EQ(w.hp, 5);
        EXPECT_EQ(w.x, 0);
        EXPECT_EQ(w.y, 0);
        EXPECT_FALSE(w.marker);
    }
    EXPECT_EQ(defenders[0].hp, 20);
    EXPECT_EQ(defenders[0].rot, 20);
    EXPECT_EQ(all("en").size(), 0u);
    EXPECT_EQ(all("v").size() + all("antv").size() + all("sot").size() + all("mh").size(), 0u);
    // The only hive is the swarm scheduler's first one.
    EXPECT_EQ(all("bh").size(), 1u);
    EXPECT_EQ(engine.find("adm")->pos(), (pf::Vec3{0, 0, -20}));
}

TEST_F(World, ContinuedGameWithoutFoodGetsTwentyFiveNewItems) {
    continued([](pf::Store& s) {
        s.set_int("eatt1", 0);
        s.set_int("etn0", 1);  // a stale record under the count is not read
        s.set_int("tttt", 1);
        s.set_int("eathp20", 8);  // an older save's carcass key
    });
    load();
    EXPECT_EQ(all("e").size(), 25u);
    for (const Seen& f : all("e")) EXPECT_EQ(f.name, "e(Clone)");
    EXPECT_EQ(all("en").size(), 1u);
    EXPECT_EQ(all("en")[0].name, "pet(Clone)");  // "rrr" not 1: the second kind
    EXPECT_EQ(all("en")[0].hp, 8);
}

TEST_F(World, InsectVariantsByStoredCode) {
    // 1 bee, 2 bedbug, 3 big bedbug (skipped), anything else a spider.
    const int codes[] = {3, 1, 2, 3, 0, 9, -4};
    continued([&](pf::Store& s) {
        s.set_int("vragcol", int(std::size(codes)));
        for (int i = 0; i < int(std::size(codes)); ++i) {
            s.set_int(pf::key("vb", i), codes[i]);
            s.set_int(pf::key("hpbee", i), 11);
            s.set_int(pf::key("hpclop", i), 12);
            s.set_int(pf::key("hppav", i), 13);
            s.set_float(pf::key("vragx", i), float(i));
        }
    });
    load();
    const auto v = all("v");
    ASSERT_EQ(v.size(), 5u);
    const std::pair<const char*, int> want[] = {{"bee(Clone)", 11},
                                                {"clop(Clone)", 12},
                                                {"pav(Clone)", 13},
                                                {"pav(Clone)", 13},
                                                {"pav(Clone)", 13}};
    for (size_t i = 0; i < v.size(); ++i) {
        EXPECT_EQ(v[i].name, want[i].first);
        EXPECT_EQ(v[i].hp, want[i].second);
    }
    EXPECT_EQ(v[0].x, 1);  // record 0 was the skipped big bedbug
}

TEST_F(World, InsectsGoBackToTheRaidWavesTheyCameWith) {
    // Six bees: two of wave 2, two of wave 5 (numbers a save may leave gaps
    // in), one of none and one whose damaged number is below 0.
    const int waves[] = {2, 0, 2, 5, -1, 5};
    continued([&](pf::Store& s) {
        s.set_int("vragcol", int(std::size(waves)));
        for (int i = 0; i < int(std::size(waves)); ++i) {
            s.set_int(pf::key("vb", i), 1);
            s.set_int(pf::key("hpbee", i), 5);
            s.set_float(pf::key("vragx", i), float(i));
            s.set_int(pf::key("vwave", i), waves[i]);
        }
    });
    load();
    raid* director = engine.find("raid")->get<raid>();
    auto places = [](const std::vector<pf::Ref>& wave) {
        std::vector<float> x;
        for (const pf::Ref& r : wave) x.push_back(r.get() ? r->pos().x : -1);
        return x;
    };
    ASSERT_EQ(director->waves.size(), 2u);
    EXPECT_EQ(places(director->waves[0]), (std::vector<float>{0, 2}));
    EXPECT_EQ(places(director->waves[1]), (std::vector<float>{3, 5}));
    // Written again, the waves are numbered from 1 as the director lists them.
    snapshot().write();
    const int rewritten[] = {1, 0, 1, 2, 0, 2};
    for (int i = 0; i < int(std::size(rewritten)); ++i)
        EXPECT_EQ(store().get_int(pf::key("vwave", i)), rewritten[i]) << i;
}

TEST_F(World, WorkerLoadShowsTheMarker) {
    const int loads[] = {3, 0, -2};
    continued([&](pf::Store& s) {
        s.set_int("colr", 3);
        for (int i = 0; i < 3; ++i) {
            s.set_int(pf::key("eatr", i), loads[i]);
            s.set_int(pf::key("hpr", i), 5);
            s.set_float(pf::key("savmrx", i), 10);
        }
    });
    load();
    const auto w = all("mr");
    ASSERT_EQ(w.size(), 3u);
    EXPECT_EQ(w[0].load, 3);
    EXPECT_TRUE(w[0].marker);
    for (int i : {1, 2}) {
        EXPECT_EQ(w[i].load, 0);
        EXPECT_FALSE(w[i].marker);
    }
}

TEST_F(World, RestoredDefenderKeepsItsOwnSpeedWhileNewOnesHatchFaster) {
    continued([](pf::Store& s) {
        s.set_int("lvlv", 2);
        s.set_int("colv", 1);
        s.set_int("lvlv0", 2);
        s.set_int("hpv0", 20);
    });
    load();
    ASSERT_EQ(all("mv").size(), 1u);
    EXPECT_FLOAT_EQ(all("mv")[0].speed, 0.8f);
    EXPECT_EQ(all("mv")[0].damage, 3);
    // A defender hatched now is a copy of the template.
    pf::Object* hatched = pf::copy(colony().defenders.tpl, {0, 0, 0}, 0).get();
    const Seen h = seen(*hatched);
    EXPECT_FLOAT_EQ(h.speed, 0.9f);
    EXPECT_EQ(h.hp, 20);
    EXPECT_EQ(h.damage, 3);
    EXPECT_EQ(h.lvl, 2);  // and is stored at the level it hatched at
}

TEST_F(World, ColonyLevelsSetPricesTextsAndSliders) {
    continued([](pf::Store& s) {
        s.set_int("lvlm", 1);
        s.set_int("lvlr", 2);
        s.set_int("lvlv", 0);
        s.set_int("lvlh", 7);  // outside the table: nothing changes
    });
    load();
    manager& c = colony();
    const adm& a = snapshot();
    EXPECT_EQ(c.scouts.level, 1);
    EXPECT_EQ(c.workers.level, 2);
    EXPECT_EQ(c.hunters.level, 7);
    EXPECT_EQ(c.scouts.price, 8);
    EXPECT_EQ(c.scouts.upprice, a.cm * 2);
    EXPECT_EQ(c.scouts.upslider->widget->max, float(a.cm * 2));
    EXPECT_EQ(c.scouts.stats->widget->text, " Speed:1.5 \n HP:-- \n Damage:--   ");
    EXPECT_EQ(c.scouts.preview->widget->text, " Speed:1.5 +0.3 \n HP:-- \n Damage:--   ");
    EXPECT_EQ(c.workers.price, 5);
    EXPECT_EQ(c.workers.upprice, 0);
    EXPECT_EQ(c.workers.upslider->widget->max, float(a.cr * 4));
    EXPECT_EQ(c.workers.preview->widget->text, c.workers.stats->widget->text);
    EXPECT_FLOAT_EQ(c.workers.tpl->get<unr>()->speed, 1.0f);
    EXPECT_EQ(c.workers.tpl->get<unr>()->hp, 10);
    EXPECT_EQ(c.workers.tpl->get<unr>()->eatdamm, 3);
    // Level 0: the template stats only; price and texts stay the scene's.
    EXPECT_EQ(c.defenders.price, values::colony::kPriceDefender0);
    EXPECT_EQ(c.defenders.upprice, values::colony::kUpgradePriceDefender);
    EXPECT_EQ(c.defenders.tpl->get<unv>()->hp, 10);
    // Level 7: the hunter template and prices keep their scene values.
    EXPECT_EQ(c.hunters.price, values::colony::kPriceHunter0);
    EXPECT_EQ(c.hunters.tpl->get<unh>()->lvl, 0);
}

TEST_F(World, StaleRecordsAboveALoweredCountAreIgnored) {
    continued();
    load();
    for (int i = 0; i < 3; ++i)
        place<beehome>("bh", {float(10 * i), 0, 0}, 0, [](beehome& h) { h.hp = 50; });
    engine.run_creation_hooks();
    snapshot().write();
    EXPECT_EQ(store().get_int("bh112"), 3);
    const auto hives = pf::tagged("bh");
    hives[0]->set_active(false);  // two fall
    hives[1]->set_active(false);
    snapshot().write();
    EXPECT_EQ(store().get_int("bh112"), 1);
    EXPECT_EQ(store().get_float("bhposx1122"), 20);  // the old record stays in the store
    load();
    ASSERT_EQ(all("bh").size(), 1u);
    EXPECT_EQ(all("bh")[0].x, 20);
}

TEST_F(World, TemplatesGetTheirStartingValues) {
    continued();
    load();
    adm& a = snapshot();
    EXPECT_EQ(a.bh->get<beehome>()->hp, 80);
    EXPECT_EQ(a.bh->get<beehome>()->tipbool, 0);
    EXPECT_EQ(a.bh->get<clcvragh>()->ok, 0);
    EXPECT_EQ(a.sot->get<sot>()->hp, 60);
    EXPECT_EQ(a.eatp->get<eat>()->hp, 20);
    EXPECT_EQ(a.eatb->get<eat>()->hp, 10);
    EXPECT_EQ(a.mash->get<eat>()->hp, 6);
    EXPECT_EQ(a.jagadka->get<eat>()->hp, 15);
}

// ---- damaged and edited stores ----

TEST_F(World, CountsInTheBillionsStopAtTheLimitWithOneErrorLine) {
    continued([](pf::Store& s) {
        s.set_int("sot113", 2'000'000'000);
        s.set_int("antvschet", -5);  // negative: nothing
        s.set_int("colr", -1);
    });
    load();
    EXPECT_EQ(all("sot").size(), size_t(values::snapshot::kMostRecords));
    EXPECT_EQ(all("antv").size(), 0u);
    EXPECT_EQ(all("mr").size(), 0u);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("sot113"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("2000000000"), std::string::npos) << errors[0];
    engine.frame(0.02f);  // and the game goes on
}

TEST_F(World, PositionsRotationsAndTimersThatAreNotNumbersReadAsZero) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    continued([&](pf::Store& s) {
        s.set_int("colr", 1);
        s.set_float("savmrx0", nan);
        s.set_float("savmry0", -inf);
        s.set_float("rr0", inf);
        s.set_float("statxr0", nan);
        s.set_int("hpr0", 5);
        s.set_int("bh112", 1);
        s.set_float("bhposx1120", 7);
        s.set_float("time1120", nan);
        s.set_int("hpbeeh120", 90);
    });
    load();
    const Seen w = all("mr").at(0);
    EXPECT_EQ(w.x, 0);
    EXPECT_EQ(w.y, 0);
    EXPECT_EQ(w.rot, 0);
    EXPECT_EQ(w.tx, 0);
    const Seen h = all("bh").at(0);
    EXPECT_EQ(h.x, 7);
    EXPECT_EQ(h.timer, 0);  // lets its first bee out at once, then counts as usual
    for (int i = 0; i < 20; ++i) engine.frame(0.1f);
    EXPECT_TRUE(std::isfinite(pf::tagged("mr").at(0)->pos().x));
    EXPECT_GT(pf::tagged("bh").at(0)->get<beehome>()->t, 0);
}

// Places far off the meadow (two workers at x = +-3e38 stopped every Continue)
// come back to the edge of the meadow's hedge, each axis on its own, with one
// log line for them all; places on the meadow and in its hedge stay.
TEST_F(World, PlacesOffTheMeadowComeBackToItsEdgeWithOneLogLine) {
    const float kw = values::meadow::kKeepHalfWidth, kh = values::meadow::kKeepHalfHeight;
    struct Case {
        const char* key;  // a float key of some record 0
        float stored, read;
    };
    const Case cases[] = {
        {"savmrx0", 3e38f, kw},      {"savmry0", -1e30f, -kh},  // a worker's place
        {"savmrx1", -3e38f, -kw},    {"savmry1", 20, 20},       // one axis far off only
        {"statxr0", -1e20f, -kw},    {"statyr0", 60, kh},       // where it remembers food
        {"savmmx0", kw - 1, kw - 1}, {"savmmy0", -kh, -kh},     // in the hedge: kept
        {"bhposx1120", 200, kw},     {"vragy0", -55, -kh},      // a hive, an insect
    };
    continued([&](pf::Store& s) {
        s.set_int("colr", 2);
        s.set_int("bh112", 1);
        s.set_int("vragcol", 1);
        s.set_int("vb0", 1);
        s.set_int("hpbee0", 3);
        for (const Case& c : cases) s.set_float(c.key, c.stored);
    });
    load();
    const std::vector<Seen> workers = all("mr"), scouts = all("m");
    const Seen got[] = {workers.at(0),   workers.at(0), workers.at(1), workers.at(1),
                        workers.at(0),   workers.at(0), scouts.at(0),  scouts.at(0),
                        all("bh").at(0), all("v").at(0)};
    const float Seen::*axis[] = {&Seen::x,  &Seen::y, &Seen::x, &Seen::y, &Seen::tx,
                                 &Seen::ty, &Seen::x, &Seen::y, &Seen::x, &Seen::y};
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(got[i].*axis[i], cases[i].read) << cases[i].key;
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("7 places"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("savmrx0 = 3e+38"), std::string::npos) << errors[0];
    for (int i = 0; i < 10; ++i) engine.frame(0.05f);  // and the game goes on
    EXPECT_TRUE(std::isfinite(pf::tagged("mr").at(0)->pos().x));
}

// A count above what a restore makes (the record limit) becomes the number of
// ants that came back, so the colony's counts and the meadow agree.
TEST(AntCounts, AboveTheRecordLimitBecomeTheAntsRestored) {
    constexpr int kScene = 91, kMost = 6;
    struct Case {
        const char* count;
        const char* tag;
        int code;  // the kind's code: 1 scout .. 4 hunter
    };
    const Case cases[] = {
        {"colr", "mr", 2}, {"colmscout", "m", 1}, {"colv", "mv", 3}, {"colh", "mh", 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        pf::Engine engine;
        scenes::register_all(engine);
        engine.register_scene(kScene, "world, few records", [](pf::SceneBuild& b) {
            scenes::build_world(b);
            b.step([] { pf::engine().find_any("adm")->get<adm>()->most = kMost; });
        });
        pf::set_log_sink([](pf::LogLevel, const std::string&) {});
        keys::write_new_game();
        for (const char* k : {"colr", "colmscout", "colv", "colh"}) engine.store().set_int(k, 1);
        engine.store().set_int(c.count, kMost + 78);
        engine.load_scene_now(kScene);
        pf::set_log_sink(nullptr);
        manager& m = *engine.find("mi")->get<manager>();
        EXPECT_EQ(pf::tagged(c.tag).size(), size_t(kMost));
        EXPECT_EQ(m.kind(c.code).live, kMost);
        EXPECT_EQ(m.colm, kMost + 3);
        EXPECT_EQ(engine.store().get_int(c.count), kMost);
    }
}

TEST_F(World, KeysOfTheWrongTypeReadAsMissing) {
    continued([](pf::Store& s) {
        s.set_float("colr", 3);  // a float where a count belongs: 0 workers
        s.set_int("bh112", 1);
        s.set_int("bhposx1120", 5);  // an int where a float belongs: 0
    });
    load();
    EXPECT_EQ(all("mr").size(), 0u);
    EXPECT_EQ(all("bh").at(0).x, 0);
}

}  // namespace
}  // namespace adm_test

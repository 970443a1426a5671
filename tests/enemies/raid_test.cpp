// The raid director: the schedule of a new game, each wave's members and
// offsets, the draw from raid 21 on, and the side timers.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "enemies/antv.hpp"
#include "enemies/bee.hpp"
#include "enemies/clop.hpp"
#include "enemies/pav.hpp"
#include "enemies/raid.hpp"
#include "meadow.hpp"

namespace enemies_test {
namespace {

// Drives the raid director by its timers and reads each wave back from the copies it made. SetUp
// builds the templates and the director but leaves the creation hooks to start(), which first puts
// the raid timer and raid number in the store for the hooks to read. A case then sets a timer,
// calls frame() and compares wave() with a string of kinds and offsets. clear_insects() must run
// between waves, or the next string would still hold the old members.
class RaidTest : public Meadow {
  protected:
    raid* director = nullptr;
    bee* bee_tpl = nullptr;
    clop* clop_tpl = nullptr;
    pav* pav_tpl = nullptr;
    const pf::Vec3 point{10, 20, 0};

    void SetUp() override {
        Meadow::SetUp();
        bee_tpl = &make_template<bee>("bee", "v");
        clop_tpl = &make_template<clop>("clop", "v");
        pav_tpl = &make_template<pav>("pav", "v");
        auto& big = make_template<clop>("clop 1", "v");
        // This template and the antv one get a state here that the director passes on unchanged,
        // unlike bee, clop and pav, whose copies leave in a marching state.
        big.stat = 0;
        auto& rival = make_template<antv>("antv", "antv");
        rival.stat = 3;
        pf::Object& o = engine.create("raid");
        o.set_rot(15);
        director = o.add<raid>();
        director->bee = bee_tpl->obj().ref();
        director->clop = clop_tpl->obj().ref();
        director->pav = pav_tpl->obj().ref();
        director->clop1 = big.obj().ref();
        director->antv = rival.obj().ref();
        // With eight equal places the random choice of a place drops out, and an insect's offset
        // is simply its x minus point.x.
        director->ny.assign(8, point);       // every draw of k gives the same place
        // Floats near 1e9 are 64 apart, so taking 0.25 off rounds back to 1e9: such a timer does
        // not run down at all.
        director->t2 = director->t3 = 1e9f;  // no side spawn unless a test asks
    }
    void start(float read, int colraid) {
        pf::store_set("read", read);
        pf::store_set("colraid", colraid);
        engine.run_creation_hooks();
    }
    /// The insects a wave made, as kind letter and x offset, in creation order.
    std::string wave() const {
        std::string out;
        for (pf::Object* o : engine.objects()) {
            char kind = o->name() == "bee(Clone)"    ? 'B'
                        : o->name() == "pav(Clone)"  ? 'S'
                        : o->name() == "clop(Clone)" ? 'C'
                                                     : 0;
            if (!kind) continue;
            if (!out.empty()) out += ' ';
            out += kind + std::to_string(int(o->pos().x - point.x));
        }
        return out;
    }
    // Removal takes effect in a frame, and wave() does not skip objects being removed, so one
    // frame is stepped here. It runs at time scale 0 so that the director's timers do not advance
    // and the schedule under test is not shifted.
    void clear_insects() {
        for (pf::Object* o : engine.objects())
            if (o->tag() == "v" || o->tag() == "antv") pf::remove(*o);
        engine.set_timescale(0);
        frame();
        engine.set_timescale(1);
    }
};

TEST_F(RaidTest, NewGameSchedule) {
    start(100, 0);
    std::vector<float> raids;
    int seen = 0;
    float now = 0;
    // A quarter second is exact in binary, so the summed times carry no rounding error and can be
    // compared with ==.
    const float step = 0.25f;
    while (now < 3100) {
        frame(step);
        now += step;
        if (director->colraid != seen) {
            seen = director->colraid;
            raids.push_back(now);
            clear_insects();
        }
    }
    // The gaps are the waits set by the raid before: 200 after raid 0, 230 after raids 1 to 4, 330
    // after 5 and 6, then 390. For example 300 + 4 * 230 = 1220, and 1220 + 330 = 1550. The next
    // raid would come at 3440, past the end of the loop.
    const std::vector<float> expected{100, 300, 530, 760, 990, 1220, 1550, 1880, 2270, 2660, 3050};
    EXPECT_EQ(raids, expected);
    EXPECT_EQ(pf::store_int("colraid"), int(expected.size()));
}

TEST_F(RaidTest, WavesByRaidNumber) {
    const char* wave_a = "B0 B1 B2 S3 B4 S5 B6 B7 S8 C9";
    const char* wave_b = "B0 B1 B2 S3 B4 S5 S6 B7 B8 S9 C10";
    const char* wave_c = "B0 B1 B2 S3 B4 S5 S6 B7 B8 S9 C10 C11 C12";
    const char* wave_d = "B0 B1 B2 B3 B4 S5 B6 S7 S8 B9 B10 S11 C12 C13 C14 C15 C16";
    struct Row {
        int colraid;
        std::string members;
        float next;
    };
    // Rows sit on both edges of each band of raid numbers, so a shifted limit shows up. Offsets
    // are part of the check: raid 1 adds its third bee at 4, not 2, and raids 19 and 20 leave out
    // 3 and 6, giving 21 insects up to offset 22.
    const Row rows[] = {
        {0, "B0 B1", 200},
        {1, "B0 B1 B4", 230},
        {2, "B0 B1 B4", 230},
        {3, "B0 B1 B4 S5", 230},
        {4, "B0 B1 B4 S5", 230},
        {5, "B0 B1 B2 S3", 330},
        {6, "B0 B1 B2 S3", 330},
        {7, "B0 B1 B2 S3 B4 S5", 390},
        {8, "B0 B1 B2 S3 B4 S5", 390},
        {9, wave_a, 390},
        {10, wave_a, 390},
        {11, wave_b, 390},
        {13, wave_b, 390},
        {14, wave_c, 390},
        {15, wave_c, 390},
        {16, wave_d, 390},
        {18, wave_d, 390},
        {19, "B0 B1 B2 B4 B5 B7 B8 B9 B10 S11 B12 S13 S14 B15 B16 S17 C18 C19 C20 C21 C22", 390},
        {20, "B0 B1 B2 B4 B5 B7 B8 B9 B10 S11 B12 S13 S14 B15 B16 S17 C18 C19 C20 C21 C22", 390},
    };
    start(100, 0);
    for (const Row& r : rows) {
        SCOPED_TRACE(r.colraid);
        director->colraid = r.colraid;
        director->t = 0.25f;  // runs out in this frame
        frame();
        EXPECT_EQ(wave(), r.members);
        EXPECT_FLOAT_EQ(director->t, r.next);
        EXPECT_EQ(director->colraid, r.colraid + 1);
        EXPECT_EQ(pf::store_int("colraid"), r.colraid + 1);
        for (pf::Object* o : engine.objects()) {
            if (o->tag() != "v") continue;
            // Holds only while the new insects have not moved: one step towards the anthill would
            // change y.
            EXPECT_FLOAT_EQ(o->pos().y, point.y);
            EXPECT_FLOAT_EQ(o->rot(), 15);  // the director's rotation
            if (auto* b = o->get<bee>()) {
                EXPECT_EQ(b->stat, 3);
            }
            if (auto* c = o->get<clop>()) {
                EXPECT_EQ(c->stat, 3);
            }
            // Spiders march in state 2, where bees and bedbugs march in state 3.
            if (auto* p = o->get<pav>()) {
                EXPECT_EQ(p->stat, 2);
            }
        }
        // The templates are set back: later copies start as the scene left them.
        EXPECT_EQ(bee_tpl->stat, 0);
        EXPECT_EQ(clop_tpl->stat, 0);
        EXPECT_EQ(pav_tpl->stat, 0);
        clear_insects();
    }
}

TEST_F(RaidTest, FromRaid21OnAWaveIsDrawn) {
    const std::map<std::string, char> waves{
        {"B0 B1 B2 S3 B4 S5 B6 B7 S8 C9", 'A'},
        {"B0 B1 B2 S3 B4 S5 S6 B7 B8 S9 C10", 'B'},
        {"B0 B1 B2 S3 B4 S5 S6 B7 B8 S9 C10 C11 C12", 'C'},
        {"B0 B1 B2 B3 B4 S5 B6 S7 S8 B9 B10 S11 C12 C13 C14 C15 C16", 'D'},
    };
    // 21 is the first number past the fixed waves; raid 20 still has its own row in the test
    // above.
    start(100, 21);
    std::map<char, int> seen;
    for (int i = 0; i < 300; ++i) {
        director->t = 0;
        frame();
        auto it = waves.find(wave());
        ASSERT_NE(it, waves.end()) << wave();
        seen[it->second] += 1;
        EXPECT_FLOAT_EQ(director->t, 390);
        clear_insects();
    }
    // Starting at 21, 300 waves bring the number to 321, so drawn raids go on being counted.
    EXPECT_EQ(director->colraid, 321);
    ASSERT_EQ(seen.size(), 4u);
    // Wave C comes on two of the five draws: clearly the most frequent.
    EXPECT_GT(seen['C'], seen['A']);
    // Out of 300 draws about 120 should be C and about 60 each of the others, a gap wide enough
    // that chance will hardly ever close it.
    EXPECT_GT(seen['C'], seen['B']);
    EXPECT_GT(seen['C'], seen['D']);
}

TEST_F(RaidTest, RaidTimerFiresAtZeroSideTimersOnlyBelow) {
    start(0.5f, 0);
    // Two frames of 0.25 take 0.5 to exactly 0 without rounding, which is what separates a test
    // for "at or below 0" from one for "below 0".
    director->t2 = 0.5f;
    director->t3 = 0.5f;
    frame();
    frame();  // all three timers now read exactly 0
    EXPECT_EQ(director->colraid, 1);
    EXPECT_FLOAT_EQ(director->t2, 0);
    EXPECT_FLOAT_EQ(director->t3, 0);
    // The side timers now read -0.25 and restart, each in its own range of whole seconds.
    frame();
    EXPECT_GE(director->t2, 60);
    EXPECT_LE(director->t2, 199);
    EXPECT_GE(director->t3, 20);
    EXPECT_LE(director->t3, 59);
}

TEST_F(RaidTest, SideTimersTossACoinAndAlwaysRestart) {
    start(1e9f, 0);
    int bedbugs = 0, rivals = 0, tries = 0;
    for (; tries < 60; ++tries) {
        director->t2 = -1;
        director->t3 = -1;
        frame();
        EXPECT_GE(director->t2, 60);  // a new interval whether or not the coin came up
        EXPECT_GE(director->t3, 20);
    }
    for (pf::Object* o : engine.objects()) {
        if (o->name() == "clop 1(Clone)") {
            ++bedbugs;
            EXPECT_EQ(o->get<clop>()->stat, 0);  // the template's own state
        } else if (o->name() == "antv(Clone)") {
            ++rivals;
            EXPECT_EQ(o->get<antv>()->stat, 3);
        }
    }
    // A fair coin gives about 30 copies in 60 tries with a spread of about 4, so the limits of 10
    // and 50 lie some five spreads away.
    EXPECT_GT(bedbugs, 10);
    EXPECT_LT(bedbugs, 50);
    EXPECT_GT(rivals, 10);
    EXPECT_LT(rivals, 50);
}

TEST_F(RaidTest, SideSpawnIsExactlyOnTheSpawnPoint) {
    start(1e9f, 0);
    director->t3 = -1;
    // The coin may refuse a spawn, so the timer is forced below 0 until one appears. The loop ends
    // right after that frame, before the newcomer has had a tick in which to move.
    for (int i = 0; i < 40 && named("antv(Clone)").empty(); ++i) {
        director->t3 = -1;
        engine.set_timescale(1);
        frame();
        engine.set_timescale(0);
    }
    auto rivals = named("antv(Clone)");
    ASSERT_EQ(rivals.size(), 1u);
    // It was made during this frame's tick, after the insects had moved.
    EXPECT_EQ(rivals[0]->pos(), point);
    EXPECT_FLOAT_EQ(rivals[0]->rot(), 15);
}

TEST_F(RaidTest, NothingRunsAtTimeScaleZero) {
    start(0.25f, 0);
    // Negative zero compares equal to 0, so it does not count as below 0 and the side timers are
    // not due.
    director->t2 = director->t3 = -0.0f;
    engine.set_timescale(0);
    // At time scale 1 the raid timer would run out in the first of these frames; here it has to
    // keep its full 0.25.
    for (int i = 0; i < 10; ++i) frame();
    EXPECT_EQ(director->colraid, 0);
    EXPECT_FLOAT_EQ(director->t, 0.25f);
    EXPECT_TRUE(wave().empty());
}

}  // namespace
}  // namespace enemies_test

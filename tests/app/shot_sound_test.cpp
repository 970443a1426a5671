// The game's synthesised sounds: every clip exists, is audible, loops without
// a seam where it loops, comes out the same every time, and never draws from
// the game's random generator (that would change replays).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "platform/engine.hpp"
#include "platform/render/synth.hpp"

namespace {

using pf::render::Clip;

double rms(const std::vector<int16_t>& s, size_t from, size_t to) {
    double sum = 0;
    for (size_t i = from; i < to; ++i) sum += double(s[i]) * double(s[i]);
    return std::sqrt(sum / double(std::max<size_t>(1, to - from)));
}

TEST(Synth, EveryClipIsAudibleAndLoopsWhereItShould) {
    struct Case {
        const char* name;
        bool loops;
        float min_s, max_s;
    } cases[] = {{"splash", false, 1, 4},
                 {"calm", true, 6, 20},
                 {"alarm", true, 4, 12},
                 {"meadow", true, 4, 12},
                 {"buzz", true, 2, 8},
                 {"goal", false, 0.5f, 2},
                 // the effects: short, a moment each
                 {"hatch", false, 0.2f, 0.6f},
                 {"deliver", false, 0.1f, 0.5f},
                 {"hit", false, 0.05f, 0.2f},
                 {"hurt", false, 0.1f, 0.5f},
                 {"die", false, 0.1f, 0.5f},
                 {"fall", false, 0.5f, 1.5f},
                 {"done", false, 0.3f, 1},
                 {"click", false, 0.02f, 0.1f},
                 {"lost", false, 1, 3}};
    auto all = pf::render::synthesise_all();
    ASSERT_EQ(all.size(), std::size(cases));
    for (size_t k = 0; k < all.size(); ++k) {
        const Clip& c = all[k];
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.name, cases[k].name);
        EXPECT_EQ(c.loops, cases[k].loops);
        EXPECT_GE(c.seconds(), cases[k].min_s);
        EXPECT_LE(c.seconds(), cases[k].max_s);
        ASSERT_EQ(c.samples.size() % 2, 0u);
        EXPECT_GT(rms(c.samples, 0, c.samples.size()), 1000);  // not silence
        int peak = 0;
        for (int16_t v : c.samples) peak = std::max(peak, std::abs(int(v)));
        EXPECT_LE(peak, 32000);  // normalised, never clipped
        if (c.loops) {
            // The loop point: the last and the first sample frames are close.
            size_t n = c.samples.size();
            for (int ch = 0; ch < 2; ++ch)
                EXPECT_LT(std::abs(int(c.samples[n - 2 + size_t(ch)]) - int(c.samples[size_t(ch)])),
                          2500);
        } else {
            // A one-shot fades out to silence.
            size_t n = c.samples.size();
            EXPECT_LT(rms(c.samples, n - 2000, n), 300);
        }
    }
}

TEST(Synth, SameClipsEveryTimeAndNoneForUnknownNames) {
    EXPECT_EQ(pf::render::synthesise("meadow").samples, pf::render::synthesise("meadow").samples);
    EXPECT_TRUE(pf::render::synthesise("thunder").samples.empty());
    // The scenes' own names for the sources find their clips.
    EXPECT_EQ(pf::render::clip_for("menu"), "calm");
    EXPECT_EQ(pf::render::clip_for("hive"), "buzz");
    EXPECT_EQ(pf::render::clip_for("alarm"), "alarm");
    EXPECT_EQ(pf::render::clip_for("thunder"), "");
}

TEST(Synth, MakingSoundsLeavesTheGameRandomDrawsAlone) {
    std::vector<uint64_t> plain, with_sound;
    {
        pf::EngineConfig c;
        c.seed = 7;
        pf::Engine e(std::move(c));
        for (int i = 0; i < 5; ++i) plain.push_back(e.random().next());
    }
    {
        pf::EngineConfig c;
        c.seed = 7;
        pf::Engine e(std::move(c));
        pf::render::synthesise_all();
        for (int i = 0; i < 5; ++i) with_sound.push_back(e.random().next());
    }
    EXPECT_EQ(plain, with_sound);
}

}  // namespace

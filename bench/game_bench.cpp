// Benchmarks of the game as its world grows: the meadow of the largest colony
// the rules allow (2,000 ants, 300 insects, 20 hostile ants, 100 food items,
// 50 carcasses, 5 hives, 3 honeycombs, every cover piece), and the same at a
// quarter and a tenth. The argument of each benchmark is that divisor (1, 4,
// 10). Every meadow is saved by the real snapshot writer and restored by the
// real reader when the world scene loads.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <map>

#include "meadow_fixture.hpp"
#include "persistence/adm.hpp"
#include "platform/render/renderer.hpp"
#include "platform/screen.hpp"
#include "scenes/scenes.hpp"

namespace {

const bench::Snapshot& snapshot(int divisor) {
    static std::map<int, bench::Snapshot> cache;
    auto it = cache.find(divisor);
    if (it == cache.end())
        it = cache.emplace(divisor, bench::make_snapshot(bench::sizes(divisor))).first;
    return it->second;
}

void count_objects(benchmark::State& state, pf::Engine& e) {
    size_t ants = 0;
    for (const char* t : {"m", "mr", "mv", "mh"}) ants += e.count_tagged(t);
    state.counters["ants"] = double(ants);
    state.counters["insects"] = double(e.count_tagged("v"));
    state.counters["objects"] = double(e.objects().size());
}

// 1. One world frame at time scale 1.5 and 60 frames a second: every frame
// tick, the physics steps of the frame, contact dispatch and removals.
// The defenders thin out the insects within seconds of game time, so the
// meadow is restored (untimed) every two seconds of frames: the figure is the
// cost of the crowded meadow, not of the quiet one after the fight.
void BM_WorldFrame(benchmark::State& state) {
    const bench::Snapshot& snap = snapshot(int(state.range(0)));
    auto e = bench::world(snap);
    state.counters["timescale"] = e->timescale();
    constexpr int kRound = 120;
    int frames = 0;
    uint64_t steps = 0;
    double insects = 0;
    for (auto _ : state) {
        if (frames == kRound) {
            state.PauseTiming();
            insects += double(e->count_tagged("v")) * kRound;
            e->store().wipe();
            bench::fill(e->store(), snap);
            e->load_scene_now(scenes::kWorld);
            // A world's first frame saves the meadow at once (the snapshot
            // benchmark measures that); the round starts after it.
            e->frame(bench::kFrame);
            frames = 0;
            state.ResumeTiming();
        }
        uint64_t before = e->physics_steps();
        e->frame(bench::kFrame);
        steps += e->physics_steps() - before;
        ++frames;
    }
    insects += double(e->count_tagged("v")) * frames;
    double n = double(std::max<int64_t>(1, state.iterations()));
    state.counters["steps/frame"] = double(steps) / n;
    count_objects(state, *e);
    // The insects left at the end of each round, over the rounds.
    state.counters["insects"] = insects / n;
}
BENCHMARK(BM_WorldFrame)->Arg(10)->Arg(4)->Arg(1)->Unit(benchmark::kMicrosecond);

// 2a. A snapshot write and its commit on the game thread, to a store file
// (the writer thread's disk work is not counted; it runs between rounds).
// What changed since the last snapshot is set between rounds, untimed:
enum class Since {
    Everything,  // every value the store holds is one step off what the world holds
    OneFrame,    // one world frame was played (the ants walked and turned)
    Nothing,     // the world stood still (a save while paused)
};

// Runs `body` on the world of the benchmark's meadow, its store a file in a
// temporary folder that is removed after.
template <class Body>
void in_file_world(benchmark::State& state, Body body) {
    namespace fs = std::filesystem;
    std::string dir = (fs::temp_directory_path() / "antmeadow-bench-XXXXXX").string();
    if (!mkdtemp(dir.data())) {
        state.SkipWithError("no temporary folder");
        return;
    }
    {
        std::string msg;
        auto e = bench::world(snapshot(int(state.range(0))), 60,
                              pf::Store::file(dir + "/prefs.db", &msg));
        body(*e);
        e->store().sync();
    }
    fs::remove_all(dir);
}

void snapshot_write(benchmark::State& state, Since since) {
    in_file_world(state, [&](pf::Engine& e) {
        adm* a = bench::snapshot_object(e);
        if (!a) {
            state.SkipWithError("no snapshot object");
            return;
        }
        pf::Store& st = e.store();
        a->write();  // the first snapshot of a scene resolves its keys
        st.commit();
        st.sync();
        const auto held = st.all();
        for (auto _ : state) {
            state.PauseTiming();
            if (since == Since::Everything) {
                for (const auto& [k, v] : held) {
                    if (v.is_float)
                        st.set_float(k, std::nextafter(v.f, HUGE_VALF));
                    else
                        st.set_int(k, v.i ^ 1);
                }
            } else if (since == Since::OneFrame) {
                e.frame(bench::kFrame);
            }
            st.commit();
            st.sync();
            state.ResumeTiming();
            a->write();
            st.commit();
        }
        state.counters["keys"] = double(held.size());
    });
}
void BM_SnapshotWrite(benchmark::State& state) {
    snapshot_write(state, Since::Everything);
}
void BM_SnapshotWriteAfterFrame(benchmark::State& state) {
    snapshot_write(state, Since::OneFrame);
}
void BM_SnapshotWriteUnchanged(benchmark::State& state) {
    snapshot_write(state, Since::Nothing);
}
// The first snapshot of a world scene, which its first frame writes: the
// scene was just loaded from the store (the meadow restored, untimed).
void BM_SnapshotWriteFirst(benchmark::State& state) {
    in_file_world(state, [&](pf::Engine& e) {
        pf::Store& st = e.store();
        for (auto _ : state) {
            state.PauseTiming();
            st.sync();
            e.load_scene_now(scenes::kWorld);
            adm* a = bench::snapshot_object(e);
            if (!a) {
                state.SkipWithError("no snapshot object");
                break;
            }
            state.ResumeTiming();
            a->write();
            st.commit();
        }
        state.counters["keys"] = double(st.size());
    });
}
BENCHMARK(BM_SnapshotWriteFirst)
    ->Arg(10)
    ->Arg(4)
    ->Arg(1)
    ->Iterations(50)
    ->Unit(benchmark::kMicrosecond);

// A fixed number of rounds: the untimed part of a round (the changes and their
// disk commit) takes far longer than the timed one.
constexpr int kWriteRounds = 200;
BENCHMARK(BM_SnapshotWrite)
    ->Arg(10)
    ->Arg(4)
    ->Arg(1)
    ->Iterations(kWriteRounds)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SnapshotWriteAfterFrame)
    ->Arg(10)
    ->Arg(4)
    ->Arg(1)
    ->Iterations(kWriteRounds)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SnapshotWriteUnchanged)
    ->Arg(10)
    ->Arg(4)
    ->Arg(1)
    ->Iterations(kWriteRounds)
    ->Unit(benchmark::kMicrosecond);

// 2b. The restore: the world scene loaded from a store holding the snapshot,
// the reader's copies made and every creation hook run.
void BM_Restore(benchmark::State& state) {
    const bench::Snapshot& snap = snapshot(int(state.range(0)));
    auto e = bench::world(snap, 0);
    for (auto _ : state) {
        // The world that just started has written its own keys (a new
        // meadow's counts among them): each round restores the snapshot.
        state.PauseTiming();
        e->store().wipe();
        bench::fill(e->store(), snap);
        state.ResumeTiming();
        e->load_scene_now(scenes::kWorld);
    }
    count_objects(state, *e);
}
BENCHMARK(BM_Restore)->Arg(10)->Arg(4)->Arg(1)->Unit(benchmark::kMillisecond);

// 3. The GUI pass and the draw of a frame at 1280 x 720 through the software
// renderer the screenshots use (its picture and text caches warm).
void BM_Draw(benchmark::State& state) {
    auto e = bench::world(snapshot(int(state.range(0))));
    e->set_screen(1280, 720);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 1280, 720, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* r = s ? SDL_CreateSoftwareRenderer(s) : nullptr;
    if (!r) {
        state.SkipWithError("no software renderer");
        if (s) SDL_FreeSurface(s);
        return;
    }
    {
        pf::render::Renderer draw(r, ANTMEADOW_ASSET_DIR, pf::render::font_files());
        e->gui_pass();
        draw.draw(*e);  // warms the caches
        for (auto _ : state) {
            e->gui_pass();
            draw.draw(*e);
            SDL_RenderPresent(r);
        }
    }
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(s);
    count_objects(state, *e);
}
BENCHMARK(BM_Draw)->Arg(10)->Arg(4)->Arg(1)->Unit(benchmark::kMicrosecond);

// 4. The world pass as a GPU draws it (the batching painter, over the
// software renderer here) for the largest colony on a phone's canvas at its
// full pixel ratio, held both ways (915 x 412 CSS px at 2.625, and upright),
// the game running between frames (untimed) so the ants cross pixel edges:
// the draws a frame (mean and most), the shared pages, and the pixels put
// into textures a frame, the first second's frames having made the view's
// pictures. The third argument 1 has the canvas's ratio step down to the
// 1.75 of a slow phone and back up, a step every 40 frames, so every size is
// made again while the old ones still hold their room.
void BM_DrawBatched(benchmark::State& state) {
    auto e = bench::world(snapshot(1));
    const int w = int(state.range(0)), h = int(state.range(1));
    const bool steps = state.range(2) != 0;
    auto screen = [&](double ratio) {
        pf::Screen s = pf::browser_screen(float(w / 2.625), float(h / 2.625), float(ratio), true);
        s.width = float(std::lround(w / 2.625 * ratio));
        s.height = float(std::lround(h / 2.625 * ratio));
        return s;
    };
    e->set_screen(screen(2.625));
    // A phone's meadow starts zoomed in: the world is loaded again on its screen.
    e->load_scene_now(scenes::kWorld);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* r = s ? SDL_CreateSoftwareRenderer(s) : nullptr;
    if (!r) {
        state.SkipWithError("no software renderer");
        if (s) SDL_FreeSurface(s);
        return;
    }
    {
        auto batch = std::make_unique<pf::render::BatchPainter>(r);
        pf::render::BatchPainter& painter = *batch;
        pf::render::Renderer draw(r, ANTMEADOW_ASSET_DIR, pf::render::font_files(),
                                  std::move(batch));
        for (int i = 0; i < 60; ++i) {
            e->frame(bench::kFrame);
            e->gui_pass();
            draw.draw(*e);
        }
        const long draws = painter.draws();
        const size_t made = draw.pictures().made_pixels();
        long most = 0, frames = 0;
        for (auto _ : state) {
            state.PauseTiming();
            if (steps && frames % 40 == 0) {
                static const double ladder[] = {2.625, 2.4, 2.2, 2, 1.75, 2, 2.2, 2.4, 2.625};
                e->set_screen(screen(ladder[std::min<size_t>(size_t(frames / 40), 8)]));
            }
            ++frames;
            e->frame(bench::kFrame);
            e->gui_pass();
            const long before = painter.draws();
            state.ResumeTiming();
            draw.draw(*e);
            SDL_RenderPresent(r);
            most = std::max(most, painter.draws() - before);
        }
        const double n = double(std::max<int64_t>(1, state.iterations()));
        state.counters["draws/frame"] = double(painter.draws() - draws) / n;
        state.counters["most draws"] = double(most);
        state.counters["pages"] = double(painter.pages());
        state.counters["made px/frame"] = double(draw.pictures().made_pixels() - made) / n;
    }
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(s);
}
BENCHMARK(BM_DrawBatched)
    ->Args({2402, 1082, 0})
    ->Args({1082, 2402, 0})
    ->Args({2402, 1082, 1})
    ->Args({1082, 2402, 1})
    ->Iterations(400)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

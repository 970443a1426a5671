// The world snapshot on a large meadow (2,000 ants of all kinds, 300 insects,
// 100 food items, 50 carcasses, 5 hives, 3 honeycombs, 20 hostile ants): the
// writer on the game thread, the writer with its commit handed to the store
// file's thread, and the reader alone (the copies and their creation hooks,
// without the rest of the world scene's build). Every value changes between
// two writes.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "persistence/adm.hpp"
#include "persistence/adm_meadow.hpp"  // tests/persistence
#include "scenes/scenes.hpp"

namespace {

const char* const kTags[] = {"sot", "bh", "e", "m", "mr", "mh", "mv", "en", "v", "antv"};

/// An engine with the large meadow restored into the world scene.
std::unique_ptr<pf::Engine> meadow(std::unique_ptr<pf::Store> store = {}) {
    pf::EngineConfig cfg;
    cfg.store = std::move(store);
    auto e = std::make_unique<pf::Engine>(std::move(cfg));
    scenes::register_all(*e);
    adm_meadow::write();
    e->store().commit();
    e->load_scene_now(scenes::kWorld);
    return e;
}

adm& snapshot(pf::Engine& e) {
    return *e.find("adm")->get<adm>();
}

/// Puts every value of the store one step off, so the next snapshot changes
/// every key it writes (a store that already holds a value is not written).
void change_everything(pf::Store& st,
                       const std::vector<std::pair<std::string, pf::StoreValue>>& held) {
    for (const auto& [k, v] : held) {
        if (v.is_float)
            st.set_float(k, std::nextafter(v.f, HUGE_VALF));
        else
            st.set_int(k, v.i ^ 1);
    }
    st.commit();
}

size_t objects(pf::Engine& e) {
    size_t n = 0;
    for (const char* t : kTags) n += e.count_tagged(t);
    return n;
}

void BM_SnapshotWrite(benchmark::State& state) {
    auto e = meadow();
    adm& a = snapshot(*e);
    a.write();
    e->store().commit();
    const auto held = e->store().all();
    for (auto _ : state) {
        state.PauseTiming();
        change_everything(e->store(), held);
        state.ResumeTiming();
        a.write();
        state.PauseTiming();
        e->store().commit();
        state.ResumeTiming();
    }
    state.counters["objects"] = double(objects(*e));
}
BENCHMARK(BM_SnapshotWrite)->Iterations(200)->Unit(benchmark::kMillisecond);

void BM_SnapshotWriteAndCommit(benchmark::State& state) {
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() /
        ("antmeadow_bench_snapshot_" + std::to_string(::getpid()) + ".db");
    std::filesystem::remove(path);
    {
        auto e = meadow(pf::Store::file(path.string(), nullptr));
        adm& a = snapshot(*e);
        a.write();
        e->store().commit();
        const auto held = e->store().all();
        double write_ms = 0, commit_ms = 0;
        using clock = std::chrono::steady_clock;
        for (auto _ : state) {
            state.PauseTiming();
            change_everything(e->store(), held);
            e->store().sync();
            state.ResumeTiming();
            const auto t0 = clock::now();
            a.write();
            const auto t1 = clock::now();
            e->store().commit();  // the game thread's part: the hand-over
            const auto t2 = clock::now();
            write_ms += std::chrono::duration<double, std::milli>(t1 - t0).count();
            commit_ms += std::chrono::duration<double, std::milli>(t2 - t1).count();
            state.PauseTiming();
            e->store().sync();  // the disk thread's part, outside the frame
            state.ResumeTiming();
        }
        const double n = double(state.iterations());
        state.counters["write_ms"] = write_ms / n;
        state.counters["commit_ms"] = commit_ms / n;
        state.counters["objects"] = double(objects(*e));
    }
    for (const char* side : {"", "-wal", "-shm"}) std::filesystem::remove(path.string() + side);
}
BENCHMARK(BM_SnapshotWriteAndCommit)->Iterations(200)->Unit(benchmark::kMillisecond);

void BM_SnapshotRestore(benchmark::State& state) {
    auto e = meadow();
    adm& a = snapshot(*e);
    size_t made = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (const char* t : kTags)
            for (pf::Object* o : e->tagged(t)) pf::remove(*o);
        e->set_timescale(0);
        e->frame(0.0f);  // the removals take effect
        state.ResumeTiming();
        a.on_create();
        e->run_creation_hooks();
        made = objects(*e);
    }
    state.counters["objects"] = double(made);
}
BENCHMARK(BM_SnapshotRestore)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

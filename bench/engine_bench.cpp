// Benchmarks of the engine on a meadow like the game's: walkers with small
// circle colliders, food, the anthill and alarm areas and the border, at the
// game's time scale of 1.5 and 60 frames a second; the contact grid alone; and
// the game thread's part of a bulk store save.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/api.hpp"
#include "platform/contacts.hpp"
#include "trigger_meadow.hpp"

namespace {

constexpr float kMeadowW = 200, kMeadowH = 100;

// A walker: goes forward at its speed, takes a random heading every few
// seconds, turns back into the meadow at the border, and counts its contacts.
struct walker : pf::Script<walker> {
    static constexpr const char* kType = "walker";
    float speed = 1;  // world units per second
    float turn = 0;   // seconds until the next random heading
    int enters = 0;   // contacts begun
    int stays = 0;    // contact steps
    void fields(pf::FieldVisitor& v) override {
        v("speed", speed);
        v("turn", turn);
        v("enters", enters);
        v("stays", stays);
    }
    void on_tick() override {
        turn -= pf::dt();
        if (turn < 0) {
            obj().set_rot(float(pf::rnd(0, 359)));
            turn = pf::rndf(2, 4);
        }
        obj().move_forward(speed * pf::dt());
    }
    void on_enter(pf::Object& o) override {
        ++enters;
        if (o.tag() == "b") obj().face({kMeadowW / 2, kMeadowH / 2, 0});
    }
    void on_stay(pf::Object&) override { ++stays; }
};

void build_meadow(pf::Engine& e, int walkers) {
    auto area = [&](const char* name, const char* tag, pf::Vec3 at, pf::Collider c) {
        auto& o = e.create(name, tag);
        o.local_pos = at;
        o.collider = c;
    };
    pf::Collider border{pf::Collider::Shape::Box};
    border.half = {kMeadowW / 2 + 1, 0.5f};
    area("border", "b", {kMeadowW / 2, -0.5f, 0}, border);
    area("border", "b", {kMeadowW / 2, kMeadowH + 0.5f, 0}, border);
    border.half = {0.5f, kMeadowH / 2 + 1};
    area("border", "b", {-0.5f, kMeadowH / 2, 0}, border);
    area("border", "b", {kMeadowW + 0.5f, kMeadowH / 2, 0}, border);
    pf::Collider hill;
    hill.radius = 3;
    area("mi", "a", {kMeadowW / 2, kMeadowH / 2, 0}, hill);
    pf::Collider alarm{pf::Collider::Shape::Box};
    alarm.half = {12, 12};
    area("alarm", "", {kMeadowW / 2, kMeadowH / 2, 0}, alarm);
    pf::Random& r = e.random();
    for (int i = 0; i < 100; ++i) {
        pf::Collider food;
        food.radius = 0.5f;
        area("e", "e", {r.range(1.0f, kMeadowW - 1), r.range(1.0f, kMeadowH - 1), 0}, food);
    }
    auto& tpl = e.create_template("ant", "m");
    tpl.collider = pf::Collider{};
    tpl.collider->radius = 0.3f;
    tpl.add<walker>();
    for (int i = 0; i < walkers; ++i)
        e.copy(tpl.ref(), {r.range(1.0f, kMeadowW - 1), r.range(1.0f, kMeadowH - 1), 0},
               float(r.range(0, 359)));
}

// One frame: motion, the physics steps of the frame, contact dispatch, removals.
void BM_Frame(benchmark::State& state) {
    pf::Engine e;
    build_meadow(e, int(state.range(0)));
    e.set_timescale(1.5f);
    for (int i = 0; i < 120; ++i) e.frame(1.0f / 60);  // settle: buffers reach their size
    uint64_t steps = e.physics_steps();
    for (auto _ : state) e.frame(1.0f / 60);
    state.counters["steps/frame"] =
        double(e.physics_steps() - steps) / double(std::max<int64_t>(1, state.iterations()));
}
BENCHMARK(BM_Frame)->Arg(500)->Arg(2500)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The contact grid alone: moving sensor circles in the meadow, one step.
void BM_ContactStep(benchmark::State& state) {
    pf::Random r(3);
    std::vector<pf::ContactBody> bodies(size_t(state.range(0)));
    std::vector<pf::Vec2> vel(bodies.size());
    for (size_t i = 0; i < bodies.size(); ++i) {
        bodies[i].id = i + 1;
        bodies[i].center = {r.range(0.0f, kMeadowW), r.range(0.0f, kMeadowH)};
        bodies[i].radius = 0.3f;
        vel[i] = pf::forward_of(r.range(0.0f, 360.0f)) * 0.02f;
    }
    pf::ContactWorld world;
    std::vector<pf::ContactPair> pairs;
    size_t found = 0;
    for (auto _ : state) {
        for (size_t i = 0; i < bodies.size(); ++i) {
            pf::Vec2& c = bodies[i].center;
            c = c + vel[i];
            if (c.x < 0 || c.x > kMeadowW) vel[i].x = -vel[i].x;
            if (c.y < 0 || c.y > kMeadowH) vel[i].y = -vel[i].y;
        }
        world.step(bodies, pairs);
        found += pairs.size();
    }
    state.counters["pairs"] = double(found) / double(std::max<int64_t>(1, state.iterations()));
}
BENCHMARK(BM_ContactStep)->Arg(2500)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The game thread's part of a bulk save: 20,000 key writes and the end-of-frame
// commit to a file (the writer thread's disk work is not counted).
void BM_StoreSave(benchmark::State& state) {
    namespace fs = std::filesystem;
    std::string dir = (fs::temp_directory_path() / "antmeadow-bench-XXXXXX").string();
    if (!mkdtemp(dir.data())) {
        state.SkipWithError("no temporary folder");
        return;
    }
    std::string msg;
    auto store = pf::Store::file(dir + "/prefs.db", &msg);
    std::vector<std::string> keys;
    for (int i = 0; i < 20000; ++i) keys.push_back((i % 2 ? "hpr" : "xa") + std::to_string(i));
    int round = 0;
    for (auto _ : state) {
        ++round;
        for (size_t i = 0; i < keys.size(); ++i) {
            if (i % 3 == 0)
                store->set_float(keys[i], float(round) * 0.5f);
            else
                store->set_int(keys[i], round);
        }
        store->commit();
        state.PauseTiming();
        store->sync();
        state.ResumeTiming();
    }
    store.reset();
    fs::remove_all(dir);
}
BENCHMARK(BM_StoreSave)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The standard trigger workload, 2,000 steps, on the engine and by hand (the
// times are of the steps alone; the table of --side-by-side sets them side by
// side with their ratio and counts).
template <meadow::Run (*Fn)(int, int)>
void BM_TriggerMeadow(benchmark::State& state) {
    meadow::Run last;
    for (auto _ : state) {
        last = Fn(int(state.range(0)), meadow::kSteps);
        state.SetIterationTime(last.seconds);
    }
    state.counters["agent_enters"] = double(last.counts.agent_enters);
    state.counters["other_enters"] =
        double(last.counts.food_enters + last.counts.border_enters + last.counts.alarm_enters);
}
BENCHMARK_TEMPLATE(BM_TriggerMeadow, meadow::run_engine)
    ->Name("BM_TriggerMeadow/engine")
    ->Arg(2500)
    ->Arg(5000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_TriggerMeadow, meadow::run_hand)
    ->Name("BM_TriggerMeadow/hand")
    ->Arg(2500)
    ->Arg(5000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The side-by-side table: each size run `rounds` times on the engine and by
// hand in turn (so a load on the machine falls on both alike), medians.
// Fewer steps than the workload's are for profilers that run slowly.
int side_by_side(int rounds, int steps) {
    std::printf("Trigger workload, %d steps of 0.02 s, median of %d runs each\n", steps, rounds);
    std::printf("%7s %12s %12s %7s %14s %14s %9s %24s\n", "agents", "engine ms", "hand ms", "ratio",
                "engine enters", "hand enters", "differ", "food/border/alarm/hill");
    int status = 0;
    for (int n : {2500, 5000}) {
        std::vector<double> te, th;
        meadow::Run e, h;
        for (int i = 0; i < rounds; ++i) {
            e = meadow::run_engine(n, steps);
            h = meadow::run_hand(n, steps);
            te.push_back(e.seconds);
            th.push_back(h.seconds);
        }
        auto median = [](std::vector<double> v) {
            std::sort(v.begin(), v.end());
            return v[v.size() / 2];
        };
        const double me = median(te) * 1e3, mh = median(th) * 1e3;
        const auto& a = e.counts;
        const auto& b = h.counts;
        const double differ =
            100.0 * double(std::llabs(a.agent_enters - b.agent_enters)) / double(b.agent_enters);
        std::printf("%7d %12.1f %12.1f %6.2fx %14lld %14lld %8.3f%% %24s\n", n, me, mh, me / mh,
                    (long long)a.agent_enters, (long long)b.agent_enters, differ, "");
        auto others = [](const meadow::Counts& c) {
            return std::to_string(c.food_enters) + "/" + std::to_string(c.border_enters) + "/" +
                   std::to_string(c.alarm_enters) + "/" + std::to_string(c.hill_steps);
        };
        std::printf("%7s %12s %12s %7s %14s %14s %9s %24s\n", "", "", "", "", "engine:", "", "",
                    others(a).c_str());
        std::printf("%7s %12s %12s %7s %14s %14s %9s %24s\n", "", "", "", "", "hand:", "", "",
                    others(b).c_str());
        if (differ > 0.1 || a.food_enters != b.food_enters) status = 1;
    }
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (std::string(argv[i]) == "--side-by-side")
            return side_by_side(
                i + 1 < argc ? std::max(1, std::atoi(argv[i + 1])) : 5,
                i + 2 < argc ? std::max(1, std::atoi(argv[i + 2])) : meadow::kSteps);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

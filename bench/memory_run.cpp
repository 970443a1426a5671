// Peak memory of a headless game: `bench_memory make FILE [DIVISOR]` saves the
// meadow of the largest colony (or a fraction of it) into a store file;
// `bench_memory run FILE [SECONDS]` loads the world scene from that file and
// plays SECONDS of game time (default 600) at 60 frames a second, then prints
// the process's peak resident memory. Two processes, so the run's peak holds
// nothing of the meadow's construction.
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "meadow_fixture.hpp"
#include "platform/api.hpp"

namespace {

int usage() {
    std::fprintf(stderr, "usage: bench_memory make FILE [DIVISOR] | run FILE [SECONDS]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return usage();
    std::string mode = argv[1], path = argv[2];
    std::string msg;
    if (mode == "make") {
        int divisor = argc > 3 ? std::stoi(argv[3]) : 1;
        bench::Snapshot snap = bench::make_snapshot(bench::sizes(divisor));
        auto store = pf::Store::file(path, &msg);
        if (!store) {
            std::fprintf(stderr, "%s\n", msg.c_str());
            return 1;
        }
        store->wipe();
        bench::fill(*store, snap);
        store->sync();
        std::printf("saved %zu keys\n", snap.size());
        return 0;
    }
    if (mode != "run") return usage();
    double seconds = argc > 3 ? std::stod(argv[3]) : 600;
    auto store = pf::Store::file(path, &msg);
    if (!store) {
        std::fprintf(stderr, "%s\n", msg.c_str());
        return 1;
    }
    auto e = bench::world({}, 0, std::move(store));
    size_t ants = 0;
    for (const char* t : {"m", "mr", "mv", "mh"}) ants += e->count_tagged(t);
    size_t start_objects = e->objects().size();
    auto t0 = std::chrono::steady_clock::now();
    double game = 0;
    uint64_t frames = 0;
    while (game < seconds && !e->quit_requested()) {
        e->frame(bench::kFrame);
        game += double(e->dt());
        ++frames;
        if (frames > 200000) break;  // a paused or fallen colony never gets there
    }
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    size_t ants_end = 0;
    for (const char* t : {"m", "mr", "mv", "mh"}) ants_end += e->count_tagged(t);
    e->store().sync();
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    std::printf(
        "game time %.0f s in %llu frames (%.2f s wall, %.1f us/frame); ants %zu -> %zu, objects "
        "%zu -> %zu; peak memory %.1f MB\n",
        game, static_cast<unsigned long long>(frames), wall, wall * 1e6 / double(frames), ants,
        ants_end, start_objects, e->objects().size(), double(ru.ru_maxrss) / 1024.0);
    return 0;
}

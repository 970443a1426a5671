// Writes the fuzzer's seed corpus (fuzz/corpus): a new game, a meadow played
// for a while and saved, and damaged copies of it (counts in the billions and
// below zero, ant counts adding up below the smallest integer as an ant dies,
// positions and timers that are not numbers, places at the ends of the float
// range, wrong types).
//   fuzz_seeds DIR
#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <string>

#include "fuzz/fuzz_store.hpp"
#include "persistence/adm.hpp"
#include "scenes/scenes.hpp"

namespace {

void save(const std::string& dir, const char* name, const pf::Store& st) {
    const std::vector<uint8_t> bytes = fuzz::encode(st);
    const std::string path = dir + "/" + name;
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return;
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_seeds DIR\n");
        return 2;
    }
    const std::string dir = argv[1];
    pf::Engine engine;
    scenes::register_all(engine);
    pf::Store& st = engine.store();
    keys::write_new_game();
    save(dir, "new_game", st);

    // A colony that has played a while, with a hive, raids and hunters.
    engine.load_scene_now(scenes::kWorld);
    st.set_int("eat", 400);
    for (int i = 0; i < 1500; ++i) engine.frame(0.1f);
    if (pf::Object* o = engine.find("adm")) o->get<adm>()->write();
    save(dir, "played", st);
    const auto played = st.all();

    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    auto damaged = [&](const char* name, const std::function<void()>& edit) {
        edit();
        save(dir, name, st);
    };
    damaged("huge_counts", [&] {
        for (const char* k : {"eatt1", "tttt", "vragcol", "antvschet", "bh112", "sot113", "colr",
                              "colmscout", "colv", "colh", "ds", "dm", "colbee77", "colp"})
            st.set_int(k, std::numeric_limits<int32_t>::max());
    });
    damaged("negative_counts", [&] {
        for (const char* k : {"eatt1", "tttt", "vragcol", "antvschet", "bh112", "sot113", "colr",
                              "colmscout", "colv", "colh", "hp", "eat", "lvlhome"})
            st.set_int(k, -7);
    });
    damaged("not_numbers", [&] {
        for (int i = 0; i < fuzz::kIndices; ++i) {
            st.set_int(pf::key("vb", i), i % 4);
            for (const char* s : {"savmrx", "savmmy", "vragx", "bhposx112", "eatx", "eatyy",
                                  "eatx2v", "antvy", "sotx113"})
                st.set_float(pf::key(s, i), i % 2 ? nan : -inf);
            for (const char* s : {"time112", "rr", "rvr", "statxr", "statyh"})
                st.set_float(pf::key(s, i), i % 2 ? inf : nan);
            st.set_int(pf::key("hpr", i), 3);
        }
        for (const char* k : {"read", "peet", "one77", "upmt", "gtime", "t999", "px999"})
            st.set_float(k, nan);
        for (const char* k : {"colr", "colmscout", "vragcol", "bh112", "eatt1"}) st.set_int(k, 8);
    });
    // Places at the ends of the float range (two workers at x = +-3e38 once
    // stopped every Continue), on the played meadow.
    damaged("far_places", [&] {
        st.wipe();
        for (const auto& [k, v] : played) st.set(k, v);
        st.set_int("colr", fuzz::kIndices);
        for (int i = 0; i < fuzz::kIndices; ++i) {
            const float far = (i % 2 ? -3e38f : 3e38f) * float(1 + i % 3) / 3;
            st.set_float(pf::key("savmrx", i), far);
            st.set_float(pf::key("savmry", i), -far);
            st.set_float(pf::key("statxr", i), std::numeric_limits<float>::max());
        }
        st.set_float("px999", 3e38f);
        st.set_float("vectx77", -3e38f);
        st.set_int("vl999", 1);
    });
    damaged("wrong_types", [&] {
        for (const char* k : {"colr", "eatt1", "bh112", "lvlr", "vl999"}) st.set_float(k, 1e9f);
        for (const char* k : {"read", "one77", "upmh"}) st.set_int(k, -1);
    });
    // Ant counts that add up below the smallest integer, with one ant of a
    // kind about to die: its death step once took the colony's count past it.
    const std::pair<const char*, const char*> dying[] = {
        {"colr", "hpr0"}, {"colv", "hpv0"}, {"colh", "hph0"}};
    for (const auto& d : dying) {
        const char* count = d.first;
        const char* hp = d.second;
        pf::Store& s = st;
        const std::string name = std::string("dying_below_min_") + count;
        damaged(name.c_str(), [&] {
            s.wipe();
            for (const auto& [k, v] : played) s.set(k, v);
            for (const char* k : {"colr", "colmscout", "colv", "colh"})
                s.set_int(k, std::numeric_limits<int32_t>::min());
            s.set_int(count, 1);
            s.set_int(hp, 0);
            s.set_int("hp", 80);
        });
    }
    return 0;
}

// A large saved meadow written straight into a store: 2,000 ants of all four
// kinds, 300 insects, 100 food items, 50 carcasses, 5 hives, 3 honeycombs and
// 20 hostile ants, spread over the meadow. The kill test and the snapshot
// benchmark start from it.
#pragma once

#include <string>

#include "persistence/keys.hpp"
#include "platform/api.hpp"

namespace adm_meadow {

// Fills the current engine's store with the keys of a saved world, so that loading the scene
// afterwards has a heavy meadow to restore. write starts from a new game's keys and then, for each
// kind, stores a count followed by one numbered set of keys per object. Places come from spot, a
// fixed grid, and the other values follow from the index, so equal counts give the same store
// every time.
struct Counts {
    int scouts = 500, workers = 500, defenders = 500, hunters = 500;
    int insects = 300, food = 100, carcasses = 50, hives = 5, combs = 3, hostile = 20;
};

/// Place number i of n on a grid inside the meadow's border.
inline void spot(int i, int n, float& x, float& y) {
    const int cols = 60;
    // Rounds up, so a part-filled last row counts: 500 objects need 9 rows.
    const int rows = (n + cols - 1) / cols;
    x = -88 + 176.0f * float(i % cols) / float(cols - 1);
    // 50 objects fit in one row, and rows - 1 would then divide by zero; the 1 puts them all at y
    // -44.
    y = -44 + 88.0f * float(i / cols) / float(rows > 1 ? rows - 1 : 1);
}

/// Writes the meadow into the engine's store, over a new game's keys.
inline void write(const Counts& c = {}) {
    pf::Store& st = pf::engine().store();
    // Has to come first, because the values below replace some of the keys it writes.
    keys::write_new_game();
    st.set_int("ng", 1);
    st.set_int("eat", 500);
    st.set_int("hp", 80);
    float x, y;
    // All four kinds use the same grid, so with equal counts one ant of each kind stands on every
    // spot.
    auto ant = [&](const char* count, int n, const char* px, const char* py, const char* r,
                   const char* hp, int hit_points, const char* lvl) {
        st.set_int(count, n);
        for (int i = 0; i < n; ++i) {
            spot(i, n, x, y);
            st.set_float(pf::key(px, i), x);
            st.set_float(pf::key(py, i), y);
            st.set_float(pf::key(r, i), float((i * 37) % 360));
            // Scouts pass a null key, as no hit points are stored for them.
            if (hp) st.set_int(pf::key(hp, i), hit_points);
            st.set_int(pf::key(lvl, i), i % 3);
        }
    };
    ant("colmscout", c.scouts, "savmmx", "savmmy", "rm", nullptr, 0, "lvlm");
    for (int i = 0; i < c.scouts; ++i) st.set_int(pf::key("statm", i), 3);
    ant("colr", c.workers, "savmrx", "savmry", "rr", "hpr", 7, "lvlr");
    for (int i = 0; i < c.workers; ++i) st.set_int(pf::key("eatr", i), i % 4);
    ant("colv", c.defenders, "savmvx", "savmvy", "rv", "hpv", 15, "lvlv");
    ant("colh", c.hunters, "savmhx", "savmhy", "rh", "hph", 18, "lvlh");

    st.set_int("vragcol", c.insects);
    for (int i = 0; i < c.insects; ++i) {
        spot(i, c.insects, x, y);
        st.set_int(pf::key("vb", i), i % 3);
        st.set_int(pf::key("vragstat", i), 0);
        // All three hit-point keys are written for each insect, whichever kind vb gives it.
        st.set_int(pf::key("hpbee", i), 5);
        st.set_int(pf::key("hpclop", i), 6);
        st.set_int(pf::key("hppav", i), 9);
        // The insects' grid uses the same columns as the ants', so without the shift they would
        // stand exactly on ants.
        st.set_float(pf::key("vragx", i), x + 0.7f);
        st.set_float(pf::key("vragy", i), y + 0.7f);
        st.set_float(pf::key("rvr", i), 90);
    }
    st.set_int("eatt1", c.food);
    for (int i = 0; i < c.food; ++i) {
        spot(i, c.food, x, y);
        // Every fourth item is of the other kind and stores its place under other names: item 4
        // uses eatxx and eatyy, item 5 eatx and eaty. The flag and the key names must follow the
        // same test.
        st.set_int(pf::key("etn", i), i % 4 == 0);
        st.set_float(pf::key(i % 4 == 0 ? "eatxx" : "eatx", i), x + 1.4f);
        st.set_float(pf::key(i % 4 == 0 ? "eatyy" : "eaty", i), y - 1.4f);
        st.set_int(pf::key("eathp", i), 6);
    }
    st.set_int("tttt", c.carcasses);
    for (int i = 0; i < c.carcasses; ++i) {
        spot(i, c.carcasses, x, y);
        st.set_int(pf::key("rrr", i), i % 2);
        st.set_float(pf::key("eatx2v", i), x - 1.4f);
        st.set_float(pf::key("eaty2v", i), y + 1.4f);
        st.set_int(pf::key("eathp2v", i), 12);
    }
    st.set_int("bh112", c.hives);
    for (int i = 0; i < c.hives; ++i) {
        // Five hives run from -80 to 80; a sixth would land at 120, well outside the grid's 88.
        st.set_float(pf::key("bhposx112", i), -80.0f + 40.0f * float(i));
        st.set_float(pf::key("bhposy112", i), 38);
        st.set_float(pf::key("time112", i), 90);
        st.set_int(pf::key("hpbeeh12", i), 80);
    }
    st.set_int("sot113", c.combs);
    for (int i = 0; i < c.combs; ++i) {
        st.set_float(pf::key("sotx113", i), -60.0f + 60.0f * float(i));
        st.set_float(pf::key("soty113", i), -38);
        st.set_int(pf::key("sothp", i), 60);
    }
    st.set_int("antvschet", c.hostile);
    for (int i = 0; i < c.hostile; ++i) {
        // A row at y 46, just above the grid's top at 44; twenty ants reach from -90 to 81.
        st.set_float(pf::key("antvx", i), -90.0f + 9.0f * float(i));
        st.set_float(pf::key("antvy", i), 46);
        st.set_int(pf::key("hpantv", i), 8);
        st.set_int(pf::key("statantv", i), 2);
    }
}

}  // namespace adm_meadow

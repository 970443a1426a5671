// The raid director's clock: two side timers for lone intruders and the raid
// timer that sends the waves. The waves are one table, row by row.
#include "enemies/raid.hpp"

#include <array>
#include <climits>
#include <initializer_list>
#include <span>

#include "base/counts.hpp"
#include "colony/manager.hpp"
#include "enemies/bee.hpp"
#include "enemies/clop.hpp"
#include "enemies/pav.hpp"
#include "enemies/stored.hpp"

namespace {

/// One member of a wave: B bee, S spider, C bedbug (template "clop"), and its
/// x offset from the spawn point in world units.
struct member {
    char kind;
    int dx;
};

using wave = std::span<const member>;

// The four large waves, also drawn at random from raid 21 on.
constexpr member kWaveA[] = {{'B', 0}, {'B', 1}, {'B', 2}, {'S', 3}, {'B', 4},
                             {'S', 5}, {'B', 6}, {'B', 7}, {'S', 8}, {'C', 9}};
constexpr member kWaveB[] = {{'B', 0}, {'B', 1}, {'B', 2}, {'S', 3}, {'B', 4}, {'S', 5},
                             {'S', 6}, {'B', 7}, {'B', 8}, {'S', 9}, {'C', 10}};
// Wave B, then two more bedbugs.
constexpr member kWaveC[] = {{'B', 0}, {'B', 1}, {'B', 2}, {'S', 3},  {'B', 4},  {'S', 5}, {'S', 6},
                             {'B', 7}, {'B', 8}, {'S', 9}, {'C', 10}, {'C', 11}, {'C', 12}};
constexpr member kWaveD[] = {{'B', 0},  {'B', 1},  {'B', 2},  {'B', 3},  {'B', 4},  {'S', 5},
                             {'B', 6},  {'S', 7},  {'S', 8},  {'B', 9},  {'B', 10}, {'S', 11},
                             {'C', 12}, {'C', 13}, {'C', 14}, {'C', 15}, {'C', 16}};

constexpr member kRaid0[] = {{'B', 0}, {'B', 1}};
constexpr member kRaid1[] = {{'B', 0}, {'B', 1}, {'B', 4}};
constexpr member kRaid3[] = {{'B', 0}, {'B', 1}, {'B', 4}, {'S', 5}};
constexpr member kRaid5[] = {{'B', 0}, {'B', 1}, {'B', 2}, {'S', 3}};
constexpr member kRaid7[] = {{'B', 0}, {'B', 1}, {'B', 2}, {'S', 3}, {'B', 4}, {'S', 5}};
constexpr member kRaid19[] = {{'B', 0},  {'B', 1},  {'B', 2},  {'B', 4},  {'B', 5},  {'B', 7},
                              {'B', 8},  {'B', 9},  {'B', 10}, {'S', 11}, {'B', 12}, {'S', 13},
                              {'S', 14}, {'B', 15}, {'B', 16}, {'S', 17}, {'C', 18}, {'C', 19},
                              {'C', 20}, {'C', 21}, {'C', 22}};

/// A row of the raid table: the raid numbers it covers (the number before
/// the raid), its members and the seconds until the next raid.
struct row {
    int first, last;
    wave members;
    float next;
};

constexpr std::array kRaids{
    row{0, 0, kRaid0, 200},    row{1, 2, kRaid1, 230},   row{3, 4, kRaid3, 230},
    row{5, 6, kRaid5, 330},    row{7, 8, kRaid7, 390},   row{9, 10, kWaveA, 390},
    row{11, 13, kWaveB, 390},  row{14, 15, kWaveC, 390}, row{16, 18, kWaveD, 390},
    row{19, 20, kRaid19, 390},
};

// From raid 21 on: a draw of 0 to 4 picks the wave; wave C comes twice as often.
constexpr std::array<wave, 5> kDrawn{kWaveC, kWaveA, kWaveB, kWaveC, kWaveD};
constexpr float kDrawnNext = 390;

/// Sets the state copies of a template start in.
template <class T>
void set_template_stat(const pf::Ref& tpl, int stat) {
    if (pf::Object* o = tpl.get())
        if (T* b = o->get<T>()) b->stat = stat;
}

}  // namespace

void raid::on_create() {
    t = enemies::stored_float("read");
    colraid = counts::read("colraid");
    tr = obj().pos();
}

void raid::on_tick() {
    t2 -= pf::dt();
    t3 -= pf::dt();
    if (t2 < 0) {
        if (pf::rnd(0, 1) == 1) drop_in(clop1);
        t2 = static_cast<float>(pf::rnd(60, 199));
    }
    if (t3 < 0) {
        if (pf::rnd(0, 1) == 1) drop_in(antv);
        t3 = static_cast<float>(pf::rnd(20, 59));
    }
    t -= pf::dt();
    if (t <= 0) send_raid();
    count_survived();
}

void raid::count_survived() {
    pf::Object* hill = mi.get();
    manager* c = hill ? hill->get<manager>() : nullptr;
    // A fallen anthill outlives no wave, nor does one that is not there.
    if (!c || c->hp < 1) return;
    for (auto w = waves.begin(); w != waves.end();) {
        std::erase_if(*w, [](const pf::Ref& r) {
            pf::Object* o = r.get();
            return !o || o->removing();
        });
        if (w->empty()) {
            pf::store_set("raidwon", counts::up(counts::read("raidwon")));
            w = waves.erase(w);
        } else {
            ++w;
        }
    }
}

void raid::drop_in(const pf::Ref& tpl) {
    pf::Vec3 at = spawn_point(pf::rnd(0, 7));
    if (tpl) pf::copy(tpl, at, obj().rot());
}

pf::Vec3 raid::spawn_point(int k) const {
    return k >= 0 && k < static_cast<int>(ny.size()) ? ny[size_t(k)] : obj().pos();
}

void raid::send_raid() {
    // Every member marches on the anthill from its first frame.
    set_template_stat<::clop>(clop, ::clop::kKind.march);
    set_template_stat<::bee>(bee, ::bee::kKind.march);
    set_template_stat<::pav>(pav, ::pav::kKind.march);
    pf::store_set("colraid", colraid < INT_MAX ? colraid + 1 : colraid);

    tr = spawn_point(pf::rnd(0, 7));

    // A raid number below 0 (a damaged store) gets the first wave rather than none.
    wave members = kRaids.front().members;
    float next = kRaids.front().next;
    if (colraid > kRaids.back().last) {
        members = kDrawn[size_t(pf::rnd(0, 4))];
        next = kDrawnNext;
    } else {
        for (const row& r : kRaids)
            if (colraid >= r.first && colraid <= r.last) {
                members = r.members;
                next = r.next;
            }
    }
    std::vector<pf::Ref> sent;
    for (const member& mb : members) {
        const pf::Ref& tpl = mb.kind == 'B' ? bee : mb.kind == 'S' ? pav : clop;
        if (tpl)
            sent.push_back(pf::copy(tpl, pf::Vec3(tr.x + float(mb.dx), tr.y, tr.z), obj().rot()));
    }
    if (!sent.empty()) waves.push_back(std::move(sent));
    t = next;
    colraid = counts::up(colraid);  // a damaged save may hold the largest count

    set_template_stat<::bee>(bee, 0);
    set_template_stat<::clop>(clop, 0);
    set_template_stat<::pav>(pav, 0);
}

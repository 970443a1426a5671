/*
 * Describes the names the game keeps in its store: one constant table lists the fixed names with
 * their type and new-game value, another lists the stems from which numbered record keys are made.
 * A name is looked up in the fixed table first, then tried as a cover key, then as a stem followed
 * by an index, and the answer is a type or nothing. Starting a new game walks the fixed table and
 * writes the values it gives into the store. The tables are constant, so the lookups need no setup
 * and no order of calls; the store is the one thing changed here.
 */
#include "persistence/keys.hpp"

#include <algorithm>
#include <cstdint>

#include "platform/api.hpp"

namespace keys {

namespace {

// The type in a row does two jobs: type_of reports it, and write_new_game casts the row's value to
// it before storing.
constexpr Type I = Type::Int;
constexpr Type F = Type::Float;
// Marks a row that a new game leaves alone, so the store keeps what it had under that key. This is
// not the same as 0, which is written over the old value.
constexpr std::optional<double> kNone = std::nullopt;

// clang-format off
const Key kKeys[] = {
    // flags and settings that live from game to game
    {"raz",       I, kNone, "1 once the game has been started at least once"},
    {"zvint",     I, kNone, "sound on (1) or off (0)"},
    {"sav",       I, 1,     "1 while there is a game to continue"},
    {"ng",        I, 0,     "0 until the world scene has started once: the first bee hive is due"},
    {"newgame78", I, kNone, "1 once the tutorial has been shown"},
    {"s",         I, kNone, "starts counted toward the start-up advert"},
    {"l",         I, kNone, "anthill entrance openings counted toward its advert"},
    // the colony
    {"eat",       I, 50,  "food store"},
    {"hp",        I, 80,  "anthill hit points"},
    {"colmscout", I, 2,   "live scouts (scout records)"},
    {"colr",      I, 4,   "live workers (worker records)"},
    {"colv",      I, 1,   "live defenders (defender records)"},
    {"colh",      I, 0,   "live hunters (hunter records)"},
    {"lvlm",      I, 0,   "scout level 0..2"},
    {"lvlr",      I, 0,   "worker level 0..2"},
    {"lvlv",      I, 0,   "defender level 0..2"},
    {"lvlh",      I, 0,   "hunter level 0..2"},
    {"plslvlm",   I, 0,   "1 while a scout upgrade runs"},
    {"plslvlr",   I, 0,   "1 while a worker upgrade runs"},
    {"plslvlv",   I, 0,   "1 while a defender upgrade runs"},
    {"plslvlh",   I, 0,   "1 while a hunter upgrade runs"},
    {"onofflvlup", I, 0,  "1 while any kind upgrade runs"},
    {"upmt",      F, 30,  "scout upgrade timer, s"},
    {"upmr",      F, 40,  "worker upgrade timer, s"},
    {"upmv",      F, 70,  "defender upgrade timer, s"},
    {"upmh",      F, 100, "hunter upgrade timer, s"},
    {"lvlhome",   I, 0,   "anthill level"},
    {"gtime",     F, 0,   "play time, seconds of real time"},
    {"g1",        I, 0,   "hatching queue head"},
    {"g2",        I, 0,   "hatching queue slot 2"},
    {"g3",        I, 0,   "hatching queue slot 3"},
    {"g4",        I, 0,   "hatching queue slot 4"},
    {"ds",        I, 0,   "scouts ordered, not yet hatched"},
    {"dm",        I, 0,   "workers ordered, not yet hatched"},
    {"dv",        I, 0,   "defenders ordered, not yet hatched"},
    {"dh",        I, 0,   "hunters ordered, not yet hatched"},
    {"mall",      I, 0,   "ants hatched in this game"},
    {"recov",     I, 0,   "repair mode on (1) or off (0)"},
    {"eatall",    I, 0,   "deliveries in this game"},
    {"deadall",   I, 0,   "ants lost in this game"},
    {"killins",   I, 0,   "insects killed in this game"},
    {"bigcol",    I, 0,   "the largest colony of this game, ants"},
    {"raidwon",   I, 0,   "raid waves beaten in this game, the anthill standing"},
    {"hint",      I, 0,   "1 while the first-tap hint waits for the anthill's first tap, 2 while the first raid's warning waits"},
    {"hivedown",  I, 0,   "bee hives torn down in this game"},
    {"foodall",   I, 0,   "food brought home in this game, units"},
    // the player's goals (1 once reached) and records, kept from game to game
    // until the main menu's reset
    {"glraid5",   I, kNone, "goal: survive 5 raids"},
    {"glraid10",  I, kNone, "goal: survive 10 raids"},
    {"glraid25",  I, kNone, "goal: survive 25 raids"},
    {"glant50",   I, kNone, "goal: grow to 50 ants"},
    {"glant100",  I, kNone, "goal: grow to 100 ants"},
    {"glant200",  I, kNone, "goal: grow to 200 ants"},
    {"glhive1",   I, kNone, "goal: tear down a hive"},
    {"glhive5",   I, kNone, "goal: tear down 5 hives"},
    {"glhive20",  I, kNone, "goal: tear down 20 hives"},
    {"gllvl2",    I, kNone, "goal: build the anthill to level 2"},
    {"gllvl3",    I, kNone, "goal: build the anthill to level 3"},
    {"glmin10",   I, kNone, "goal: last 10 minutes"},
    {"glmin30",   I, kNone, "goal: last 30 minutes"},
    {"glmin60",   I, kNone, "goal: last 60 minutes"},
    {"glfood1k",  I, kNone, "goal: bring home 1,000 food in a game"},
    {"glfood10k", I, kNone, "goal: bring home 10,000 food in a game"},
    {"glclean",   I, kNone, "goal: beat a raid without losing an ant"},
    {"gldef",     I, kNone, "goal: beat a raid with defenders only"},
    {"glhunt",    I, kNone, "goal: tear down a hive without losing a hunter"},
    {"recgtime",  F, kNone, "record: the longest a colony lasted, s of real time"},
    {"receatall", I, kNone, "record: the most deliveries of a game"},
    {"reckillins", I, kNone, "record: the most insects killed in a game"},
    {"recraidwon", I, kNone, "record: the most raids survived in a game"},
    {"recbigcol", I, kNone, "record: the largest colony, ants"},
    {"rechivedown", I, kNone, "record: the most hives torn down in a game"},
    // enemies and swarms
    {"read",      F, 100, "raid timer, s"},
    {"colraid",   I, 0,   "raid number"},
    {"colp",      I, 0,   "spider nest counter"},
    {"peet",      F, 600, "spider nest timer, s"},
    {"colbee77",  I, 0,   "bee count of the swarm scheduler"},
    {"one77",     F, 500, "seconds until the next swarm"},
    {"colbh77",   I, 0,   "swarms sent so far"},
    {"vectx77",   F, kNone, "target x of the latest swarm"},
    {"vecty77",   F, kNone, "target y of the latest swarm"},
    {"vl999",     I, 0,   "a swarm is on its way"},
    {"px999",     F, kNone, "x of the flying swarm"},
    {"py999",     F, kNone, "y of the flying swarm"},
    {"t999",      F, 10,  "settling countdown of the swarm, s"},
    // the expedition
    {"startreid11", I, 0, "a muster is under way"},
    {"colgot",    I, 0,   "hunters ready for the expedition"},
    {"mantr",     I, 0,   "a muster is under way (colony side)"},
    // world snapshot counts
    {"sot113",    I, 0,   "honeycomb records"},
    {"bh112",     I, 0,   "bee hive records"},
    {"eatt1",     I, 0,   "colony food item records"},
    {"tttt",      I, 0,   "carcass records"},
    {"vragcol",   I, 0,   "bee, bedbug and spider records"},
    {"antvschet", I, 0,   "hostile ant records"},
    // the starting colony: two scouts, four workers, one defender at (0, 0)
    {"savmmx0", F, 0, "scout 0 x"}, {"savmmy0", F, 0, "scout 0 y"},
    {"savmmx1", F, 0, "scout 1 x"}, {"savmmy1", F, 0, "scout 1 y"},
    {"statm0", I, 0, "scout 0 state"}, {"statm1", I, 0, "scout 1 state"},
    {"lvlm0", I, 0, "scout 0 level"}, {"lvlm1", I, 0, "scout 1 level"},
    {"savmrx0", F, 0, "worker 0 x"}, {"savmrx1", F, 0, "worker 1 x"},
    {"savmrx2", F, 0, "worker 2 x"}, {"savmrx3", F, 0, "worker 3 x"},
    {"savmry0", F, 0, "worker 0 y"}, {"savmry1", F, 0, "worker 1 y"},
    {"savmry2", F, 0, "worker 2 y"}, {"savmry3", F, 0, "worker 3 y"},
    {"hpr0", I, 5, "worker 0 hit points"}, {"hpr1", I, 5, "worker 1 hit points"},
    {"hpr2", I, 5, "worker 2 hit points"}, {"hpr3", I, 5, "worker 3 hit points"},
    {"statmr0", I, 0, "worker 0 state"}, {"statmr1", I, 0, "worker 1 state"},
    {"statmr2", I, 0, "worker 2 state"}, {"statmr3", I, 0, "worker 3 state"},
    {"lvlr0", I, 0, "worker 0 level"}, {"lvlr1", I, 0, "worker 1 level"},
    {"lvlr2", I, 0, "worker 2 level"}, {"lvlr3", I, 0, "worker 3 level"},
    {"eatr0", I, 0, "worker 0 load"}, {"eatr1", I, 0, "worker 1 load"},
    {"savmvx0", F, 0, "defender 0 x"}, {"savmvy0", F, 0, "defender 0 y"},
    {"hpv0", I, 20, "defender 0 hit points"},
    {"statmv0", I, 0, "defender 0 state"}, {"lvlv0", I, 0, "defender 0 level"},
    {"rv0", F, 20, "defender 0 rotation, degrees"},
    {"rv1", F, 98, "defender record 1 rotation, degrees"},
    {"rv2", F, 127, "defender record 2 rotation, degrees"},
    // the rest of the starting ants' records, cleared so that a new game never
    // inherits headings, targets or loads of an earlier game's ants
    {"rm0", F, 0, "scout 0 rotation"}, {"rm1", F, 0, "scout 1 rotation"},
    {"statx0", F, 0, "scout 0 target x"}, {"statx1", F, 0, "scout 1 target x"},
    {"staty0", F, 0, "scout 0 target y"}, {"staty1", F, 0, "scout 1 target y"},
    {"rr0", F, 0, "worker 0 rotation"}, {"rr1", F, 0, "worker 1 rotation"},
    {"rr2", F, 0, "worker 2 rotation"}, {"rr3", F, 0, "worker 3 rotation"},
    {"statxr0", F, 0, "worker 0 food x"}, {"statxr1", F, 0, "worker 1 food x"},
    {"statxr2", F, 0, "worker 2 food x"}, {"statxr3", F, 0, "worker 3 food x"},
    {"statyr0", F, 0, "worker 0 food y"}, {"statyr1", F, 0, "worker 1 food y"},
    {"statyr2", F, 0, "worker 2 food y"}, {"statyr3", F, 0, "worker 3 food y"},
    {"eatr2", I, 0, "worker 2 load"}, {"eatr3", I, 0, "worker 3 load"},
    {"statxv0", F, 0, "defender 0 target x"}, {"statyv0", F, 0, "defender 0 target y"},
    // written by a new game, read by nothing
    {"colb", I, 0, "unused"}, {"colb2", I, 0, "unused"},
    {"beet", F, 600, "unused"}, {"beet2", F, 1, "unused"},
};

// Each row is a stem, the type of its values and the fixed key that holds the number of records in
// the family. A key is the stem with the record's index put straight after it, so {"hph", I,
// "colh"} stands for hph0, hph1 and so on. The starting ants' records, such as savmrx2, are listed
// by full name in kKeys as well, so a change of type has to be made in both tables.
const Stem kStems[] = {
    {"sothp", I, "sot113"}, {"sotx113", F, "sot113"}, {"soty113", F, "sot113"},
    {"ok787", I, "bh112"}, {"hpbeeh12", I, "bh112"}, {"beehreid12", I, "bh112"},
    {"bhposx112", F, "bh112"}, {"bhposy112", F, "bh112"}, {"time112", F, "bh112"},
    {"etn", I, "eatt1"}, {"eathp", I, "eatt1"},
    {"eatx", F, "eatt1"}, {"eaty", F, "eatt1"}, {"eatxx", F, "eatt1"}, {"eatyy", F, "eatt1"},
    {"statm", I, "colmscout"}, {"lvlm", I, "colmscout"},
    {"savmmx", F, "colmscout"}, {"savmmy", F, "colmscout"}, {"rm", F, "colmscout"},
    {"statx", F, "colmscout"}, {"staty", F, "colmscout"},
    {"eatr", I, "colr"}, {"statmr", I, "colr"}, {"hpr", I, "colr"}, {"lvlr", I, "colr"},
    {"savmrx", F, "colr"}, {"savmry", F, "colr"}, {"rr", F, "colr"},
    {"statxr", F, "colr"}, {"statyr", F, "colr"},
    {"statmh", I, "colh"}, {"hph", I, "colh"}, {"lvlh", I, "colh"},
    {"rh", F, "colh"}, {"savmhx", F, "colh"}, {"savmhy", F, "colh"},
    {"statxh", F, "colh"}, {"statyh", F, "colh"},
    {"statmv", I, "colv"}, {"hpv", I, "colv"}, {"lvlv", I, "colv"},
    {"rv", F, "colv"}, {"savmvx", F, "colv"}, {"savmvy", F, "colv"},
    {"statxv", F, "colv"}, {"statyv", F, "colv"},
    // A carcass's food left is "eathp2v" + i: "eathp2" + i would be the food
    // item's "eathp" + "2" + i (carcass 0 and food item 20 shared "eathp20").
    {"rrr", I, "tttt"}, {"eathp2v", I, "tttt"}, {"eatx2v", F, "tttt"}, {"eaty2v", F, "tttt"},
    {"vb", I, "vragcol"}, {"vragstat", I, "vragcol"}, {"hpbee", I, "vragcol"},
    {"hpclop", I, "vragcol"}, {"hppav", I, "vragcol"},
    {"rvr", F, "vragcol"}, {"vragx", F, "vragcol"}, {"vragy", F, "vragcol"},
    {"vwave", I, "vragcol"},  // the raid wave an insect came with (0: none)
    {"statantv", I, "antvschet"}, {"hpantv", I, "antvschet"},
    {"antvx", F, "antvschet"}, {"antvy", F, "antvschet"}, {"antvr", F, "antvschet"},
};
// clang-format on

}  // namespace

// A view of the table itself, not a copy; it stays valid for the whole run. It holds whole names
// only: of the numbered records just those of the starting colony are here, and the others are
// covered by stems().
std::span<const Key> registry() {
    return kKeys;
}
// Also a view of a constant table. The entries are not keys in themselves: an index must be added,
// counting from 0 as adm's writer does.
std::span<const Stem> stems() {
    return kStems;
}

// Exact match by a scan from the top, returning a pointer into the constant table, or null when no
// row has the name. Names must stay unique: with two rows of one name this would answer from the
// first, while write_new_game would leave the second one's value in the store.
const Key* find(std::string_view name) {
    for (const Key& k : kKeys)
        if (name == k.name) return &k;
    return nullptr;
}

namespace {
// Whether `s` is a record index as numbered keys write it: decimal digits,
// no sign, no leading zero, within an int.
bool is_index(std::string_view s) {
    // An empty text is refused, so a bare stem is not taken for a record. "0" passes but "07" does
    // not, since the indices adm appends with to_chars carry no leading zeros. Ten digits is the
    // length of the largest int, 2147483647, and the limit also keeps the sum below from
    // overflowing.
    if (s.empty() || s.size() > 10 || (s.size() > 1 && s[0] == '0')) return false;
    // Wider than int because ten digits can reach 9999999999, which must be held whole before it
    // is compared with the int limit.
    long long n = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
        n = n * 10 + (c - '0');
    }
    // With ten digits the length alone does not decide: "2147483647" is accepted and "2147483648"
    // is refused.
    return n <= INT32_MAX;
}
}  // namespace

// The type a stored name must have, or no value for a name that fits none of the three forms. The
// fixed table comes first because some of its names are also stems: "lvlm" alone is the scouts'
// kind level, while "lvlm5" is the level in scout record 5 and is found through its stem.
std::optional<Type> type_of(std::string_view name) {
    if (const Key* k = find(name)) return k->type;
    constexpr std::string_view kCover = "akr (";
    // The shortest name that passes has seven characters, as "akr (1)": five of cover, one digit
    // and the bracket. The length test has to come first, since it keeps back() off an empty name
    // and the unsigned subtraction from wrapping below zero. For "akr (12)" the middle part is 8 -
    // 5 - 1 = 2 characters, "12".
    if (name.size() > kCover.size() + 1 && name.substr(0, kCover.size()) == kCover &&
        name.back() == ')' && is_index(name.substr(kCover.size(), name.size() - kCover.size() - 1)))
        return Type::Int;
    // Stems of different families never make the same key, so at most one
    // family holds it.
    for (const Stem& s : kStems) {
        const std::string_view stem = s.stem;
        // The whole remainder must be an index, which keeps stems with a common beginning apart.
        // "statxr7" begins with "statx", but "r7" is no index, so the scan goes on to "statxr",
        // where "7" fits.
        if (name.size() > stem.size() && name.substr(0, stem.size()) == stem &&
            is_index(name.substr(stem.size())))
            return s.type;
    }
    return std::nullopt;
}

// There are three answers: true for a float, false for an int and no value for an unknown name.
// Test for a value first and then read it, because an optional that holds false still counts as
// true in a condition.
std::optional<bool> float_key(std::string_view name) {
    const std::optional<Type> t = type_of(name);
    if (!t) return std::nullopt;
    return *t == Type::Float;
}

// Builds the form that type_of recognises as an int key: 3 gives "akr (3)". A negative number
// gives a name that type_of does not know, as an index has no sign.
std::string cover_key(int n) {
    return "akr (" + std::to_string(n) + ")";
}

// Overwrites the listed keys and deletes nothing, so numbered records of an earlier game beyond
// the starting ants stay in the store. The record counts written here keep them out of play,
// because adm reads a kind's records only up to its stored count.
void write_new_game() {
    for (const Key& k : kKeys) {
        // Asks whether the row has a value, not whether the value is nonzero: "lvlm" with 0 is
        // written, "glraid5" with kNone is skipped.
        if (!k.fresh) continue;
        // The table keeps every value as a double, but the store tells ints from floats, and adm's
        // reader takes a value of the other type as 0. Stored as an int, the 20 degrees of "rv0"
        // would come back as 0.
        if (k.type == Type::Int) {
            pf::store_set(k.name, static_cast<int>(*k.fresh));
        } else {
            pf::store_set(k.name, static_cast<float>(*k.fresh));
        }
    }
}

}  // namespace keys

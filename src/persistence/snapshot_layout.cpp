//
// [SECTION] helpers
// [SECTION] honeycombs
// [SECTION] bee hives
// [SECTION] colony food items: berries "e(Clone)" (0) and seeds "e2(Clone)" (1)
// [SECTION] scouts
// [SECTION] workers
// [SECTION] hunters
// [SECTION] defenders
// [SECTION] carcasses: "dropit2(Clone)" (1) and "pet(Clone)" (0)
// [SECTION] bees (1), bedbugs (2), big bedbugs (3) and spiders (0, any other name)
// [SECTION] hostile ants
// [SECTION] the kinds and their write order
// [SECTION] the scalar keys and the variants
#include "persistence/snapshot_layout.hpp"

#include "ants/un.hpp"
#include "ants/unh.hpp"
#include "ants/unr.hpp"
#include "ants/unv.hpp"
#include "base/names.hpp"
#include "colony/manager.hpp"
#include "enemies/antv.hpp"
#include "enemies/atacamanager.hpp"
#include "enemies/bee.hpp"
#include "enemies/beehome.hpp"
#include "enemies/clop.hpp"
#include "enemies/pav.hpp"
#include "enemies/phome.hpp"
#include "enemies/raid.hpp"
#include "expedition/clcvragh.hpp"
#include "food/eat.hpp"
#include "food/sot.hpp"
#include "persistence/adm.hpp"

namespace snapshot {

namespace {

using R = Record;

// ---------------------------------------------------------------------------
// [SECTION] helpers
// ---------------------------------------------------------------------------

void place(const pf::Object& o, Record& r) {
    // Only x and y are kept from the position, since the record has no depth member. The rotation
    // is copied for each kind that calls this, though honeycombs, hives, food items and carcasses
    // list no key for it, so for them it goes no further than the record. The variant is left
    // alone, which save_insect relies on.
    const pf::Vec3 p = o.pos();
    r.x = p.x;
    r.y = p.y;
    r.rot = o.rot();
}

// The restored-ant rows of one level, or null for a level outside 0..2 (the
// copy then keeps its template's values).
const RestoredAnt* restored_row(const Kind& k, int level) {
    // The level comes from a stored record and can be any int, so both bounds are tested before it
    // is used as an index: 2 gives the third row, while 3 or -1 gives null. A kind without a
    // levels table gives null before the level is looked at.
    return k.levels && level >= 0 && level <= 2 ? &k.levels[level] : nullptr;
}

// ---------------------------------------------------------------------------
// [SECTION] honeycombs
// ---------------------------------------------------------------------------
// clang-format off
const Key kHoneycombKeys[] = {
    key("sotx113", &R::x),
    key("soty113", &R::y),
    key("sothp",   &R::hp),
};
// clang-format on
const Variant kHoneycombVariants[] = {{0, nullptr, &adm::sot}};

// The behaviour is looked up before anything is written, so an object that is turned down leaves
// the record as it was passed in. The other save functions keep the same order.
bool save_honeycomb(const pf::Object& o, Record& r) {
    const sot* s = o.get<sot>();
    if (!s) return false;
    place(o, r);
    r.hp = s->hp;
    return true;
}
// Only the hit points are set here. The stored position is not applied by this function or by the
// other restore functions, and the turn of the copy is described by the Turn value in the kind's
// row.
void restore_honeycomb(pf::Object& o, const Record& r) {
    if (sot* s = o.get<sot>()) s->hp = r.hp;
}

// ---------------------------------------------------------------------------
// [SECTION] bee hives
// ---------------------------------------------------------------------------
// clang-format off
const Key kHiveKeys[] = {
    key("ok787",      &R::mark),
    key("bhposx112",  &R::x),
    key("bhposy112",  &R::y),
    key("time112",    &R::timer),
    key("hpbeeh12",   &R::hp),
    key("beehreid12", &R::swarmed),
};
// clang-format on
const Variant kHiveVariants[] = {{0, nullptr, &adm::bh}};

// A hive's record is gathered from two behaviours on the same object: beehome is required,
// clcvragh is optional.
bool save_hive(const pf::Object& o, Record& r) {
    const beehome* h = o.get<beehome>();
    if (!h) return false;
    place(o, r);
    const clcvragh* mark = o.get<clcvragh>();
    // A hive without clcvragh is still saved, with mark 0, which is the same value as a hive that
    // is not the expedition's target.
    r.mark = mark ? mark->ok : 0;
    r.timer = h->t;
    r.hp = h->hp;
    r.swarmed = h->tipbool;
    return true;
}
// The two behaviours are restored independently, so a copy that has only one of them still gets
// that half of its record.
void restore_hive(pf::Object& o, const Record& r) {
    if (clcvragh* mark = o.get<clcvragh>()) mark->ok = r.mark;
    if (beehome* h = o.get<beehome>()) {
        h->hp = r.hp;
        h->tipbool = r.swarmed;
        h->t = r.timer;
    }
}

// ---------------------------------------------------------------------------
// [SECTION] colony food items: berries "e(Clone)" (0) and seeds "e2(Clone)" (1)
// ---------------------------------------------------------------------------
// clang-format off
const Key kFoodKeys[] = {
    key("etn",   &R::variant, of(0) | of(1)),
    key("eatx",  &R::x, of(0)),
    key("eaty",  &R::y, of(0)),
    key("eatxx", &R::x, of(1)),
    key("eatyy", &R::y, of(1)),
    key("eathp", &R::hp),  // an item of neither name keeps only this key
};
// clang-format on
const Variant kFoodVariants[] = {
    {0, variants::kBerryCopy, &adm::mash},
    {1, variants::kSeedCopy, &adm::jagadka},
};

// This serves food items and carcasses alike, as both keep their remaining food in eat. It fills
// the same members whatever the variant; the key table then picks the stems. A seed (variant 1)
// has its x written under "eatxx", because of(1) is 2 and shares no bit with the "eatx" mask
// of(0), which is 1.
bool save_food(const pf::Object& o, Record& r) {
    const eat* f = o.get<eat>();
    if (!f) return false;
    place(o, r);
    r.hp = f->hp;
    return true;
}
// Used for carcasses too. The variant is not needed here, because it has done its work once a
// template has been chosen for the copy.
void restore_food(pf::Object& o, const Record& r) {
    if (eat* f = o.get<eat>()) f->hp = r.hp;
}

// ---------------------------------------------------------------------------
// [SECTION] scouts
// ---------------------------------------------------------------------------
// clang-format off
const Key kScoutKeys[] = {
    key("savmmx", &R::x),
    key("savmmy", &R::y),
    key("rm",     &R::rot),
    key("statm",  &R::stat),
    key("statx",  &R::tx),
    key("staty",  &R::ty),
    key("lvlm",   &R::lvl),
};
// One row per level, in the order speed, damage, food per bite. restore_scout reads only the
// speed, so the two zeros in each row have no effect.
const RestoredAnt kScoutLevels[3] = {{1.3f, 0, 0}, {1.5f, 0, 0}, {1.8f, 0, 0}};
// clang-format on
const Variant kScoutVariants[] = {{0, nullptr, &adm::m}};

// A scout's record has no hit points, unlike those of the other three ant kinds, and its
// remembered point is taken from etpos where they use tr.
bool save_scout(const pf::Object& o, Record& r) {
    const un* a = o.get<un>();
    if (!a) return false;
    place(o, r);
    r.stat = a->stat;
    r.tx = a->etpos.x;
    r.ty = a->etpos.y;
    r.lvl = a->lvl;
    return true;
}
void restore_scout(pf::Object& o, const Record& r) {
    un* a = o.get<un>();
    if (!a) return;
    a->stat = r.stat;
    a->etpos.x = r.tx;
    a->etpos.y = r.ty;
    a->lvl = r.lvl;
    // The speed follows the level in this scout's own record, not the colony's current scout
    // level: a record with level 1 gives 1.5. With a level outside 0..2 there is no row, and the
    // copy keeps the speed it already has, although lvl still takes the stored number.
    if (const RestoredAnt* row = restored_row(kScouts, r.lvl)) a->speed = row->speed;
}

// ---------------------------------------------------------------------------
// [SECTION] workers
// ---------------------------------------------------------------------------
// clang-format off
const Key kWorkerKeys[] = {
    key("savmrx", &R::x),
    key("savmry", &R::y),
    key("rr",     &R::rot),
    key("eatr",   &R::load),
    key("statmr", &R::stat),
    key("statxr", &R::tx),
    key("statyr", &R::ty),
    key("hpr",    &R::hp),
    key("lvlr",   &R::lvl),
};
// Workers gain speed and bite size with their level while their damage stays at 1: level 2 walks
// at 1.2 and takes 3 food per bite.
const RestoredAnt kWorkerLevels[3] = {{0.9f, 1, 1}, {1.0f, 1, 2}, {1.2f, 1, 3}};
// clang-format on
const Variant kWorkerVariants[] = {{0, nullptr, &adm::mr}};

bool save_worker(const pf::Object& o, Record& r) {
    const unr* a = o.get<unr>();
    if (!a) return false;
    place(o, r);
    // The load is stored exactly as it stands, with no clamping. Values below 1 are sorted out
    // when the record is restored.
    r.load = a->grz;
    r.stat = a->stat;
    r.tx = a->tr.x;
    r.ty = a->tr.y;
    r.hp = a->hp;
    r.lvl = a->lvl;
    return true;
}
void restore_worker(pf::Object& o, const Record& r) {
    unr* a = o.get<unr>();
    if (!a) return;
    // A worker that carried food comes back carrying it (its creation hook
    // turns it toward the anthill); no load, or a negative one, is none.
    a->grz = r.load < 1 ? 0 : r.load;
    // This tests the same threshold as the clamp above, so the number carried and what is shown
    // agree: a load of 3 keeps 3 and shows it, a load of -2 becomes 0 and hides it. The call is
    // made in both cases, so the result does not depend on how the template was set.
    pf::show(a->et, r.load >= 1);
    a->stat = r.stat;
    a->hp = r.hp;
    a->tr.x = r.tx;
    a->tr.y = r.ty;
    a->lvl = r.lvl;
    // Workers are the one kind that uses all three columns of the row. If the level has no row,
    // all three values stay as the copy has them, so they are never mixed from two sources.
    if (const RestoredAnt* row = restored_row(kWorkers, r.lvl)) {
        a->speed = row->speed;
        a->damage = row->damage;
        a->eatdamm = row->eatdamm;
    }
}

// ---------------------------------------------------------------------------
// [SECTION] hunters
// ---------------------------------------------------------------------------
// clang-format off
const Key kHunterKeys[] = {
    key("rh",     &R::rot),
    key("savmhx", &R::x),
    key("savmhy", &R::y),
    key("statmh", &R::stat),
    key("hph",    &R::hp),
    key("lvlh",   &R::lvl),
    key("statxh", &R::tx),
    key("statyh", &R::ty),
};
// The damage equals the level plus one. The third column belongs to workers, and restore_hunter
// does not read it.
const RestoredAnt kHunterLevels[3] = {{0.9f, 1, 0}, {1.1f, 2, 0}, {1.3f, 3, 0}};
// clang-format on
const Variant kHunterVariants[] = {{0, nullptr, &adm::mh}};

// Only the x and y of the remembered point are kept, as for the other ants. restore_hunter
// likewise writes just those two and leaves the rest of tr as the copy has it.
bool save_hunter(const pf::Object& o, Record& r) {
    const unh* a = o.get<unh>();
    if (!a) return false;
    place(o, r);
    r.stat = a->stat;
    r.hp = a->hp;
    r.lvl = a->lvl;
    r.tx = a->tr.x;
    r.ty = a->tr.y;
    return true;
}
void restore_hunter(pf::Object& o, const Record& r) {
    unh* a = o.get<unh>();
    if (!a) return;
    a->stat = r.stat;
    a->hp = r.hp;
    a->tr.x = r.tx;
    a->tr.y = r.ty;
    a->lvl = r.lvl;
    // The row is looked up in the hunters' own kind, since the same level means different numbers
    // for each ant kind: level 1 is speed 1.1 and damage 2 here, but 0.7 and 2 for a defender.
    if (const RestoredAnt* row = restored_row(kHunters, r.lvl)) {
        a->speed = row->speed;
        a->damage = row->damage;
    }
}

// ---------------------------------------------------------------------------
// [SECTION] defenders
// ---------------------------------------------------------------------------
// clang-format off
const Key kDefenderKeys[] = {
    key("rv",     &R::rot),
    key("savmvx", &R::x),
    key("savmvy", &R::y),
    key("statmv", &R::stat),
    key("hpv",    &R::hp),
    key("lvlv",   &R::lvl),
    key("statxv", &R::tx),
    key("statyv", &R::ty),
};
// Levels 0 and 1 share the speed 0.7 and differ only in damage, 1 against 2.
const RestoredAnt kDefenderLevels[3] = {{0.7f, 1, 0}, {0.7f, 2, 0}, {0.8f, 3, 0}};
// clang-format on
const Variant kDefenderVariants[] = {{0, nullptr, &adm::mv}};

bool save_defender(const pf::Object& o, Record& r) {
    const unv* a = o.get<unv>();
    if (!a) return false;
    place(o, r);
    r.stat = a->stat;
    r.hp = a->hp;
    r.lvl = a->lvl;
    r.tx = a->tr.x;
    r.ty = a->tr.y;
    return true;
}
// As with the other ants, the creation hook runs after this, so whatever it reads from the
// behaviour is already the stored value.
void restore_defender(pf::Object& o, const Record& r) {
    unv* a = o.get<unv>();
    if (!a) return;
    a->stat = r.stat;
    a->hp = r.hp;
    a->tr.x = r.tx;
    a->tr.y = r.ty;
    a->lvl = r.lvl;
    // Speed and damage are not stored in the record. They are worked out again from the level, so
    // changing a row of the table also changes defenders restored from existing saves.
    if (const RestoredAnt* row = restored_row(kDefenders, r.lvl)) {
        a->speed = row->speed;
        a->damage = row->damage;
    }
}

// ---------------------------------------------------------------------------
// [SECTION] carcasses: "dropit2(Clone)" (1) and "pet(Clone)" (0)
// ---------------------------------------------------------------------------
// clang-format off
const Key kCarcassKeys[] = {
    key("rrr",    &R::variant, of(0) | of(1)),
    key("eatx2v", &R::x),
    key("eaty2v", &R::y),
    // Older saves kept it under "eathp2" + i, which is also the "eathp" key of
    // food item "2" + i ("eathp20": carcass 0 and food item 20); they still load.
    renamed("eathp2v", &R::hp, "eathp2"),
};
// clang-format on
const Variant kCarcassVariants[] = {
    {1, variants::kBugCarcassCopy, &adm::eatb},
    {0, variants::kSpiderCarcassCopy, &adm::eatp},
};

// ---------------------------------------------------------------------------
// [SECTION] bees (1), bedbugs (2), big bedbugs (3) and spiders (0, any other name)
// ---------------------------------------------------------------------------
// clang-format off
const Key kInsectKeys[] = {
    key("vb",       &R::variant),
    key("vragstat", &R::stat),
    key("hpbee",    &R::hp, of(1)),
    key("hpclop",   &R::hp, of(2) | of(3)),
    key("hppav",    &R::hp, of(0)),
    key("rvr",      &R::rot),
    key("vragx",    &R::x),
    key("vragy",    &R::y),
    key("vwave",    &R::wave),  // a key of our own; older saves have none, so no wave
};
// clang-format on
const Variant kInsectVariants[] = {
    {1, variants::kBeeCopy, &adm::bee},
    {2, variants::kBedbugCopy, &adm::clop},
    {3, variants::kBigBedbugCopy, nullptr},  // the big bedbug is written, and never comes back
    {0, nullptr, &adm::pav},
};

/// The insect body of an object of an insect variant, or null.
const enemies::insect* insect_of(const pf::Object& o, int variant) {
    // Codes 2 and 3 share a case because both sizes of bedbug carry clop. The default takes code 0
    // and any unknown code; this agrees with variant_read, which falls back to variant 0, the pav
    // template, for a code it does not know.
    switch (variant) {
        case 1:
            return o.get<::bee>();
        case 2:
        case 3:
            return o.get<::clop>();
        default:
            return o.get<::pav>();
    }
}
// The record's variant must be set before this call, because it decides which behaviour is looked
// for. With the wrong code the lookup finds nothing and the insect is not written.
bool save_insect(const pf::Object& o, Record& r) {
    const enemies::insect* i = insect_of(o, r.variant);
    if (!i) return false;
    place(o, r);
    // State and hit points come from the shared insect base, so one pair of lines serves all the
    // variants; the key masks then send hp to "hpbee", "hpclop" or "hppav". The wave is not filled
    // here, so the record keeps whatever its caller put there.
    r.stat = i->stat;
    r.hp = i->hp;
    return true;
}
void restore_insect(pf::Object& o, const Record& r) {
    // insect_of serves saving as well and therefore returns a const pointer. The object is passed
    // in as non-const here, so the cast only gives back the write access the caller already
    // granted.
    auto* i = const_cast<enemies::insect*>(insect_of(o, r.variant));
    if (!i) return;
    i->stat = r.stat;
    i->hp = r.hp;
}

// ---------------------------------------------------------------------------
// [SECTION] hostile ants
// ---------------------------------------------------------------------------
// clang-format off
const Key kHostileKeys[] = {
    key("antvx",    &R::x),
    key("antvy",    &R::y),
    key("antvr",    &R::rot),
    key("statantv", &R::stat),
    key("hpantv",   &R::hp),
};
// clang-format on
const Variant kHostileVariants[] = {{0, nullptr, &adm::antv}};

// A hostile ant has no level and no remembered point in its record. Those members keep their
// defaults and no key of the kind writes them.
bool save_hostile(const pf::Object& o, Record& r) {
    const ::antv* a = o.get<::antv>();
    if (!a) return false;
    place(o, r);
    r.stat = a->stat;
    r.hp = a->hp;
    return true;
}
// With no levels table for this kind, speed and damage are not touched, and the copy keeps those
// of its template.
void restore_hostile(pf::Object& o, const Record& r) {
    if (::antv* a = o.get<::antv>()) {
        a->hp = r.hp;
        a->stat = r.stat;
    }
}

}  // namespace

// ---------------------------------------------------------------------------
// [SECTION] the kinds and their write order
// ---------------------------------------------------------------------------

// clang-format off
//                           what            tag     count        colony  keys            variants            fallback turn         levels
const Kind kHoneycombs  = {"honeycombs",   tags::kHoneycomb,  "sot113",    false, kHoneycombKeys, kHoneycombVariants, 0, Turn::Upright, nullptr,         save_honeycomb, restore_honeycomb};
// Upright means that the rotation gathered by place is not used for hives, which is why their key
// table has no stem for it.
const Kind kHives       = {"bee hives",    tags::kHive,       "bh112",     false, kHiveKeys,      kHiveVariants,      0, Turn::Upright, nullptr,         save_hive,      restore_hive};
// The fallback 0 makes a record with an unknown variant code come back as a berry.
const Kind kFood        = {"food items",   tags::kFood,       "eatt1",     false, kFoodKeys,      kFoodVariants,      0, Turn::AsAdm,   nullptr,         save_food,      restore_food};
// The count key "colmscout" is also a row of scalars(), where it is taken from scouts.live. That
// is what the true flag announces, and the same holds for "colr", "colh" and "colv" below.
const Kind kScouts      = {"scouts",       tags::kScout,      "colmscout", true,  kScoutKeys,     kScoutVariants,     0, Turn::Stored,  kScoutLevels,    save_scout,     restore_scout};
const Kind kWorkers     = {"workers",      tags::kWorker,     "colr",      true,  kWorkerKeys,    kWorkerVariants,    0, Turn::Stored,  kWorkerLevels,   save_worker,    restore_worker};
const Kind kHunters     = {"hunters",      tags::kHunter,     "colh",      true,  kHunterKeys,    kHunterVariants,    0, Turn::Stored,  kHunterLevels,   save_hunter,    restore_hunter};
const Kind kDefenders   = {"defenders",    tags::kDefender,   "colv",      true,  kDefenderKeys,  kDefenderVariants,  0, Turn::Stored,  kDefenderLevels, save_defender,  restore_defender};
// Carcasses borrow the food functions because the two kinds differ only in tag, keys and
// templates.
const Kind kCarcasses   = {"carcasses",    tags::kCarcass,    "tttt",      false, kCarcassKeys,   kCarcassVariants,   0, Turn::AsAdm,   nullptr,         save_food,      restore_food};
// There is no -1 variant among insects: the last entry of the variant table has no name and
// accepts whatever the first three did not.
const Kind kInsects     = {"insects",      tags::kInsect,     "vragcol",   false, kInsectKeys,    kInsectVariants,    0, Turn::Stored,  nullptr,         save_insect,    restore_insect};
const Kind kHostileAnts = {"hostile ants", tags::kHostileAnt, "antvschet", false, kHostileKeys,   kHostileVariants,   0, Turn::Stored,  nullptr,         save_hostile,   restore_hostile};
// clang-format on

std::span<const Kind* const> write_order() {
    // The array is static because the returned span only points at it and must stay valid after
    // the call. It holds the addresses of the kinds, so comparing an entry with &kFood, for
    // example, identifies the kind.
    static const Kind* const kOrder[] = {&kHoneycombs, &kHives,      &kFood,      &kScouts,
                                         &kWorkers,    &kHunters,    &kDefenders, &kCarcasses,
                                         &kInsects,    &kHostileAnts};
    return kOrder;
}

namespace {

// ---------------------------------------------------------------------------
// [SECTION] the scalar keys and the variants
// ---------------------------------------------------------------------------

constexpr keys::Type I = keys::Type::Int;
constexpr keys::Type F = keys::Type::Float;

// The cast is not checked at run time, so it is valid only for the behaviour held in
// Sources::colony, which has to be the manager. A Sources member is null until it is set, and must
// be tested before it is dereferenced for this call.
manager& col(pf::Behaviour& b) {
    return static_cast<manager&>(b);
}

}  // namespace

// Each row names the Sources member it reads from, and its getter casts to that member's real
// type, so the two must be changed together. The lambdas capture nothing, which lets them be
// stored as plain function pointers. "lvlm", "lvlr", "lvlv" and "lvlh" are also record stems, but
// do not clash: a record's key carries its index, as in "lvlm0", while the scalar key has none.
std::span<const Scalar> scalars() {
    // clang-format off
    static const Scalar kScalars[] = {
        {"eat",        I, &Sources::colony, [](pf::Behaviour& b) { return col(b).eat; }, nullptr},
        {"hp",         I, &Sources::colony, [](pf::Behaviour& b) { return col(b).hp; }, nullptr},
        {"read",       F, &Sources::raids,  nullptr, [](pf::Behaviour& b) { return static_cast<raid&>(b).t; }},
        {"colr",       I, &Sources::colony, [](pf::Behaviour& b) { return col(b).workers.live; }, nullptr},
        {"colh",       I, &Sources::colony, [](pf::Behaviour& b) { return col(b).hunters.live; }, nullptr},
        {"colv",       I, &Sources::colony, [](pf::Behaviour& b) { return col(b).defenders.live; }, nullptr},
        {"colmscout",  I, &Sources::colony, [](pf::Behaviour& b) { return col(b).scouts.live; }, nullptr},
        {"colp",       I, &Sources::nest,   [](pf::Behaviour& b) { return static_cast<phome&>(b).col; }, nullptr},
        {"colbee77",   I, &Sources::swarms, [](pf::Behaviour& b) { return static_cast<atacamanager&>(b).colbee; }, nullptr},
        {"one77",      F, &Sources::swarms, nullptr, [](pf::Behaviour& b) { return static_cast<atacamanager&>(b).one; }},
        {"peet",       F, &Sources::nest,   nullptr, [](pf::Behaviour& b) { return static_cast<phome&>(b).t; }},
        {"lvlm",       I, &Sources::colony, [](pf::Behaviour& b) { return col(b).scouts.level; }, nullptr},
        {"lvlr",       I, &Sources::colony, [](pf::Behaviour& b) { return col(b).workers.level; }, nullptr},
        {"lvlv",       I, &Sources::colony, [](pf::Behaviour& b) { return col(b).defenders.level; }, nullptr},
        {"lvlh",       I, &Sources::colony, [](pf::Behaviour& b) { return col(b).hunters.level; }, nullptr},
        {"upmt",       F, &Sources::colony, nullptr, [](pf::Behaviour& b) { return col(b).scouts.uptimer; }},
        {"upmr",       F, &Sources::colony, nullptr, [](pf::Behaviour& b) { return col(b).workers.uptimer; }},
        {"upmv",       F, &Sources::colony, nullptr, [](pf::Behaviour& b) { return col(b).defenders.uptimer; }},
        {"upmh",       F, &Sources::colony, nullptr, [](pf::Behaviour& b) { return col(b).hunters.uptimer; }},
        {"onofflvlup", I, &Sources::colony, [](pf::Behaviour& b) { return col(b).onofflvlup; }, nullptr},
        {"plslvlm",    I, &Sources::colony, [](pf::Behaviour& b) { return col(b).scouts.running; }, nullptr},
        {"plslvlr",    I, &Sources::colony, [](pf::Behaviour& b) { return col(b).workers.running; }, nullptr},
        {"plslvlv",    I, &Sources::colony, [](pf::Behaviour& b) { return col(b).defenders.running; }, nullptr},
        {"plslvlh",    I, &Sources::colony, [](pf::Behaviour& b) { return col(b).hunters.running; }, nullptr},
        {"lvlhome",    I, &Sources::colony, [](pf::Behaviour& b) { return col(b).lvlhome; }, nullptr},
        {"gtime",      F, &Sources::colony, nullptr, [](pf::Behaviour& b) { return col(b).gtime; }},
        {"g1",         I, &Sources::colony, [](pf::Behaviour& b) { return col(b).g1; }, nullptr},
        {"g2",         I, &Sources::colony, [](pf::Behaviour& b) { return col(b).g2; }, nullptr},
        {"g3",         I, &Sources::colony, [](pf::Behaviour& b) { return col(b).g3; }, nullptr},
        {"g4",         I, &Sources::colony, [](pf::Behaviour& b) { return col(b).g4; }, nullptr},
    };
    // clang-format on
    return kScalars;
}

// The first match wins, and an entry without a name matches everything, so such an entry has to
// stand last in its table. If it came first among the insects, each bee would be saved as variant
// 0. The null test also comes before the comparison, so a null name is never compared.
int variant_of(const Kind& kind, std::string_view name) {
    for (const Variant& v : kind.variants)
        if (!v.name || name == v.name) return v.code;
    // Reached only for kinds whose entries all have names, here food items and carcasses. holds()
    // turns -1 into the kUnnamed bit: an unnamed carcass still writes its position and food, whose
    // masks are kAlways, but not "rrr", whose mask is of(0) | of(1).
    return -1;
}

// The result refers to an entry of the kind's own table, so it stays valid after the call. Its
// template may be null, as it is for insect code 3, and must be tested before it is used.
const Variant& variant_read(const Kind& kind, int code) {
    for (const Variant& v : kind.variants)
        if (v.code == code) return v;
    // The fallback is a variant code, not a position in the table. For a carcass with code 5 it is
    // 0, which is the second entry, the spider carcass.
    for (const Variant& v : kind.variants)
        if (v.code == kind.fallback) return v;
    // A last resort for a kind whose fallback names no entry; each kind defined above has a
    // variant 0, so none gets here. It needs at least one variant, since front() on an empty span
    // is undefined.
    return kind.variants.front();
}

}  // namespace snapshot

// The layout of the world snapshot in the store, as one table: the scalar keys
// of the colony and the enemies, and for each kind of object kept on the
// meadow its tag, its count key, its variants and the keys of its record.
// The snapshot's writer and its reader (`adm`) both walk these tables, so the
// two can never disagree on a key's name or type; where they differ on purpose
// the table says so.
#pragma once

#include <span>
#include <string_view>

#include "persistence/keys.hpp"
#include "platform/api.hpp"

struct adm;

namespace snapshot {

/// One record as the store holds it, whatever its kind. The writer fills it
/// from an object, the reader from the store; each kind's keys say which
/// members it uses.
struct Record {
    int variant = 0;       // which template the record came from (the kind's Variant codes)
    float x = 0, y = 0;    // position, world units
    float rot = 0;         // rotation about z, degrees, 0 <= rot < 360
    int hp = 0;            // hit points, or food left
    int stat = 0;          // state
    int lvl = 0;           // an ant's level at hatching, 0..2
    int load = 0;          // food a worker carries
    float tx = 0, ty = 0;  // the point an ant remembers (food spot, enemy, target), world units
    float timer = 0;       // a hive's spawn timer, s
    int mark = 0;          // a hive: 1 while it is the expedition's target
    int swarmed = 0;       // a hive: 1 once its defensive swarm has been let out
    int wave = 0;          // an insect: the raid wave it came with, numbered from 1 in
                           // the snapshot; 0 for none (a lone intruder, a hive's bee)
};

/// Which variants of a kind a key belongs to: one bit per variant code, and
/// kUnnamed for an object whose name matches none of the kind's variants.
constexpr unsigned of(int code) {
    return 1u << code;
}
inline constexpr unsigned kUnnamed = 1u << 31;
inline constexpr unsigned kAlways = ~0u;

/// One key of a record: the stem (the record index is appended), its type,
/// and the member of Record it holds. The type follows from the member.
struct Key {
    const char* stem;
    keys::Type type;
    int Record::*i = nullptr;     // an int key's member
    float Record::*f = nullptr;   // a float key's member
    unsigned when = kAlways;      // the variants whose records hold the key
    const char* older = nullptr;  // the stem an older save kept it under, read when it is missing
};
constexpr Key key(const char* stem, int Record::*m, unsigned when = kAlways) {
    return {stem, keys::Type::Int, m, nullptr, when};
}
/// An int key that older saves kept under another stem.
constexpr Key renamed(const char* stem, int Record::*m, const char* older) {
    return {stem, keys::Type::Int, m, nullptr, kAlways, older};
}
constexpr Key key(const char* stem, float Record::*m, unsigned when = kAlways) {
    return {stem, keys::Type::Float, nullptr, m, when};
}

/// A variant of a kind: the object name the writer recognises it by and the
/// template the reader copies for it.
struct Variant {
    int code;           // the value of the kind's variant key
    const char* name;   // the object's name; null: any name no other variant has
    pf::Ref adm::*tpl;  // the template the reader copies; null: written, never restored
};

/// How a restored copy is turned.
enum class Turn {
    Stored,   // by its record's rotation
    AsAdm,    // as the snapshot object is turned when the restore runs
    Upright,  // rotation 0
};

/// The speed and damage a restored ant gets for its own stored level. These
/// differ for some kinds from the template stats every newly hatched ant gets
/// (manager::level_row): a defender restored at level 2 walks at 0.8, one
/// hatched at level 2 at 0.9.
struct RestoredAnt {
    float speed;  // world units per second
    int damage;   // dammag (worker) / dammage (defender, hunter); 0: a scout, none
    int eatdamm;  // worker: food per bite; 0: not a worker
};

/// One kind of record.
struct Kind {
    const char* what;                   // what the records are, for messages
    const char* tag;                    // the objects' tag
    const char* count;                  // the key holding the number of records
    bool colony_count;                  // the count is the colony's live count, a scalar key the
                                        // records do not write (the four ant kinds)
    std::span<const Key> keys;          // in writing order
    std::span<const Variant> variants;  // how names map to templates; one entry: no variant key
    int fallback;                       // the variant read when the stored code matches none
    Turn turn;
    const RestoredAnt* levels;  // ants: the restored-ant row of levels 0..2; else null
    /// Fills the record from an object of the kind (variant already set);
    /// false when the object lacks the kind's behaviour (nothing is written).
    bool (*save)(const pf::Object&, Record&);
    /// Gives a fresh copy its record's values, before its creation hook runs.
    void (*restore)(pf::Object&, const Record&);
};

/// The record kinds in the order the writer writes them.
std::span<const Kind* const> write_order();

// The kinds by name, for the reader's own order (it interleaves the colony's
// levels and the template values).
extern const Kind kHoneycombs, kHives, kFood, kScouts, kWorkers, kHunters, kDefenders, kCarcasses,
    kInsects, kHostileAnts;

/// Where a scalar key's value lives.
struct Sources {
    pf::Behaviour* colony = nullptr;  // manager on adm.mi
    pf::Behaviour* raids = nullptr;   // raid on adm.read
    pf::Behaviour* nest = nullptr;    // phome on "ph"
    pf::Behaviour* swarms = nullptr;  // atacamanager on "EventSystem"
};
/// One scalar key of the snapshot, written once per snapshot. The reader of
/// `adm` takes only "lvlm", "lvlr", "lvlv", "lvlh" and the ant counts; the
/// others are read by their owners' creation hooks.
struct Scalar {
    const char* name;
    keys::Type type;
    pf::Behaviour* Sources::*from;
    int (*int_value)(pf::Behaviour&);      // an int key's value
    float (*float_value)(pf::Behaviour&);  // a float key's value
};
/// The scalar keys in writing order.
std::span<const Scalar> scalars();

/// The variant an object of `kind` is by its name, or -1 (kUnnamed) when its
/// name is none of the kind's.
int variant_of(const Kind& kind, std::string_view name);
/// The variant entry the reader uses for a stored code (the fallback for an unknown one).
const Variant& variant_read(const Kind& kind, int code);
/// Whether a key belongs to a record of a variant (-1: unnamed).
inline bool holds(const Key& k, int variant) {
    return (k.when & (variant < 0 ? kUnnamed : of(variant))) != 0;
}

}  // namespace snapshot

// The names by which the meadow's objects find each other: the tags a
// contact or a search reads, the templates the scenes make and the names
// their copies carry, and the contact layers that decide which of them meet.
// Behaviours compare against these, never against a string of their own.
#pragma once

#include <cstdint>

/// Tags: what kind of thing an object is, as a contact or a search sees it.
namespace tags {
inline constexpr char kScout[] = "m";
inline constexpr char kWorker[] = "mr";
inline constexpr char kDefender[] = "mv";
inline constexpr char kHunter[] = "mh";
inline constexpr char kFood[] = "e";         // the colony's berries and seeds
inline constexpr char kCarcass[] = "en";     // what a killed insect leaves
inline constexpr char kHoneycomb[] = "sot";  // left where a bee hive fell
inline constexpr char kInsect[] = "v";       // bees, bedbugs and spiders
inline constexpr char kHostileAnt[] = "antv";
inline constexpr char kHive[] = "bh";
inline constexpr char kAnthillArea[] = "a";  // an insect touching it attacks the anthill
inline constexpr char kBorder[] = "b";       // whatever touches it turns toward the anthill
inline constexpr char kCover[] = "open";     // a piece of the unexplored meadow
}  // namespace tags

/// Templates that come in variants a behaviour tells apart, and the names of
/// their copies (a copy is named after its template with "(Clone)").
namespace variants {
inline constexpr char kBerry[] = "e";  // colony food: a berry (three chances in four)
inline constexpr char kBerryCopy[] = "e(Clone)";
inline constexpr char kSeed[] = "e2";  // colony food: a seed
inline constexpr char kSeedCopy[] = "e2(Clone)";
inline constexpr char kBugCarcass[] = "dropit2";  // a dead bee's or bedbug's carcass
inline constexpr char kBugCarcassCopy[] = "dropit2(Clone)";
inline constexpr char kSpiderCarcass[] = "pet";  // a dead spider's carcass
inline constexpr char kSpiderCarcassCopy[] = "pet(Clone)";
inline constexpr char kBee[] = "bee";
inline constexpr char kBeeCopy[] = "bee(Clone)";
inline constexpr char kBedbug[] = "clop";  // the raid waves' bedbug
inline constexpr char kBedbugCopy[] = "clop(Clone)";
inline constexpr char kBigBedbug[] = "clop 1";  // dropped in alone by the raid director
inline constexpr char kBigBedbugCopy[] = "clop 1(Clone)";
}  // namespace variants

/// Contact layers (Collider::layer and mask). Objects left on the default
/// layer meet everything; a pair meets when either side's mask has the other's layer.
namespace layers {
inline constexpr uint32_t kDefault = 1u << 0;    // whatever sets no layer
inline constexpr uint32_t kScouts = 1u << 1;     // the colony's ants, one layer a kind, so
inline constexpr uint32_t kWorkers = 1u << 8;    // that kinds which never heed each other
inline constexpr uint32_t kDefenders = 1u << 9;  // never meet: in a crowded colony most
inline constexpr uint32_t kHunters = 1u << 10;   // contacts would be ants brushing past
inline constexpr uint32_t kAnts = kScouts | kWorkers | kDefenders | kHunters;  // all of them
inline constexpr uint32_t kInsects = 1u << 2;  // enemy insects: they meet ants and areas only
inline constexpr uint32_t kFood = 1u << 3;     // food items, carcasses, honeycombs
inline constexpr uint32_t kAreas = 1u << 4;    // the anthill area, the border, the alarm zone
inline constexpr uint32_t kNests = 1u << 5;    // bee hives: met by ants, not by their own bees
inline constexpr uint32_t kEffects = 1u << 6;  // blasts: met by ants only
inline constexpr uint32_t kCover = 1u << 7;    // unexplored cover pieces: met by ants only
}  // namespace layers

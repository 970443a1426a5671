// The registry of the preference store: every key the game keeps, its type,
// and the value a new game gives it. The new game writes this table and
// nothing else repeats its values; the world snapshot's numbered keys are
// listed by stem.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace keys {

enum class Type { Int, Float };

/// One literal key (or one numbered key a new game writes outright).
struct Key {
    const char* name;             // the key, compared exactly
    Type type;                    // always used with this type
    std::optional<double> fresh;  // the new-game value; empty: a new game leaves it alone
    const char* meaning;          // what the key holds in the game
};

/// One family of numbered keys of the world snapshot: stem + record index.
struct Stem {
    const char* stem;  // "hpr" gives "hpr0", "hpr1", ...
    Type type;
    const char* count_key;  // the key holding the number of records
};

/// Every literal key of the game, with the new-game values.
std::span<const Key> registry();
/// Every numbered-key family of the world snapshot.
std::span<const Stem> stems();
/// The registry entry of a literal key, or null.
const Key* find(std::string_view name);

/// The type a key of the game is always used with: a literal key, a
/// numbered key of the snapshot (a stem and a record index) or a cover
/// piece's key; none for a key the game does not know.
std::optional<Type> type_of(std::string_view name);
/// The same as the store's file asks it: true for a float key, false for an
/// integer key, none for a key the game does not know.
std::optional<bool> float_key(std::string_view name);

/// The key of cover piece number n: "akr (" + n + ")", the piece's scene name.
std::string cover_key(int n);

/// Writes every registry value that has a new-game column (the cover pieces
/// are reset by the main menu's new game, which knows how many there are).
void write_new_game();

}  // namespace keys

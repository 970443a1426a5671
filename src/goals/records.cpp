/*
 * Keeps the best figure of each kind in the store and raises it when a finished game does better.
 * settle overwrites as it compares, so a repeated call would measure a game against its own
 * figures. The records script copies the stored values into its fields every tick, so a change in
 * the store shows without any signal.
 */
#include "goals/records.hpp"

#include <algorithm>
#include <cmath>

#include "base/counts.hpp"

namespace goals {

namespace {

constexpr const char* kTime = "recgtime";
constexpr const char* kDeliveries = "receatall";
constexpr const char* kKills = "reckillins";
constexpr const char* kRaids = "recraidwon";
constexpr const char* kColony = "recbigcol";
constexpr const char* kHives = "rechivedown";

// A damaged save may hold anything under the time: it reads as none then.
float stored_seconds() {
    const float s = pf::store_float(kTime);
    return std::isfinite(s) && s > 0 ? s : 0;
}

// Keeps `now` under `key` when it beats what is kept; says whether it did.
bool beat(const char* key, int now) {
    // A tie is no record: 12 against a stored 12 writes nothing.
    if (now <= counts::read(key)) return false;
    pf::store_set(key, now);
    return true;
}

}  // namespace

Figures best() {
    // The values are matched to the fields of Figures by position, so the order here must follow
    // the struct; two swapped counts would still compile.
    return {stored_seconds(),     counts::read(kDeliveries), counts::read(kKills),
            counts::read(kRaids), counts::read(kColony),     counts::read(kHives)};
}

NewRecords settle(const Figures& game) {
    NewRecords n;
    if (std::isfinite(game.seconds) && game.seconds > stored_seconds()) {
        pf::store_set(kTime, game.seconds);
        n.seconds = true;
    }
    n.deliveries = beat(kDeliveries, game.deliveries);
    n.kills = beat(kKills, game.kills);
    n.raids = beat(kRaids, game.raids);
    n.colony = beat(kColony, game.colony);
    n.hives = beat(kHives, game.hives);
    return n;
}

std::string lasted(float seconds) {
    if (!std::isfinite(seconds) || seconds < 0) seconds = 0;
    if (seconds < 60) return std::to_string(int(seconds)) + " s";
    // The fraction is dropped, so 119 seconds reads "1 min". The cap keeps the conversion to int
    // in range.
    return std::to_string(int(std::min(seconds / 60.0f, 1.0e6f))) + " min";
}

void erase_records() {
    // Written as a float, as settle writes it and stored_seconds reads it.
    pf::store_set(kTime, 0.0f);
    for (const char* k : {kDeliveries, kKills, kRaids, kColony, kHives}) pf::store_set(k, 0);
}

}  // namespace goals

void records::on_create() {
    refresh();
}

void records::on_tick() {
    refresh();
}

void records::refresh() {
    const goals::Figures b = goals::best();
    time = b.seconds;
    deliveries = b.deliveries;
    kills = b.kills;
    raids = b.raids;
    colony = b.colony;
    hives = b.hives;
    if (pf::Object* t = text.get()) {
        t->set_active(time > 0);
        if (time > 0) pf::set_text(text, "Best: " + goals::lasted(time));
    }
}

// The world snapshot's reader and writer, walking the tables of
// snapshot_layout: the meadow rebuilt from the store, and written into it.
//
// [SECTION] store access and the restored kinds
// [SECTION] the reader
// [SECTION] the writer
#include "persistence/adm.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <optional>
#include <string>

#include "ants/un.hpp"
#include "ants/unh.hpp"
#include "ants/unr.hpp"
#include "ants/unv.hpp"
#include "base/scene_number.hpp"
#include "colony/manager.hpp"
#include "enemies/atacamanager.hpp"
#include "enemies/beehome.hpp"
#include "enemies/phome.hpp"
#include "enemies/raid.hpp"
#include "expedition/clcvragh.hpp"
#include "food/eat.hpp"
#include "food/sot.hpp"
#include "platform/decimal.hpp"

namespace {

using snapshot::Kind;
using snapshot::Record;

constexpr float kSavePeriod = 45;             // seconds of game time between two periodic saves
constexpr int kNewFood = 25;                  // food items a meadow without any gets
constexpr int kFoodXLo = -38, kFoodXHi = 36;  // their whole-number places, both ends included
constexpr int kFoodYLo = -18, kFoodYHi = 16;
constexpr pf::Vec3 kRestPlace{0, 0, -20};  // where the snapshot object rests once done

// ---------------------------------------------------------------------------
// [SECTION] store access and the restored kinds
// ---------------------------------------------------------------------------

/// A numbered key built in place: the stem and the decimal index.
class KeyName {
  public:
    std::string_view operator()(const char* stem, int index) {
        const size_t n = std::strlen(stem);
        if (n + 12 > sizeof buf_) return stem;  // no stem is this long
        std::memcpy(buf_, stem, n);
        auto [end, ec] = std::to_chars(buf_ + n, buf_ + sizeof buf_, index);
        (void)ec;
        return {buf_, size_t(end - buf_)};
    }

  private:
    char buf_[48];
};

/// Writes a value through the key's handle, resolving the name into the
/// handle when it is not yet resolved or has gone stale (the store was wiped).
void put(pf::Store& st, pf::Store::Slot& slot, const char* name, pf::StoreValue v) {
    if (!st.set(slot, v)) slot = st.set(name, v);
}

/// A stored value as the reader takes it: a missing key, or one of the other
/// type, reads 0.
int int_of(const std::optional<pf::StoreValue>& v) {
    return v && !v->is_float ? v->i : 0;
}
float float_of(const std::optional<pf::StoreValue>& v) {
    return v && v->is_float ? v->f : 0.0f;
}

/// A stored float as the reader takes it: not a number or infinite reads as
/// a missing key, 0, so no copy starts at an unreachable place or timer.
float finite(float v) {
    return std::isfinite(v) ? v : 0.0f;
}

/// How far a place read back may lie from the meadow's centre along its
/// axis: the meadow and its hedge; 0 for a value that is no place.
float place_bound(float Record::*m) {
    if (m == &Record::x || m == &Record::tx) return values::meadow::kKeepHalfWidth;
    if (m == &Record::y || m == &Record::ty) return values::meadow::kKeepHalfHeight;
    return 0;
}

// The colony's fields of one kind that the restore sets for levels 1 and 2.
struct ColonyKind {
    int code;                                    // kind code: 1 scout .. 4 hunter
    int adm::*level;                             // the kind level read from the store
    int adm::*slider_base;                       // cm, cr, cv, ch
    bool scout_price;                            // level 1 sets the upgrade price to base x 2
    const char* text[2][2];  // [level 1, 2][stats, preview]; null: the stats text
};

// Texts are the restore's own: they have the upgrade's wording and differ
// from the upgrade's texts only in blanks.
// clang-format off
const ColonyKind kColonyKinds[] = {
    {1, &adm::lvlm, &adm::cm, true,
     {{" Speed:1.5 \n HP:-- \n Damage:--   ", " Speed:1.5 +0.3 \n HP:-- \n Damage:--   "},
      {" Speed:1.8 \n HP:-- \n Damage:--", nullptr}}},
    {2, &adm::lvlr, &adm::cr, false,
     {{" Speed:0.9 \n HP:7 \n Damage:1   ", " Speed:0.9 +0.1 \n HP:7 +3 \n Damage:1   "},
      {" Speed:1.0 \n HP:10 \n Damage:1   ", nullptr}}},
    {3, &adm::lvlv, &adm::cv, false,
     {{" Speed:0.7 \n HP:15 \n Damage:2   ", " Speed:0.7 +0.2 \n HP:15 +5\n Damage:2 +1 "},
      {" Speed:0.9 \n HP:20 \n Damage:3  ", nullptr}}},
    {4, &adm::lvlh, &adm::ch, false,
     {{" Speed:0.9 \n HP:18 \n Damage:2  ", " Speed:0.9 +0.1\n HP:18 +7\n Damage:2 +1 "},
      {" Speed:1.0 \n HP:25 \n Damage:3   ", nullptr}}},
};
// clang-format on

int doubled(int v) {
    const long long d = 2LL * v;
    return d > INT32_MAX ? INT32_MAX : d < INT32_MIN ? INT32_MIN : int(d);
}

void set_slider_max(const pf::Ref& r, float max) {
    if (pf::Object* o = r.get(); o && o->widget) o->widget->max = max;
}

/// Writes the template stats of kind `code` at `level` (the table newly
/// hatched ants get) on the kind's template.
void template_stats(const pf::Ref& tpl, int code, int level) {
    const manager::LevelRow* row = manager::level_row(code, level);
    pf::Object* t = tpl.get();
    if (!row || !t) return;
    auto stats = [&](auto* b) {
        if (!b) return;
        b->speed = row->speed;
        // The template's level goes with its stats: an ant hatched after a
        // restart is stored with the level it was hatched at.
        b->lvl = level;
    };
    switch (code) {
        case 1:
            stats(t->get<un>());
            break;
        case 2:
            if (unr* w = t->get<unr>()) {
                stats(w);
                w->hp = row->hp;
                if (row->damage > 0) w->damage = row->damage;
                if (row->eatdamm > 0) w->eatdamm = row->eatdamm;
            }
            break;
        case 3:
            if (unv* d = t->get<unv>()) {
                stats(d);
                d->hp = row->hp;
                d->damage = row->damage;
            }
            break;
        default:
            if (unh* h = t->get<unh>()) {
                stats(h);
                h->hp = row->hp;
                h->damage = row->damage;
            }
            break;
    }
}

}  // namespace

// ---------------------------------------------------------------------------
// [SECTION] the reader
// ---------------------------------------------------------------------------

int adm::records_of(const Kind& kind) {
    const int stored = pf::store_int(kind.count);
    if (stored > most) {
        pf::log_error("snapshot: \"" + std::string(kind.count) + "\" holds " +
                      std::to_string(stored) + " " + kind.what + "; restoring the first " +
                      std::to_string(most));
        return most;
    }
    return stored;  // a negative count restores nothing
}

void adm::read_record(const Kind& kind, int index, Record& r, const snapshot::Variant*& variant,
                      pf::Store::Slot* slots) {
    pf::Store& st = pf::engine().store();
    KeyName name;
    // Every key looked up leaves its handle for the writer.
    auto look = [&](size_t j) {
        slots[j] = st.slot(name(kind.keys[j].stem, index));
        return st.get(slots[j]);
    };
    int code = 0;
    for (size_t j = 0; j < kind.keys.size(); ++j)
        if (kind.keys[j].i == &Record::variant) code = int_of(look(j));
    variant = &snapshot::variant_read(kind, code);
    r.variant = variant->code;
    for (size_t j = 0; j < kind.keys.size(); ++j) {
        const snapshot::Key& k = kind.keys[j];
        if (k.i == &Record::variant || !snapshot::holds(k, r.variant)) continue;
        const std::optional<pf::StoreValue> v = look(j);
        if (k.i && k.older && !v)
            r.*k.i = st.get_int(name(k.older, index));
        else if (k.i)
            r.*k.i = int_of(v);
        else
            r.*k.f = within(k, finite(float_of(v)), index);
    }
}

float adm::within(const snapshot::Key& k, float v, int index) {
    const float bound = place_bound(k.f);
    if (bound == 0 || (v >= -bound && v <= bound)) return v;
    if (far_places_++ == 0)
        first_far_ = std::string(KeyName()(k.stem, index)) + " = " + pf::shortest(v);
    return std::clamp(v, -bound, bound);
}

void adm::restore_kind(const Kind& kind, int& counter) {
    const int n = records_of(kind);
    const float turned = obj().rot();
    std::vector<pf::Store::Slot>& slots = kind_slots(kind, size_t(std::max(n, 0)));
    slots[0] = pf::engine().store().slot(kind.count);
    const size_t per = kind.keys.size();
    int made = 0;
    for (counter = 0; counter < n; ++counter) {
        Record r;
        const snapshot::Variant* v = nullptr;
        read_record(kind, counter, r, v, &slots[1 + size_t(counter) * per]);
        if (!v->tpl) continue;  // written, never restored
        const pf::Ref& tpl = this->*(v->tpl);
        if (!tpl) continue;
        if (kind.levels) lvl = r.lvl;
        const float rot = kind.turn == snapshot::Turn::Stored  ? r.rot
                          : kind.turn == snapshot::Turn::AsAdm ? turned
                                                               : 0.0f;
        pf::Ref copy = pf::copy(tpl, {r.x, r.y, 0}, rot);
        if (pf::Object* o = copy.get()) {
            kind.restore(*o, r);
            ++made;
        }
        if (r.wave > 0 && copy) wave_members_.emplace_back(r.wave, copy);
    }
    // An ant kind's count is the colony's live count, which its creation
    // hook reads after this one: it counts the ants that came back, not
    // those of a count cut at `most`. The other kinds' counts are written
    // from the meadow at the next save.
    if (kind.colony_count && pf::store_int(kind.count) > made) pf::store_set(kind.count, made);
}

void adm::give_waves() {
    std::vector<std::pair<int, pf::Ref>>& restored = wave_members_;
    pf::Object* r = read.get();
    raid* director = r ? r->get<raid>() : nullptr;
    if (!director || restored.empty()) {
        restored.clear();
        return;
    }
    // By wave number, each wave's members in their records' order; numbers
    // left out (a wave whose insects were not restored) leave no gap.
    std::stable_sort(restored.begin(), restored.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (size_t k = 0; k < restored.size(); ++k) {
        if (k == 0 || restored[k].first != restored[k - 1].first) director->waves.emplace_back();
        director->waves.back().push_back(restored[k].second);
    }
    restored.clear();
}

void adm::new_food() {
    const float turned = obj().rot();
    for (int k = 0; k < kNewFood; ++k) {
        const int x = pf::rnd(kFoodXLo, kFoodXHi);
        const int y = pf::rnd(kFoodYLo, kFoodYHi);
        pf::copy(mash, {float(x), float(y), 0}, turned);
    }
}

void adm::colony_levels() {
    lvlh = pf::store_int("lvlh");
    lvlm = pf::store_int("lvlm");
    lvlr = pf::store_int("lvlr");
    lvlv = pf::store_int("lvlv");
    manager* c = mi ? mi->get<manager>() : nullptr;
    if (c) {
        c->hunters.level = lvlh;
        c->scouts.level = lvlm;
        c->workers.level = lvlr;
        c->defenders.level = lvlv;
    }
    const pf::Ref* templates[] = {&m, &mr, &mv, &mh};
    for (const ColonyKind& k : kColonyKinds) {
        const int level = this->*k.level;
        if (level < 0 || level > 2) continue;  // a level outside the table changes nothing
        template_stats(*templates[k.code - 1], k.code, level);
        if (!c || level == 0) continue;  // level 0 keeps the scene's prices and texts
        const manager::LevelRow* row = manager::level_row(k.code, level);
        const char* stats = k.text[level - 1][0];
        const char* preview = k.text[level - 1][1] ? k.text[level - 1][1] : stats;
        manager::Kind& kind = c->kind(k.code);
        pf::set_text(kind.stats, stats);
        pf::set_text(kind.preview, preview);
        kind.price = row->price;
        const int base = this->*k.slider_base;
        if (level == 1)
            kind.upprice = k.scout_price ? doubled(base) : doubled(kind.upprice);
        else
            kind.upprice = 0;
        set_slider_max(kind.upslider, float(base) * (level == 1 ? 2.0f : 4.0f));
    }
}

void adm::template_values() {
    if (pf::Object* t = bh.get()) {
        if (beehome* h = t->get<beehome>()) {
            h->hp = 80;
            h->tipbool = 0;
        }
        if (clcvragh* mark = t->get<clcvragh>()) mark->ok = 0;
    }
    if (pf::Object* t = sot.get())
        if (::sot* s = t->get<::sot>()) s->hp = 60;
    const std::pair<const pf::Ref*, int> food[] = {
        {&eatp, 20}, {&eatb, 10}, {&mash, 6}, {&jagadka, 15}};
    for (auto [tpl, hp] : food)
        if (pf::Object* t = tpl->get())
            if (eat* f = t->get<eat>()) f->hp = hp;
}

void adm::on_create() {
    // The order of the meadow's rebuild; the copies' creation hooks run after
    // this hook, with the values given here.
    if (pf::store_int(snapshot::kFood.count) < 1)
        new_food();
    else
        restore_kind(snapshot::kFood, iv);
    restore_kind(snapshot::kCarcasses, iv);
    restore_kind(snapshot::kWorkers, iv);
    restore_kind(snapshot::kScouts, iv);
    restore_kind(snapshot::kDefenders, iv);
    restore_kind(snapshot::kHunters, iv);
    restore_kind(snapshot::kInsects, iv);
    give_waves();
    colony_levels();
    restore_kind(snapshot::kHostileAnts, nomerf);
    restore_kind(snapshot::kHives, nomerf);
    restore_kind(snapshot::kHoneycombs, nomerf);
    template_values();
    if (far_places_ > 0)
        pf::log_error("snapshot: " + std::to_string(far_places_) +
                      (far_places_ == 1 ? " place lay" : " places lay") + " off the meadow (" +
                      first_far_ + "); brought back to its edge");
    far_places_ = 0;
    // The colony's creation hook runs after this one and sets 1.5, which holds.
    pf::set_timescale(1);
    obj().set_pos(kRestPlace);
    obj().set_rot(0);
}

// ---------------------------------------------------------------------------
// [SECTION] the writer
// ---------------------------------------------------------------------------

std::vector<pf::Store::Slot>& adm::kind_slots(const Kind& kind, size_t records) {
    const auto kinds = snapshot::write_order();
    slots_.resize(2 + kinds.size());  // the last for a kind outside the write order (none)
    size_t k = 0;
    while (k < kinds.size() && kinds[k] != &kind) ++k;
    std::vector<pf::Store::Slot>& slots = slots_[1 + k];
    const size_t need = 1 + records * kind.keys.size();
    if (slots.size() < need) slots.resize(need);
    return slots;
}

void adm::write_kind(const Kind& kind) {
    pf::Store& st = pf::engine().store();
    eneme.clear();
    records_.clear();
    pf::engine().each_tagged(kind.tag, [&](pf::Object& o) {
        Record r;
        r.variant = snapshot::variant_of(kind, o.name());
        // An object without its kind's behaviour has nothing to keep.
        if (!kind.save(o, r)) return;
        eneme.push_back(o.ref());
        records_.push_back(r);
    });
    schet = int(eneme.size());
    if (&kind == &snapshot::kInsects) number_waves();
    std::vector<pf::Store::Slot>& slots = kind_slots(kind, size_t(schet));
    const size_t per = kind.keys.size();
    if (!kind.colony_count) put(st, slots[0], kind.count, pf::StoreValue{false, schet, 0});
    KeyName name;
    for (nomerf = 0; nomerf < schet; ++nomerf) {
        const Record& r = records_[size_t(nomerf)];
        pf::Store::Slot* slot = &slots[1 + size_t(nomerf) * per];
        for (size_t j = 0; j < per; ++j) {
            const snapshot::Key& k = kind.keys[j];
            if (!snapshot::holds(k, r.variant)) continue;
            const pf::StoreValue v =
                k.i ? pf::StoreValue{false, r.*k.i, 0} : pf::StoreValue{true, 0, r.*k.f};
            if (!st.set(slot[j], v)) slot[j] = st.set(name(k.stem, nomerf), v);
        }
    }
}

void adm::number_waves() {
    pf::Object* r = read.get();
    const raid* director = r ? r->get<raid>() : nullptr;
    if (!director) return;
    for (size_t w = 0; w < director->waves.size(); ++w)
        for (const pf::Ref& member : director->waves[w]) {
            pf::Object* o = member.get();
            if (!o) continue;
            for (size_t k = 0; k < eneme.size(); ++k)
                if (eneme[k].get() == o) records_[k].wave = int(w) + 1;
        }
}

void adm::write() {
    pf::Engine& e = pf::engine();
    pf::Store& st = e.store();
    auto behaviour = [](pf::Object* o, const char* type) {
        return o ? o->behaviour(type) : nullptr;
    };
    snapshot::Sources src;
    src.colony = behaviour(mi.get(), "manager");
    src.raids = behaviour(read.get(), "raid");
    src.nest = behaviour(e.find("ph"), "phome");
    src.swarms = behaviour(e.find("EventSystem"), "atacamanager");

    const auto scalars = snapshot::scalars();
    const auto kinds = snapshot::write_order();
    slots_.resize(2 + kinds.size());
    slots_[0].resize(scalars.size());
    // Room in the frame's write list for as many keys as the last snapshot
    // or the restore had (the list the disk thread hands back may be small).
    size_t keys = 0;
    for (const auto& s : slots_) keys += s.size();
    st.reserve(keys);
    // A source that is missing from the scene keeps its keys as they were.
    for (size_t i = 0; i < scalars.size(); ++i) {
        const snapshot::Scalar& s = scalars[i];
        pf::Behaviour* b = src.*s.from;
        if (!b) continue;
        put(st, slots_[0][i], s.name,
            s.int_value ? pf::StoreValue{false, s.int_value(*b), 0}
                        : pf::StoreValue{true, 0, s.float_value(*b)});
    }
    for (const Kind* k : kinds) write_kind(*k);
    eneme.clear();
}

void adm::on_tick() {
    t -= pf::dt();
    if (t < 0) {
        write();
        t = kSavePeriod;
    }
}

void adm::save() {
    write();
    pf::load_scene(scenes::kMenu);
}

void adm::exidos() {
    write();
    pf::engine().quit();
}

// The world snapshot: when the world scene starts, rebuilds the meadow from
// the store (the starting colony of a new game, the saved meadow of a
// continued one); while it runs, writes the whole meadow into the store every
// 45 s of game time, and on the save-and-menu and save-and-quit buttons.
#pragma once

#include <string>
#include <vector>

#include "persistence/snapshot_layout.hpp"
#include "platform/api.hpp"
#include "scenes/values.hpp"

struct adm : pf::Script<adm> {
    static constexpr const char* kType = "adm";

    // ---- templates the reader copies (scene) ----
    pf::Ref mash;     // colony food item, berry: "e(Clone)"
    pf::Ref jagadka;  // colony food item, seed: "e2(Clone)"
    pf::Ref eatb;     // carcass of a bee or bedbug: "dropit2(Clone)"
    pf::Ref eatp;     // carcass of a spider: "pet(Clone)"
    pf::Ref m;        // scout
    pf::Ref mr;       // worker
    pf::Ref mv;       // defender
    pf::Ref mh;       // hunter
    pf::Ref bee;      // bee: "bee(Clone)"
    pf::Ref clop;     // bedbug: "clop(Clone)"
    pf::Ref pav;      // spider
    pf::Ref antv;     // hostile ant
    pf::Ref bh;       // bee hive
    pf::Ref sot;      // honeycomb

    // ---- what the snapshot reads and writes (scene) ----
    pf::Ref mi;    // the anthill; its manager gives and takes the colony's values
    pf::Ref read;  // the object carrying the raid director `raid`
    int cm = values::snapshot::kSliderBaseScout;   // base of the scout upgrade slider's maximum, s
    int cr = values::snapshot::kSliderBaseWorker;  // the same for workers, s
    int cv = values::snapshot::kSliderBaseDefender;  // the same for defenders, s
    int ch = values::snapshot::kSliderBaseHunter;    // the same for hunters, s
    int most = values::snapshot::kMostRecords;       // most records of one kind a restore makes

    // ---- working values ----
    std::vector<pf::Ref> eneme;  // writer: the objects of the kind being written
    int schet = 0;               // writer: how many objects eneme holds
    int nomerf = 0;  // index of the record being written, or read (hostile ants, hives, honeycombs)
    int iv = 0;      // index of the record being read (food, carcasses, ants, insects)
    int lvl = 0;     // stored level of the ant being restored
    int lvlm = 0, lvlr = 0, lvlv = 0,
        lvlh = 0;  // kind levels read from the store: scouts, workers, defenders, hunters

    void fields(pf::FieldVisitor& v) override {
        v("mash", mash);
        v("jagadka", jagadka);
        v("eatb", eatb);
        v("eatp", eatp);
        v("m", m);
        v("mr", mr);
        v("mv", mv);
        v("mh", mh);
        v("bee", bee);
        v("clop", clop);
        v("pav", pav);
        v("antv", antv);
        v("bh", bh);
        v("sot", sot);
        v("mi", mi);
        v("read", read);
        v("cm", cm);
        v("cr", cr);
        v("cv", cv);
        v("ch", ch);
        v("most", most);
        v("eneme", eneme);
        v("schet", schet);
        v("nomerf", nomerf);
        v("iv", iv);
        v("lvl", lvl);
        v("lvlm", lvlm);
        v("lvlr", lvlr);
        v("lvlv", lvlv);
        v("lvlh", lvlh);
    }
    void handlers(pf::HandlerVisitor& h) override {
        h("save", [this] { save(); });
        h("exidos", [this] { exidos(); });
    }

    void on_create() override;  // rebuilds the meadow from the store
    void on_tick() override;    // the periodic save

    void save();    // writes the snapshot, then opens the main menu
    void exidos();  // writes the snapshot, then quits the game

    /// Writes the whole snapshot into the store (the three saves share it).
    void write();

  private:
    float t = 0;  // seconds of game time until the next periodic save; 0 at creation
    std::vector<snapshot::Record> records_;              // the writer's records of one kind
    std::vector<std::pair<int, pf::Ref>> wave_members_;  // the reader's insects of a wave
    // The writer's keys resolved in the store, so that snapshots write by
    // handle instead of by name: [0] the scalar keys; [1 + k] kind k of the
    // write order, its count key, then its keys record by record. The reader
    // keeps the handles of the keys it reads, so even the first snapshot of a
    // continued game writes its restored records by handle.
    std::vector<std::vector<pf::Store::Slot>> slots_;
    // The reader's places that lay off the meadow and were brought back to
    // its edge: how many, and the first, for the one log line that says so.
    int far_places_ = 0;
    std::string first_far_;

    /// How many records of a kind to read: the stored count, cut to `most`.
    int records_of(const snapshot::Kind& kind);
    /// Reads record `index` of a kind; false when it makes nothing (a variant
    /// that is written and not restored).
    void read_record(const snapshot::Kind& kind, int index, snapshot::Record& r,
                     const snapshot::Variant*& variant, pf::Store::Slot* slots);
    /// A float of record `index` as read: a place is held to the meadow and
    /// its hedge (and counted when it lay further off); other values pass.
    float within(const snapshot::Key& k, float v, int index);
    /// Restores every record of a kind; `counter` is the loop's index field.
    void restore_kind(const snapshot::Kind& kind, int& counter);
    void write_kind(const snapshot::Kind& kind);
    /// The raid wave of each insect record of the writer (records_ of eneme),
    /// numbered as the raid director lists its waves, from 1.
    void number_waves();
    /// Hands the restored insects of each stored wave back to the raid director.
    void give_waves();
    /// The writer's handles of a kind, with room for `records` records.
    std::vector<pf::Store::Slot>& kind_slots(const snapshot::Kind& kind, size_t records);
    void new_food();
    void colony_levels();
    void template_values();
};

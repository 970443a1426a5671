// The store and the journal (the write-ahead log) beside its file: a journal
// of its own, left by a crash, is applied; one that is not its own (another
// save's, or a later state's of the same save beside a backup put back) is
// moved aside, kept byte for byte, and the file is used as it was.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/store.hpp"

namespace fs = std::filesystem;

namespace {

std::string read_file(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

class StoreJournal : public ::testing::Test {
  public:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "antmeadow-journal-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
    }
    void TearDown() override { fs::remove_all(dir); }

    std::string at(const char* name) const { return (dir / name).string(); }

    // Writes `n` keys "k0".."k<n-1>" holding `value` in one frame.
    static void frame(pf::Store& s, int n, int value) {
        for (int i = 0; i < n; ++i) s.set_int("k" + std::to_string(i), value);
        s.commit();
        s.sync();
    }
    // The store file `from` as a crash would leave it now: its file and its
    // journal, copied while it is open.
    void crash_copy(const std::string& from, const std::string& to) const {
        fs::copy_file(from, to, fs::copy_options::overwrite_existing);
        ASSERT_TRUE(fs::exists(from + "-wal"));
        fs::copy_file(from + "-wal", to + "-wal", fs::copy_options::overwrite_existing);
    }
    // The files of the folder whose names start with `start`.
    std::vector<std::string> named(const std::string& start) const {
        std::vector<std::string> out;
        for (auto& e : fs::directory_iterator(dir)) {
            const std::string n = e.path().filename().string();
            if (n.rfind(start, 0) == 0) out.push_back(n);
        }
        return out;
    }

    fs::path dir;
};

TEST_F(StoreJournal, ItsOwnJournalLeftByACrashIsApplied) {
    const std::string path = at("save.db"), crashed = at("crashed.db");
    auto s = pf::Store::file(path, nullptr);
    frame(*s, 50, 1);
    frame(*s, 50, 2);  // both frames wait in the journal
    crash_copy(path, crashed);
    std::string msg;
    auto back = pf::Store::file(crashed, &msg);
    EXPECT_EQ(msg, "");
    EXPECT_EQ(back->size(), 50u);
    EXPECT_EQ(back->get_int("k49"), 2);
    EXPECT_TRUE(named("crashed.db-wal.foreign").empty());
}

// Each case puts a journal that is not the file's own beside it.
struct Foreign {
    const char* what;
    // Makes the player's file at `path` (which the test then expects to read
    // as keys k0..k9 holding 7) and the journal at `path`-wal.
    void (*make)(StoreJournal& t, const std::string& path);
};

void player_file(const std::string& path) {
    auto s = pf::Store::file(path, nullptr);
    for (int i = 0; i < 10; ++i) s->set_int("k" + std::to_string(i), 7);
    s->commit();
    ASSERT_TRUE(s->close());
}

// The journal of store `other`, copied while it is open, to `path`-wal.
void journal_of(const std::string& other, const std::string& path) {
    ASSERT_TRUE(fs::exists(other + "-wal"));
    fs::copy_file(other + "-wal", path + "-wal", fs::copy_options::overwrite_existing);
}

const Foreign kForeign[] = {
    {"another save's journal",
     [](StoreJournal& t, const std::string& path) {
         player_file(path);
         const std::string other = t.at("other.db");
         auto o = pf::Store::file(other, nullptr);
         for (int i = 0; i < 500; ++i) o->set_int("other" + std::to_string(i), i);
         o->commit();
         o->sync();
         journal_of(other, path);
     }},
    {"a later state's journal beside a backup of the same save put back",
     [](StoreJournal& t, const std::string& path) {
         player_file(path);
         const std::string live = t.at("live.db");
         fs::copy_file(path, live);  // the backup is `path`; the game goes on with `live`
         auto s = pf::Store::file(live, nullptr);
         // Enough frames for the journal to be folded into the file more than once.
         for (int f = 0; f < 40; ++f) {
             for (int i = 0; i < 200; ++i)
                 s->set_int("k" + std::to_string(i), f * 1000 + i);  // every key changes
             s->commit();
             s->sync();  // each frame a transaction of its own
         }
         s->set_int("k0", -1);  // and one after the last fold
         s->commit();
         s->sync();
         journal_of(live, path);
     }},
    {"a journal with no stamp beside a stamped save",
     [](StoreJournal& t, const std::string& path) {
         player_file(path);
         // An older save's journal: SQLite's own, written without a stamp.
         const std::string older = t.at("older.db");
         sqlite3* db = nullptr;
         ASSERT_EQ(sqlite3_open(older.c_str(), &db), SQLITE_OK);
         ASSERT_EQ(sqlite3_exec(db,
                                "PRAGMA journal_mode=WAL; CREATE TABLE prefs(key TEXT PRIMARY "
                                "KEY NOT NULL, kind INTEGER NOT NULL, value) WITHOUT ROWID;"
                                "INSERT INTO prefs VALUES('k0', 0, 99)",
                                nullptr, nullptr, nullptr),
                   SQLITE_OK);
         journal_of(older, path);
         sqlite3_close(db);
     }},
};

TEST_F(StoreJournal, AJournalNotItsOwnIsMovedAsideAndTheFileUsedAsItWas) {
    for (const Foreign& c : kForeign) {
        SCOPED_TRACE(c.what);
        const std::string path = at("save.db");
        c.make(*this, path);
        const std::string journal = read_file(path + "-wal");
        std::string msg;
        {
            auto s = pf::Store::file(path, &msg);
            ASSERT_EQ(s->size(), 10u);
            for (int i = 0; i < 10; ++i) EXPECT_EQ(s->get_int("k" + std::to_string(i)), 7);
            EXPECT_EQ(s->unsaved_cause(), pf::StoreCause::none);
            EXPECT_EQ(s->found(), std::vector{pf::StoreCause::foreign_journal});
            s->set_int("k0", 8);  // and the file is written as usual
            s->commit();
            ASSERT_TRUE(s->close());
        }
        EXPECT_EQ(msg.find('\n'), std::string::npos) << msg;
        EXPECT_NE(msg.find("not its own"), std::string::npos) << msg;
        const std::vector<std::string> kept = named("save.db-wal.foreign-");
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_NE(msg.find(kept[0]), std::string::npos) << msg;
        EXPECT_TRUE(read_file(dir / kept[0]) == journal);
        auto again = pf::Store::file(path, &msg);
        EXPECT_EQ(msg, "");
        EXPECT_TRUE(again->found().empty());
        EXPECT_EQ(again->get_int("k0"), 8);
        EXPECT_EQ(again->size(), 10u);
        again->close();
        again.reset();
        for (auto& e : fs::directory_iterator(dir)) fs::remove_all(e.path());
    }
}

// A save written before the journal had a stamp, left with its own journal by
// a crash, still comes back whole (and has a stamp from then on).
TEST_F(StoreJournal, AnOlderSavesOwnJournalIsStillApplied) {
    const std::string path = at("save.db"), crashed = at("crashed.db");
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "PRAGMA journal_mode=WAL; CREATE TABLE prefs(key TEXT PRIMARY KEY NOT "
                           "NULL, kind INTEGER NOT NULL, value) WITHOUT ROWID;",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr),
              SQLITE_OK);
    ASSERT_EQ(
        sqlite3_exec(db, "INSERT INTO prefs VALUES('eat', 0, 321)", nullptr, nullptr, nullptr),
        SQLITE_OK);
    crash_copy(path, crashed);
    sqlite3_close(db);
    std::string msg;
    auto s = pf::Store::file(crashed, &msg);
    EXPECT_EQ(msg, "");
    EXPECT_TRUE(s->found().empty());
    EXPECT_EQ(s->get_int("eat"), 321);
    EXPECT_TRUE(named("crashed.db-wal.foreign").empty());
}

// A journal whose file is gone would be deleted by SQLite: it is kept.
TEST_F(StoreJournal, AJournalWithoutItsFileIsKept) {
    const std::string path = at("save.db"), other = at("other.db");
    auto o = pf::Store::file(other, nullptr);
    frame(*o, 20, 5);
    journal_of(other, path);
    const std::string journal = read_file(path + "-wal");
    std::string msg;
    auto s = pf::Store::file(path, &msg);
    EXPECT_EQ(s->size(), 0u);
    EXPECT_EQ(s->found(), std::vector{pf::StoreCause::foreign_journal});
    const std::vector<std::string> kept = named("save.db-wal.foreign-");
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_TRUE(read_file(dir / kept[0]) == journal);
    EXPECT_NE(msg.find(kept[0]), std::string::npos) << msg;
}

}  // namespace

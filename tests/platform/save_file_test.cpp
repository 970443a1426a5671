// A save exported as a file and read back: every kind of value comes back as
// it was, a store file of an earlier game imports as a save, and a file that
// is no save of ours, a damaged one or one from a newer version is refused
// with the player's reason while the store keeps every key it had.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "platform/save_file.hpp"
#include "platform/store.hpp"

namespace fs = std::filesystem;

namespace {

using Values = std::vector<std::pair<std::string, pf::StoreValue>>;

// A file that can't be opened reads as an empty string, so callers check for a regular file first
// where that matters.
std::string bytes_of(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}
// Replaces whatever the file held. The stream is a temporary, so it is flushed and closed when the
// statement ends, and sql() can open the same file straight after.
void write_bytes(const fs::path& p, const std::string& b) {
    std::ofstream(p, std::ios::binary) << b;
}
// Runs `text` on the database at `p`, which SQLite makes if it isn't there. An ASSERT here leaves
// only this helper: the failure is recorded, but the calling test goes on.
void sql(const fs::path& p, const std::string& text) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(p.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, text.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
}

class SaveFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "antmeadow-save-XXXXXX").string();
        // mkdtemp writes the folder's real name over the X's in place, so `tmpl` must be a
        // writable string and is read only afterwards.
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
        // A game under way: the colony's food, a timer, the snapshot's records.
        store = pf::Store::memory();
        store->set_int("eat", 777);
        store->set_float("upmt", 12.5f);
        store->set_int("ng", 1);
        // Quarter steps are exact in a float (x299 is 74.75), so the tests can compare with plain
        // equality. With the three keys above the store holds 303.
        for (int k = 0; k < 300; ++k) store->set_float("x" + std::to_string(k), float(k) * 0.25f);
        store->commit();
        before = store->all();
    }
    void TearDown() override { fs::remove_all(dir); }

    // Exports the store as it stands; the file's path.
    std::string exported(const char* name = "export.save") {
        const std::string p = (dir / name).string();
        std::string error;
        // EXPECT and not ASSERT: an ASSERT returns nothing, which a function with a result can't
        // do. The path is the same for each call with the same name, so a second export lands on
        // the first.
        EXPECT_TRUE(pf::write_save_file(p, store->all(), &error)) << error;
        return p;
    }

    fs::path dir;
    std::unique_ptr<pf::Store> store;
    Values before;
};

TEST_F(SaveFileTest, ExportThenImportBringsBackEveryValue) {
    // Values that a careless round trip would lose: the lowest integer, a NaN, a float that fixed
    // decimals would round to zero, and a key with quotes, blanks and a letter outside ASCII.
    store->set_int("min", std::numeric_limits<int32_t>::min());
    store->set_float("nan", std::numeric_limits<float>::quiet_NaN());
    store->set_float("tiny", 1e-30f);
    store->set_int("key with \"quotes\", blanks and ü", -1);
    // Taken after the four extra keys, so it holds 307 values where `before` has 303.
    const Values all = store->all();
    const std::string p = exported();
    EXPECT_FALSE(fs::exists(p + ".part")) << "no half file is left beside it";

    // Another device: a fresh game there takes the file.
    auto other = pf::Store::memory();
    // One key that the save also has and one that it lacks: the first must be overwritten, the
    // second must go.
    other->set_int("eat", 5);
    other->set_int("only_here", 1);
    const pf::SaveFile save = pf::read_save_file(p);
    ASSERT_TRUE(save.ok()) << pf::said(save.refused);
    EXPECT_EQ(save.version, pf::kSaveVersion);
    pf::replace_store(*other, save);
    const Values got = other->all();
    ASSERT_EQ(got.size(), all.size()) << "the other game's own keys are gone";
    // Values are paired by position, which needs both stores to list their keys in the same order.
    // The size check above keeps the index in range.
    for (size_t k = 0; k < all.size(); ++k) {
        EXPECT_EQ(got[k].first, all[k].first);
        EXPECT_EQ(got[k].second.is_float, all[k].second.is_float) << all[k].first;
        EXPECT_EQ(got[k].second.i, all[k].second.i) << all[k].first;
        // A NaN is not equal even to itself, so it needs its own check.
        if (std::isnan(all[k].second.f))
            EXPECT_TRUE(std::isnan(got[k].second.f));
        else
            EXPECT_EQ(got[k].second.f, all[k].second.f) << all[k].first;
    }
}

TEST_F(SaveFileTest, ImportReachesTheStoreFileInOneCommit) {
    const std::string p = exported();
    const std::string file = (dir / "store.sqlite").string();
    {
        std::string msg;
        auto target = pf::Store::file(file, &msg);
        target->set_int("eat", 5);
        target->commit();
        pf::replace_store(*target, pf::read_save_file(p));
        // The import is committed like any other change to the store, and the close below ends
        // this store's hold on the file before it is opened again.
        target->commit();
        ASSERT_TRUE(target->close());
    }
    std::string msg;
    // A second store on the same path, so what is read next comes from the file and not from the
    // first one's memory.
    auto reopened = pf::Store::file(file, &msg);
    EXPECT_EQ(reopened->all().size(), before.size());
    EXPECT_EQ(reopened->get_int("eat"), 777);
}

TEST_F(SaveFileTest, AStoreFileOfAnEarlierGameImportsAsASave) {
    // The store file itself, as an earlier version kept it: no save marks.
    const std::string file = (dir / "store.sqlite").string();
    {
        std::string msg;
        auto old = pf::Store::file(file, &msg);
        old->set_int("eat", 321);
        old->set_float("upmt", 3.5f);
        old->commit();
        // Closed before it is read as a save: while a store is open, its latest commits may still
        // lie in the journal beside the file.
        ASSERT_TRUE(old->close());
    }
    const pf::SaveFile save = pf::read_save_file(file);
    ASSERT_TRUE(save.ok()) << pf::said(save.refused);
    // SQLite's user_version is 0 until something sets it, so a file without the mark counts as
    // version 0.
    EXPECT_EQ(save.version, 0);
    pf::replace_store(*store, save);
    EXPECT_EQ(store->get_int("eat"), 321);
    EXPECT_EQ(store->get_float("upmt"), 3.5f);
    // The 303 keys of the game under way have given way to the two in the file.
    EXPECT_EQ(store->size(), 2u);
}

TEST_F(SaveFileTest, AnExportOverwritesAnOldFileWhole) {
    const std::string p = exported();
    store->set_int("eat", 1);
    store->commit();
    exported();
    EXPECT_EQ(pf::read_save_file(p).values.size(), before.size());
    pf::SaveFile again = pf::read_save_file(p);
    // The store already holds 1 here. Had the old export survived, this would bring 777 back.
    pf::replace_store(*store, again);
    EXPECT_EQ(store->get_int("eat"), 1);
}

TEST_F(SaveFileTest, AnExportThatCannotBeWrittenSaysWhyAndLeavesNothing) {
    std::string error;
    // The folder "missing" is never made, so the file can't be opened, and the writer must not
    // make the folder itself.
    EXPECT_FALSE(pf::write_save_file((dir / "missing" / "x.save").string(), before, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(fs::exists(dir / "missing"));
}

// A file offered for import, made from a good export.
struct Offered {
    const char* name;
    // Puts the case's file at `file`, or leaves the path empty. `good` holds the bytes of a sound
    // export, for cases that spoil one. The lambdas below capture nothing, so they convert to this
    // plain pointer.
    void (*make)(const fs::path& file, const std::string& good);
    pf::StoreCause refused;
};

const Offered kOffered[] = {
    {"a text file", [](const fs::path& p, const std::string&) { write_bytes(p, "eat=777\n"); },
     pf::StoreCause::not_a_save},
    {"an empty file", [](const fs::path& p, const std::string&) { write_bytes(p, ""); },
     pf::StoreCause::not_a_save},
    {"a folder", [](const fs::path& p, const std::string&) { fs::create_directory(p); },
     pf::StoreCause::save_unreadable},
    {"no file at all", [](const fs::path&, const std::string&) {}, pf::StoreCause::save_unreadable},
    {"another program's database",
     [](const fs::path& p, const std::string&) {
         sql(p, "CREATE TABLE notes(body TEXT); INSERT INTO notes VALUES('hello');");
     },
     pf::StoreCause::not_a_save},
    {"another program's file with a table named prefs",
     [](const fs::path& p, const std::string&) {
         // The table has the right name and columns, so only the foreign application_id tells it
         // apart.
         sql(p,
             "PRAGMA application_id=1234; CREATE TABLE prefs(key TEXT, kind INTEGER, value);"
             "INSERT INTO prefs VALUES('eat', 0, 5);");
     },
     pf::StoreCause::not_a_save},
    {"a preference table of another layout",
     [](const fs::path& p, const std::string&) {
         // No application_id is set, as in an earlier game's store file, so here the columns must
         // give it away.
         sql(p, "CREATE TABLE prefs(name TEXT, v REAL); INSERT INTO prefs VALUES('eat', 5);");
     },
     pf::StoreCause::not_a_save},
    {"a save of a newer version",
     [](const fs::path& p, const std::string& good) {
         write_bytes(p, good);
         sql(p, "PRAGMA user_version=" + std::to_string(pf::kSaveVersion + 1));
     },
     pf::StoreCause::newer_save},
    {"a save cut short",
     [](const fs::path& p, const std::string& good) {
         // SQLite's header, the first 100 bytes, survives the cut, so the file still looks like a
         // save and counts as damaged, not as foreign.
         write_bytes(p, good.substr(0, good.size() / 2));
     },
     pf::StoreCause::save_damaged},
    {"a save with a page overwritten",
     [](const fs::path& p, const std::string& good) {
         std::string b = good;
         // Overwrites bytes 4104 to 8095, or up to the end of a shorter file. The first 4096
         // bytes, header included, stay whole.
         for (size_t k = 4096 + 8; k < b.size() && k < 4096 + 4000; ++k) b[k] = char(0xA5);
         write_bytes(p, b);
     },
     pf::StoreCause::save_damaged},
    {"a save with a row that is no value of ours",
     [](const fs::path& p, const std::string& good) {
         write_bytes(p, good);
         // Kind 0 marks a whole number, but the value is text. The key is new, so the insert can't
         // clash with a row already there. One such row refuses the whole save.
         sql(p, "INSERT INTO prefs VALUES('eat2', 0, 'lots')");
     },
     pf::StoreCause::save_damaged},
    {"a save with no game in it",
     [](const fs::path& p, const std::string& good) {
         write_bytes(p, good);
         // The marks and the table stay; only the rows go.
         sql(p, "DELETE FROM prefs");
     },
     pf::StoreCause::no_game},
};

class RefusedImportTest : public SaveFileTest, public ::testing::WithParamInterface<Offered> {};

TEST_P(RefusedImportTest, IsRefusedWithItsReasonAndTheGameIsKept) {
    const std::string good = bytes_of(exported());
    const fs::path offered = dir / "offered.save";
    GetParam().make(offered, good);
    // The folder and the absent file have no bytes to compare, so they are left out here and in
    // the last check.
    const std::string was = fs::is_regular_file(offered) ? bytes_of(offered) : "";

    const pf::SaveFile save = pf::read_save_file(offered.string());
    EXPECT_FALSE(save.ok());
    EXPECT_EQ(save.refused, GetParam().refused);
    EXPECT_TRUE(save.values.empty()) << "nothing of it is taken";
    // For a damaged file this reads "The save was not imported: it is damaged. Your game is kept
    // as it was."
    EXPECT_EQ(pf::refusal_text(save),
              "The save was not imported: " + std::string(pf::said(GetParam().refused)) +
                  ". Your game is kept as it was.");
    EXPECT_EQ(store->all().size(), before.size());
    EXPECT_EQ(store->get_int("eat"), 777);
    if (fs::is_regular_file(offered)) {
        EXPECT_EQ(bytes_of(offered), was) << "the file is left as it was";
    }
}

INSTANTIATE_TEST_SUITE_P(Files, RefusedImportTest, ::testing::ValuesIn(kOffered),
                         [](const auto& info) {
                             std::string n;
                             // A test name may hold only letters, digits and underscores, so "a
                             // save cut short" becomes a_save_cut_short. Two case names must not
                             // differ in punctuation alone, or their test names would clash. The
                             // cast is needed because isalnum is undefined for negative chars.
                             for (const char* c = info.param.name; *c; ++c)
                                 n += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             return n;
                         });

}  // namespace

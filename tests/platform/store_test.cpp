// The preference store on its SQLite file: values come back as written, odd
// keys are kept verbatim, a damaged file is moved aside (never lost) and the
// game starts empty, and a kill at any moment leaves a complete frame.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "child_clock.hpp"
#include "platform/random.hpp"
#include "platform/store.hpp"

extern char** environ;

namespace fs = std::filesystem;

namespace {

constexpr const char* kChildEnv = "ANTMEADOW_STORE_KILL_CHILD";
constexpr int kKeysPerFrame = 5000;

std::string frame_key(int i) {
    return "k" + std::to_string(i);
}

// The kill test's child: this same binary started with kChildEnv set. It
// continues from the frame on disk and commits frame after frame, every key of
// frame N holding N, until it is killed.
[[noreturn]] void child_writes_frames(const char* path) {
    std::string msg;
    auto store = pf::Store::file(path, &msg);
    if (!store) std::_Exit(3);
    int n = store->get_int(frame_key(0));
    for (;;) {
        ++n;
        for (int i = 0; i < kKeysPerFrame; ++i) store->set_int(frame_key(i), n);
        store->commit();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

const bool kIsChild = [] {
    if (const char* p = std::getenv(kChildEnv)) child_writes_frames(p);
    return false;
}();

std::string read_file(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

class StoreFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "antmeadow-store-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
        path = (dir / "prefs.db").string();
    }
    void TearDown() override { fs::remove_all(dir); }

    std::unique_ptr<pf::Store> open(std::string* msg = nullptr) {
        std::string m;
        auto s = pf::Store::file(path, &m, options);
        if (msg) *msg = m;
        return s;
    }
    // The files next to the store whose name says it was moved aside.
    std::vector<fs::path> moved_aside() const {
        std::vector<fs::path> out;
        for (auto& e : fs::directory_iterator(dir)) {
            std::string n = e.path().filename().string();
            if (n.rfind("prefs.db.broken-", 0) == 0 && n.find("-wal") == std::string::npos &&
                n.find("-shm") == std::string::npos)
                out.push_back(e.path());
        }
        return out;
    }
    void make_sqlite(const char* sql) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    }

    fs::path dir;
    std::string path;
    pf::Store::FileOptions options;  // how the store writes (its own thread by default)
};

TEST_F(StoreFileTest, ValuesAndOddKeysSurviveReopening) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Keys that would break a store that pasted them into SQL text.
    const std::vector<std::string> odd = {
        "it's", "\"quoted\"", "'); DROP TABLE prefs; --",    "a;b", "ключ",
        "",     "sp ace",     std::string("nul\0inside", 10)};
    {
        std::string msg;
        auto s = open(&msg);
        ASSERT_TRUE(s);
        EXPECT_EQ(msg, "");
        s->set_int("hp", 7);
        s->set_int("min", std::numeric_limits<int32_t>::min());
        s->set_int("max", std::numeric_limits<int32_t>::max());
        s->set_float("speed", 1.5f);
        s->set_float("tiny", 1e-38f);
        s->set_float("third", 1.0f / 3.0f);
        s->set_float("inf", -std::numeric_limits<float>::infinity());
        s->set_float("nan", nan);
        for (size_t i = 0; i < odd.size(); ++i) s->set_int(odd[i], int(i) + 100);
        s->commit();
        s->set_int("hp", 8);     // a later frame wins
        s->set_float("hp2", 2);  // a key once an int, now a float
        s->set_int("hp2", 3);
        s->set_float("hp2", 4.25f);
        s->commit();
    }
    auto s = open();
    ASSERT_TRUE(s);
    EXPECT_EQ(s->get_int("hp"), 8);
    EXPECT_EQ(s->get_int("min"), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(s->get_int("max"), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(s->get_float("speed"), 1.5f);
    EXPECT_EQ(s->get_float("tiny"), 1e-38f);
    EXPECT_EQ(s->get_float("third"), 1.0f / 3.0f);
    EXPECT_EQ(s->get_float("inf"), -std::numeric_limits<float>::infinity());
    EXPECT_TRUE(std::isnan(s->get_float("nan")));
    EXPECT_EQ(s->get_float("hp2"), 4.25f);
    EXPECT_EQ(s->get_int("hp2"), 0);  // a float read as an integer is 0
    EXPECT_EQ(s->get_int("missing"), 0);
    for (size_t i = 0; i < odd.size(); ++i) EXPECT_EQ(s->get_int(odd[i]), int(i) + 100) << i;
    EXPECT_EQ(s->size(), 9u + odd.size());
}

TEST_F(StoreFileTest, WipeDeletesEveryKeyInFrameOrder) {
    {
        auto s = open();
        s->set_int("a", 1);
        s->set_int("b", 2);
        s->commit();
        s->set_int("a", 5);
        s->wipe();  // drops this frame's earlier writes too
        s->set_int("c", 3);
        s->commit();
        s->set_int("d", 4);
        s->commit();
        s->sync();
        EXPECT_EQ(s->size(), 2u);
    }
    auto s = open();
    auto all = s->all();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].first, "c");
    EXPECT_EQ(all[1].first, "d");
    EXPECT_FALSE(s->has("a"));
}

TEST_F(StoreFileTest, WritesWithoutCommitNeverReachTheFile) {
    {
        auto s = open();
        s->set_int("kept", 1);
        s->commit();
        s->set_int("lost", 1);  // the frame never ended
    }
    auto s = open();
    EXPECT_TRUE(s->has("kept"));
    EXPECT_FALSE(s->has("lost"));
}

struct Damage {
    const char* name;
    const char* sql;       // an SQLite file made with this, or
    const char* garbage;   // a file of these bytes
    const char* says;      // part of the message
    pf::StoreCause found;  // what the store finds
};

class DamagedStoreTest : public StoreFileTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedStoreTest, IsMovedAsideReportedAndTheStoreStartsEmpty) {
    const Damage& d = GetParam();
    if (d.sql) {
        make_sqlite(d.sql);
    } else {
        std::ofstream(path, std::ios::binary) << d.garbage;
    }
    std::string before = read_file(path);
    std::string msg;
    {
        auto s = open(&msg);
        ASSERT_TRUE(s);
        EXPECT_EQ(s->size(), 0u);
        EXPECT_EQ(s->found(), std::vector{d.found});
        EXPECT_EQ(s->unsaved_cause(), pf::StoreCause::none);
        s->set_int("fresh", 1);
        s->commit();
    }
    EXPECT_NE(msg.find(path), std::string::npos) << msg;
    EXPECT_NE(msg.find(d.says), std::string::npos) << msg;
    EXPECT_NE(msg.find("moved to"), std::string::npos) << msg;
    auto moved = moved_aside();
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_NE(msg.find(moved[0].string()), std::string::npos) << msg;
    EXPECT_TRUE(read_file(moved[0]) == before);  // kept byte for byte
    // The fresh file works and opens quietly.
    auto s = open(&msg);
    EXPECT_EQ(msg, "");
    EXPECT_TRUE(s->found().empty());
    EXPECT_EQ(s->get_int("fresh"), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Files, DamagedStoreTest,
    ::testing::Values(Damage{"garbage", nullptr, "this is no database, only a few words of text\n",
                             "not", pf::StoreCause::damaged},
                      Damage{"binary", nullptr,
                             "SQLite format 3\0\x10\x00\x01\x01 broken header and more", "not",
                             pf::StoreCause::damaged},
                      Damage{"wrong_table", "CREATE TABLE scores(name TEXT, points INTEGER)",
                             nullptr, "scores", pf::StoreCause::not_a_store},
                      Damage{"wrong_layout", "CREATE TABLE prefs(k TEXT, v INTEGER)", nullptr,
                             "layout", pf::StoreCause::not_a_store}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StoreFileTest, EmptyFileBecomesAFreshStoreQuietly) {
    std::ofstream(path, std::ios::binary).flush();
    std::string msg;
    auto s = open(&msg);
    ASSERT_TRUE(s);
    EXPECT_EQ(msg, "");
    EXPECT_TRUE(moved_aside().empty());
}

TEST_F(StoreFileTest, SecondDamagedFileGetsItsOwnName) {
    for (int round = 0; round < 2; ++round) {
        std::ofstream(path, std::ios::binary) << "junk " << round;
        ASSERT_TRUE(open());
    }
    EXPECT_EQ(moved_aside().size(), 2u);
}

// What the file holds, read with SQLite itself beside the store's own
// connection: every key with its value, sorted by key.
std::vector<std::pair<std::string, pf::StoreValue>> file_rows(const std::string& path) {
    std::vector<std::pair<std::string, pf::StoreValue>> out;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        ADD_FAILURE() << "the store file cannot be read";
        sqlite3_close(db);
        return out;
    }
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT key, kind, value FROM prefs ORDER BY key", -1, &st, nullptr);
    while (st && sqlite3_step(st) == SQLITE_ROW) {
        pf::StoreValue v;
        v.is_float = sqlite3_column_int(st, 1) == 1;
        if (!v.is_float)
            v.i = sqlite3_column_int(st, 2);
        else if (sqlite3_column_type(st, 2) == SQLITE_NULL)
            v.f = std::numeric_limits<float>::quiet_NaN();
        else
            v.f = float(sqlite3_column_double(st, 2));
        out.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), v);
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return out;
}

// Values the same when their bits are: 0 and -0 differ, a not-a-number
// equals a not-a-number.
bool same_value(const pf::StoreValue& a, const pf::StoreValue& b) {
    if (a.is_float != b.is_float) return false;
    if (!a.is_float) return a.i == b.i;
    if (std::isnan(a.f) || std::isnan(b.f)) return std::isnan(a.f) && std::isnan(b.f);
    return a.f == b.f && std::signbit(a.f) == std::signbit(b.f);
}

// One step of a frame sequence: a write by name or through the key's handle
// (taken at its first write by name), a wipe, or the end of a frame.
struct Step {
    enum { Int, Float, Handle, Wipe, Commit } what;
    const char* key = "";
    int32_t i = 0;
    float f = 0;
};
Step int_(const char* k, int32_t v) {
    return {Step::Int, k, v, 0};
}
Step float_(const char* k, float v) {
    return {Step::Float, k, 0, v};
}
Step handle(const char* k, int32_t v) {
    return {Step::Handle, k, v, 0};
}
const Step kWipe{Step::Wipe}, kCommit{Step::Commit};

struct Frames {
    const char* name;
    std::vector<Step> steps;
};

class StoreFramesTest : public StoreFileTest, public ::testing::WithParamInterface<Frames> {
  protected:
    void check_frames();
};
// The same frames written without a writer thread, at each commit (the web).
class StoreFramesInlineTest : public StoreFramesTest {
  protected:
    void SetUp() override {
        StoreFramesTest::SetUp();
        options.writer_thread = false;
    }
};

// A write that leaves a value as it is may be left out of the frame; after
// every frame the file must still hold exactly what the memory holds.
TEST_P(StoreFramesTest, FileHoldsWhatTheMemoryHoldsAfterEveryFrame) {
    check_frames();
}
TEST_P(StoreFramesInlineTest, FileHoldsWhatTheMemoryHoldsAfterEveryFrame) {
    check_frames();
}

void StoreFramesTest::check_frames() {
    auto s = open();
    ASSERT_TRUE(s);
    std::vector<std::pair<std::string, pf::Store::Slot>> handles;
    int frame = 0;
    for (const Step& st : GetParam().steps) {
        switch (st.what) {
            case Step::Int:
                handles.emplace_back(st.key, s->set(st.key, pf::StoreValue{false, st.i, 0}));
                break;
            case Step::Float:
                handles.emplace_back(st.key, s->set(st.key, pf::StoreValue{true, 0, st.f}));
                break;
            case Step::Handle: {
                bool found = false;
                for (auto& [k, h] : handles)
                    if (k == st.key) found = s->set(h, pf::StoreValue{false, st.i, 0});
                ASSERT_TRUE(found) << st.key;
                break;
            }
            case Step::Wipe:
                s->wipe();
                handles.clear();
                break;
            case Step::Commit: {
                s->commit();
                if (options.writer_thread) s->sync();  // without a thread the commit wrote it
                ++frame;
                const auto mem = s->all();
                const auto disk = file_rows(path);
                ASSERT_EQ(disk.size(), mem.size()) << "frame " << frame;
                for (size_t k = 0; k < mem.size(); ++k) {
                    EXPECT_EQ(disk[k].first, mem[k].first) << "frame " << frame;
                    EXPECT_TRUE(same_value(disk[k].second, mem[k].second))
                        << mem[k].first << " in frame " << frame;
                }
                break;
            }
        }
    }
}

const float kNan = std::numeric_limits<float>::quiet_NaN();

const auto kFrames = ::testing::Values(
    Frames{"SameValueInALaterFrame",
           {int_("a", 5), float_("b", 1.5f), kCommit, int_("a", 5), float_("b", 1.5f), int_("c", 1),
            kCommit}},
    Frames{"ChangedAndChangedBackInOneFrame",
           {int_("a", 5), kCommit, int_("a", 6), int_("a", 5), kCommit, int_("a", 6), kCommit}},
    Frames{"NewKeyHoldingZero", {int_("zero", 0), float_("fzero", 0), kCommit}},
    Frames{"IntegerZeroBecomesFloatZero", {int_("a", 0), kCommit, float_("a", 0), kCommit}},
    Frames{"ZeroBecomesNegativeZero", {float_("a", 0), kCommit, float_("a", -0.0f), kCommit}},
    Frames{"NotANumberAgain", {float_("a", kNan), kCommit, float_("a", kNan), kCommit}},
    Frames{"SameValueAfterAWipe",
           {int_("a", 5), int_("b", 2), kCommit, kWipe, int_("a", 5), kCommit}},
    Frames{"SameValueWrittenThenWipedInOneFrame",
           {int_("a", 5), kCommit, int_("a", 5), kWipe, int_("a", 5), kCommit}},
    Frames{"ThroughHandles",
           {int_("a", 1), int_("b", 2), kCommit, handle("a", 3), handle("b", 2), kCommit,
            handle("a", 3), handle("a", 4), kCommit}});
INSTANTIATE_TEST_SUITE_P(Writes, StoreFramesTest, kFrames,
                         [](const auto& info) { return std::string(info.param.name); });
INSTANTIATE_TEST_SUITE_P(Writes, StoreFramesInlineTest, kFrames,
                         [](const auto& info) { return std::string(info.param.name); });

// Without a writer thread the page is told after every commit that reached
// the file (it copies the file into the browser's storage), and only then.
TEST_F(StoreFileTest, InlineWriterTellsOfEveryFrameItWrote) {
    int told = 0;
    options.writer_thread = false;
    options.on_written = [&told] { ++told; };
    {
        auto s = open();
        ASSERT_TRUE(s);
        s->commit();
        EXPECT_EQ(told, 0) << "an empty frame writes nothing";
        s->set_int("a", 1);
        s->set_float("b", 2.5f);
        s->commit();
        EXPECT_EQ(told, 1);
        EXPECT_EQ(file_rows(path).size(), 2u) << "on disk at the commit, with no sync";
        s->set_int("a", 2);
        s->commit();
        EXPECT_EQ(told, 2);
    }
    auto again = open();
    EXPECT_EQ(again->get_int("a"), 2);
    EXPECT_EQ(again->get_float("b"), 2.5f);
}

// A page that keeps its journal elsewhere has the frames folded at each
// commit and written only when it syncs the store (before it copies the
// file): any number of frames become one write, and the file then holds the
// last of them. Closing writes what still waits.
TEST_F(StoreFileTest, FramesWaitForTheSyncWhenAskedTo) {
    int told = 0;
    options.writer_thread = false;
    options.write_when_synced = true;
    options.on_written = [&told] { ++told; };
    {
        auto s = open();
        ASSERT_TRUE(s);
        for (int frame = 1; frame <= 50; ++frame) {
            s->set_int("a", frame);
            s->set_int("k" + std::to_string(frame), frame);
            if (frame % 7 == 0) s->set_int("k1", -frame);  // an old key again
            s->commit();
        }
        EXPECT_EQ(told, 0);
        EXPECT_TRUE(file_rows(path).empty()) << "nothing is written before the sync";
        s->sync();
        EXPECT_EQ(told, 1) << "fifty frames, one write";
        // Keys new and old, into a batch that grew frame by frame.
        const auto rows = file_rows(path), memory = s->all();
        ASSERT_EQ(rows.size(), 51u);
        for (size_t k = 0; k < rows.size(); ++k) {
            EXPECT_EQ(rows[k].first, memory[k].first);
            EXPECT_EQ(rows[k].second.i, memory[k].second.i) << rows[k].first;
        }
        s->wipe();
        s->set_int("b", 7);
        s->commit();
        EXPECT_EQ(file_rows(path).size(), 51u);
    }
    auto again = open();
    EXPECT_EQ(again->all().size(), 1u) << "closing wrote the wipe and what followed it";
    EXPECT_EQ(again->get_int("b"), 7);
}

// The file is written, but the place that keeps it refuses it (a browser in
// private mode, or its storage full): the player is told why, for as long as
// it lasts, and the file still holds every frame.
TEST_F(StoreFileTest, APlaceThatRefusesTheFileIsNamedWhileTheFileIsWritten) {
    pf::StoreCause refusal = pf::StoreCause::browser_refuses;
    options.writer_thread = false;
    options.refused = [&refusal] { return refusal; };
    auto s = open();
    ASSERT_TRUE(s);
    EXPECT_EQ(s->unsaved_cause(), pf::StoreCause::browser_refuses);
    s->set_int("a", 1);
    s->commit();
    EXPECT_EQ(file_rows(path).size(), 1u);
    refusal = pf::StoreCause::browser_full;
    EXPECT_EQ(s->unsaved_cause(), pf::StoreCause::browser_full);
    refusal = pf::StoreCause::none;
    EXPECT_EQ(s->unsaved_cause(), pf::StoreCause::none);
}

TEST(StoreHandle, WritesItsOwnKeyUntilTheStoreIsWiped) {
    auto s = pf::Store::memory();
    auto other = pf::Store::memory();
    const pf::Store::Slot a = s->set("a", {false, 1, 0});
    const pf::Store::Slot b = s->set("b", {true, 0, 2.5f});
    const pf::Store::Slot o = other->set("a", {false, 1, 0});
    EXPECT_TRUE(s->set(a, {false, 7, 0}));
    EXPECT_TRUE(s->set(b, {false, 8, 0}));  // a handle keeps its key, whatever the type
    EXPECT_EQ(s->get_int("a"), 7);
    EXPECT_EQ(s->get_int("b"), 8);
    EXPECT_EQ(s->set("a", {false, 9, 0}).entry, a.entry);  // the same key, the same entry
    // A handle of another store, an empty one, and every one after a wipe write nothing.
    EXPECT_FALSE(s->set(pf::Store::Slot{}, {false, 1, 0}));
    ASSERT_EQ(o.entry, a.entry);
    EXPECT_FALSE(s->set(o, {false, 5, 0}));
    EXPECT_EQ(s->get_int("a"), 9);
    s->wipe();
    EXPECT_FALSE(s->set(a, {false, 3, 0}));
    EXPECT_FALSE(s->has("a"));
    const pf::Store::Slot c = s->set("c", {false, 4, 0});  // entry 0 of the new table
    EXPECT_EQ(c.entry, a.entry);
    EXPECT_FALSE(s->set(a, {false, 3, 0}));
    EXPECT_EQ(s->get_int("c"), 4);
    EXPECT_EQ(s->size(), 1u);
}

// Frames still waiting for the disk keep their key names when a wipe drops
// the memory's table (long names, so a name freed too soon is caught by the
// address sanitizer).
TEST_F(StoreFileTest, FramesWaitingForTheDiskSurviveAWipe) {
    auto name = [](int frame, int k) {
        return "a rather long key name, frame " + std::to_string(frame) + " key " +
               std::to_string(k);
    };
    {
        auto s = open();
        for (int frame = 0; frame < 6; ++frame) {
            for (int k = 0; k < 2000; ++k) s->set_int(name(frame, k), frame * 10000 + k);
            s->commit();  // the writer is likely still at an earlier frame
            if (frame % 2 == 0) s->wipe();
        }
        s->commit();
        s->sync();
        EXPECT_EQ(s->size(), 2000u);
    }
    auto s = open();
    ASSERT_EQ(s->size(), 2000u);
    for (int k = 0; k < 2000; k += 97) EXPECT_EQ(s->get_int(name(5, k)), 50000 + k);
}

// Kills a writer at random moments; each time the file must hold one complete
// frame (every key the same N), and N never goes backwards.
TEST_F(StoreFileTest, KillAtAnyMomentLeavesACompleteFrame) {
    std::vector<std::string> env_strings;
    for (char** e = environ; *e; ++e) env_strings.emplace_back(*e);
    env_strings.push_back(std::string(kChildEnv) + "=" + path);
    std::vector<char*> envp;
    for (auto& e : env_strings) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string self = fs::read_symlink("/proc/self/exe").string();
    char* argv[] = {self.data(), nullptr};

    pf::Random rng(7);
    int last = 0, advanced = 0;
    for (int kill_no = 0; kill_no < 30; ++kill_no) {
        pid_t pid;
        ASSERT_EQ(posix_spawn(&pid, self.c_str(), nullptr, nullptr, argv, envp.data()), 0);
        // A while of the writer's own work, however busy the machine is.
        child_clock::wait_for_cpu(pid, std::chrono::milliseconds(rng.range(20, 250)));
        ::kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself, status " << status;

        std::string msg;
        auto s = open(&msg);
        ASSERT_TRUE(s);
        ASSERT_EQ(msg, "");
        int n = s->get_int(frame_key(0));
        if (n == 0) {
            ASSERT_EQ(s->size(), 0u) << "kill " << kill_no;
        } else {
            ASSERT_EQ(s->size(), size_t(kKeysPerFrame)) << "kill " << kill_no;
            for (auto& [k, v] : s->all()) ASSERT_EQ(v.i, n) << k << " after kill " << kill_no;
        }
        ASSERT_GE(n, last) << "kill " << kill_no;
        if (n > last) ++advanced;
        last = n;
    }
    EXPECT_GT(advanced, 5);  // the writer got frames through between kills
}

}  // namespace

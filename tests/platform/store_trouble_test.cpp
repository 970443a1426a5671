// The store when its file is in trouble: a path the game can't use gives a
// store in memory that says why and leaves the file alone; a full disk is
// told once, and saving comes back when there is room again; rows that can't
// be read cost only themselves; the write-ahead log stays small.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/log.hpp"
#include "platform/store.hpp"

namespace fs = std::filesystem;

namespace {

std::string read_file(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// ---- a disk that can be made full -------------------------------------------

// A file system between SQLite and the real one that fails every write with
// "disk full" while `full` is set, the way a full disk fails them.
std::atomic<bool> g_full{false};

struct ShimFile {
    sqlite3_file base;
    sqlite3_file* real;  // the real file, right after this one in the same block
};

sqlite3_vfs* g_real = nullptr;
sqlite3_io_methods g_methods{};
sqlite3_vfs g_shim{};

sqlite3_file* real_of(sqlite3_file* f) {
    return reinterpret_cast<ShimFile*>(f)->real;
}

int shim_open(sqlite3_vfs*, const char* name, sqlite3_file* f, int flags, int* out) {
    auto* s = reinterpret_cast<ShimFile*>(f);
    s->real = reinterpret_cast<sqlite3_file*>(s + 1);
    s->base.pMethods = nullptr;
    const int rc = g_real->xOpen(g_real, name, s->real, flags, out);
    if (rc != SQLITE_OK || !s->real->pMethods) return rc;
    if (g_methods.iVersion == 0) {
        const sqlite3_io_methods* m = s->real->pMethods;
        g_methods = *m;
        g_methods.xClose = [](sqlite3_file* f) { return real_of(f)->pMethods->xClose(real_of(f)); };
        g_methods.xRead = [](sqlite3_file* f, void* b, int n, sqlite3_int64 at) {
            return real_of(f)->pMethods->xRead(real_of(f), b, n, at);
        };
        g_methods.xWrite = [](sqlite3_file* f, const void* b, int n, sqlite3_int64 at) {
            if (g_full) return SQLITE_FULL;
            return real_of(f)->pMethods->xWrite(real_of(f), b, n, at);
        };
        g_methods.xTruncate = [](sqlite3_file* f, sqlite3_int64 n) {
            return real_of(f)->pMethods->xTruncate(real_of(f), n);
        };
        g_methods.xSync = [](sqlite3_file* f, int fl) {
            return real_of(f)->pMethods->xSync(real_of(f), fl);
        };
        g_methods.xFileSize = [](sqlite3_file* f, sqlite3_int64* n) {
            return real_of(f)->pMethods->xFileSize(real_of(f), n);
        };
        g_methods.xLock = [](sqlite3_file* f, int l) {
            return real_of(f)->pMethods->xLock(real_of(f), l);
        };
        g_methods.xUnlock = [](sqlite3_file* f, int l) {
            return real_of(f)->pMethods->xUnlock(real_of(f), l);
        };
        g_methods.xCheckReservedLock = [](sqlite3_file* f, int* r) {
            return real_of(f)->pMethods->xCheckReservedLock(real_of(f), r);
        };
        g_methods.xFileControl = [](sqlite3_file* f, int op, void* a) {
            return real_of(f)->pMethods->xFileControl(real_of(f), op, a);
        };
        g_methods.xSectorSize = [](sqlite3_file* f) {
            return real_of(f)->pMethods->xSectorSize(real_of(f));
        };
        g_methods.xDeviceCharacteristics = [](sqlite3_file* f) {
            return real_of(f)->pMethods->xDeviceCharacteristics(real_of(f));
        };
        g_methods.xShmMap = [](sqlite3_file* f, int pg, int sz, int ext, void volatile** p) {
            return real_of(f)->pMethods->xShmMap(real_of(f), pg, sz, ext, p);
        };
        g_methods.xShmLock = [](sqlite3_file* f, int at, int n, int fl) {
            return real_of(f)->pMethods->xShmLock(real_of(f), at, n, fl);
        };
        g_methods.xShmBarrier = [](sqlite3_file* f) {
            real_of(f)->pMethods->xShmBarrier(real_of(f));
        };
        g_methods.xShmUnmap = [](sqlite3_file* f, int del) {
            return real_of(f)->pMethods->xShmUnmap(real_of(f), del);
        };
        // Memory-mapped reads and writes would go round the shim.
        g_methods.iVersion = 2;
        g_methods.xFetch = nullptr;
        g_methods.xUnfetch = nullptr;
    }
    s->base.pMethods = &g_methods;
    return rc;
}

// Makes the shim SQLite's default file system for one test.
class FullDisk {
  public:
    FullDisk() {
        g_real = sqlite3_vfs_find(nullptr);
        g_shim = *g_real;
        g_shim.iVersion = 2;  // no system-call overrides, which would bypass the shim
        g_shim.zName = "antmeadow-full-disk";
        g_shim.szOsFile = int(sizeof(ShimFile)) + g_real->szOsFile;
        g_shim.xOpen = shim_open;
        g_shim.pNext = nullptr;
        sqlite3_vfs_register(&g_shim, 1);
    }
    ~FullDisk() {
        g_full = false;
        sqlite3_vfs_unregister(&g_shim);
        sqlite3_vfs_register(g_real, 1);
    }
};

// ---- a folder of its own, and the log --------------------------------------

class StoreTrouble : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "antmeadow-trouble-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
        path = (dir / "store.sqlite").string();
        pf::set_log_sink([this](pf::LogLevel level, const std::string& line) {
            std::lock_guard<std::mutex> lock(log_mu);
            (level == pf::LogLevel::Error ? errors : infos).push_back(line);
        });
    }
    void TearDown() override {
        pf::set_log_sink(nullptr);
        fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(dir);
    }

    // The names of the files in the folder.
    std::vector<std::string> files() const {
        std::vector<std::string> out;
        for (auto& e : fs::directory_iterator(dir)) out.push_back(e.path().filename().string());
        std::sort(out.begin(), out.end());
        return out;
    }
    void make_store(const std::vector<std::pair<std::string, int>>& keys) {
        auto s = pf::Store::file(path, nullptr);
        for (auto& [k, v] : keys) s->set_int(k, v);
        s->commit();
        ASSERT_TRUE(s->close());
    }
    size_t error_count() {
        std::lock_guard<std::mutex> lock(log_mu);
        return errors.size();
    }

    fs::path dir;
    std::string path;
    std::mutex log_mu;
    std::vector<std::string> errors, infos;
};

// Runs `f` as a user without the powers of root (who may write anywhere), so
// that a read-only folder is read-only; `f` returns what the test checks.
std::string as_plain_user(const std::function<std::string()>& f) {
    if (::geteuid() != 0) return f();
    int fds[2];
    if (::pipe(fds) != 0) return "no pipe";
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        std::string out = "cannot become a plain user";
        if (::setgid(65534) == 0 && ::setuid(65534) == 0) out = f();
        if (::write(fds[1], out.data(), out.size()) < 0) std::_Exit(2);
        std::_Exit(0);
    }
    ::close(fds[1]);
    std::string out;
    char buf[512];
    ssize_t n;
    while ((n = ::read(fds[0], buf, sizeof buf)) > 0) out.append(buf, size_t(n));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return out;
}

// ---- places the game can't save in -----------------------------------------

TEST_F(StoreTrouble, APathThatIsAFolderOrInAMissingFolderGivesAStoreInMemory) {
    struct Case {
        const char* name;
        std::string at;
        pf::StoreCause cause;
    };
    fs::create_directory(dir / "a folder");
    const Case cases[] = {
        {"a folder", (dir / "a folder").string(), pf::StoreCause::path_is_folder},
        {"missing folder", (dir / "no" / "such" / "store.sqlite").string(),
         pf::StoreCause::folder_missing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string msg;
        auto s = pf::Store::file(c.at, &msg);
        ASSERT_TRUE(s);
        EXPECT_EQ(s->unsaved_cause(), c.cause);
        EXPECT_TRUE(s->found().empty());
        EXPECT_NE(msg.find(c.at), std::string::npos) << msg;
        EXPECT_NE(msg.find(pf::said(c.cause)), std::string::npos) << msg;
        EXPECT_EQ(msg.find('\n'), std::string::npos) << msg;
        // It plays on as a store does, in memory.
        s->set_int("hp", 7);
        s->commit();
        s->sync();
        EXPECT_EQ(s->get_int("hp"), 7);
        EXPECT_TRUE(s->close());
    }
    // Nothing was made, moved or deleted.
    EXPECT_EQ(files(), std::vector<std::string>{"a folder"});
    EXPECT_TRUE(fs::is_empty(dir / "a folder"));
}

TEST_F(StoreTrouble, AReadOnlyFolderKeepsItsFileAndTheGameSeesItsProgress) {
    make_store({{"hp", 7}, {"eat", 50}});
    const std::string before = read_file(path);
    ::chown(dir.c_str(), 65534, 65534);
    ::chown(path.c_str(), 65534, 65534);
    fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
    const std::string seen = as_plain_user([&] {
        std::string msg;
        auto s = pf::Store::file(path, &msg);
        if (msg.find("read-only") == std::string::npos) return "message: " + msg;
        if (s->unsaved_cause() != pf::StoreCause::folder_read_only)
            return "unsaved: " + s->unsaved();
        return std::to_string(s->get_int("hp")) + "|" + std::to_string(s->get_int("eat"));
    });
    EXPECT_EQ(seen, "7|50");
    fs::permissions(dir, fs::perms::owner_all);
    EXPECT_EQ(read_file(path), before);
    EXPECT_EQ(files(), std::vector<std::string>{"store.sqlite"});
}

TEST_F(StoreTrouble, AFileAnotherProgramHoldsIsLeftAlone) {
    make_store({{"hp", 7}});
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other,
                           "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE;"
                           "INSERT OR REPLACE INTO prefs VALUES('other', 0, 1)",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    std::string msg;
    auto s = pf::Store::file(path, &msg);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->unsaved_cause(), pf::StoreCause::file_in_use);
    EXPECT_NE(msg.find("another program"), std::string::npos) << msg;
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    s.reset();
    auto again = pf::Store::file(path, &msg);
    EXPECT_EQ(msg, "");
    EXPECT_EQ(again->get_int("hp"), 7);
    EXPECT_EQ(again->get_int("other"), 1);
}

TEST_F(StoreTrouble, AFullDiskAtTheStartIsNamedAsOne) {
    FullDisk disk;
    g_full = true;
    std::string msg;
    auto s = pf::Store::file(path, &msg);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->unsaved_cause(), pf::StoreCause::disk_full);
    EXPECT_NE(msg.find("the disk is full"), std::string::npos) << msg;
    EXPECT_EQ(msg.find("readable"), std::string::npos) << msg;
    EXPECT_TRUE(s->close());  // nothing was meant for the disk
}

// ---- a disk that fills up while the game runs ----------------------------------

TEST_F(StoreTrouble, SavingComesBackAfterAFullDiskAndTheLogTellsOnceEachWay) {
    FullDisk disk;
    auto s = pf::Store::file(path, nullptr);
    s->set_int("before", 1);
    s->commit();
    s->sync();
    g_full = true;
    // Three seconds of frames against a full disk.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    int frame = 0;
    while (std::chrono::steady_clock::now() < until) {
        s->set_int("frame", ++frame);
        s->set_int("key" + std::to_string(frame % 50), frame);
        s->commit();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    s->sync();
    EXPECT_EQ(s->unsaved_cause(), pf::StoreCause::disk_full);
    EXPECT_EQ(error_count(), 1u) << "after " << frame << " frames";
    g_full = false;
    // The next try, within a second or so, writes everything that waited.
    for (int i = 0; i < 300 && s->unsaved_cause() != pf::StoreCause::none; ++i) {
        s->set_int("frame", ++frame);
        s->commit();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    s->sync();
    EXPECT_EQ(s->unsaved_cause(), pf::StoreCause::none);
    EXPECT_TRUE(s->close());
    EXPECT_EQ(error_count(), 1u);
    EXPECT_EQ(infos, std::vector<std::string>{"the store file is written again"});
    auto back = pf::Store::file(path, nullptr);
    EXPECT_EQ(back->get_int("before"), 1);
    EXPECT_EQ(back->get_int("frame"), frame);
    EXPECT_EQ(back->size(), 2u + 50u);
}

TEST_F(StoreTrouble, WritesStillWaitingWhenTheStoreClosesAreReportedLost) {
    FullDisk disk;
    auto s = pf::Store::file(path, nullptr);
    g_full = true;
    for (int k = 0; k < 3; ++k) s->set_int("k" + std::to_string(k), k);
    s->commit();
    s->sync();
    EXPECT_FALSE(s->close());
    EXPECT_FALSE(s->close());  // and says so again when asked again
    std::lock_guard<std::mutex> lock(log_mu);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[1].find("lost 3 unsaved keys"), std::string::npos) << errors[1];
    EXPECT_NE(errors[1].find("the disk is full"), std::string::npos) << errors[1];
}

// ---- the write-ahead log -----------------------------------------------------

// Two hours of a large meadow: a snapshot of 8,000 keys every 30 s of real
// time (every value changed), a few keys in the frames between.
TEST_F(StoreTrouble, TheWriteAheadLogStaysSmallOverALongGame) {
    constexpr int kKeys = 8000, kSnapshots = 240;
    auto s = pf::Store::file(path, nullptr);
    std::vector<std::string> names;
    for (int k = 0; k < kKeys; ++k) names.push_back("record" + std::to_string(k));
    uintmax_t largest = 0;
    for (int snap = 0; snap < kSnapshots; ++snap) {
        for (int k = 0; k < kKeys; ++k) s->set_int(names[size_t(k)], snap * kKeys + k);
        s->commit();
        for (int f = 0; f < 5; ++f) {
            s->set_int("killins", snap * 5 + f);
            s->commit();
        }
        s->sync();
        std::error_code ec;
        const uintmax_t wal = fs::file_size(path + "-wal", ec);
        if (!ec) largest = std::max(largest, wal);
    }
    RecordProperty("largest_write_ahead_log_bytes", std::to_string(largest));
    EXPECT_LT(largest, 1u << 20) << "the write-ahead log grew to " << largest << " bytes";
    EXPECT_TRUE(s->close());
    s.reset();
    auto back = pf::Store::file(path, nullptr);
    EXPECT_EQ(back->get_int(names.back()), (kSnapshots - 1) * kKeys + kKeys - 1);
}

// ---- rows that can't be read ---------------------------------------------------

TEST_F(StoreTrouble, EachUnreadableRowIsSkippedAndTheRestKeptAfterABackup) {
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db,
                               "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER "
                               "NOT NULL, value) WITHOUT ROWID;"
                               "INSERT INTO prefs VALUES('hp', 0, 80), ('speed', 1, 1.5),"
                               " ('nan', 1, NULL), ('whole float', 1, 3),"
                               " ('eat', 0, 'fifty'),"        // text where an integer belongs
                               " ('big', 0, 99999999999),"    // beyond 32 bits
                               " ('odd kind', 7, 1),"         // neither an integer nor a float
                               " ('real int', 0, 2.5),"       // a float where an integer belongs
                               " ('text float', 1, 'fast'),"  // text where a float belongs
                               " (x'00ff', 0, 3)",            // a key that is no text
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        for (int k = 0; k < 200; ++k) {
            const std::string sql = "INSERT INTO prefs VALUES('good" + std::to_string(k) +
                                    "', 0, " + std::to_string(k) + ")";
            ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
        }
        sqlite3_close(db);
    }
    const std::string before = read_file(path);
    std::string msg;
    {
        auto s = pf::Store::file(path, &msg);
        EXPECT_EQ(s->unsaved_cause(), pf::StoreCause::none);
        EXPECT_EQ(s->found(), std::vector{pf::StoreCause::rows_skipped});
        EXPECT_EQ(s->size(), 204u);
        EXPECT_EQ(s->get_int("hp"), 80);
        EXPECT_EQ(s->get_float("speed"), 1.5f);
        EXPECT_EQ(s->get_float("whole float"), 3.0f);
        EXPECT_EQ(s->get_int("good199"), 199);
        for (const char* gone : {"eat", "big", "odd kind", "real int", "text float"})
            EXPECT_FALSE(s->has(gone)) << gone;
        s->set_int("eat", 50);
        s->commit();
    }
    EXPECT_EQ(msg.find('\n'), std::string::npos) << msg;
    EXPECT_EQ(msg.rfind("6 unreadable values were skipped: ", 0), 0u) << msg;
    for (const char* key : {"eat", "big", "odd kind", "real int", "text float"})
        EXPECT_NE(msg.find(key), std::string::npos) << key << " in " << msg;
    // The file as it was, byte for byte, beside it.
    std::vector<std::string> backups;
    for (const std::string& f : files())
        if (f.rfind("store.sqlite.backup-", 0) == 0) backups.push_back(f);
    ASSERT_EQ(backups.size(), 1u);
    EXPECT_NE(msg.find(backups[0]), std::string::npos) << msg;
    EXPECT_TRUE(read_file(dir / backups[0]) == before);
    // The next start finds the file clean.
    auto s = pf::Store::file(path, &msg);
    EXPECT_EQ(msg, "");
    EXPECT_TRUE(s->found().empty());
    EXPECT_EQ(s->get_int("eat"), 50);
    EXPECT_EQ(s->size(), 205u);
}

// A value of the wrong kind for its key (the count of workers stored as a
// float read 0 and emptied the colony) is read as the value it holds exactly
// and written back as its own kind; one that holds no such value is skipped
// with the backup and the message, like a row that can't be read. Keys of no
// fixed kind keep whatever kind they have.
TEST_F(StoreTrouble, AValueOfTheWrongKindIsReadExactlyOrSkippedAfterABackup) {
    struct Case {
        const char* key;  // "i..." keys are integers, "f..." floats, others of no kind
        const char* row;  // kind, value
        std::optional<pf::StoreValue> read;
    };
    const Case cases[] = {
        {"i whole", "1, 404.0", pf::StoreValue{false, 404, 0}},
        {"i negative", "1, -7", pf::StoreValue{false, -7, 0}},
        {"i fraction", "1, 404.5", std::nullopt},
        {"i not a number", "1, NULL", std::nullopt},
        {"i beyond 32 bits", "1, 3e10", std::nullopt},
        {"i its own", "0, 12", pf::StoreValue{false, 12, 0}},
        {"f whole", "0, 30", pf::StoreValue{true, 0, 30}},
        {"f beyond float digits", "0, 16777217", std::nullopt},
        {"f its own", "1, 2.5", pf::StoreValue{true, 0, 2.5f}},
        {"any float", "1, 3.0", pf::StoreValue{true, 0, 3}},
        {"any int", "0, 3", pf::StoreValue{false, 3, 0}},
    };
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        std::string sql =
            "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) "
            "WITHOUT ROWID;";
        for (const Case& c : cases)
            sql += "INSERT INTO prefs VALUES('" + std::string(c.key) + "', " + c.row + ");";
        ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    }
    const std::string before = read_file(path);
    pf::Store::FileOptions options;
    options.float_key = [](std::string_view key) -> std::optional<bool> {
        if (key[0] == 'i') return false;
        if (key[0] == 'f') return true;
        return std::nullopt;
    };
    auto expect_cases = [&](pf::Store& s) {
        for (const Case& c : cases) {
            const std::optional<pf::StoreValue> v = s.get(c.key);
            ASSERT_EQ(v.has_value(), c.read.has_value()) << c.key;
            if (!v) continue;
            EXPECT_EQ(v->is_float, c.read->is_float) << c.key;
            EXPECT_EQ(v->i, c.read->i) << c.key;
            EXPECT_EQ(v->f, c.read->f) << c.key;
        }
    };
    std::string msg;
    {
        auto s = pf::Store::file(path, &msg, options);
        EXPECT_EQ(s->found(),
                  (std::vector{pf::StoreCause::rows_skipped, pf::StoreCause::wrong_kind}));
        expect_cases(*s);
        s->commit();
        ASSERT_TRUE(s->close());
    }
    EXPECT_EQ(msg.rfind("4 unreadable values were skipped: ", 0), 0u) << msg;
    for (const char* key : {"i fraction", "i not a number", "i beyond 32 bits", "f beyond"})
        EXPECT_NE(msg.find(key), std::string::npos) << key << " in " << msg;
    std::vector<std::string> backups;
    for (const std::string& f : files())
        if (f.rfind("store.sqlite.backup-", 0) == 0) backups.push_back(f);
    ASSERT_EQ(backups.size(), 1u);
    EXPECT_TRUE(read_file(dir / backups[0]) == before);
    // The values read are the file's now, each of its own kind.
    auto again = pf::Store::file(path, &msg, options);
    EXPECT_EQ(msg, "");
    EXPECT_TRUE(again->found().empty());
    expect_cases(*again);
    again->close();
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* q = nullptr;
    sqlite3_prepare_v2(db, "SELECT kind, typeof(value) FROM prefs WHERE key='i whole'", -1, &q,
                       nullptr);
    ASSERT_EQ(sqlite3_step(q), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(q, 0), 0);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(q, 1)), "integer");
    sqlite3_finalize(q);
    sqlite3_close(db);
}

TEST_F(StoreTrouble, ADamagedPageIsToldInOneLine) {
    make_store({});
    {
        auto s = pf::Store::file(path, nullptr);
        for (int k = 0; k < 3000; ++k) s->set_int("a long key name number " + std::to_string(k), k);
        s->commit();
        ASSERT_TRUE(s->close());
    }
    {
        // Scribble over every page but the first, keeping the file's size.
        std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
        f.seekg(0, std::ios::end);
        const std::streamoff size = f.tellg();
        ASSERT_GT(size, 3 * 4096);
        for (std::streamoff at = 4096 + 100; at + 8 < size; at += 4096) {
            f.seekp(at);
            f.write("\x7f\x7f\x7f\x7f\x7f\x7f\x7f\x7f", 8);
        }
    }
    std::string msg;
    auto s = pf::Store::file(path, &msg);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->found(), std::vector{pf::StoreCause::damaged});
    EXPECT_NE(msg.find("moved to"), std::string::npos) << msg;
    EXPECT_EQ(msg.find('\n'), std::string::npos) << msg;
}

}  // namespace

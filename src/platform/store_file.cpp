// The store's file back end: an SQLite file with one table of keys, each an
// integer or a float. The game thread only hands each frame's writes to a
// writer thread, which commits them in order, one transaction per batch of
// whole frames. When the writer falls behind, the frames waiting for it go
// into one transaction together: the file then moves from the state after
// one complete frame to the state after a later one, never through half of
// a frame. Keys and values reach SQLite only as bound parameters.
#include <sqlite3.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <ctime>
#include <deque>
#include <limits>
#include <mutex>
#include <thread>

#include "platform/log.hpp"
#include "platform/store.hpp"

namespace pf {

namespace {

using Loaded = std::vector<std::pair<std::string, StoreValue>>;

constexpr const char* kCreate =
    "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value)"
    " WITHOUT ROWID";
// kind 0: an integer; kind 1: a float (a NULL value is a float that is not a number).
constexpr const char* kUpsert = "INSERT OR REPLACE INTO prefs(key, kind, value) VALUES(?1, ?2, ?3)";

bool file_exists(const std::string& p) {
    struct stat st;
    return ::stat(p.c_str(), &st) == 0;
}

bool is_directory(const std::string& p) {
    struct stat st;
    return ::stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string timestamp() {
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

// Renames the store (and its write-ahead log, if any) out of the way. Returns
// the new name, or an empty string when the rename failed.
std::string move_aside(const std::string& path) {
    std::string base = path + ".broken-" + timestamp();
    std::string target = base;
    for (int n = 2; file_exists(target) || file_exists(target + "-wal"); ++n)
        target = base + "-" + std::to_string(n);
    if (std::rename(path.c_str(), target.c_str()) != 0) return {};
    for (const char* side : {"-wal", "-shm"})
        if (file_exists(path + side)) std::rename((path + side).c_str(), (target + side).c_str());
    return target;
}

// One statement, finalized on scope exit.
struct Statement {
    sqlite3_stmt* s = nullptr;
    Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &s, nullptr); }
    ~Statement() { sqlite3_finalize(s); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    explicit operator bool() const { return s != nullptr; }
};

std::string errmsg(sqlite3* db) {
    return db ? sqlite3_errmsg(db) : "out of memory";
}

bool exec(sqlite3* db, const char* sql, std::string* error) {
    char* msg = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &msg) == SQLITE_OK) return true;
    if (error) *error = msg ? msg : errmsg(db);
    sqlite3_free(msg);
    return false;
}

// Opens the file and reads every key into `out`. On failure returns null and
// says why in `error`; `file_fault` tells whether the file itself is at fault
// (so moving it aside helps) rather than the place it is in or the moment.
sqlite3* open_store(const std::string& path, Loaded& out, std::string& error, bool& file_fault) {
    file_fault = true;
    sqlite3* db = nullptr;
    int rc =
        sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    auto fail = [&](std::string why) -> sqlite3* {
        // A file that is busy (another copy of the game writes it) or a disk
        // that is full is no fault of the file: it is left where it is.
        int code = db ? sqlite3_errcode(db) & 0xff : SQLITE_NOMEM;
        if (code == SQLITE_BUSY || code == SQLITE_LOCKED || code == SQLITE_NOMEM ||
            code == SQLITE_FULL || code == SQLITE_IOERR || code == SQLITE_INTERRUPT)
            file_fault = false;
        error = std::move(why);
        sqlite3_close_v2(db);
        return nullptr;
    };
    if (rc != SQLITE_OK) {
        file_fault = file_exists(path) && !is_directory(path);
        return fail("cannot be opened (" + errmsg(db) + ")");
    }
    sqlite3_busy_timeout(db, 2000);
    std::string why;
    {
        Statement check(db, "PRAGMA quick_check");
        if (!check || sqlite3_step(check.s) != SQLITE_ROW)
            return fail("is not a readable store (" + errmsg(db) + ")");
        const unsigned char* res = sqlite3_column_text(check.s, 0);
        std::string verdict = res ? reinterpret_cast<const char*>(res) : "";
        if (verdict != "ok") return fail("is damaged (" + verdict + ")");
    }
    // Which tables the file has: none (a new file), ours, or something else.
    std::vector<std::string> tables;
    {
        Statement list(db,
                       "SELECT name FROM sqlite_schema WHERE type='table' AND name NOT LIKE "
                       "'sqlite_%' ORDER BY name");
        if (!list) return fail("is not a readable store (" + errmsg(db) + ")");
        while (sqlite3_step(list.s) == SQLITE_ROW)
            tables.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(list.s, 0)));
    }
    // The file is switched to the write-ahead log only once it proved to be
    // a store, so a file moved aside keeps every byte it had.
    auto ready = [&]() -> sqlite3* {
        if (!exec(db, "PRAGMA journal_mode=WAL", &why) ||
            !exec(db, "PRAGMA synchronous=NORMAL", &why)) {
            file_fault = false;
            return fail("cannot be written (" + why + ")");
        }
        return db;
    };
    if (tables.empty()) {
        if (!exec(db, kCreate, &why)) {
            file_fault = false;
            return fail("cannot be written (" + why + ")");
        }
        return ready();
    }
    if (std::find(tables.begin(), tables.end(), "prefs") == tables.end()) {
        std::string names;
        for (auto& t : tables) names += (names.empty() ? "" : ", ") + t;
        return fail("is an SQLite file of something else (its tables: " + names + ")");
    }
    {
        Statement cols(db, "SELECT name FROM pragma_table_info('prefs') ORDER BY cid");
        std::vector<std::string> names;
        while (cols && sqlite3_step(cols.s) == SQLITE_ROW)
            names.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(cols.s, 0)));
        if (names != std::vector<std::string>{"key", "kind", "value"})
            return fail("has a preference table of another layout");
    }
    Statement rows(db, "SELECT key, kind, value FROM prefs");
    if (!rows) return fail("is not a readable store (" + errmsg(db) + ")");
    while ((rc = sqlite3_step(rows.s)) == SQLITE_ROW) {
        if (sqlite3_column_type(rows.s, 0) != SQLITE_TEXT)
            return fail("has a key that is not text");
        std::string key(reinterpret_cast<const char*>(sqlite3_column_text(rows.s, 0)),
                        size_t(sqlite3_column_bytes(rows.s, 0)));
        int kind = sqlite3_column_int(rows.s, 1);
        int vtype = sqlite3_column_type(rows.s, 2);
        StoreValue v;
        if (sqlite3_column_type(rows.s, 1) != SQLITE_INTEGER || (kind != 0 && kind != 1))
            return fail("has a value of unknown kind under the key \"" + key + "\"");
        if (kind == 0) {
            sqlite3_int64 i = sqlite3_column_int64(rows.s, 2);
            if (vtype != SQLITE_INTEGER || i < std::numeric_limits<int32_t>::min() ||
                i > std::numeric_limits<int32_t>::max())
                return fail("has a bad integer under the key \"" + key + "\"");
            v.i = int32_t(i);
        } else {
            v.is_float = true;
            if (vtype == SQLITE_NULL)
                v.f = std::numeric_limits<float>::quiet_NaN();
            else if (vtype == SQLITE_FLOAT || vtype == SQLITE_INTEGER)
                v.f = float(sqlite3_column_double(rows.s, 2));
            else
                return fail("has a bad float under the key \"" + key + "\"");
        }
        out.emplace_back(std::move(key), v);
    }
    if (rc != SQLITE_DONE) return fail("is not a readable store (" + errmsg(db) + ")");
    return ready();
}

class FileStore : public Store {
    using Writes = std::vector<Write>;
    // A batch of frames folded into one: whether it starts by wiping, then the
    // last value of each key it wrote, sorted by key, and the name tables the
    // keys point into.
    struct Batch {
        bool wiped = false;
        std::vector<std::shared_ptr<const Names>> names;
        Writes writes;
        bool empty() const { return !wiped && writes.empty(); }
    };

  public:
    FileStore(sqlite3* db, Loaded loaded) : db_(db) {
        for (auto& [k, v] : loaded) load(std::move(k), v);
        writer_ = std::thread([this] { run(); });
    }

    ~FileStore() override {
        {
            std::lock_guard<std::mutex> lock(mu_);
            stop_ = true;
        }
        wake_.notify_all();
        writer_.join();
        report();
        sqlite3_close_v2(db_);
    }

    void commit() override {
        report();
        Pending p = take_pending();
        if (p.empty()) return;
        Writes spare;
        {
            std::lock_guard<std::mutex> lock(mu_);
            queue_.push_back(std::move(p));
            if (!spares_.empty()) {
                spare = std::move(spares_.back());
                spares_.pop_back();
            }
        }
        wake_.notify_one();
        reuse(std::move(spare));
    }

    void sync() override {
        std::unique_lock<std::mutex> lock(mu_);
        idle_.wait(lock, [this] { return queue_.empty() && !busy_; });
        lock.unlock();
        report();
    }

  private:
    // The writer thread: takes every waiting frame, folds them and writes them
    // in one transaction. A batch that fails stays and is tried again, folded
    // with the frames after it, so nothing is lost while the disk recovers.
    void run() {
        std::unique_lock<std::mutex> lock(mu_);
        for (;;) {
            if (queue_.empty()) {
                if (stop_ && (carry_.empty() || tried_at_stop_)) break;
                if (carry_.empty())
                    wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
                else
                    wake_.wait_for(lock, std::chrono::seconds(1),
                                   [this] { return stop_ || !queue_.empty(); });
                if (queue_.empty() && carry_.empty()) continue;
            }
            std::deque<Pending> frames;
            frames.swap(queue_);
            busy_ = true;
            bool stopping = stop_;
            lock.unlock();

            for (Pending& p : frames) fold(p);
            std::string error;
            bool ok = write(carry_, error);
            if (ok) carry_ = {};

            lock.lock();
            for (Pending& p : frames)
                if (spares_.size() < 2) {
                    p.writes.clear();
                    spares_.push_back(std::move(p.writes));
                }
            if (!ok && error_.empty()) error_ = error;
            if (ok && failing_) recovered_ = true;
            failing_ = !ok;
            if (stopping) tried_at_stop_ = true;
            busy_ = false;
            idle_.notify_all();
        }
        if (!carry_.empty())
            error_ = "the store lost " + std::to_string(carry_.writes.size()) +
                     " unsaved keys because the file could not be written";
    }

    // Folds one frame into the carried batch: a wipe drops what came before,
    // and later writes of a key win.
    void fold(Pending& p) {
        if (p.wiped) carry_ = {true, {}, {}};
        if (p.names && (carry_.names.empty() || carry_.names.back() != p.names))
            carry_.names.push_back(p.names);
        auto& w = p.writes;
        std::stable_sort(w.begin(), w.end(),
                         [](const auto& a, const auto& b) { return *a.first < *b.first; });
        Writes merged;
        merged.reserve(carry_.writes.size() + w.size());
        auto a = carry_.writes.begin(), ae = carry_.writes.end();
        for (size_t i = 0; i < w.size(); ++i) {
            // The last of equal keys in this frame is the one that counts.
            const std::string& key = *w[i].first;
            if (i + 1 < w.size() && *w[i + 1].first == key) continue;
            while (a != ae && *a->first < key) merged.push_back(*a++);
            if (a != ae && *a->first == key) ++a;
            merged.push_back(w[i]);
        }
        while (a != ae) merged.push_back(*a++);
        carry_.writes.swap(merged);
    }

    bool write(const Batch& b, std::string& error) {
        if (b.empty()) return true;
        if (!exec(db_, "BEGIN IMMEDIATE", &error)) return false;
        bool ok = !b.wiped || exec(db_, "DELETE FROM prefs", &error);
        if (ok) {
            Statement up(db_, kUpsert);
            ok = bool(up);
            for (size_t i = 0; ok && i < b.writes.size(); ++i) {
                const auto& [key, v] = b.writes[i];
                sqlite3_reset(up.s);
                sqlite3_bind_text(up.s, 1, key->data(), int(key->size()), SQLITE_STATIC);
                sqlite3_bind_int(up.s, 2, v.is_float ? 1 : 0);
                if (!v.is_float)
                    sqlite3_bind_int(up.s, 3, v.i);
                else if (v.f != v.f)
                    sqlite3_bind_null(up.s, 3);
                else
                    sqlite3_bind_double(up.s, 3, double(v.f));
                ok = sqlite3_step(up.s) == SQLITE_DONE;
            }
            if (!ok) error = errmsg(db_);
        }
        if (ok && exec(db_, "COMMIT", &error)) return true;
        exec(db_, "ROLLBACK", nullptr);
        return false;
    }

    // Reports the writer's troubles on the game thread.
    void report() {
        std::string error;
        bool recovered;
        {
            std::lock_guard<std::mutex> lock(mu_);
            error.swap(error_);
            recovered = recovered_;
            recovered_ = false;
        }
        if (!error.empty()) log_error("the store file cannot be written: " + error);
        if (recovered) log_info("the store file is written again");
    }

    sqlite3* db_;
    std::thread writer_;
    std::mutex mu_;
    std::condition_variable wake_, idle_;
    std::deque<Pending> queue_;   // committed frames waiting for the writer
    std::vector<Writes> spares_;  // emptied write lists, handed back for reuse
    bool busy_ = false, stop_ = false, tried_at_stop_ = false;
    bool failing_ = false, recovered_ = false;
    std::string error_;
    Batch carry_;  // writer thread only: the batch being written
};

}  // namespace

std::unique_ptr<Store> Store::file(const std::string& path, std::string* message) {
    auto say = [&](const std::string& m) {
        if (message)
            *message = m;
        else
            log_error(m);
    };
    if (message) message->clear();
    Loaded loaded;
    std::string error;
    bool file_fault = false;
    sqlite3* db = open_store(path, loaded, error, file_fault);
    if (db) return std::make_unique<FileStore>(db, std::move(loaded));
    std::string m = "the store file " + path + " " + error;
    if (!file_fault) {
        say(m + "; the game's settings and progress will not be kept");
        return nullptr;
    }
    std::string moved = move_aside(path);
    if (moved.empty()) {
        say(m + " and cannot be moved aside; the game's settings and progress will not be kept");
        return nullptr;
    }
    m += "; it was moved to " + moved + " and the game starts with an empty store";
    loaded.clear();
    db = open_store(path, loaded, error, file_fault);
    if (!db) {
        say(m + ", but a fresh file cannot be made either (" + error + ")");
        return nullptr;
    }
    say(m);
    return std::make_unique<FileStore>(db, std::move(loaded));
}

}  // namespace pf

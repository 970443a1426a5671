// The store's file back end: an SQLite file with one table of keys, each an
// integer or a float. The game thread only hands each frame's writes over;
// they are folded and committed in order, one transaction per batch of whole
// frames. When the disk falls behind, the frames waiting for it go into one
// transaction together: the file then moves from the state after one
// complete frame to the state after a later one, never through half of a
// frame. Keys and values reach SQLite only as bound parameters.
//
// Two parts: `Disk` is the file (opening, folding, writing, keeping the
// write-ahead log small) and knows nothing of threads; a `Sink` hands it the
// frames: `Writer` on a thread of its own, `InlineWriter` on the game thread
// at each commit (a browser page has no threads).
//
// [SECTION] the file's table and settings
// [SECTION] files beside the store: names, copies, moves
// [SECTION] the journal's stamp
// [SECTION] SQLite calls and their messages
// [SECTION] opening the file
// [SECTION] the store: the disk, its writers, the game thread's side
// [SECTION] reading a store as it stands (an imported save)
// [SECTION] making the store
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <deque>
#include <filesystem>
#include <functional>
#include <limits>
#include <mutex>
#include <optional>
#include <thread>

#include "platform/log.hpp"
#include "platform/shown_path.hpp"
#include "platform/store.hpp"
#include "platform/store_read.hpp"

namespace pf {

namespace {

using Loaded = std::vector<std::pair<std::string, StoreValue>>;
using KindOf = std::function<std::optional<bool>(std::string_view)>;

// ---------------------------------------------------------------------------
// [SECTION] the file's table and settings
// ---------------------------------------------------------------------------

constexpr const char* kCreate =
    "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value)"
    " WITHOUT ROWID";
// kind 0: an integer; kind 1: a float (a NULL value is a float that is not a number).
constexpr const char* kUpsert = "INSERT OR REPLACE INTO prefs(key, kind, value) VALUES(?1, ?2, ?3)";

// The write-ahead log is folded back into the file and cut to nothing once it
// holds this many pages (of 4 kB): a snapshot of a large meadow is about 50.
constexpr int kCheckpointPages = 64;
// What SQLite may leave of the log when it restarts it without our fold.
constexpr const char* kJournalLimit = "PRAGMA journal_size_limit=524288";
// How long a failing disk is left alone before the next try.
constexpr auto kRetryPause = std::chrono::seconds(1);
// How long a file another program holds is waited for at the start.
constexpr int kBusyWaitMs = 2000;

// ---------------------------------------------------------------------------
// [SECTION] files beside the store: names, copies, moves
// ---------------------------------------------------------------------------

bool file_exists(const std::string& p) {
    struct stat st;
    return ::lstat(p.c_str(), &st) == 0;
}

bool is_directory(const std::string& p) {
    struct stat st;
    return ::stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool is_regular(const std::string& p) {
    struct stat st;
    return ::stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string folder_of(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string timestamp() {
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

// A name beside `path` with `tag` and a timestamp that no file (nor its
// write-ahead log) has yet.
std::string free_name(const std::string& path, const char* tag) {
    const std::string base = path + tag + timestamp();
    std::string target = base;
    for (int n = 2; file_exists(target) || file_exists(target + "-wal"); ++n)
        target = base + "-" + std::to_string(n);
    return target;
}

// Renames the store (and its write-ahead log, if any) out of the way. Returns
// the new name, or an empty string when the rename failed.
std::string move_aside(const std::string& path) {
    const std::string target = free_name(path, ".broken-");
    if (std::rename(path.c_str(), target.c_str()) != 0) return {};
    for (const char* side : {"-wal", "-shm"})
        if (file_exists(path + side)) std::rename((path + side).c_str(), (target + side).c_str());
    return target;
}

// Copies the store (and its write-ahead log, which may hold its latest
// frames) byte for byte to a new name beside it. Returns the new name, or an
// empty string when the copy failed (nothing half-made is left behind).
std::string copy_aside(const std::string& path) {
    namespace fs = std::filesystem;
    const std::string target = free_name(path, ".backup-");
    std::error_code ec;
    if (!fs::copy_file(path, target, ec)) {
        fs::remove(target, ec);
        return {};
    }
    if (file_exists(path + "-wal") && !fs::copy_file(path + "-wal", target + "-wal", ec)) {
        fs::remove(target, ec);
        fs::remove(target + "-wal", ec);
        return {};
    }
    return target;
}

// ---------------------------------------------------------------------------
// [SECTION] the journal's stamp
// ---------------------------------------------------------------------------
//
// SQLite applies a write-ahead log ("-wal", the journal) to whatever file it
// finds beside it: one left by another save, or by a newer state of this one
// beside a backup put back, would replace the player's rows without a word.
// So every transaction of the store also writes the file's header field
// user_version, the stamp: when the file holds stamp S, its journal holds
// S + 1 in the copy of the file's first page that each of its transactions
// carries. A run that finds the journal empty writes with S + 1, one that
// finds transactions of the file's own in it goes on with theirs, and each
// fold of the journal into the file counts one up. A journal is the file's
// own when each transaction SQLite would apply from it carries S + 1, or S
// (a fold cut short: the first page is folded first). A file without a
// stamp (a new file, an older save) gets a random one, so that no two saves
// count alike.

uint32_t next_stamp(uint32_t s) {
    return s + 1 != 0 ? s + 1 : 1;
}

uint32_t be32(const unsigned char* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

// What a journal beside the file means for it.
enum class Journal {
    Nothing,  // none, or none that SQLite would apply: nothing to decide
    Own,      // the file's own, left by a crash: SQLite applies it
    Unknown,  // beside a file without a stamp (an older save): applied, as it always was
    Foreign,  // another file's: it must not be applied
};

// SQLite's checksum over `n` bytes (a multiple of 8) of the journal, going on
// from `s`; the journal's magic number says the byte order of its words.
void journal_sum(const unsigned char* p, size_t n, bool big_endian, uint32_t s[2]) {
    for (size_t i = 0; i + 8 <= n; i += 8) {
        uint32_t x0, x1;
        if (big_endian) {
            x0 = be32(p + i);
            x1 = be32(p + i + 4);
        } else {
            const unsigned char* a = p + i;
            x0 = uint32_t(a[0]) | uint32_t(a[1]) << 8 | uint32_t(a[2]) << 16 | uint32_t(a[3]) << 24;
            x1 = uint32_t(a[4]) | uint32_t(a[5]) << 8 | uint32_t(a[6]) << 16 | uint32_t(a[7]) << 24;
        }
        s[0] += x0 + s[1];
        s[1] += x1 + s[0];
    }
}

// Reads the journal beside `path` as SQLite would (its header, then frames
// while their salts are the header's and their checksums follow on) and
// judges it against the file's stamp.
Journal judge_journal(const std::string& path) {
    std::FILE* wal = std::fopen((path + "-wal").c_str(), "rb");
    if (!wal) return Journal::Nothing;
    unsigned char hdr[32];
    const bool whole = std::fread(hdr, 1, sizeof hdr, wal) == sizeof hdr;
    const uint32_t magic = whole ? be32(hdr) : 0;
    const uint32_t page = whole ? be32(hdr + 8) : 0;
    const bool big = (magic & 1) != 0;
    uint32_t sum[2] = {0, 0};
    if (whole) journal_sum(hdr, 24, big, sum);
    if (!whole || (magic & ~1u) != 0x377f0682 || be32(hdr + 4) != 3007000 || page < 512 ||
        page > 65536 || (page & (page - 1)) != 0 || sum[0] != be32(hdr + 24) ||
        sum[1] != be32(hdr + 28)) {
        std::fclose(wal);
        return Journal::Nothing;  // SQLite ignores it and starts a journal afresh
    }
    // The stamp of each transaction it holds (none: it did not write the
    // first page), up to its last whole one.
    std::vector<std::optional<uint32_t>> stamps;
    std::optional<uint32_t> stamp;
    std::vector<unsigned char> frame(24 + size_t(page));
    while (std::fread(frame.data(), 1, frame.size(), wal) == frame.size()) {
        if (std::memcmp(frame.data() + 8, hdr + 16, 8) != 0) break;
        journal_sum(frame.data(), 8, big, sum);
        journal_sum(frame.data() + 24, page, big, sum);
        if (sum[0] != be32(frame.data() + 16) || sum[1] != be32(frame.data() + 20)) break;
        if (be32(frame.data()) == 1) stamp = be32(frame.data() + 24 + 60);
        if (be32(frame.data() + 4) != 0) {  // the last frame of a transaction
            stamps.push_back(stamp);
            stamp.reset();
        }
    }
    std::fclose(wal);
    if (stamps.empty()) return Journal::Nothing;
    // The file: its page size and stamp. A journal with no file to apply it
    // to (SQLite would delete it) is no journal of that file's.
    unsigned char db[100];
    std::FILE* f = std::fopen(path.c_str(), "rb");
    const bool read = f && std::fread(db, 1, sizeof db, f) == sizeof db;
    if (f) std::fclose(f);
    if (!read) return Journal::Foreign;
    const uint32_t db_page =
        (uint32_t(db[16]) << 8 | db[17]) == 1 ? 65536 : uint32_t(db[16]) << 8 | db[17];
    if (db_page != page) return Journal::Foreign;
    const uint32_t file_stamp = be32(db + 60);
    for (const std::optional<uint32_t>& t : stamps) {
        if (file_stamp == 0) {
            if (t && *t != 0) return Journal::Foreign;  // a stamped save's journal
        } else if (!t || (*t != file_stamp && *t != next_stamp(file_stamp))) {
            return Journal::Foreign;
        }
    }
    return file_stamp == 0 ? Journal::Unknown : Journal::Own;
}

// Moves a journal that is not the file's own out of SQLite's way, beside the
// file with the time in its name. Returns the new name, or an empty string.
std::string move_journal(const std::string& path) {
    const std::string target = free_name(path + "-wal", ".foreign-");
    if (std::rename((path + "-wal").c_str(), target.c_str()) != 0) return {};
    return target;
}

// ---------------------------------------------------------------------------
// [SECTION] SQLite calls and their messages
// ---------------------------------------------------------------------------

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

// A report of SQLite's, which may run over many lines (a damaged file lists
// every broken page), as one line: its first problem, and how many follow.
std::string one_line(const std::string& text) {
    std::vector<std::string> lines;
    size_t at = 0;
    while (at <= text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(at, end - at);
        if (!line.empty() && line.rfind("***", 0) != 0) lines.push_back(std::move(line));
        at = end + 1;
    }
    if (lines.empty()) return text;
    if (lines.size() == 1) return lines[0];
    return lines[0] + " and " + std::to_string(lines.size() - 1) + " more problems";
}

// A key as a log line shows it: printable, and cut when it is long.
std::string shown_key(const unsigned char* text, int bytes) {
    std::string out;
    for (int i = 0; i < bytes && out.size() < 40; ++i) {
        const unsigned char c = text[i];
        if (c >= 0x20 && c != 0x7f)
            out += char(c);
        else
            out += '?';
    }
    if (out.size() >= 40) out += "...";
    return out;
}

// What keeps the game from writing the file, from SQLite's error code and
// the system's error number.
StoreCause cause_of(int code, int sys) {
    if (code == SQLITE_FULL || sys == ENOSPC || sys == EDQUOT) return StoreCause::disk_full;
    if (code == SQLITE_BUSY || code == SQLITE_LOCKED) return StoreCause::file_in_use;
    if (sys == EROFS) return StoreCause::disk_read_only;
    if (code == SQLITE_READONLY || sys == EACCES || sys == EPERM)
        return StoreCause::file_not_writable;
    if (code == SQLITE_NOMEM) return StoreCause::out_of_memory;
    if (code == SQLITE_IOERR) return StoreCause::disk_error;
    return StoreCause::file_not_writable;
}

// The same at the start, when the place itself may be wrong: a folder in the
// store's stead, a folder that is missing or read-only, a read-only file.
StoreCause place_cause(const std::string& path, int code, int sys) {
    const std::string dir = folder_of(path);
    if (is_directory(path)) return StoreCause::path_is_folder;
    if (file_exists(path) && !is_regular(path)) return StoreCause::path_not_file;
    if (!is_directory(dir)) return StoreCause::folder_missing;
    if (code == SQLITE_FULL || sys == ENOSPC || sys == EDQUOT) return StoreCause::disk_full;
    if (code == SQLITE_BUSY || code == SQLITE_LOCKED) return StoreCause::file_in_use;
    if (file_exists(path) && ::access(path.c_str(), W_OK) != 0) return StoreCause::file_read_only;
    if (::access(dir.c_str(), W_OK) != 0) return StoreCause::folder_read_only;
    return cause_of(code, sys);
}

// A path as the path of a file: URI, every byte but the plain ones escaped.
std::string uri_path(const std::string& path) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : path) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            out += char(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

// ---------------------------------------------------------------------------
// [SECTION] opening the file
// ---------------------------------------------------------------------------

// What opening the file gave: the connection and every key, or why not.
struct Opened {
    sqlite3* db = nullptr;             // null: the file cannot be used as it is
    Loaded values;                     // the keys read (also when the file cannot be written)
    Loaded rekinded;                   // keys stored as the wrong kind, read as their own
    uint32_t stamp = 0;                // the journal stamp every write of this run sets
    std::string journal;               // where a journal that was not the file's own went
    std::vector<std::string> skipped;  // rows that could not be read, by key
    std::string backup;                // where the file was copied before they were dropped
    std::string error;                 // what went wrong, for the message
    // Why the file can't be used: damaged or not_a_store, the file's own
    // fault (moving it aside helps), or the place's (a full disk, a lock).
    StoreCause cause = StoreCause::none;
    bool file_fault() const {
        return cause == StoreCause::damaged || cause == StoreCause::not_a_store;
    }
};

// Opens the file and reads every key. A file that is no store of ours is the
// file's fault; a place that cannot be written, a full disk or a lock is not,
// and leaves the file as it is. `read_only` only reads (what can be saved of
// a file in a place the game cannot write).
// A value stored as the other kind for a key of a fixed kind, as its own
// kind: an integer a float holds exactly, or a float that holds an integer
// exactly; none when it holds no such value.
std::optional<StoreValue> as_kind(sqlite3_stmt* row, bool want_float) {
    const int type = sqlite3_column_type(row, 2);
    if (type != SQLITE_INTEGER && type != SQLITE_FLOAT) return std::nullopt;
    if (want_float) {
        if (type != SQLITE_INTEGER) return std::nullopt;
        const sqlite3_int64 i = sqlite3_column_int64(row, 2);
        const float f = float(i);
        if (std::fabs(double(f)) > 1e18 || sqlite3_int64(f) != i) return std::nullopt;
        return StoreValue{true, 0, f};
    }
    const double d = sqlite3_column_double(row, 2);
    if (!(d >= std::numeric_limits<int32_t>::min() && d <= std::numeric_limits<int32_t>::max()) ||
        d != std::floor(d))
        return std::nullopt;
    return StoreValue{false, int32_t(d), 0};
}

Opened open_store(const std::string& path, bool read_only, const KindOf& float_key) {
    Opened o;
    // A journal that is not the file's own is moved aside before SQLite
    // sees it; where it can't be, the file is only read, as it stands.
    Journal verdict = read_only ? Journal::Nothing : judge_journal(path);
    if (verdict == Journal::Foreign) {
        verdict = Journal::Nothing;
        o.journal = move_journal(path);
        if (o.journal.empty()) {
            o.cause = StoreCause::journal_stuck;
            o.error = "has a journal beside it that is not its own and can't be moved aside";
            return o;
        }
    }
    // Read only, the file is taken as it stands (its write-ahead log would need
    // a file beside it that a read-only folder can't hold).
    const int flags = read_only ? SQLITE_OPEN_READONLY | SQLITE_OPEN_URI
                                : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    const std::string name = read_only ? "file:" + uri_path(path) + "?immutable=1" : path;
    // A file that is not there yet (a first start) is made here: it holds
    // nothing to check or list.
    const bool made_here = !read_only && !file_exists(path);
    int rc = sqlite3_open_v2(name.c_str(), &o.db, flags, nullptr);
    // A failure of SQLite's: the file's fault only when SQLite says the file
    // is no database or a damaged one.
    auto fail = [&](std::string why) {
        const int code = o.db ? sqlite3_errcode(o.db) & 0xff : SQLITE_NOMEM;
        // A file SQLite could only read (a read-only file in a folder the
        // game can't write) was read; what it can't do is write it.
        if (code == SQLITE_READONLY && why.rfind("cannot be read", 0) == 0)
            why = "cannot be written" + why.substr(std::string_view("cannot be read").size());
        const int sys = o.db ? sqlite3_system_errno(o.db) : 0;
        o.cause = code == SQLITE_NOTADB || code == SQLITE_CORRUPT ? StoreCause::damaged
                                                                  : place_cause(path, code, sys);
        o.error = std::move(why);
        sqlite3_close_v2(o.db);
        o.db = nullptr;
        return std::move(o);
    };
    // A file SQLite reads that is not a store of ours, or a damaged one.
    auto foreign = [&](std::string why, StoreCause cause = StoreCause::not_a_store) {
        o.cause = cause;
        o.error = std::move(why);
        o.values.clear();
        sqlite3_close_v2(o.db);
        o.db = nullptr;
        return std::move(o);
    };
    if (rc != SQLITE_OK) return fail("cannot be opened (" + errmsg(o.db) + ")");
    sqlite3_busy_timeout(o.db, kBusyWaitMs);
    if (!made_here) {
        Statement check(o.db, "PRAGMA quick_check");
        if (!check || sqlite3_step(check.s) != SQLITE_ROW)
            return fail("cannot be read (" + one_line(errmsg(o.db)) + ")");
        const unsigned char* res = sqlite3_column_text(check.s, 0);
        std::string verdict = res ? reinterpret_cast<const char*>(res) : "";
        if (verdict != "ok")
            return foreign("is damaged (" + one_line(verdict) + ")", StoreCause::damaged);
    }
    // Which tables the file has: none (a new file), ours, or something else.
    std::vector<std::string> tables;
    if (!made_here) {
        Statement list(o.db,
                       "SELECT name FROM sqlite_schema WHERE type='table' AND name NOT LIKE "
                       "'sqlite_%' ORDER BY name");
        if (!list) return fail("cannot be read (" + errmsg(o.db) + ")");
        while (sqlite3_step(list.s) == SQLITE_ROW)
            tables.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(list.s, 0)));
    }
    std::string why;
    // The stamp this run writes with (see the journal's stamp above): one
    // past the file's when no transaction of the file's own waits in its
    // journal, the journal's own while one does, so that each journal holds
    // one stamp. A file without a stamp (a new file, an older save) gets one
    // at random, written into the file itself once its journal, if any, is
    // folded in; where another program keeps it from being folded in, the
    // file goes on without one, as older saves did.
    bool unjournaled = false;  // the file left the write-ahead log for its stamp
    auto read_stamp = [&] {
        Statement get(o.db, "PRAGMA user_version");
        return get && sqlite3_step(get.s) == SQLITE_ROW ? uint32_t(sqlite3_column_int64(get.s, 0))
                                                        : 0u;
    };
    auto writable = [&] {
        if (sqlite3_db_readonly(o.db, "main") == 1) {
            o.cause = StoreCause::file_read_only;
            o.error = "cannot be written (it is read-only)";
            return false;
        }
        uint32_t stamp = read_stamp();
        bool waiting = verdict != Journal::Nothing;  // transactions of its own in its journal
        if (stamp == 0) {
            Statement mode(o.db, "PRAGMA journal_mode=DELETE");
            const int step = mode ? sqlite3_step(mode.s) : SQLITE_ERROR;
            const int code = sqlite3_errcode(o.db) & 0xff;
            const unsigned char* m = step == SQLITE_ROW ? sqlite3_column_text(mode.s, 0) : nullptr;
            unjournaled = m && std::string(reinterpret_cast<const char*>(m)) == "delete";
            if (!unjournaled && step != SQLITE_ROW && code != SQLITE_BUSY &&
                code != SQLITE_LOCKED) {
                why = errmsg(o.db);
                return false;
            }
        }
        if (unjournaled) {
            while (stamp == 0) sqlite3_randomness(sizeof stamp, &stamp);
            const std::string set = "PRAGMA user_version=" + std::to_string(int32_t(stamp));
            if (!exec(o.db, set.c_str(), &why)) return false;
            waiting = false;
        }
        o.stamp = stamp == 0 || waiting ? stamp : next_stamp(stamp);
        return true;
    };
    auto not_writable = [&] {
        if (o.cause != StoreCause::none) {
            sqlite3_close_v2(o.db);
            o.db = nullptr;
            return std::move(o);
        }
        return fail("cannot be written (" + why + ")");
    };
    if (tables.empty()) {
        if (read_only) return o;
        if (!writable()) return not_writable();
        if (!exec(o.db, kCreate, &why)) return fail("cannot be written (" + why + ")");
    } else {
        if (std::find(tables.begin(), tables.end(), "prefs") == tables.end()) {
            std::string names;
            for (auto& t : tables) names += (names.empty() ? "" : ", ") + t;
            return foreign("is an SQLite file of something else (its tables: " + names + ")");
        }
        {
            Statement cols(o.db, "SELECT name FROM pragma_table_info('prefs') ORDER BY cid");
            std::vector<std::string> names;
            while (cols && sqlite3_step(cols.s) == SQLITE_ROW)
                names.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(cols.s, 0)));
            if (names != std::vector<std::string>{"key", "kind", "value"})
                return foreign("has a preference table of another layout");
        }
        // Every row that reads as a key of ours is kept; one that does not
        // (a key that is not text, a kind that is neither, a value of the
        // wrong type or beyond 32 bits) is skipped and remembered.
        std::vector<sqlite3_value*> bad;
        auto drop_bad = [&] {
            for (sqlite3_value* b : bad) sqlite3_value_free(b);
        };
        {
            Statement rows(o.db, "SELECT key, kind, value FROM prefs");
            if (!rows) return fail("cannot be read (" + errmsg(o.db) + ")");
            while ((rc = sqlite3_step(rows.s)) == SQLITE_ROW) {
                const bool text_key = sqlite3_column_type(rows.s, 0) == SQLITE_TEXT;
                // The key as it is stored, before reading it as text converts it.
                sqlite3_value* stored =
                    text_key ? nullptr : sqlite3_value_dup(sqlite3_column_value(rows.s, 0));
                const unsigned char* k = sqlite3_column_text(rows.s, 0);
                std::string key(k ? reinterpret_cast<const char*>(k) : "",
                                size_t(sqlite3_column_bytes(rows.s, 0)));
                const int kind = sqlite3_column_int(rows.s, 1);
                const int vtype = sqlite3_column_type(rows.s, 2);
                StoreValue v;
                bool good = text_key && sqlite3_column_type(rows.s, 1) == SQLITE_INTEGER &&
                            (kind == 0 || kind == 1);
                if (good && kind == 0) {
                    const sqlite3_int64 i = sqlite3_column_int64(rows.s, 2);
                    good = vtype == SQLITE_INTEGER && i >= std::numeric_limits<int32_t>::min() &&
                           i <= std::numeric_limits<int32_t>::max();
                    v.i = int32_t(i);
                } else if (good) {
                    v.is_float = true;
                    if (vtype == SQLITE_NULL)
                        v.f = std::numeric_limits<float>::quiet_NaN();
                    else if (vtype == SQLITE_FLOAT || vtype == SQLITE_INTEGER)
                        v.f = float(sqlite3_column_double(rows.s, 2));
                    else
                        good = false;
                }
                if (good && float_key) {
                    const std::optional<bool> want = float_key(key);
                    if (want && *want != v.is_float) {
                        const std::optional<StoreValue> own = as_kind(rows.s, *want);
                        if (own) {
                            o.rekinded.emplace_back(std::move(key), *own);
                            continue;
                        }
                        good = false;
                    }
                }
                if (good) {
                    o.values.emplace_back(std::move(key), v);
                    continue;
                }
                o.skipped.push_back(text_key ? shown_key(k, sqlite3_column_bytes(rows.s, 0))
                                             : "(a key that is not text)");
                bad.push_back(stored ? stored : sqlite3_value_dup(sqlite3_column_value(rows.s, 0)));
            }
        }
        if (rc != SQLITE_DONE) {
            drop_bad();
            return fail("cannot be read (" + errmsg(o.db) + ")");
        }
        // The unreadable rows leave the file, once the file as it was is
        // safe beside it (before anything is written); without a copy the
        // file keeps them.
        if (!bad.empty() && !read_only) o.backup = copy_aside(path);
        if (!read_only && !writable()) {
            drop_bad();
            return not_writable();
        }
        if (!bad.empty() && !read_only) {
            if (!o.backup.empty() && exec(o.db, "BEGIN IMMEDIATE", nullptr)) {
                Statement del(o.db, "DELETE FROM prefs WHERE key IS ?1");
                // In the journal, the transaction carries the stamp.
                const std::string stamp = "PRAGMA user_version=" + std::to_string(int32_t(o.stamp));
                bool ok = bool(del) && (unjournaled || exec(o.db, stamp.c_str(), nullptr));
                for (size_t i = 0; ok && i < bad.size(); ++i) {
                    sqlite3_reset(del.s);
                    sqlite3_bind_value(del.s, 1, bad[i]);
                    ok = sqlite3_step(del.s) == SQLITE_DONE;
                }
                if (!ok || !exec(o.db, "COMMIT", nullptr)) exec(o.db, "ROLLBACK", nullptr);
            }
        }
        drop_bad();
    }
    if (read_only) return o;
    // The file is switched to the write-ahead log only once it proved to be
    // a store, so a file moved aside keeps every byte it had.
    if (!exec(o.db, "PRAGMA journal_mode=WAL", &why) ||
        !exec(o.db, "PRAGMA synchronous=NORMAL", &why) || !exec(o.db, kJournalLimit, &why))
        return fail("cannot be written (" + why + ")");
    return o;
}

// ---------------------------------------------------------------------------
// [SECTION] the store: the disk, its writers, the game thread's side
// ---------------------------------------------------------------------------

class FileStore : public Store {
    // The file: the frames handed to it folded into one batch, written in one
    // transaction, and the write-ahead log folded back and cut short after a
    // write that made it long. Runs on whichever thread writes the disk.
    class Disk {
      public:
        Disk(sqlite3* db, uint32_t stamp) : db_(db), stamp_(stamp) {
            // Our own hook takes the place of SQLite's automatic fold, which
            // never cuts the log short.
            sqlite3_wal_hook(db_, &Disk::on_log, this);
        }
        ~Disk() { sqlite3_close_v2(db_); }
        Disk(const Disk&) = delete;
        Disk& operator=(const Disk&) = delete;

        // Folds one frame into the waiting batch: a wipe drops what came before,
        // and later writes of a key win.
        void fold(Pending& p) {
            if (p.wiped) carry_ = {true, {}, {}};
            if (p.names && (carry_.names.empty() || carry_.names.back() != p.names))
                carry_.names.push_back(p.names);
            auto& w = p.writes;
            std::stable_sort(w.begin(), w.end(),
                             [](const auto& a, const auto& b) { return *a.first < *b.first; });
            // A few keys into a long batch (frames that wait for a sync after
            // a snapshot): each is found by halving, not by walking the batch.
            if (w.size() * 16 < carry_.writes.size()) {
                auto& c = carry_.writes;
                for (size_t i = 0; i < w.size(); ++i) {
                    const std::string& key = *w[i].first;
                    if (i + 1 < w.size() && *w[i + 1].first == key) continue;
                    auto at = std::lower_bound(
                        c.begin(), c.end(), key,
                        [](const Write& a, const std::string& k) { return *a.first < k; });
                    if (at != c.end() && *at->first == key)
                        *at = w[i];
                    else
                        c.insert(at, w[i]);
                }
                return;
            }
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

        bool waiting() const { return !carry_.empty(); }
        size_t waiting_keys() const { return carry_.writes.size(); }

        // Writes the waiting batch. False when it failed and still waits:
        // `error` says what SQLite said and `cause` why, as the player is told.
        bool flush(std::string& error, StoreCause& cause) {
            if (carry_.empty()) return true;
            if (!write(carry_, error)) {
                const int code = sqlite3_extended_errcode(db_) & 0xff;
                cause = cause_of(code, sqlite3_system_errno(db_));
                return false;
            }
            carry_ = {};
            // A long log is folded back into the file and cut to nothing; one
            // that cannot be folded now is tried again after the next write.
            // The next journal starts with the next stamp.
            if (log_pages_ >= kCheckpointPages &&
                sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr,
                                          nullptr) == SQLITE_OK) {
                log_pages_ = 0;
                if (stamp_ != 0)
                    stamp_ = next_stamp(stamp_);  // 0: a file without one, as older saves
            }
            return true;
        }

      private:
        using Write = std::pair<const std::string*, StoreValue>;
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

        static int on_log(void* self, sqlite3*, const char*, int pages) {
            static_cast<Disk*>(self)->log_pages_ = pages;
            return SQLITE_OK;
        }

        bool write(const Batch& b, std::string& error) {
            if (!exec(db_, "BEGIN IMMEDIATE", &error)) return false;
            // Every transaction carries the journal's stamp in the file's
            // first page, by which the next start knows the journal for its own.
            const std::string stamp = "PRAGMA user_version=" + std::to_string(int32_t(stamp_));
            bool ok = exec(db_, stamp.c_str(), &error);
            ok = ok && (!b.wiped || exec(db_, "DELETE FROM prefs", &error));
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
            // SQLite may have ended the transaction itself (a full disk does).
            if (!sqlite3_get_autocommit(db_)) exec(db_, "ROLLBACK", nullptr);
            return false;
        }

        sqlite3* db_;
        Batch carry_;        // the frames waiting for the disk, folded
        int log_pages_ = 0;  // pages in the write-ahead log after the last commit
        uint32_t stamp_;     // the stamp of the journal being written
    };

    // What hands the committed frames to the disk, and what it tells back.
    class Sink {
      public:
        using Writes = std::vector<std::pair<const std::string*, StoreValue>>;
        virtual ~Sink() = default;
        // Hands a frame over; returns an emptied write list for reuse, if any.
        virtual Writes hand(Pending&& p) = 0;
        // Waits until the disk has taken every frame handed over.
        virtual void wait() = 0;
        // A last try at whatever waits; nothing is handed over after it.
        virtual void stop() = 0;
        // What changed since the last look: the error a failure started with,
        // whether a failure ended, the present trouble (empty: none), and
        // whether frames reached the file.
        struct News {
            std::string failed;
            bool cleared = false;
            StoreCause cause = StoreCause::none;
            bool wrote = false;
        };
        virtual News news() = 0;
        virtual StoreCause cause() const = 0;
    };

    // The disk on the game thread: each commit folds its frame in and writes
    // (or, asked to write only when synced, waits for that), and a failing
    // disk is tried again at the first commit a second later.
    class InlineWriter : public Sink {
      public:
        InlineWriter(Disk& disk, bool when_synced) : disk_(disk), when_synced_(when_synced) {}
        Writes hand(Pending&& p) override {
            disk_.fold(p);
            if (!when_synced_) flush(false);
            p.writes.clear();
            return std::move(p.writes);
        }
        void wait() override { flush(false); }
        void stop() override { flush(true); }
        News news() override {
            News n = std::move(news_);
            n.cause = cause_;
            news_ = {};
            return n;
        }
        StoreCause cause() const override { return cause_; }

      private:
        using Clock = std::chrono::steady_clock;
        void flush(bool now) {
            if (!disk_.waiting() || (failing_ && !now && Clock::now() < next_try_)) return;
            std::string error;
            StoreCause cause = StoreCause::none;
            const bool ok = disk_.flush(error, cause);
            if (!ok && !failing_) news_.failed = error;
            if (ok && failing_) news_.cleared = true;
            if (ok) news_.wrote = true;
            failing_ = !ok;
            cause_ = ok ? StoreCause::none : cause;
            if (!ok) next_try_ = Clock::now() + kRetryPause;
        }
        Disk& disk_;
        const bool when_synced_;  // writes only when waited for
        News news_;
        bool failing_ = false;
        Clock::time_point next_try_{};
        StoreCause cause_ = StoreCause::none;
    };

    // The disk's own thread: the game thread hands committed frames over and
    // goes on; the thread folds them and writes. A write that fails keeps its
    // frames and is tried again, folded with those after it, once a second, so
    // nothing is lost while the disk recovers. The game thread learns of a
    // failure once when it starts and once when it ends.
    class Writer : public Sink {
      public:
        explicit Writer(Disk& disk) : disk_(disk), thread_([this] { run(); }) {}
        ~Writer() override { stop(); }

        Writes hand(Pending&& p) override {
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
            return spare;
        }

        void wait() override {
            std::unique_lock<std::mutex> lock(mu_);
            idle_.wait(lock, [this] { return queue_.empty() && !busy_; });
        }

        // A last try at whatever waits, then the thread ends.
        void stop() override {
            if (!thread_.joinable()) return;
            {
                std::lock_guard<std::mutex> lock(mu_);
                stop_ = true;
            }
            wake_.notify_all();
            thread_.join();
        }

        News news() override {
            std::lock_guard<std::mutex> lock(mu_);
            News n{std::move(failed_), cleared_, cause_, wrote_};
            failed_.clear();
            cleared_ = false;
            wrote_ = false;
            return n;
        }
        StoreCause cause() const override {
            std::lock_guard<std::mutex> lock(mu_);
            return cause_;
        }

      private:
        using Clock = std::chrono::steady_clock;

        void run() {
            std::unique_lock<std::mutex> lock(mu_);
            for (;;) {
                auto ready = [this] { return stop_ || !queue_.empty(); };
                if (!failing_)
                    wake_.wait(lock, ready);
                else
                    wake_.wait_until(lock, next_try_, ready);
                std::deque<Pending> frames;
                frames.swap(queue_);
                const bool stopping = stop_;
                busy_ = true;
                lock.unlock();

                for (Pending& p : frames) disk_.fold(p);
                // A failing disk is tried again after a pause, not at every frame.
                const bool try_now =
                    disk_.waiting() && (!failing_ || stopping || Clock::now() >= next_try_);
                std::string error;
                StoreCause cause = StoreCause::none;
                const bool ok = !try_now || disk_.flush(error, cause);

                lock.lock();
                for (Pending& p : frames)
                    if (spares_.size() < 2) {
                        p.writes.clear();
                        spares_.push_back(std::move(p.writes));
                    }
                if (try_now) {
                    if (!ok && !failing_) failed_ = error;
                    if (ok && failing_) cleared_ = true;
                    if (ok) wrote_ = true;
                    failing_ = !ok;
                    cause_ = ok ? StoreCause::none : cause;
                    if (!ok) next_try_ = Clock::now() + kRetryPause;
                }
                busy_ = false;
                idle_.notify_all();
                if (stopping) break;
            }
        }

        Disk& disk_;
        mutable std::mutex mu_;
        std::condition_variable wake_, idle_;
        std::deque<Pending> queue_;   // committed frames waiting for the disk
        std::vector<Writes> spares_;  // emptied write lists, handed back for reuse
        bool busy_ = false, stop_ = false;
        bool failing_ = false;  // the last try failed
        Clock::time_point next_try_{};
        std::string failed_;                   // a failure that started, not yet told
        bool cleared_ = false;                 // a failure that ended, not yet told
        bool wrote_ = false;                   // frames reached the file, not yet told
        StoreCause cause_ = StoreCause::none;  // the present trouble
        std::thread thread_;                   // last, so it starts with everything above made
    };

  public:
    FileStore(sqlite3* db, uint32_t stamp, Loaded loaded, Loaded rekinded, FileOptions options)
        : disk_(db, stamp),
          on_written_(std::move(options.on_written)),
          refused_(std::move(options.refused)),
          keeping_(std::move(options.keeping)) {
        for (auto& [k, v] : loaded) load(std::move(k), v);
        // Keys stored as the wrong kind go back to the file as their own kind
        // with the first frame.
        for (auto& [k, v] : rekinded) set(k, v);
        if (options.writer_thread)
            writer_ = std::make_unique<Writer>(disk_);
        else
            writer_ = std::make_unique<InlineWriter>(disk_, options.write_when_synced);
    }

    ~FileStore() override { close(); }

    void commit() override {
        report();
        Pending p = take_pending();
        if (p.empty()) return;
        if (closed_) {
            reuse(std::move(p.writes));
            return;
        }
        reuse(writer_->hand(std::move(p)));
        report();
    }

    void sync() override {
        if (closed_) return;
        writer_->wait();
        report();
    }

    bool close() override {
        if (closed_) return !lost_;
        closed_ = true;
        writer_->stop();
        report();
        if (disk_.waiting()) {
            lost_ = true;
            const size_t n = disk_.waiting_keys();
            log_error("the store lost " + std::to_string(n) +
                      (n == 1 ? " unsaved key" : " unsaved keys") +
                      " because the file could not be written (" + std::string(said(cause_)) + ")");
        }
        return !lost_;
    }

    StoreCause unsaved_cause() const override {
        if (closed_) return lost_ ? cause_ : StoreCause::none;
        StoreCause why = writer_->cause();
        if (why == StoreCause::none && refused_) why = refused_();
        return why;
    }

    Keeping keeping() const override { return keeping_ ? keeping_() : Keeping::file; }

  private:
    // Tells the log, on the game thread, when writing starts failing and when
    // it works again: one line each, however often the disk is tried.
    void report() {
        Sink::News n = writer_->news();
        if (n.wrote && on_written_) on_written_();
        if (n.cause != StoreCause::none) cause_ = n.cause;
        if (!n.failed.empty())
            log_error("the store file cannot be written: " + n.failed + " (" +
                      std::string(said(n.cause)) +
                      "); the game keeps its progress in memory and tries again");
        if (n.cleared) log_info("the store file is written again");
    }

    Disk disk_;
    std::function<void()> on_written_;
    std::function<StoreCause()> refused_;
    std::function<Keeping()> keeping_;
    std::unique_ptr<Sink> writer_;  // after the disk it writes, so it ends first
    bool closed_ = false, lost_ = false;
    StoreCause cause_ = StoreCause::none;  // the last trouble the writer told of
};

}  // namespace

// ---------------------------------------------------------------------------
// [SECTION] reading a store as it stands (an imported save)
// ---------------------------------------------------------------------------

namespace detail {

StoreRead read_store_file(const std::string& path) {
    Opened o = open_store(path, true, {});
    StoreRead r;
    r.skipped = o.skipped.size();
    if (o.db) {
        r.values = std::move(o.values);
        sqlite3_close_v2(o.db);
    } else {
        r.cause = o.cause != StoreCause::none ? o.cause : StoreCause::not_a_store;
    }
    return r;
}

}  // namespace detail

// ---------------------------------------------------------------------------
// [SECTION] making the store
// ---------------------------------------------------------------------------

std::unique_ptr<Store> Store::file(const std::string& path, std::string* message) {
    return file(path, message, FileOptions{});
}

std::unique_ptr<Store> Store::file(const std::string& path, std::string* message,
                                   FileOptions options) {
    auto say = [&](const std::string& m) {
        if (message)
            *message = m;
        else
            log_error(m);
    };
    if (message) message->clear();
    const std::string prefix = "the store file " + shown_path(path) + " ";
    // What was found wrong with the file, as the store tells it.
    std::vector<StoreCause> found;
    auto find = [&](const Opened& o) {
        auto note = [&](bool seen, StoreCause c) {
            if (seen && std::find(found.begin(), found.end(), c) == found.end()) found.push_back(c);
        };
        note(!o.journal.empty(), StoreCause::foreign_journal);
        note(o.file_fault(), o.cause);
        note(!o.skipped.empty(), StoreCause::rows_skipped);
        note(!o.rekinded.empty(), StoreCause::wrong_kind);
    };
    auto made = [&](std::unique_ptr<Store> s) {
        s->found_ = std::move(found);
        return s;
    };
    // The game plays on in memory, with what could still be read.
    auto in_memory = [&](StoreCause cause, const std::string& what, Loaded values) {
        say(prefix + what + "; " + std::string(said(cause)) +
            ", so the game plays on without saving");
        return made(Store::memory(cause, std::move(values)));
    };
    Opened o = open_store(path, false, options.float_key);
    if (!o.db && !o.file_fault()) {
        // Keep what a place the game cannot write still holds: the player
        // sees the game, though it is not saved.
        Loaded values;
        find(o);
        if (o.values.empty() && is_regular(path) && o.cause != StoreCause::file_in_use) {
            Opened r = open_store(path, true, options.float_key);
            if (r.db) {
                find(r);  // a read only open leaves the journal alone
                values = std::move(r.values);
                values.insert(values.end(), r.rekinded.begin(), r.rekinded.end());
                sqlite3_close_v2(r.db);
            }
        } else {
            values = std::move(o.values);
            values.insert(values.end(), o.rekinded.begin(), o.rekinded.end());
        }
        return in_memory(o.cause, o.error, std::move(values));
    }
    find(o);
    if (o.db) {
        std::string told;
        if (!o.journal.empty())
            told = prefix +
                   "had a journal beside it that is not its own (another save's, or a later "
                   "state's of this one); the journal was moved to " +
                   shown_path(o.journal) + " and the file is used as it was";
        if (!o.skipped.empty()) {
            const size_t n = o.skipped.size();
            std::string m = std::to_string(n) +
                            (n == 1 ? " unreadable value was" : " unreadable values were") +
                            " skipped: ";
            for (size_t i = 0; i < n && i < 5; ++i) m += (i ? ", " : "") + o.skipped[i];
            if (n > 5) m += ", ...";
            m += o.backup.empty()
                     ? "; " + shown_path(path) + " keeps them, as no copy of it could be made"
                     : "; the file as it was is kept as " + shown_path(o.backup);
            told += (told.empty() ? "" : "; ") + m;
        }
        if (!told.empty()) say(told);
        return made(std::make_unique<FileStore>(o.db, o.stamp, std::move(o.values),
                                                std::move(o.rekinded), std::move(options)));
    }
    std::string m = prefix + o.error;
    if (!o.journal.empty())
        m += " (a journal beside it that was not its own went to " + shown_path(o.journal) + ")";
    const std::string moved = move_aside(path);
    if (moved.empty())
        return in_memory(StoreCause::file_not_replaceable, o.error + " and cannot be moved aside",
                         {});
    m += "; it was moved to " + shown_path(moved) + " and the game starts with an empty store";
    Opened fresh = open_store(path, false, options.float_key);
    if (!fresh.db) {
        const StoreCause cause = fresh.cause == StoreCause::none || fresh.file_fault()
                                     ? StoreCause::file_not_makeable
                                     : fresh.cause;
        say(m + ", but a fresh file cannot be made either (" + fresh.error + "); " +
            std::string(said(cause)) + ", so the game plays on without saving");
        return made(Store::memory(cause, {}));
    }
    say(m);
    return made(std::make_unique<FileStore>(fresh.db, fresh.stamp, std::move(fresh.values),
                                            Loaded{}, std::move(options)));
}

}  // namespace pf

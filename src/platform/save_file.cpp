#include "platform/save_file.hpp"

#include <sqlite3.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>

#include "platform/store_read.hpp"

namespace pf {

namespace {

// SQLite's application id of an antmeadow save: "antm".
constexpr int kApplicationId = 0x616e746d;

bool exec(sqlite3* db, const std::string& sql, std::string* error) {
    char* msg = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &msg) == SQLITE_OK) return true;
    if (error) *error = msg ? msg : sqlite3_errmsg(db);
    sqlite3_free(msg);
    return false;
}

// The header every SQLite file begins with, and what it says of a save: its
// version (SQLite's user version, at byte 60) and whose file it is (the
// application id, at byte 68), both four bytes, most significant first.
struct Header {
    bool sqlite = false;
    int version = 0;
    int application = 0;
};

Header read_header(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    unsigned char head[100] = {};
    in.read(reinterpret_cast<char*>(head), sizeof head);
    Header h;
    h.sqlite = in.gcount() == sizeof head && std::memcmp(head, "SQLite format 3", 16) == 0;
    auto word = [&](int at) {
        return int(uint32_t(head[at]) << 24 | uint32_t(head[at + 1]) << 16 |
                   uint32_t(head[at + 2]) << 8 | uint32_t(head[at + 3]));
    };
    h.version = word(60);
    h.application = word(68);
    return h;
}

}  // namespace

bool write_save_file(const std::string& path,
                     const std::vector<std::pair<std::string, StoreValue>>& values,
                     std::string* error) {
    const std::string part = path + ".part";
    std::remove(part.c_str());
    sqlite3* db = nullptr;
    std::string why;
    bool ok = sqlite3_open_v2(part.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                              nullptr) == SQLITE_OK;
    if (!ok) why = db ? sqlite3_errmsg(db) : "out of memory";
    ok = ok && exec(db, "PRAGMA application_id=" + std::to_string(kApplicationId), &why) &&
         exec(db, "PRAGMA user_version=" + std::to_string(kSaveVersion), &why) &&
         exec(db, "BEGIN", &why) &&
         exec(db,
              "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value)"
              " WITHOUT ROWID",
              &why);
    if (ok) {
        sqlite3_stmt* up = nullptr;
        ok = sqlite3_prepare_v2(db, "INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3)", -1,
                                &up, nullptr) == SQLITE_OK;
        for (size_t i = 0; ok && i < values.size(); ++i) {
            const auto& [key, v] = values[i];
            sqlite3_reset(up);
            sqlite3_bind_text(up, 1, key.data(), int(key.size()), SQLITE_STATIC);
            sqlite3_bind_int(up, 2, v.is_float ? 1 : 0);
            // A float that is not a number is kept as NULL, as the store keeps it.
            if (!v.is_float)
                sqlite3_bind_int(up, 3, v.i);
            else if (v.f != v.f)
                sqlite3_bind_null(up, 3);
            else
                sqlite3_bind_double(up, 3, double(v.f));
            ok = sqlite3_step(up) == SQLITE_DONE;
        }
        if (!ok) why = sqlite3_errmsg(db);
        sqlite3_finalize(up);
    }
    ok = ok && exec(db, "COMMIT", &why);
    if (sqlite3_close(db) != SQLITE_OK && ok) {
        ok = false;
        why = "cannot be closed";
    }
    if (ok && std::rename(part.c_str(), path.c_str()) != 0) {
        ok = false;
        why = std::strerror(errno);
    }
    if (!ok) {
        std::remove(part.c_str());
        if (error) *error = why;
    }
    return ok;
}

SaveFile read_save_file(const std::string& path) {
    SaveFile save;
    struct stat st;
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        save.refused = StoreCause::save_unreadable;
        return save;
    }
    const Header h = read_header(path);
    // An empty or cut file has no whole header either.
    if (!h.sqlite) {
        save.refused = StoreCause::not_a_save;
        return save;
    }
    // Another program's file is not ours, whatever its tables.
    if (h.application != kApplicationId && h.application != 0) {
        save.refused = StoreCause::not_a_save;
        return save;
    }
    // A bare store file (no mark) is an earlier save, version 0: its header's
    // user_version is the store's journal stamp, no version.
    save.version = h.application == kApplicationId ? h.version : 0;
    if (save.version > kSaveVersion || save.version < 0) {
        save.refused = StoreCause::newer_save;
        return save;
    }
    detail::StoreRead r = detail::read_store_file(path);
    if (r.cause != StoreCause::none) {
        save.refused =
            r.cause == StoreCause::damaged ? StoreCause::save_damaged : StoreCause::not_a_save;
        return save;
    }
    // A save is taken whole or not at all: a row that can't be read is damage.
    if (r.skipped > 0) {
        save.refused = StoreCause::save_damaged;
        return save;
    }
    if (r.values.empty()) {
        save.refused = StoreCause::no_game;
        return save;
    }
    save.values = std::move(r.values);
    return save;
}

void replace_store(Store& store, const SaveFile& save) {
    store.wipe();
    for (const auto& [key, v] : save.values) {
        if (v.is_float)
            store.set_float(key, v.f);
        else
            store.set_int(key, v.i);
    }
}

std::string refusal_text(const SaveFile& save) {
    return "The save was not imported: " + std::string(said(save.refused)) +
           ". Your game is kept as it was.";
}

}  // namespace pf

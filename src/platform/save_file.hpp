// A saved game as a file of its own, to keep or to carry to another device:
// what "Export save" writes and "Import save" reads back (and `antmeadow
// export FILE`, `antmeadow import FILE`). It is the store's own SQLite
// layout, marked as antmeadow's and with its version, so the desktop and the
// page write and read the same bytes, and a store file itself imports too.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/store.hpp"

namespace pf {

/// The version of the saves this game writes. A save of a later one is
/// refused; an earlier one (a bare store file is 0) is read as loading
/// reads the store.
inline constexpr int kSaveVersion = 1;
/// The name an exported save gets unless the player picks one.
inline constexpr const char* kSaveFileName = "antmeadow.save";

/// Writes `values` as a save file at `path`, made under another name beside
/// it and renamed at the end, so a failure leaves no half file and the file
/// that stood there before stays whole. False with why in `error`.
bool write_save_file(const std::string& path,
                     const std::vector<std::pair<std::string, StoreValue>>& values,
                     std::string* error);

/// A save file as read: its keys, or why it is refused.
struct SaveFile {
    std::vector<std::pair<std::string, StoreValue>> values;
    int version = 0;
    /// None when the save can be taken; else not_a_save, save_damaged,
    /// newer_save, no_game or save_unreadable.
    StoreCause refused = StoreCause::none;
    bool ok() const { return refused == StoreCause::none; }
};

/// Reads the save file at `path` and checks it whole; nothing is changed.
SaveFile read_save_file(const std::string& path);

/// Replaces every key of `store` by the save's, as one frame's writes (the
/// next commit writes them in one transaction). The save must be ok().
void replace_store(Store& store, const SaveFile& save);

/// What the player is told of an import that was refused, made from its cause.
std::string refusal_text(const SaveFile& save);

}  // namespace pf

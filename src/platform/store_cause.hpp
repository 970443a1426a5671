// What goes wrong with the saved game: why the store can't keep the game's
// progress, what it found wrong with its file at the start and mended, and
// why a save file brought to "Import save" is refused. Code compares the
// causes; the player reads the words said() makes of them, the one place
// those words are written.
#pragma once

#include <cstdint>
#include <string_view>

namespace pf {

enum class StoreCause : uint8_t {
    none,
    // Why the game's progress is not being kept (the store's unsaved()).
    disk_full,             // the disk, or the player's share of it, has no room
    file_in_use,           // another program holds the file's lock
    disk_read_only,        // the disk itself is mounted read-only
    file_not_writable,     // the file can't be written, the reason unknown
    out_of_memory,         // the game could not get the memory it asked for
    disk_error,            // the disk reports an input or output error
    path_is_folder,        // a folder stands where the file should be
    path_not_file,         // something other than a file stands there
    folder_missing,        // the file's folder does not exist
    file_read_only,        // the file's permissions refuse writing
    folder_read_only,      // the folder's permissions refuse a new file
    journal_stuck,         // another save's journal lies beside it and can't be moved
    file_not_replaceable,  // a file that is no store can't be moved aside
    file_not_makeable,     // a fresh file can't be made after one was moved aside
    no_save_folder,        // the system gives the game no folder for saves
    browser_refuses,       // the browser won't keep the site's storage
    browser_full,          // the browser's storage for the site is full
    // What the store found wrong with its file at the start, and mended.
    damaged,          // its pages can't be read: it was moved aside
    not_a_store,      // it is some other file: it was moved aside
    rows_skipped,     // rows that read as no key were skipped (a backup kept)
    wrong_kind,       // values of the wrong kind for their keys, read as their own
    foreign_journal,  // a journal that was not its own was moved aside
    // Why a save file is not imported.
    not_a_save,       // no antmeadow save (nor a store file)
    save_damaged,     // its pages or rows can't be read
    newer_save,       // written by a later version of the game
    no_game,          // it holds no key
    save_unreadable,  // no file there, or not one that can be opened
};

/// The player's words for `cause`: a few plain words, no capital, no full
/// stop, to stand after "Progress can't be saved: " or "The save was not
/// imported: ". Empty for none, and for what the store mended at the start
/// (the store's message tells of that, with the file's name and details).
std::string_view said(StoreCause cause);

}  // namespace pf

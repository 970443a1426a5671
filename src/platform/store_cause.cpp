/*
 * Turns a cause of trouble with the saved game into the short clause a player reads. The clauses
 * also land in the middle of log lines: a full disk at close gives "... could not be written (the
 * disk is full)", so each must read on without a capital or full stop.
 */
#include "platform/store_cause.hpp"

namespace pf {

// The view points at a string literal, so it stays valid for the whole run and nobody frees it.
std::string_view said(StoreCause cause) {
    switch (cause) {
        case StoreCause::none:
            return {};
        case StoreCause::disk_full:
            return "the disk is full";
        case StoreCause::file_in_use:
            return "another program is using the save file";
        case StoreCause::disk_read_only:
            return "the disk is read-only";
        // Also what cause_of() falls back on for codes it can't place, so the words give no
        // reason.
        case StoreCause::file_not_writable:
            return "the save file can't be written";
        case StoreCause::out_of_memory:
            return "the game ran out of memory";
        case StoreCause::disk_error:
            return "the disk reports an error";
        case StoreCause::path_is_folder:
            return "the save path is a folder";
        case StoreCause::path_not_file:
            return "the save path is not a file";
        case StoreCause::folder_missing:
            return "the save folder is missing";
        case StoreCause::file_read_only:
            return "the save file is read-only";
        case StoreCause::folder_read_only:
            return "the save folder is read-only";
        case StoreCause::journal_stuck:
            return "another save's journal lies beside the save file";
        case StoreCause::file_not_replaceable:
            return "the save file can't be replaced";
        case StoreCause::file_not_makeable:
            return "the save file can't be made";
        case StoreCause::no_save_folder:
            return "there is no folder for saved games";
        case StoreCause::browser_refuses:
            return "the browser refuses to keep it";
        case StoreCause::browser_full:
            return "the browser's storage is full";
        // Mended at the start: the log's line tells of it, with the file's
        // name and what was found.
        case StoreCause::damaged:
        // Empty words would leave a gap in a sentence, so Store::file turns these file faults into
        // file_not_makeable before it words a failed fresh start.
        case StoreCause::not_a_store:
        case StoreCause::rows_skipped:
        case StoreCause::wrong_kind:
        case StoreCause::foreign_journal:
            return {};
        // From here on "it" is the save file being imported.
        case StoreCause::not_a_save:
            return "it is not an antmeadow save";
        case StoreCause::save_damaged:
            return "it is damaged";
        case StoreCause::newer_save:
            return "it comes from a newer version of antmeadow";
        case StoreCause::no_game:
            return "it holds no game";
        case StoreCause::save_unreadable:
            return "it can't be read";
    }
    // Reached only by a value outside the enum; without a default label, compilers can warn about
    // a new cause that has no case.
    return {};
}

}  // namespace pf

// The player's words for what goes wrong with the saved game: each cause the
// player may read has its own words, written once here as the game shows
// them, and what the store mends at its start has none (its message says it).
#include "platform/store_cause.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

using pf::StoreCause;

// Checks the table below in both directions: each cause gives its words, and no two causes share
// them. The table is kept by hand, so a new cause is covered only once it is added here or to the
// quiet list.
TEST(StoreCause, EachCauseThePlayerMayReadHasItsOwnWords) {
    struct Case {
        StoreCause cause;
        const char* words;
    };
    // The words are fragments, without a capital or a full stop, because they are set inside a
    // longer sentence, as in "The save was not imported: it is damaged."
    const Case cases[] = {
        {StoreCause::disk_full, "the disk is full"},
        {StoreCause::file_in_use, "another program is using the save file"},
        {StoreCause::disk_read_only, "the disk is read-only"},
        {StoreCause::file_not_writable, "the save file can't be written"},
        {StoreCause::out_of_memory, "the game ran out of memory"},
        {StoreCause::disk_error, "the disk reports an error"},
        {StoreCause::path_is_folder, "the save path is a folder"},
        {StoreCause::path_not_file, "the save path is not a file"},
        {StoreCause::folder_missing, "the save folder is missing"},
        {StoreCause::file_read_only, "the save file is read-only"},
        {StoreCause::folder_read_only, "the save folder is read-only"},
        {StoreCause::journal_stuck, "another save's journal lies beside the save file"},
        {StoreCause::file_not_replaceable, "the save file can't be replaced"},
        {StoreCause::file_not_makeable, "the save file can't be made"},
        {StoreCause::no_save_folder, "there is no folder for saved games"},
        {StoreCause::browser_refuses, "the browser refuses to keep it"},
        {StoreCause::browser_full, "the browser's storage is full"},
        {StoreCause::not_a_save, "it is not an antmeadow save"},
        {StoreCause::save_damaged, "it is damaged"},
        {StoreCause::newer_save, "it comes from a newer version of antmeadow"},
        {StoreCause::no_game, "it holds no game"},
        {StoreCause::save_unreadable, "it can't be read"},
    };
    std::set<std::string> seen;
    for (const Case& c : cases) {
        EXPECT_EQ(pf::said(c.cause), c.words);
        // insert() reports false when the words are already in the set, so a repeat fails at the
        // second cause that uses it.
        EXPECT_TRUE(seen.insert(c.words).second) << c.words << " is said twice";
    }
    // These must give an empty text and not some fallback wording. `damaged` is a different cause
    // from `save_damaged` above, which has words because it refuses an import. A failure prints
    // the cause as its number.
    for (StoreCause quiet :
         {StoreCause::none, StoreCause::damaged, StoreCause::not_a_store, StoreCause::rows_skipped,
          StoreCause::wrong_kind, StoreCause::foreign_journal})
        EXPECT_EQ(pf::said(quiet), "") << int(quiet);
}

}  // namespace

// The journal: what changed in the store since its last complete copy in a
// place that is written slowly (a browser page copies its store's file into
// IndexedDB, which finishes only after the page may be gone), kept in
// pieces in a place that is written at once (the page's localStorage), so a
// page that ends at any moment loses nothing. At the next start the pieces
// are folded into the store before anything reads it.
//
// The copies are numbered. Each piece names the copies it follows: the one
// the journal counts from, and the last one asked for before the piece was
// written. A piece whose copies are older than the one the store started
// from is already in it and is dropped; a piece that can't be read, or that
// follows a copy the store does not hold, is set aside whole and never
// applied in part, and nor is any piece after it that depends on it.
//
// Two pieces: the first holds what changed since the copy up to some
// moment, the second what changed after that moment. Every few seconds of
// small changes rewrite only the short second piece; a large change (the
// world's snapshot) rewrites the first, and clears the second.
//
// A large first piece may be written in parts, one at a time (a part a
// frame, so no frame waits for all of it): the parts go under names of their
// own, and only once all are there does the first piece's place get the
// small text that names them. Until then the pieces kept before hold; a part
// that is missing or damaged makes the whole piece unreadable, and it is set
// aside whole.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/store.hpp"

namespace pf {

/// One piece as text, and back.
struct JournalPiece {
    int number = 1;      // 1 or 2
    uint32_t from = 0;   // the copy its changes count from
    uint32_t to = 0;     // the last copy asked for when it was written
    uint64_t after = 0;  // the second piece: the check of the first one it follows
    Store::Changes changes;
};
std::string journal_text(const JournalPiece& piece);
/// The piece `text` holds, or none, with `why` saying what is wrong with it.
std::optional<JournalPiece> read_journal(std::string_view text, std::string* why);
/// The check a piece's text ends with (0 when it has none).
uint64_t journal_check(std::string_view text);

class Journal {
  public:
    /// Where the pieces live, each under a name: "1" and "2" for the two
    /// pieces, "1a0", "1a1", ... and "1b0", ... for the parts of a first
    /// piece written in parts. Each is written whole, at once, or refused.
    struct Keeper {
        virtual ~Keeper() = default;
        virtual std::optional<std::string> read(const std::string& name) = 0;
        /// False when the place refuses it (full); the text kept before stays.
        virtual bool write(const std::string& name, const std::string& text) = 0;
        virtual void remove(const std::string& name) = 0;
        /// Keeps a piece that can't be folded under another name, out of the way.
        virtual void set_aside(const std::string& name, const std::string& text) = 0;
    };

    /// How a keep in parts went.
    enum class Kept {
        all,      // everything that changed is kept
        writing,  // a first piece is being written in parts: call again
        refused,  // the place refused a piece or a part; the pieces kept before hold
    };

    /// `copy` is the number of the copy the store was read from (0: none).
    Journal(Store& store, Keeper& keeper, uint32_t copy);

    /// At the start, before anything else reads the store: folds in the
    /// pieces that follow its copy and commits them. Returns what was set
    /// aside and why, one line each; empty when nothing was.
    std::string fold();
    /// Keeps what changed since the last piece, all of it now (a first
    /// piece being written in parts gives way to a whole one). False when
    /// the place refused it; the pieces kept before still hold, a little older.
    bool keep();
    /// Keeps what changed since the last piece, as keep() does, except that a
    /// large first piece is written a part a call: it holds the store as it
    /// was at the call that began it, and counts as kept only with its last
    /// part (the call that returns `all` after `writing`).
    Kept keep_in_parts();
    /// A first piece is being written in parts.
    bool writing() const { return parts_.has_value(); }
    /// A copy of the store is taken now (just after a commit, with the
    /// store's file holding every committed frame, no other copy under way):
    /// the number it goes by, to be kept beside it.
    uint32_t copy_starts();
    /// That copy is complete: the journal counts from it. False when the
    /// place refused the pieces rewritten to count from it; those kept
    /// before still hold.
    bool copy_done(uint32_t copy);
    /// Changes that a piece of their own takes up to (the second piece is
    /// rewritten every few seconds, so it stays short).
    static constexpr size_t kShortPiece = 256;
    /// A first piece of more changes than this is written in parts (by
    /// keep_in_parts), each part about kPartBytes long.
    static constexpr size_t kWholePiece = 1024;
    static constexpr size_t kPartBytes = 16 * 1024;

  private:
    // A first piece being written in parts.
    struct Parts {
        JournalPiece piece;    // its header and the changes, as they were when it began
        Store::Mark mark = 0;  // the store then
        int slot = 0;          // the slot its parts go to (0 or 1: "1a...", "1b...")
        int written = 0;       // parts written
        size_t next = 0;       // the first value not yet in a part
        uint64_t check = 0;    // the check of the text written so far
    };

    bool rebase();
    std::optional<bool> keep_second();
    Kept rebase_in_parts();
    Kept write_part();
    // The text of the first piece: whole, or joined from the parts its place
    // names (with `aside` the text to set aside, `why` what is wrong).
    std::optional<std::string> first_text(const std::string& text, std::string& aside,
                                          std::string& why);
    // Removes the parts of both slots but the `keep` first ones of `slot`.
    void drop_parts(int slot = -1, int keep = 0);

    Store& store_;
    Keeper& keeper_;
    uint32_t copy_ = 0;           // the copy the journal counts from
    Store::Mark copy_mark_ = 0;   // the store when that copy was taken
    uint32_t asked_ = 0;          // the last copy asked for
    Store::Mark asked_mark_ = 0;  // the store when it was asked for
    bool first_ = false;          // the first piece holds changes
    uint64_t first_check_ = 0;    // its check
    Store::Mark first_mark_ = 0;  // the store when the first piece was written
    Store::Mark kept_mark_ = 0;   // the store when a piece was last written
    int first_slot_ = -1;         // the slot of the first piece's parts; -1: it is whole
    int slot_parts_[2] = {0, 0};  // the parts each slot may hold
    std::optional<Parts> parts_;  // a first piece being written in parts
};

}  // namespace pf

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
    /// Where the pieces live: each written whole, at once, or refused.
    struct Keeper {
        virtual ~Keeper() = default;
        virtual std::optional<std::string> read(int piece) = 0;
        /// False when the place refuses it (full); the piece kept before stays.
        virtual bool write(int piece, const std::string& text) = 0;
        virtual void remove(int piece) = 0;
        /// Keeps a piece that can't be folded under another name, out of the way.
        virtual void set_aside(int piece, const std::string& text) = 0;
    };

    /// `copy` is the number of the copy the store was read from (0: none).
    Journal(Store& store, Keeper& keeper, uint32_t copy);

    /// At the start, before anything else reads the store: folds in the
    /// pieces that follow its copy and commits them. Returns what was set
    /// aside and why, one line each; empty when nothing was.
    std::string fold();
    /// Keeps what changed since the last piece. False when the place
    /// refused it; the pieces kept before still hold, a little older.
    bool keep();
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

  private:
    bool rebase();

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
};

}  // namespace pf

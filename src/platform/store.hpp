// The preference store: string keys to 32-bit integers or 32-bit floats, the
// only state that survives from one scene and one run to the next.
//
// The game reads and writes an in-memory copy. Every write of one frame is
// committed at the end of that frame in one transaction, frames in order, so
// a kill at any moment leaves on disk the state after some complete frame.
// The file back end writes on a thread of its own: the game thread only hands
// the frame's writes over. When the file cannot be used the game still runs,
// on a store in memory, and `unsaved_cause()` says why its progress is not
// kept (the causes and the player's words for them: store_cause.hpp).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/store_cause.hpp"

namespace pf {

/// A stored value: an integer or a float.
struct StoreValue {
    bool is_float = false;
    int32_t i = 0;
    float f = 0;
};

class Store {
  public:
    virtual ~Store();

    /// The integer under `key`; 0 when missing or stored as a float.
    int get_int(std::string_view key) const;
    /// The float under `key`; 0 when missing or stored as an integer.
    float get_float(std::string_view key) const;
    /// The value under `key`, if any.
    std::optional<StoreValue> get(std::string_view key) const;
    bool has(std::string_view key) const { return get(key).has_value(); }

    void set_int(std::string_view key, int32_t v);
    void set_float(std::string_view key, float v);

    /// A key resolved to its entry in this store: a write through it skips
    /// building, hashing and looking up the name (the snapshot's bulk save).
    /// A handle holds until the store is wiped; a stale or empty one, or one
    /// of another store, writes nothing.
    struct Slot {
        uint32_t entry = 0;  // the key's entry number
        uint32_t table = 0;  // the table the entry belongs to; 0: no key
    };
    /// Writes `v` under `key` and returns the key's handle.
    Slot set(std::string_view key, const StoreValue& v);
    /// Writes `v` through a handle; false (nothing written) when it is stale.
    bool set(Slot slot, const StoreValue& v);
    /// The handle of a key the store holds; an empty one when it holds none.
    Slot slot(std::string_view key) const;
    /// The value behind a handle; none when the handle is stale or empty.
    std::optional<StoreValue> get(Slot slot) const;
    /// Deletes every key.
    void wipe();

    /// Every key with its value, sorted by key (tests and tools).
    std::vector<std::pair<std::string, StoreValue>> all() const;
    size_t size() const;

    /// A point in the store's history: just after its last commit. What a
    /// copy of the store taken then holds, and what changed after it, tell
    /// together the store as it is now.
    using Mark = uint64_t;
    Mark mark() const;
    /// What changed after `since`, written and committed or not: whether every
    /// key was deleted (then `values` holds every key the store has), and the
    /// value of each key written with a new value since, in the order the
    /// keys were made. With `most`, the list stops after most + 1 values:
    /// enough to tell that there are more.
    struct Changes {
        bool wiped = false;
        std::vector<std::pair<std::string, StoreValue>> values;
        bool empty() const { return !wiped && values.empty(); }
    };
    Changes changes_since(Mark since, size_t most = SIZE_MAX) const;
    /// Whether anything changed after `since` (cheap: no list is made).
    bool changed_since(Mark since) const;

    /// Hands this frame's writes to the disk as one transaction (end of frame).
    virtual void commit() = 0;
    /// Waits until the disk has taken every committed frame: written it, or,
    /// while it fails, kept it for the next try (quitting, tests).
    virtual void sync() {}
    /// Ends the disk's part after a last try at what still waits for it.
    /// False when committed writes never reached the disk (the log says how
    /// many); the memory keeps serving reads and writes either way.
    virtual bool close() { return true; }
    /// Why the game's progress is not being kept (StoreCause::disk_full);
    /// none while it is, and for a store that was asked to live in memory.
    virtual StoreCause unsaved_cause() const { return StoreCause::none; }
    /// The same in a few plain words for the player ("the disk is full");
    /// empty while the progress is kept.
    std::string unsaved() const { return std::string(said(unsaved_cause())); }
    /// What the store found wrong with its file at the start (a damaged
    /// file, rows that can't be read, a journal not its own, values of the
    /// wrong kind), each once, in the order found; empty when the file
    /// opened as it was. The message of file() says what was done about each.
    const std::vector<StoreCause>& found() const { return found_; }
    /// Who keeps the saved game: a file of the game's own, or a browser's
    /// storage, which the browser either promised to keep or may clear when
    /// it runs short of room.
    enum class Keeping { file, browser, browser_may_clear };
    virtual Keeping keeping() const { return Keeping::file; }
    /// Reserves room for `n` writes per frame (the bulk save of a snapshot).
    void reserve(size_t n);

    /// A store that lives in memory only and starts empty.
    static std::unique_ptr<Store> memory();
    /// A store in memory standing in for a file that cannot be used: it
    /// starts with `values` and `unsaved_cause()` gives `why`.
    static std::unique_ptr<Store> memory(StoreCause why,
                                         std::vector<std::pair<std::string, StoreValue>> values);
    /// A store backed by an SQLite file (write-ahead log, synchronous=NORMAL:
    /// a kill or a power cut leaves the last complete frames, never half of
    /// one; the log is folded back into the file and cut short on the
    /// writer's thread, so it stays small). Always returns a store:
    /// - a file SQLite cannot read as a store is moved aside with a timestamp
    ///   in its name (never deleted) and the store starts empty;
    /// - single rows it cannot read are skipped, after the file as it was is
    ///   copied aside, and every other key is kept;
    /// - a path that cannot be used at all (a folder, a read-only or missing
    ///   folder, a file another program holds, a full disk) leaves the file
    ///   untouched and gives a store in memory, which starts with what the
    ///   file could still be read for and whose `unsaved_cause()` says why;
    /// - a value of the wrong kind for its key (FileOptions::float_key) is
    ///   read as the value it holds exactly, or skipped as above.
    /// `message` gets one line saying what happened, or is left empty when
    /// the file opened as it was; a null `message` sends that line to the log.
    /// `found()` tells the same as causes.
    static std::unique_ptr<Store> file(const std::string& path, std::string* message);
    /// How a file store writes its frames.
    struct FileOptions {
        /// On a thread of its own; false: on the game thread at each commit
        /// (a page in the browser has no threads).
        bool writer_thread = true;
        /// On the game thread, the frames are folded together at each commit
        /// and written only when the store is synced or closed (a page that
        /// keeps what changed elsewhere meanwhile, and copies the file only
        /// at moments of its choosing).
        bool write_when_synced = false;
        /// Called on the game thread after committed frames reached the file
        /// (the web copies the file into the browser's storage).
        std::function<void()> on_written;
        /// Why the place that keeps the file refuses it, while the file
        /// itself is written (the browser's storage, which the web copies
        /// the file into); none while it is kept. unsaved_cause() gives it
        /// when the file has no trouble of its own.
        std::function<StoreCause()> refused;
        /// Who keeps the file (the web: the browser's storage); none: the file.
        std::function<Keeping()> keeping;
        /// The kind a key is always kept as: true for a float, false for an
        /// integer, none for a key of no fixed kind. A row of the other kind
        /// is read as the value it holds exactly (an integer stored as 404.0
        /// is 404) and written back as its own kind, or, when it holds no
        /// such value, skipped like a row that can't be read.
        std::function<std::optional<bool>(std::string_view key)> float_key;
    };
    static std::unique_ptr<Store> file(const std::string& path, std::string* message,
                                       FileOptions options);

  protected:
    struct Impl;
    Store();
    std::unique_ptr<Impl> impl_;
    /// The names of the keys. A name never moves and never changes while its
    /// table lives, so the frames handed to the back end point at the names
    /// instead of copying them; a wipe starts a new table.
    struct Names;
    /// One write handed to the back end: the key's name and its value.
    using Write = std::pair<const std::string*, StoreValue>;
    /// The writes since the last commit, taken by the back end.
    struct Pending {
        bool wiped = false;
        std::shared_ptr<const Names> names;  // keeps the names of `writes` alive
        std::vector<Write> writes;           // each key once, with its last value
        bool empty() const { return !wiped && writes.empty(); }
    };
    Pending take_pending();
    /// Hands back an emptied write list whose room the next frame reuses.
    void reuse(std::vector<Write>&& buffer);
    /// Puts a value read from disk into the in-memory copy (not a write).
    void load(std::string key, StoreValue v);
    std::vector<StoreCause> found_;
};

}  // namespace pf

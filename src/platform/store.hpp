// The preference store: string keys to 32-bit integers or 32-bit floats, the
// only state that survives from one scene and one run to the next.
//
// The game reads and writes an in-memory copy. Every write of one frame is
// committed at the end of that frame in one transaction, frames in order, so
// a kill at any moment leaves on disk the state after some complete frame.
// The file back end writes on a thread of its own: the game thread only hands
// the frame's writes over.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

    /// Hands this frame's writes to the disk as one transaction (end of frame).
    virtual void commit() = 0;
    /// Waits until every committed frame is on disk (quitting, tests).
    virtual void sync() {}
    /// Reserves room for `n` writes per frame (the bulk save of a snapshot).
    void reserve(size_t n);

    /// A store that lives in memory only and starts empty.
    static std::unique_ptr<Store> memory();
    /// A store backed by an SQLite file (write-ahead log, synchronous=NORMAL:
    /// a kill or a power cut leaves the last complete frames, never half of
    /// one). A file that cannot be opened or read as a store is moved aside
    /// with a timestamp in its name (never deleted), `message` gets a clear
    /// explanation, and the store starts empty; `message` is left empty when
    /// the file opened as it was. A null `message` sends the explanation to
    /// the log. Returns null only when not even a fresh file can be made at
    /// `path`.
    static std::unique_ptr<Store> file(const std::string& path, std::string* message);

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
};

}  // namespace pf

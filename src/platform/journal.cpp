// The journal's pieces as text, and the journal that keeps them: what the
// store changed since its last complete copy, written where a page's writes
// land at once, and folded back in at the next start (journal.hpp says how).
//
// [SECTION] a piece as text: its words, its check, reading one back
// [SECTION] the start: the pieces read and folded in
// [SECTION] keeping: the pieces written, whole or a part a frame
// [SECTION] the copies the journal counts from
#include "platform/journal.hpp"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace pf {

// ---------------------------------------------------------------------------
// [SECTION] a piece as text: its words, its check, reading one back
// ---------------------------------------------------------------------------

namespace {

constexpr std::string_view kHead = "antmeadow journal 1\n";

// FNV-1a, 64 bits: enough to tell a piece cut short or changed by hand.
// `h` carries the check of the text before `s`.
constexpr uint64_t kCheckStart = 1469598103934665603ull;
uint64_t check_of(std::string_view s, uint64_t h = kCheckStart) {
    for (unsigned char c : s) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

std::string hex(uint64_t v, int digits) {
    char buf[17];
    std::snprintf(buf, sizeof buf, "%0*llx", digits, static_cast<unsigned long long>(v));
    return buf;
}

// A key as one word: every byte that is not plain printable as %XX.
void put_key(std::string& out, std::string_view key) {
    static const char* digits = "0123456789ABCDEF";
    for (unsigned char c : key) {
        if (c <= ' ' || c == '%' || c >= 0x7f) {
            out += '%';
            out += digits[c >> 4];
            out += digits[c & 15];
        } else {
            out += char(c);
        }
    }
}

int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

std::optional<std::string> get_key(std::string_view word) {
    std::string out;
    for (size_t i = 0; i < word.size(); ++i) {
        if (word[i] != '%') {
            out += word[i];
            continue;
        }
        if (i + 2 >= word.size()) return std::nullopt;
        const int hi = hex_digit(word[i + 1]), lo = hex_digit(word[i + 2]);
        if (hi < 0 || lo < 0) return std::nullopt;
        out += char(hi * 16 + lo);
        i += 2;
    }
    return out;
}

// A number written as journal_text writes it (decimal with an optional
// minus and no leading zeros, or hex digits only), within [lo, hi].
template <typename T>
std::optional<T> number(std::string_view text, long long lo, long long hi, int base = 10) {
    const bool minus = base == 10 && !text.empty() && text[0] == '-';
    const std::string_view digits = text.substr(minus ? 1 : 0);
    if (digits.empty() || digits.size() > 10) return std::nullopt;
    if (base == 10 && digits.size() > 1 && digits[0] == '0') return std::nullopt;
    long long v = 0;
    for (char c : digits) {
        const int d = hex_digit(c);
        if (d < 0 || d >= base) return std::nullopt;
        v = v * base + d;
    }
    if (minus) v = -v;
    if (v < lo || v > hi) return std::nullopt;
    return T(v);
}

// The words of one line.
std::vector<std::string_view> words(std::string_view line) {
    std::vector<std::string_view> out;
    size_t at = 0;
    while (at <= line.size()) {
        size_t end = line.find(' ', at);
        if (end == std::string_view::npos) end = line.size();
        out.push_back(line.substr(at, end - at));
        at = end + 1;
    }
    return out;
}

// A piece's text is its head, a line a value, and its end.
std::string head_text(const JournalPiece& p) {
    std::string out(kHead);
    out += "piece " + std::to_string(p.number) + " from " + std::to_string(p.from) + " to " +
           std::to_string(p.to) + " after " + hex(p.after, 16) + "\n";
    out += p.changes.wiped ? "wipe 1\n" : "wipe 0\n";
    return out;
}

void put_value(std::string& out, const std::string& key, const StoreValue& v) {
    out += v.is_float ? "f " : "i ";
    put_key(out, key);
    out += ' ';
    if (v.is_float) {
        uint32_t bits;
        std::memcpy(&bits, &v.f, sizeof bits);
        out += hex(bits, 8);
    } else {
        out += std::to_string(v.i);
    }
    out += '\n';
}

// The last line: how many values, and the check of everything before it.
std::string end_text(size_t values, uint64_t check) {
    return "end " + std::to_string(values) + " " + hex(check, 16) + "\n";
}

// The place of a first piece written in parts names them: "parts a 12".
constexpr std::string_view kPartsHead = "antmeadow journal parts 1\n";
const char kSlots[2] = {'a', 'b'};

std::string part_name(int slot, int k) {
    return std::string("1") + kSlots[slot] + std::to_string(k);
}

}  // namespace

std::string journal_text(const JournalPiece& p) {
    std::string out = head_text(p);
    out.reserve(out.size() + p.changes.values.size() * 24);
    for (const auto& [key, v] : p.changes.values) put_value(out, key, v);
    out += end_text(p.changes.values.size(), check_of(out));
    return out;
}

uint64_t journal_check(std::string_view text) {
    if (text.size() < 18 || text.back() != '\n') return 0;
    const auto last = number<uint32_t>(text.substr(text.size() - 9, 8), 0, UINT32_MAX, 16);
    const auto first = number<uint32_t>(text.substr(text.size() - 17, 8), 0, UINT32_MAX, 16);
    return last && first ? uint64_t(*first) << 32 | *last : 0;
}

std::optional<JournalPiece> read_journal(std::string_view text, std::string* why) {
    auto bad = [&](std::string what) -> std::optional<JournalPiece> {
        if (why) *why = std::move(what);
        return std::nullopt;
    };
    if (text.substr(0, kHead.size()) != kHead) return bad("it is not a journal of this game");
    // The last line holds the count and the check of everything before it.
    if (text.empty() || text.back() != '\n') return bad("it is cut short");
    const size_t last = text.rfind('\n', text.size() - 2);
    const std::string_view body = text.substr(0, last + 1);
    const auto end = words(text.substr(last + 1, text.size() - last - 2));
    if (end.size() != 3 || end[0] != "end") return bad("it is cut short");
    if (end[2] != hex(check_of(body), 16)) return bad("its check does not match its contents");

    JournalPiece p;
    size_t at = kHead.size();
    auto next_line = [&](std::string_view& line) {
        if (at >= body.size()) return false;
        const size_t nl = body.find('\n', at);
        line = body.substr(at, nl - at);
        at = nl + 1;
        return true;
    };
    std::string_view line;
    if (!next_line(line)) return bad("it has no header");
    auto head = words(line);
    std::optional<int> n;
    std::optional<uint32_t> from, to, after_hi, after_lo;
    if (head.size() == 8 && head[0] == "piece" && head[2] == "from" && head[4] == "to" &&
        head[6] == "after" && head[7].size() == 16) {
        n = number<int>(head[1], 1, 2);
        from = number<uint32_t>(head[3], 0, UINT32_MAX);
        to = number<uint32_t>(head[5], 0, UINT32_MAX);
        after_hi = number<uint32_t>(head[7].substr(0, 8), 0, UINT32_MAX, 16);
        after_lo = number<uint32_t>(head[7].substr(8), 0, UINT32_MAX, 16);
    }
    if (!n || !from || !to || !after_hi || !after_lo || *to < *from)
        return bad("its header can't be read");
    p.number = *n;
    p.from = *from;
    p.to = *to;
    p.after = uint64_t(*after_hi) << 32 | *after_lo;
    if (!next_line(line) || (line != "wipe 0" && line != "wipe 1"))
        return bad("its header can't be read");
    p.changes.wiped = line == "wipe 1";
    while (next_line(line)) {
        const auto w = words(line);
        std::optional<std::string> key;
        if (w.size() == 3 && (w[0] == "i" || w[0] == "f")) key = get_key(w[1]);
        if (!key)
            return bad("line " + std::to_string(p.changes.values.size() + 4) + " can't be read");
        StoreValue v;
        if (w[0] == "i") {
            const auto i = number<int32_t>(w[2], INT32_MIN, INT32_MAX);
            if (!i) return bad("the value of " + *key + " can't be read");
            v.i = *i;
        } else {
            const auto bits =
                w[2].size() == 8 ? number<uint32_t>(w[2], 0, UINT32_MAX, 16) : std::nullopt;
            if (!bits) return bad("the value of " + *key + " can't be read");
            v.is_float = true;
            std::memcpy(&v.f, &*bits, sizeof v.f);
        }
        p.changes.values.emplace_back(std::move(*key), v);
    }
    if (std::to_string(p.changes.values.size()) != end[1])
        return bad("it holds another number of values than it says");
    return p;
}

// ---------------------------------------------------------------------------
// [SECTION] the start: the pieces read and folded in
// ---------------------------------------------------------------------------

Journal::Journal(Store& store, Keeper& keeper, uint32_t copy)
    : store_(store), keeper_(keeper), copy_(copy), asked_(copy) {
    copy_mark_ = asked_mark_ = kept_mark_ = store_.mark();
}

std::optional<std::string> Journal::first_text(const std::string& text, std::string& aside,
                                               std::string& why) {
    aside = text;
    if (text.substr(0, kPartsHead.size()) != kPartsHead) return text;
    // "parts S N": the piece is parts 0 to N - 1 of slot S, joined.
    const std::string_view rest = std::string_view(text).substr(kPartsHead.size());
    const auto w = words(rest.substr(0, rest.empty() ? 0 : rest.size() - 1));
    int slot = -1;
    std::optional<int> count;
    if (rest.ends_with('\n') && w.size() == 3 && w[0] == "parts" && w[1].size() == 1) {
        for (int k = 0; k < 2; ++k)
            if (w[1][0] == kSlots[k]) slot = k;
        count = number<int>(w[2], 1, 1 << 20);
    }
    if (slot < 0 || !count) {
        // Which parts were its is not known: it is set aside with all there are.
        for (int s = 0; s < 2; ++s)
            for (int k = 0; k < slot_parts_[s]; ++k)
                if (auto part = keeper_.read(part_name(s, k))) aside += *part;
        why = "its list of parts can't be read";
        return std::nullopt;
    }
    // Parts after a gap are removed too once the journal is kept again.
    slot_parts_[slot] = std::max(slot_parts_[slot], *count);
    std::string joined;
    bool whole = true;
    for (int k = 0; k < *count; ++k) {
        const std::optional<std::string> part = keeper_.read(part_name(slot, k));
        if (!part) {
            whole = false;
            continue;
        }
        joined += *part;
        aside += *part;
    }
    if (!whole) {
        why = "a part of it is missing";
        return std::nullopt;
    }
    first_slot_ = slot;
    return joined;
}

std::string Journal::fold() {
    std::string said;
    auto aside = [&](const std::string& name, const std::string& text, const std::string& why) {
        said += said.empty() ? "" : "\n";
        said += "a piece of the saved game's journal " + why + ", so it was set aside";
        keeper_.set_aside(name, text);
        keeper_.remove(name);
    };
    // The parts either slot holds, named or left by a page that ended while
    // it wrote them: all are removed once the journal is kept again below.
    for (int slot = 0; slot < 2; ++slot)
        while (keeper_.read(part_name(slot, slot_parts_[slot]))) ++slot_parts_[slot];
    std::optional<std::string> texts[2] = {keeper_.read("1"), keeper_.read("2")};
    if (!texts[0] && !texts[1]) {
        drop_parts();
        return {};
    }
    bool folded = false;
    // How the first piece went: the second holds what changed after it, so
    // it may follow only a first piece that was folded or that the copy
    // holds already.
    enum { missing, unusable, usable } first = missing;
    if (texts[0]) {
        std::string set_aside, why;
        std::optional<std::string> joined = first_text(*texts[0], set_aside, why);
        if (!joined) {
            aside("1", set_aside, "can't be read (" + why + ")");
            first = unusable;
            texts[0].reset();
        } else {
            texts[0] = std::move(joined);
        }
    }
    for (int i = 0; i < 2; ++i) {
        if (!texts[i]) continue;
        const int number = i + 1;
        const std::string name = std::to_string(number);
        if (i == 1 && first != usable) {
            aside(name, *texts[i],
                  first == missing ? "follows one that is missing"
                                   : "follows one that could not be folded");
            continue;
        }
        std::string why;
        std::optional<JournalPiece> p = read_journal(*texts[i], &why);
        if (p && p->number != number) {
            p.reset();
            why = "it stands in the place of another";
        }
        if (!p) {
            aside(name, *texts[i], "can't be read (" + why + ")");
            if (i == 0) first = unusable;
            continue;
        }
        if (copy_ > p->to) {  // the copy holds it already
            keeper_.remove(name);
        } else if (i == 1 && (!texts[0] || p->after != journal_check(*texts[0]))) {
            // Older than the first piece, which holds all of it.
            keeper_.remove(name);
        } else if (copy_ < p->from) {
            aside(name, *texts[i],
                  "follows a copy of the saved game that this browser does not hold");
            if (i == 0) first = unusable;
            continue;
        } else {
            if (p->changes.wiped) store_.wipe();
            for (const auto& [key, v] : p->changes.values) store_.set(key, v);
            folded = true;
        }
        if (i == 0) first = usable;
    }
    if (folded) store_.commit();
    // The journal counts from the copy the store was read from and holds
    // exactly what was folded, as one whole first piece.
    if (!rebase() && first_slot_ >= 0) drop_parts(first_slot_, slot_parts_[first_slot_]);
    return said;
}

// ---------------------------------------------------------------------------
// [SECTION] keeping: the pieces written, whole or a part a frame
// ---------------------------------------------------------------------------

void Journal::drop_parts(int slot, int keep) {
    for (int s = 0; s < 2; ++s) {
        const int from = s == slot ? keep : 0;
        for (int k = from; k < slot_parts_[s]; ++k) keeper_.remove(part_name(s, k));
        slot_parts_[s] = std::min(slot_parts_[s], from);
    }
}

// Writes everything since the copy as the first piece, whole, and drops the
// second and any parts.
bool Journal::rebase() {
    parts_.reset();
    const Store::Mark now = store_.mark();
    if (!store_.changed_since(copy_mark_)) {
        keeper_.remove("1");
        keeper_.remove("2");
        first_ = false;
    } else {
        JournalPiece p{1, copy_, asked_, 0, store_.changes_since(copy_mark_)};
        const std::string text = journal_text(p);
        if (!keeper_.write("1", text)) return false;
        // A second piece left by a page that ended just now names another
        // first piece, and is dropped at the next start.
        keeper_.remove("2");
        first_ = true;
        first_check_ = journal_check(text);
        first_mark_ = now;
    }
    first_slot_ = -1;
    drop_parts();
    kept_mark_ = now;
    return true;
}

// The same, in parts: the changes as they are now, the first part of them.
Journal::Kept Journal::rebase_in_parts() {
    Store::Changes changes = store_.changes_since(copy_mark_);
    if (changes.values.size() <= kWholePiece) return rebase() ? Kept::all : Kept::refused;
    parts_ = Parts{{1, copy_, asked_, 0, std::move(changes)},
                   store_.mark(),
                   first_slot_ == 0 ? 1 : 0,
                   0,
                   0,
                   kCheckStart};
    return write_part();
}

// The next part; after the last, the first piece's place names them all.
Journal::Kept Journal::write_part() {
    Parts& w = *parts_;
    const auto& values = w.piece.changes.values;
    std::string text = w.written == 0 ? head_text(w.piece) : std::string();
    text.reserve(kPartBytes + 64);
    while (w.next < values.size() && text.size() < kPartBytes) {
        put_value(text, values[w.next].first, values[w.next].second);
        ++w.next;
    }
    w.check = check_of(text, w.check);
    const bool last = w.next == values.size();
    if (last) text += end_text(values.size(), w.check);
    const std::string name = part_name(w.slot, w.written);
    // A part left there by an earlier write is replaced, and removed if this
    // write ends before it.
    const bool wrote = keeper_.write(name, text);
    if (wrote) slot_parts_[w.slot] = std::max(slot_parts_[w.slot], ++w.written);
    if (!wrote || (last && !keeper_.write("1", std::string(kPartsHead) + "parts " + kSlots[w.slot] +
                                                   " " + std::to_string(w.written) + "\n"))) {
        // The parts of this write are of no use; the pieces before still hold.
        drop_parts(first_slot_, first_slot_ >= 0 ? slot_parts_[first_slot_] : 0);
        parts_.reset();
        return Kept::refused;
    }
    if (!last) return Kept::writing;
    keeper_.remove("2");
    first_ = true;
    first_check_ = w.check;
    first_mark_ = kept_mark_ = w.mark;
    first_slot_ = w.slot;
    drop_parts(w.slot, w.written);
    parts_.reset();
    return Kept::all;
}

// What changed since the first piece, as the second piece, where it is
// short: whether it was kept; none when it is not short.
std::optional<bool> Journal::keep_second() {
    if (!first_) return std::nullopt;
    JournalPiece p{2, copy_, asked_, first_check_, store_.changes_since(first_mark_, kShortPiece)};
    if (p.changes.wiped || p.changes.values.size() > kShortPiece) return std::nullopt;
    const Store::Mark now = store_.mark();
    if (!keeper_.write("2", journal_text(p))) return false;
    kept_mark_ = now;
    return true;
}

Journal::Kept Journal::keep_in_parts() {
    if (parts_) return write_part();
    if (!store_.changed_since(kept_mark_)) return Kept::all;
    if (const std::optional<bool> kept = keep_second()) return *kept ? Kept::all : Kept::refused;
    return rebase_in_parts();
}

bool Journal::keep() {
    // A first piece being written in parts gives way to one written whole,
    // of everything up to now.
    if (parts_) return rebase();
    if (!store_.changed_since(kept_mark_)) return true;
    if (const std::optional<bool> kept = keep_second()) return *kept;
    return rebase();
}

// ---------------------------------------------------------------------------
// [SECTION] the copies the journal counts from
// ---------------------------------------------------------------------------

uint32_t Journal::copy_starts() {
    asked_ = std::max(asked_, copy_) + 1;
    asked_mark_ = store_.mark();
    return asked_;
}

bool Journal::copy_done(uint32_t copy) {
    if (copy != asked_) return true;  // an older copy: the journal keeps counting from before it
    copy_ = copy;
    copy_mark_ = asked_mark_;
    // A first piece being written in parts counts from the copy before: it
    // gives way to one that counts from this one.
    return rebase();
}

}  // namespace pf

#include "platform/journal.hpp"

#include <cstdio>
#include <cstring>

namespace pf {

namespace {

constexpr std::string_view kHead = "antmeadow journal 1\n";

// FNV-1a, 64 bits: enough to tell a piece cut short or changed by hand.
uint64_t check_of(std::string_view s) {
    uint64_t h = 1469598103934665603ull;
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

}  // namespace

std::string journal_text(const JournalPiece& p) {
    std::string out(kHead);
    out += "piece " + std::to_string(p.number) + " from " + std::to_string(p.from) + " to " +
           std::to_string(p.to) + " after " + hex(p.after, 16) + "\n";
    out += p.changes.wiped ? "wipe 1\n" : "wipe 0\n";
    out.reserve(out.size() + p.changes.values.size() * 24);
    for (const auto& [key, v] : p.changes.values) {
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
    out += "end " + std::to_string(p.changes.values.size()) + " " + hex(check_of(out), 16) + "\n";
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

Journal::Journal(Store& store, Keeper& keeper, uint32_t copy)
    : store_(store), keeper_(keeper), copy_(copy), asked_(copy) {
    copy_mark_ = asked_mark_ = kept_mark_ = store_.mark();
}

std::string Journal::fold() {
    std::string said;
    auto aside = [&](int number, const std::string& text, const std::string& why) {
        said += said.empty() ? "" : "\n";
        said += "a piece of the saved game's journal " + why + ", so it was set aside";
        keeper_.set_aside(number, text);
        keeper_.remove(number);
    };
    const std::optional<std::string> texts[2] = {keeper_.read(1), keeper_.read(2)};
    if (!texts[0] && !texts[1]) return {};
    bool folded = false;
    // How the first piece went: the second holds what changed after it, so
    // it may follow only a first piece that was folded or that the copy
    // holds already.
    enum { missing, unusable, usable } first = missing;
    for (int i = 0; i < 2; ++i) {
        if (!texts[i]) continue;
        const int number = i + 1;
        if (i == 1 && first != usable) {
            aside(number, *texts[i],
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
            aside(number, *texts[i], "can't be read (" + why + ")");
            if (i == 0) first = unusable;
            continue;
        }
        if (copy_ > p->to) {  // the copy holds it already
            keeper_.remove(number);
        } else if (i == 1 && (!texts[0] || p->after != journal_check(*texts[0]))) {
            // Older than the first piece, which holds all of it.
            keeper_.remove(number);
        } else if (copy_ < p->from) {
            aside(number, *texts[i],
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
    // exactly what was folded.
    rebase();
    return said;
}

// Writes everything since the copy as the first piece, and drops the second.
bool Journal::rebase() {
    const Store::Mark now = store_.mark();
    if (!store_.changed_since(copy_mark_)) {
        keeper_.remove(1);
        keeper_.remove(2);
        first_ = false;
    } else {
        JournalPiece p{1, copy_, asked_, 0, store_.changes_since(copy_mark_)};
        const std::string text = journal_text(p);
        if (!keeper_.write(1, text)) return false;
        // A second piece left by a page that ended just now names another
        // first piece, and is dropped at the next start.
        keeper_.remove(2);
        first_ = true;
        first_check_ = journal_check(text);
        first_mark_ = now;
    }
    kept_mark_ = now;
    return true;
}

bool Journal::keep() {
    if (!store_.changed_since(kept_mark_)) return true;
    if (first_) {
        JournalPiece p{2, copy_, asked_, first_check_, store_.changes_since(first_mark_)};
        if (!p.changes.wiped && p.changes.values.size() <= kShortPiece) {
            const Store::Mark now = store_.mark();
            if (!keeper_.write(2, journal_text(p))) return false;
            kept_mark_ = now;
            return true;
        }
    }
    return rebase();
}

uint32_t Journal::copy_starts() {
    asked_ = std::max(asked_, copy_) + 1;
    asked_mark_ = store_.mark();
    return asked_;
}

bool Journal::copy_done(uint32_t copy) {
    if (copy != asked_) return true;  // an older copy: the journal keeps counting from before it
    copy_ = copy;
    copy_mark_ = asked_mark_;
    return rebase();
}

}  // namespace pf

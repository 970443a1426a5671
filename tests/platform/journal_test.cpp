// The journal a page keeps between two copies of its store: its pieces read
// back as written, a damaged piece is refused whole, and a page that ends at
// any moment (copies under way, copies refused, the place of the pieces
// full) comes back at its next start with the store it last kept.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "platform/journal.hpp"
#include "platform/random.hpp"
#include "platform/store.hpp"

namespace {

using Values = std::vector<std::pair<std::string, pf::StoreValue>>;

pf::StoreValue i(int32_t v) {
    return {false, v, 0};
}
pf::StoreValue f(float v) {
    return {true, 0, v};
}

bool same_value(const pf::StoreValue& a, const pf::StoreValue& b) {
    return a.is_float == b.is_float && a.i == b.i && std::memcmp(&a.f, &b.f, sizeof a.f) == 0;
}

::testing::AssertionResult same(const Values& a, const Values& b) {
    if (a.size() != b.size())
        return ::testing::AssertionFailure() << a.size() << " keys against " << b.size();
    for (size_t k = 0; k < a.size(); ++k)
        if (a[k].first != b[k].first || !same_value(a[k].second, b[k].second))
            return ::testing::AssertionFailure()
                   << "key " << a[k].first << " against " << b[k].first;
    return ::testing::AssertionSuccess();
}

// The page's localStorage: pieces and parts by name, what was set aside, and
// a limit on a text's length (a full storage refuses a write and keeps the
// old text).
struct Pieces : pf::Journal::Keeper {
    std::map<std::string, std::string> kept;
    std::vector<std::string> aside;
    size_t limit = std::numeric_limits<size_t>::max();
    std::optional<std::string> read(const std::string& name) override {
        auto it = kept.find(name);
        if (it == kept.end()) return std::nullopt;
        return it->second;
    }
    bool write(const std::string& name, const std::string& text) override {
        if (text.size() > limit) return false;
        kept[name] = text;
        return true;
    }
    void remove(const std::string& name) override { kept.erase(name); }
    void set_aside(const std::string&, const std::string& text) override { aside.push_back(text); }
};

TEST(JournalPiece, ReadsBackExactlyAsWritten) {
    const float nan_with_payload = [] {
        uint32_t bits = 0x7fc01234;
        float v;
        std::memcpy(&v, &bits, sizeof v);
        return v;
    }();
    pf::JournalPiece p{2, 7, 9, 0x0123456789abcdefull, {true, {}}};
    p.changes.values = {
        {"eat", i(777)},
        {"akr (12)", i(1)},               // a space in the key
        {"100% sure\n\t", i(-1)},         // a percent sign and control characters
        {"", f(0.5f)},                    // an empty key
        {"\xc3\xa9t\xc3\xa9", f(-0.0f)},  // bytes beyond ASCII, and a negative zero
        {"min", i(std::numeric_limits<int32_t>::min())},
        {"max", i(std::numeric_limits<int32_t>::max())},
        {"inf", f(-std::numeric_limits<float>::infinity())},
        {"nan", f(nan_with_payload)},
        {"tiny", f(std::numeric_limits<float>::denorm_min())},
    };
    std::string why;
    auto back = pf::read_journal(pf::journal_text(p), &why);
    ASSERT_TRUE(back) << why;
    EXPECT_EQ(back->number, 2);
    EXPECT_EQ(back->from, 7u);
    EXPECT_EQ(back->to, 9u);
    EXPECT_EQ(back->after, 0x0123456789abcdefull);
    EXPECT_TRUE(back->changes.wiped);
    EXPECT_TRUE(same(back->changes.values, p.changes.values));
}

// Every way a piece can come back damaged is refused with a reason, never
// read in part.
TEST(JournalPiece, ADamagedPieceIsRefusedWhole) {
    pf::JournalPiece p{1, 3, 3, 0, {false, {{"eat", i(777)}, {"hp", i(40)}, {"t", f(1.5f)}}}};
    const std::string good = pf::journal_text(p);
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string s = good;
        const size_t at = s.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return s.replace(at, from.size(), to);
    };
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"empty", ""},
        {"another game's text", "{\"eat\": 777}\n"},
        {"cut in its last line", good.substr(0, good.size() - 5)},
        {"cut after a value", good.substr(0, good.find("i hp"))},
        {"a changed digit", replaced("777", "778")},
        {"a line gone", replaced("i hp 40\n", "")},
        {"a line added", replaced("i hp 40\n", "i hp 40\ni hp 41\n")},
        {"a changed header", replaced("from 3", "from 4")},
    };
    for (const auto& c : cases) {
        std::string why;
        EXPECT_FALSE(pf::read_journal(c.text, &why)) << c.name;
        EXPECT_FALSE(why.empty()) << c.name;
    }
    // Lines that are damaged but carry a matching check (a piece written by
    // hand, or by a faulty build) are refused too.
    const std::string body_cases[] = {
        "i eat 12x\n", "i eat 99999999999\n", "f t 3fc0\n",  "q eat 1\n",
        "i eat\n",     "i e%zz 1\n",          "i eat 007\n",
    };
    for (const std::string& line : body_cases) {
        std::string s = good.substr(0, good.find("i eat")) + line;
        // The check as journal_text makes it: FNV-1a of everything before the last line.
        uint64_t h = 1469598103934665603ull;
        for (unsigned char c : s) h = (h ^ c) * 1099511628211ull;
        char end[64];
        std::snprintf(end, sizeof end, "end 1 %016llx\n", static_cast<unsigned long long>(h));
        std::string why;
        EXPECT_FALSE(pf::read_journal(s + end, &why)) << line;
        EXPECT_FALSE(why.empty()) << line;
    }
}

// A page's life: the store, its copies into the slow place (asked for, and
// complete or not), the pieces, and the end of the page at any moment. The
// next start reads the last complete copy and folds the pieces into it.
struct Page {
    std::unique_ptr<pf::Store> store = pf::Store::memory();
    Pieces pieces;
    std::unique_ptr<pf::Journal> journal;
    // The slow place: the last complete copy and its number.
    Values copy;
    uint32_t copy_number = 0;
    // A copy under way.
    bool copying = false;
    Values taking;
    uint32_t taking_number = 0;
    // What the page last kept: the store as the next start must find it.
    Values kept;
    bool kept_since_ask = false;  // a piece was written after the copy under way was asked for
    // A first piece being written in parts: the store when it began, and
    // whether that was after the copy under way was asked for.
    Values pending;
    bool pending_since_ask = false;

    // A start: the store read from the copy, the pieces folded in.
    std::string start() {
        store = pf::Store::memory(pf::StoreCause::none, copy);
        journal = std::make_unique<pf::Journal>(*store, pieces, copy_number);
        std::string said = journal->fold();
        kept = store->all();
        return said;
    }
    // Everything, now (the page hidden or left).
    void keep() {
        if (!journal->keep()) return;
        kept = store->all();
        kept_since_ask = true;
    }
    // A frame's keep: a large first piece a part a frame.
    void keep_in_parts() {
        const bool was = journal->writing();
        const Values now = store->all();
        const pf::Journal::Kept k = journal->keep_in_parts();
        if (k == pf::Journal::Kept::writing) {
            if (!was) {
                pending = now;
                pending_since_ask = true;
            }
            return;
        }
        if (k == pf::Journal::Kept::refused) return;
        kept = was ? pending : now;
        kept_since_ask = was ? pending_since_ask : true;
    }
    void ask_copy() {
        if (copying) return;
        store->commit();
        taking_number = journal->copy_starts();
        taking = store->all();
        copying = true;
        kept_since_ask = pending_since_ask = false;
    }
    void copy_lands() {
        if (!copying) return;
        copying = false;
        copy = taking;
        copy_number = taking_number;
        if (journal->copy_done(taking_number))
            kept = store->all();
        else if (!kept_since_ask)  // the pieces are older than the copy, which stands alone
            kept = taking;
    }
};

// Random pages, each ending at a random moment (in the middle of a first
// piece written in parts among them): after every end, the next start brings
// back exactly what the page last kept.
TEST(Journal, APageThatEndsAtAnyMomentComesBackAsItLastKept) {
    pf::Random rnd(20270101);
    int ended_while_writing = 0;
    for (int run = 0; run < 300; ++run) {
        Page page;
        page.start();
        const int steps = rnd.range(1, 80);
        for (int step = 0; step < steps; ++step) {
            const int what = rnd.range(0, 99);
            if (what < 45) {  // a frame of play: a few keys, now and then a snapshot's many
                const int n = rnd.range(0, 9) == 0 ? rnd.range(200, 2500) : rnd.range(1, 4);
                for (int k = 0; k < n; ++k) {
                    const std::string key = "k" + std::to_string(rnd.range(0, 3000));
                    if (rnd.range(0, 1))
                        page.store->set_int(key, rnd.range(-5, 5));
                    else
                        page.store->set_float(key, rnd.range(-1.0f, 1.0f));
                }
                page.store->commit();
            } else if (what < 57) {  // a new game
                page.store->wipe();
                page.store->set_int("ng", 1);
                page.store->commit();
            } else if (what < 62) {
                page.keep_in_parts();
            } else if (what < 75) {
                page.keep();
            } else if (what < 82) {
                page.ask_copy();
            } else if (what < 88) {
                page.copy_lands();
            } else if (what < 92) {  // a copy the browser refused: it never lands
                page.copying = false;
            } else if (what < 95) {  // the place of the pieces fills up, or has room again
                const size_t limits[] = {200, pf::Journal::kPartBytes + 1024,
                                         std::numeric_limits<size_t>::max()};
                page.pieces.limit = limits[rnd.range(0, 2)];
            } else {  // the page ends; any copy under way is lost with it
                page.copying = false;
                ended_while_writing += page.journal->writing();
                const Values expected = page.kept;
                EXPECT_EQ(page.start(), "") << "run " << run << " step " << step;
                ASSERT_TRUE(same(page.store->all(), expected)) << "run " << run << " step " << step;
            }
        }
        page.copying = false;
        ended_while_writing += page.journal->writing();
        const Values expected = page.kept;
        page.pieces.limit = std::numeric_limits<size_t>::max();
        page.start();
        ASSERT_TRUE(same(page.store->all(), expected)) << "run " << run;
        EXPECT_TRUE(page.pieces.aside.empty());
        // The start keeps what it folded as one whole piece: no part is left.
        for (const auto& [name, text] : page.pieces.kept)
            EXPECT_TRUE(name == "1" || name == "2") << "run " << run << ": " << name;
    }
    EXPECT_GT(ended_while_writing, 10) << "pages that ended in the middle of a piece in parts";
}

// A piece that can't be read is set aside with a message and nothing of it
// is applied; a second piece that depends on it goes aside with it, while a
// damaged second piece leaves the first one folded.
TEST(Journal, ADamagedPieceIsSetAsideAndNeverAppliedInPart) {
    auto page_with_two_pieces = [] {
        auto p = std::make_unique<Page>();
        p->start();
        p->store->set_int("eat", 100);
        p->store->set_int("hp", 50);
        p->store->commit();
        p->ask_copy();
        p->copy_lands();  // the copy: eat 100, hp 50
        for (int k = 0; k < 300; ++k) p->store->set_int("x" + std::to_string(k), k);
        p->store->set_int("eat", 200);
        p->store->commit();
        p->keep();  // the first piece: the snapshot's keys and eat 200
        p->store->set_int("eat", 300);
        p->store->commit();
        p->keep();  // the second: eat 300
        EXPECT_EQ(p->pieces.kept.size(), 2u);
        return p;
    };
    {
        auto p = page_with_two_pieces();
        p->pieces.kept["1"].replace(p->pieces.kept["1"].find("i x7 7"), 6, "i x7 8");
        const std::string said = p->start();
        EXPECT_NE(said.find("can't be read (its check does not match its contents)"),
                  std::string::npos)
            << said;
        EXPECT_NE(said.find("follows one that could not be folded"), std::string::npos) << said;
        EXPECT_EQ(p->pieces.aside.size(), 2u);
        EXPECT_TRUE(p->pieces.kept.empty());
        EXPECT_EQ(p->store->get_int("eat"), 100) << "the copy, untouched";
        EXPECT_EQ(p->store->size(), 2u);
    }
    {
        auto p = page_with_two_pieces();
        p->pieces.kept["2"].resize(p->pieces.kept["2"].size() / 2);
        const std::string said = p->start();
        EXPECT_NE(said.find("can't be read (it is cut short)"), std::string::npos) << said;
        EXPECT_EQ(p->pieces.aside.size(), 1u);
        EXPECT_EQ(p->store->get_int("eat"), 200) << "the first piece, whole";
        EXPECT_EQ(p->store->get_int("x299"), 299);
        // What was folded is kept again as the first piece: a second start
        // finds the same.
        p->start();
        EXPECT_EQ(p->store->get_int("eat"), 200);
        EXPECT_EQ(p->store->size(), 302u);
    }
    {
        // The copy the pieces follow is not the one the browser gave back
        // (an older copy): they are set aside and the older copy stands.
        auto p = page_with_two_pieces();
        p->copy = {{"eat", i(1)}};
        p->copy_number = 0;
        const std::string said = p->start();
        EXPECT_NE(said.find("follows a copy of the saved game that this browser does not hold"),
                  std::string::npos)
            << said;
        EXPECT_EQ(p->pieces.aside.size(), 2u);
        EXPECT_EQ(p->store->get_int("eat"), 1);
    }
}

// A large first piece (a snapshot's thousands of keys) is written a part a
// frame and counts only once its last part is there: a page that ends before
// comes back as it was before the snapshot, and a part that is missing or
// damaged sets the whole piece aside, with the second piece that follows it.
TEST(Journal, AFirstPieceInPartsCountsOnlyWhole) {
    auto page_writing = [] {
        auto p = std::make_unique<Page>();
        p->start();
        p->store->set_int("eat", 100);
        p->store->commit();
        p->ask_copy();
        p->copy_lands();  // the copy: eat 100
        for (int k = 0; k < 3000; ++k) p->store->set_int("x" + std::to_string(k), k);
        p->store->set_int("eat", 200);
        p->store->commit();
        p->keep_in_parts();
        EXPECT_TRUE(p->journal->writing());
        return p;
    };
    auto names = [](const Page& p) {
        std::string out;
        for (const auto& [name, text] : p.pieces.kept) out += name + " ";
        return out;
    };
    {
        auto p = page_writing();
        p->keep_in_parts();
        EXPECT_TRUE(p->journal->writing());
        EXPECT_EQ(names(*p), "1a0 1a1 ") << "two parts and no first piece yet";
        EXPECT_EQ(p->start(), "");
        EXPECT_EQ(p->store->get_int("eat"), 100) << "the store before the snapshot";
        EXPECT_EQ(p->store->size(), 1u);
        EXPECT_EQ(names(*p), "") << "the parts left by the page are gone";
    }
    auto page_with_parts = [&] {
        auto p = page_writing();
        int frames = 1;
        while (p->journal->writing()) {
            p->store->set_int("eat", 200 + frames);  // play goes on meanwhile
            p->store->commit();
            p->keep_in_parts();
            ++frames;
        }
        EXPECT_GE(frames, 3);
        EXPECT_EQ(p->kept.size(), 3001u) << "the store as it was when the piece began";
        for (const auto& [name, text] : p->pieces.kept)
            EXPECT_LE(text.size(), pf::Journal::kPartBytes + 64) << name;
        p->keep_in_parts();  // the second piece: what changed meanwhile
        EXPECT_EQ(p->pieces.kept.count("2"), 1u);
        return p;
    };
    {
        auto p = page_with_parts();
        const int eat = p->store->get_int("eat");
        EXPECT_EQ(p->start(), "");
        EXPECT_EQ(p->store->get_int("eat"), eat);
        EXPECT_EQ(p->store->get_int("x2999"), 2999);
        EXPECT_EQ(names(*p), "1 ") << "kept again as one whole piece";
        EXPECT_EQ(p->start(), "");
        EXPECT_EQ(p->store->size(), 3001u);
    }
    const struct {
        const char* name;
        void (*damage)(Pieces&);
        const char* why;
    } cases[] = {
        {"a part changed", [](Pieces& s) { s.kept["1a1"][100] ^= 1; },
         "its check does not match its contents"},
        {"a part missing", [](Pieces& s) { s.kept.erase("1a2"); }, "a part of it is missing"},
        {"a part cut short", [](Pieces& s) { s.kept["1a0"].resize(1000); },
         "its check does not match its contents"},
        {"its list of parts", [](Pieces& s) { s.kept["1"] += "x"; },
         "its list of parts can't be read"},
    };
    for (const auto& c : cases) {
        auto p = page_with_parts();
        const size_t parts_text = p->pieces.kept["1"].size() + p->pieces.kept["1a0"].size();
        c.damage(p->pieces);
        const std::string said = p->start();
        EXPECT_NE(said.find(c.why), std::string::npos) << c.name << ": " << said;
        EXPECT_NE(said.find("follows one that could not be folded"), std::string::npos) << c.name;
        ASSERT_EQ(p->pieces.aside.size(), 2u) << c.name;
        EXPECT_GE(p->pieces.aside[0].size(), parts_text) << c.name << ": set aside with its parts";
        EXPECT_EQ(p->store->get_int("eat"), 100) << c.name << ": the copy, untouched";
        EXPECT_EQ(p->store->size(), 1u) << c.name;
        EXPECT_EQ(names(*p), "") << c.name;
    }
}

// What changed since a mark: only values that changed, every key after a
// wipe, and the store's own marks move only at commits.
TEST(StoreChanges, SinceAMarkHoldsWhatChangedAfterIt) {
    auto s = pf::Store::memory(pf::StoreCause::none, {{"a", i(1)}, {"b", i(2)}});
    const pf::Store::Mark start = s->mark();
    EXPECT_FALSE(s->changed_since(start)) << "values read at the start are no change";
    s->set_int("a", 1);  // the same value
    EXPECT_FALSE(s->changed_since(start));
    s->set_int("b", 3);
    s->set_float("c", 0.5f);
    EXPECT_TRUE(s->changed_since(start));
    auto ch = s->changes_since(start);
    EXPECT_FALSE(ch.wiped);
    EXPECT_TRUE(same(ch.values, {{"b", i(3)}, {"c", f(0.5f)}}));
    EXPECT_EQ(s->mark(), start) << "no commit yet";
    s->commit();
    const pf::Store::Mark after = s->mark();
    EXPECT_FALSE(s->changed_since(after));
    s->wipe();
    s->set_int("d", 4);
    ch = s->changes_since(after);
    EXPECT_TRUE(ch.wiped);
    EXPECT_TRUE(same(ch.values, {{"d", i(4)}}));
    EXPECT_TRUE(s->changes_since(start).wiped);
    s->commit();
    EXPECT_TRUE(s->changes_since(s->mark()).empty());
}

}  // namespace

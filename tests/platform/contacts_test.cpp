// Trigger contacts: the grid's overlap test and enter/stay bookkeeping, what
// behaviours receive in the frame, and a check against Box2D's sensor
// contacts on random moving worlds.
#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/api.hpp"
#include "platform/contacts.hpp"
#include "platform/random.hpp"

namespace {

using pf::ContactBody;
using pf::ContactPair;
using pf::ContactWorld;
using Key = std::pair<uint64_t, uint64_t>;

// Sets only id, place and radius; layer, mask and hearing keep the defaults of ContactBody. The
// plain circle cases further down count on those defaults letting two such bodies meet.
ContactBody circle(uint64_t id, float x, float y, float r) {
    ContactBody b;
    b.id = id;
    b.center = {x, y};
    b.radius = r;
    return b;
}

// hx and hy are half sizes: box(1, 0, 0, 1, 1) reaches from -1 to 1 on both axes, which is why a
// second such box at x = 2 just touches it.
ContactBody box(uint64_t id, float x, float y, float hx, float hy) {
    ContactBody b;
    b.id = id;
    b.box = true;
    b.center = {x, y};
    b.half = {hx, hy};
    return b;
}

// Steps the world once and turns its answer into ids. A ContactPair holds places in the body list,
// so it must be read against the very list given to step. Neither the pairs nor the two ids in a
// pair are sorted here, so a test that compares with a sorted list also checks the order step
// reports. The world remembers overlaps from call to call.
std::vector<std::pair<Key, bool>> run(ContactWorld& w, const std::vector<ContactBody>& bodies) {
    std::vector<ContactPair> pairs;
    w.step(bodies, pairs);
    std::vector<std::pair<Key, bool>> out;
    for (auto& p : pairs) out.push_back({{bodies[p.a].id, bodies[p.b].id}, p.began});
    return out;
}

// ---- the overlap test ------------------------------------------------------

struct OverlapCase {
    const char* what;
    ContactBody a, b;
    // Whether the pair is to be reported, with layers counted as well as shapes: the masks-exclude
    // row has two circles at one place and still expects false.
    bool overlap;
};

TEST(ContactOverlap, ShapesAndLayers) {
    // Takes the body by value, so it hands back a changed copy that can sit inside the table's
    // initializers.
    auto layered = [](ContactBody b, uint32_t layer, uint32_t mask) {
        b.layer = layer;
        b.mask = mask;
        return b;
    };
    // Just touching counts as apart: circles of radius 1 at distance 2 do not meet. For the corner
    // rows the nearest point of the box is (1, 1): from (1.6, 1.6) it is about 0.85 away, more
    // than the radius 0.5, and from (1.3, 1.3) about 0.42, less than it.
    const OverlapCase cases[] = {
        {"circles overlapping", circle(1, 0, 0, 1), circle(2, 1.5f, 0, 1), true},
        {"circles apart", circle(1, 0, 0, 1), circle(2, 2.5f, 0, 1), false},
        {"circles touching", circle(1, 0, 0, 1), circle(2, 2, 0, 1), false},
        {"circle in box", circle(1, 0, 0, 0.1f), box(2, 0, 0, 5, 5), true},
        {"circle near box corner", circle(1, 1.6f, 1.6f, 0.5f), box(2, 0, 0, 1, 1), false},
        {"circle over box corner", circle(1, 1.3f, 1.3f, 0.5f), box(2, 0, 0, 1, 1), true},
        {"circle over box edge", circle(1, 0, 1.4f, 0.5f), box(2, 0, 0, 1, 1), true},
        {"boxes crossing", box(1, 0, 0, 5, 0.5f), box(2, 0, 0, 0.5f, 5), true},
        {"boxes apart", box(1, 0, 0, 1, 1), box(2, 3, 0, 1, 1), false},
        {"boxes touching", box(1, 0, 0, 1, 1), box(2, 2, 0, 1, 1), false},
        {"one side's mask suffices", layered(circle(1, 0, 0, 1), 1, 2),
         layered(circle(2, 0, 0, 1), 2, 0), true},
        {"masks exclude", layered(circle(1, 0, 0, 1), 1, 1), layered(circle(2, 0, 0, 1), 2, 2),
         false},
    };
    for (const auto& c : cases) {
        // A fresh world for each row, since the rows reuse ids 1 and 2 and one world would carry
        // overlaps over from row to row.
        ContactWorld w;
        auto pairs = run(w, {c.a, c.b});
        EXPECT_EQ(pairs.size(), c.overlap ? 1u : 0u) << c.what;
        // overlaps looks at shapes and layers_meet at layers, so only the two together must agree
        // with what the grid reported.
        EXPECT_EQ(pf::overlaps(c.a, c.b) && pf::layers_meet(c.a, c.b), c.overlap) << c.what;
    }
}

TEST(ContactWorld, BeganOnlyAtTheFirstStepOfAnOverlap) {
    ContactWorld w;
    std::vector<ContactBody> bodies = {circle(1, 0, 0, 1), circle(2, 1, 0, 1)};
    EXPECT_EQ(run(w, bodies), (std::vector<std::pair<Key, bool>>{{{1, 2}, true}}));
    EXPECT_EQ(run(w, bodies), (std::vector<std::pair<Key, bool>>{{{1, 2}, false}}));
    // Four units past the old place, the distance 5 is more than the two radii, so the pair ends.
    // Coming back to x = 1 must then count as a new beginning, not as the old overlap going on.
    bodies[1].center = {5, 0};
    EXPECT_TRUE(run(w, bodies).empty());
    bodies[1].center = {1, 0};
    EXPECT_EQ(run(w, bodies), (std::vector<std::pair<Key, bool>>{{{1, 2}, true}}));
    w.clear();  // a new scene starts with no remembered overlaps
    // The bodies have not moved since the last step, so without the clear this would report the
    // pair with began false.
    EXPECT_EQ(run(w, bodies), (std::vector<std::pair<Key, bool>>{{{1, 2}, true}}));
}

TEST(ContactWorld, EachPairOnceSortedByIdsWhateverTheCellsTheyShare) {
    ContactWorld w(1.0f);
    // Bodies listed out of id order, spanning several cells, plus a large area
    // and a long border that both cover many cells.
    std::vector<ContactBody> bodies = {
        circle(9, 0.9f, 0.9f, 0.8f), circle(3, 1.1f, 1.1f, 0.8f), box(7, 1, 1, 0.9f, 0.9f),
        box(1, 0, 0, 20, 20),        box(4, 0, 1, 50, 0.5f),      circle(2, 40, 1, 0.3f),
        circle(5, -30, 30, 0.3f),  // far outside the others: its own corner of the grid
    };
    auto pairs = run(w, bodies);
    std::vector<Key> keys;
    for (auto& [k, began] : pairs) {
        keys.push_back(k);
        EXPECT_TRUE(began);
    }
    // Body 2 at x = 40 meets only the long border 4, which reaches to x = 50, while area 1 ends at
    // 20. Body 5 is in no pair: the border passes its x but ends at y = 1.5, far below 30.
    std::vector<Key> expected = {{1, 3}, {1, 4}, {1, 7}, {1, 9}, {2, 4}, {3, 4},
                                 {3, 7}, {3, 9}, {4, 7}, {4, 9}, {7, 9}};
    EXPECT_EQ(keys, expected);
}

// A tiled meadow of still cover pieces with ants of every size walking over
// it, ants coming and going before and after the tiles in the body list (so
// the tiles' places in it shift while they stay put), and now and then a tile
// moved: every step finds exactly the pairs a test of every pair finds.
TEST(ContactWorld, StillWideBodiesKeepMeetingWhatWalksOverThem) {
    ContactWorld w(1.5f);
    pf::Random rng(5);
    std::vector<ContactBody> tiles;
    uint64_t id = 1000;
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 10; ++c) {
            // Centres 4 apart with half size 2 make neighbouring tiles touch exactly, which is not
            // an overlap.
            ContactBody t = box(id++, c * 4.0f + 2, r * 4.0f + 2, 2, 2);
            // Two bodies that both do not listen make no pair, so a tile pushed into its neighbour
            // later on still adds nothing to the expected list.
            t.listens = false;
            tiles.push_back(t);
        }
    tiles.push_back(box(id++, 20, -1, 30, 0.5f));  // a long border
    std::vector<ContactBody> before, after;
    uint64_t next = 1;
    auto ant = [&] {
        float r = rng.range(0, 3) == 0 ? rng.range(0.4f, 0.75f) : rng.range(0.1f, 0.37f);
        return circle(next++, rng.range(-2.0f, 42.0f), rng.range(-2.0f, 26.0f), r);
    };
    for (int i = 0; i < 40; ++i) before.push_back(ant());
    for (int step = 0; step < 60; ++step) {
        // Runs at 20 of the 60 steps, so 20 of the first 40 ants are left at the end. Each removal
        // moves every tile one place down in the body list while the tile itself stays where it
        // was.
        if (step % 3 == 0 && !before.empty()) before.erase(before.begin() + step % before.size());
        if (step % 4 == 0) after.push_back(ant());
        // Happens at steps 10, 21, 32, 43 and 54, each time to another of the 61 bodies in tiles,
        // so a wide body that had been still must be looked at afresh.
        if (step % 11 == 10) tiles[size_t(step) % tiles.size()].center.x += 0.5f;
        for (auto& b : before) b.center = b.center + pf::Vec2{rng.range(-0.3f, 0.3f), 0.2f};
        std::vector<ContactBody> bodies = before;
        bodies.insert(bodies.end(), tiles.begin(), tiles.end());
        // Lifts the ids of these ants above the tiles' ids, which start at 1000, so 41 becomes
        // 5041 and they sort after the tiles too. The test against 5000 keeps an ant already
        // lifted from getting a new id at each step, which would make it a new body.
        for (auto& a : after) a.id = a.id < 5000 ? a.id + 5000 : a.id;  // after the tiles
        bodies.insert(bodies.end(), after.begin(), after.end());
        std::vector<Key> expected;
        for (size_t i = 0; i < bodies.size(); ++i)
            for (size_t j = i + 1; j < bodies.size(); ++j)
                if ((bodies[i].listens || bodies[j].listens) && pf::overlaps(bodies[i], bodies[j]))
                    expected.push_back(std::minmax(bodies[i].id, bodies[j].id));
        // The double loop finds pairs in list order, but the world reports them by id, so they
        // must be sorted before the two lists can be equal.
        std::sort(expected.begin(), expected.end());
        std::vector<Key> got;
        for (auto& [k, began] : run(w, bodies)) got.push_back(k);
        ASSERT_EQ(got, expected) << "step " << step;
    }
}

TEST(ContactWorld, BodiesWithoutAFinitePlaceOrSizeMeetNothing) {
    ContactWorld w;
    // Only body 3 has a finite place and size. Were the infinite circle or box let in, it would
    // cover body 3 and make a pair.
    auto pairs = run(w, {circle(1, 0, 0, INFINITY), circle(2, NAN, 0, 1), circle(3, 0, 0, 1),
                         box(4, 0, 0, INFINITY, 1)});
    EXPECT_TRUE(pairs.empty());
}

// Bodies flung to the ends of the float range (a damaged save, a runaway
// ant) leave the grid a sane size: the step neither throws nor asks for
// endless memory, and the bodies near each other still meet, exactly as
// testing every pair says.
TEST(ContactWorld, BodiesAtTheEndsOfTheNumbersStillLeaveAGridThatWorks) {
    // Both values are finite floats, but the distance between +3e38 and -3e38 is 6e38, past the
    // largest float, so a width worked out in float from the outermost bodies becomes infinite.
    constexpr float kFar = 3e38f, kMax = std::numeric_limits<float>::max();
    struct Case {
        const char* what;
        std::vector<ContactBody> far;
    };
    const Case cases[] = {
        {"two ants at x = +-3e38", {circle(10, kFar, 0, 0.3f), circle(11, -kFar, 0, 0.3f)}},
        {"two ants at y = +-3e38", {circle(10, 0, kFar, 0.3f), circle(11, 0, -kFar, 0.3f)}},
        {"the four corners of the numbers",
         {circle(10, kMax, kMax, 0.3f), circle(11, -kMax, -kMax, 0.3f),
          circle(12, kMax, -kMax, 0.3f), circle(13, -kMax, kMax, 0.3f)}},
        {"tiny and wide bodies far apart",
         {box(10, kFar, kFar, 0.1f, 0.1f), box(11, -kFar, -kFar, 30, 30),
          box(12, kFar, -kFar, 2, 2), circle(13, -kFar, kFar, 0.1f)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Bodies 1, 2 and 3 all overlap one another. Circle 4 at (5, 5) is clear of box 3, which
        // ends at 3.2, so the near group gives exactly the pairs 1-2, 1-3 and 2-3.
        std::vector<ContactBody> bodies = {circle(1, 0, 0, 0.5f), circle(2, 0.6f, 0, 0.5f),
                                           box(3, 0.2f, 0.2f, 3, 3), circle(4, 5, 5, 0.1f)};
        bodies.insert(bodies.end(), c.far.begin(), c.far.end());
        std::vector<Key> expected;
        for (size_t i = 0; i < bodies.size(); ++i)
            for (size_t j = i + 1; j < bodies.size(); ++j)
                if (pf::overlaps(bodies[i], bodies[j]))
                    expected.push_back({bodies[i].id, bodies[j].id});
        std::sort(expected.begin(), expected.end());
        ContactWorld w;
        for (int step = 0; step < 3; ++step) {
            std::vector<Key> got;
            for (auto& [k, began] : run(w, bodies)) got.push_back(k);
            EXPECT_EQ(got, expected) << "step " << step;
            // The near bodies all shift alike, so the expected pairs worked out once before the
            // loop still hold. At 3e38 adding 0.3 is lost in rounding and the far bodies stay
            // where they are.
            for (ContactBody& b : bodies) b.center.x += 0.3f;  // a search again at each step
        }
    }
}

// The pairs found at one step are kept for the next few while bodies creep:
// whatever a body does between two steps (creep past the margin, jump, grow,
// change shape, layers or hearing, leave while another comes, lose its
// place), every step reports exactly the pairs and the enters that testing
// every pair reports.
TEST(ContactWorld, KeptPairsNeverMissAnOverlapWhateverBodiesDo) {
    struct Change {
        const char* what;
        // A plain function pointer, so the lambdas in the table can capture nothing; all they need
        // comes in through the arguments. next_id is a reference because a newcomer must take an
        // id no body has had.
        void (*apply)(std::vector<ContactBody>& bodies, pf::Random& rng, uint64_t& next_id);
        int times = 12;  // how many bodies it befalls at once
    };
    auto some = [](std::vector<ContactBody>& v, pf::Random& rng) -> ContactBody& {
        return v[size_t(rng.range(0, int(v.size()) - 1))];
    };
    // A static local can be used in a lambda without being captured, which some itself could not.
    // That keeps the lambdas in the table convertible to function pointers.
    static decltype(some) pick = some;
    const Change changes[] = {
        {"only creeping", [](std::vector<ContactBody>&, pf::Random&, uint64_t&) {}},
        {"a body jumps onto another",
         [](std::vector<ContactBody>& v, pf::Random& rng, uint64_t&) {
             // The two picks are separate and may fall on one body, which then only shifts by
             // 0.05. Otherwise the body lands almost on the centre of another, far from where its
             // kept pairs were found.
             pick(v, rng).center = pick(v, rng).center + pf::Vec2{0.05f, 0};
         }},
        {"a circle grows",
         [](std::vector<ContactBody>& v, pf::Random& rng, uint64_t&) {
             ContactBody& b = pick(v, rng);
             if (!b.box) b.radius += 0.6f;
         }},
        {"a box grows wider",
         [](std::vector<ContactBody>& v, pf::Random& rng, uint64_t&) {
             ContactBody& b = pick(v, rng);
             if (b.box) b.half.x += 0.6f;
         }},
        {"a box grows taller",
         [](std::vector<ContactBody>& v, pf::Random& rng, uint64_t&) {
             ContactBody& b = pick(v, rng);
             if (b.box) b.half.y += 0.6f;
         }},
        {"a body changes shape, nothing else",
         [](std::vector<ContactBody>& v, pf::Random& rng, uint64_t&) {
             ContactBody& b = pick(v, rng);
             // Radius and half sizes both stay in the body, so the flip changes which of them
             // counts without a single number changing. A check that compares only places and
             // sizes would miss it.
             b.box = !b.box;
         }},
        {"a body changes layer",
         [](std::vector<ContactBody>& v, pf::Random& rng, uint64_t&) {
             ContactBody& b = pick(v, rng);
             b.layer = b.layer == 1 ? 2 : 1;
         }},
        {"a body changes the layers it meets",
         [](std::vector<ContactBody>& v, pf::Random& rng, uint64_t&) {
             ContactBody& b = pick(v, rng);
             b.mask = b.mask == 1 ? 2 : 1;
         }},
        {"hearing changes",
         [](std::vector<ContactBody>& v, pf::Random& rng, uint64_t&) {
             ContactBody& b = pick(v, rng);
             b.listens = !b.listens;
         }},
        {"one leaves and another comes in its place",
         [](std::vector<ContactBody>& v, pf::Random& rng, uint64_t& next_id) {
             const size_t k = size_t(rng.range(0, int(v.size()) - 1));
             // Copied before the erase, which shifts the bodies behind k down and would leave v[k]
             // naming another one. The newcomer goes to the end, so the count stays the same while
             // places in the list no longer match the last step.
             ContactBody b = v[k];
             v.erase(v.begin() + long(k));
             b.id = next_id++;
             b.center = pick(v, rng).center;
             v.push_back(b);
         },
         3},
        {"many come at once",
         [](std::vector<ContactBody>& v, pf::Random& rng, uint64_t& next_id) {
             ContactBody b = pick(v, rng);
             b.id = next_id++;
             b.center = b.center + pf::Vec2{0.3f, 0.1f};
             v.push_back(b);
         },
         20},
        {"many move far at once, some growing across the whole place",
         [](std::vector<ContactBody>& v, pf::Random& rng, uint64_t&) {
             ContactBody& b = pick(v, rng);
             b.center = b.center + pf::Vec2{0.5f, -0.3f};
             // Half sizes 7 and 3 give a box 14 wide, more than the 12 units the bodies are
             // scattered over at the start, so it can meet a great many bodies at once.
             if (rng.range(0, 6) == 0) {
                 b.box = true;
                 b.half = {7, 3};
             }
         },
         14},
        {"some only leave",
         [](std::vector<ContactBody>& v, pf::Random& rng, uint64_t&) {
             // The change comes at ten steps and takes four bodies each time, so 30 of the 70 are
             // left at the end and the pick never faces an empty list.
             v.erase(v.begin() + rng.range(0, int(v.size()) - 1));
         },
         4},
        {"two come at one place",
         [](std::vector<ContactBody>& v, pf::Random& rng, uint64_t& next_id) {
             ContactBody b = pick(v, rng);
             b.center = b.center + pf::Vec2{0.2f, 0};
             b.id = next_id++;
             v.push_back(b);
             b.id = next_id++;
             // The two newcomers share a place and must meet each other at once, though neither
             // was there the step before. Making the second one listen lets the pair count even
             // when the copied body did not.
             b.listens = true;
             v.push_back(b);
         },
         1},
        {"another takes the place of one that leaves",
         [](std::vector<ContactBody>& v, pf::Random& rng, uint64_t& next_id) {
             // Place, size, layers, position in the list and the number of bodies all stay as they
             // were; only the id tells that this is another body. Its overlaps must therefore be
             // reported as begun.
             pick(v, rng).id = next_id++;
         }},
        {"a place that is not a number",
         [](std::vector<ContactBody>& v, pf::Random& rng, uint64_t&) {
             ContactBody& b = pick(v, rng);
             // Only NaN differs from itself, so this goes back and forth: a finite x becomes NaN,
             // and a body picked again while lost comes back at x = 3.
             b.center.x = b.center.x == b.center.x ? NAN : 3.0f;
         }},
    };
    // Tests the edges, not just the centre, because a finite centre and size can still add up to
    // infinity. It reads half for a box and radius for a circle, so an unused size cannot rule a
    // body out.
    auto finite = [](const ContactBody& b) {
        const float hx = b.box ? b.half.x : b.radius, hy = b.box ? b.half.y : b.radius;
        return std::isfinite(b.center.x - hx) && std::isfinite(b.center.x + hx) &&
               std::isfinite(b.center.y - hy) && std::isfinite(b.center.y + hy);
    };
    for (const Change& change : changes) {
        // Each change starts from the same seed and so from the same kind of world; what differs
        // between the rows is the change.
        pf::Random rng(11);
        std::vector<ContactBody> bodies;
        std::vector<pf::Vec2> creep;
        uint64_t next_id = 1;
        for (int i = 0; i < 70; ++i) {
            ContactBody b = rng.range(0, 3) == 0
                                ? box(next_id++, rng.range(0.0f, 12.0f), rng.range(0.0f, 12.0f),
                                      rng.range(0.1f, 2.5f), rng.range(0.1f, 0.8f))
                                : circle(next_id++, rng.range(0.0f, 12.0f), rng.range(0.0f, 12.0f),
                                         rng.range(0.1f, 0.7f));
            b.listens = rng.range(0, 4) != 0;
            // Some meet only their own layer.
            b.layer = rng.range(0, 5) == 0 ? 2 : 1;
            if (rng.range(0, 1) == 0) b.mask = b.layer;
            bodies.push_back(b);
            // Well under the margin a step, past it over a dozen steps.
            creep.push_back(pf::forward_of(rng.range(0.0f, 360.0f)) * rng.range(0.0f, 0.015f));
        }
        ContactWorld w;
        std::set<Key> before;
        for (int step = 0; step < 90; ++step) {
            // Creep belongs to the place in the list, not to the body. The modulo lets lists that
            // have grown past the first 70 use the same drifts again, and a body whose place
            // shifts simply drifts another way.
            for (size_t i = 0; i < bodies.size(); ++i)
                bodies[i].center = bodies[i].center + creep[i % creep.size()];
            // Strikes at steps 4, 13, 22 and so on, ten times in all. The eight quiet steps
            // between let the world go back to relying on kept pairs before the next change.
            if (step % 9 == 4)
                for (int k = 0; k < change.times; ++k) change.apply(bodies, rng, next_id);
            std::vector<std::pair<Key, bool>> expected;
            std::set<Key> now;
            for (size_t i = 0; i < bodies.size(); ++i)
                for (size_t j = i + 1; j < bodies.size(); ++j) {
                    const ContactBody &a = bodies[i], &b = bodies[j];
                    if (!finite(a) || !finite(b) || !(a.listens || b.listens) ||
                        !pf::layers_meet(a, b) || !pf::overlaps(a, b))
                        continue;
                    Key k = std::minmax(a.id, b.id);
                    now.insert(k);
                    // A pair begins when the step just before did not have it. A body whose place
                    // was NaN made no pairs in that step, so its overlaps begin again once it is
                    // back.
                    expected.push_back({k, before.count(k) == 0});
                }
            std::sort(expected.begin(), expected.end());
            ASSERT_EQ(run(w, bodies), expected) << change.what << ", step " << step;
            before = now;
        }
    }
}

// ---- what behaviours receive -------------------------------------------------

std::vector<std::string> g_log;

// Writes the object that was told first and the one it met second, so "enter a b" is what a
// received. Both sides of a contact carry this script, and the tests can count each side on its
// own.
struct Toucher : pf::Script<Toucher> {
    static constexpr const char* kType = "toucher";
    void on_enter(pf::Object& o) override {
        g_log.push_back("enter " + obj().name() + " " + o.name());
    }
    void on_stay(pf::Object& o) override {
        g_log.push_back("stay " + obj().name() + " " + o.name());
    }
};

class ContactFrameTest : public ::testing::Test {
  protected:
    // The log is a global shared by the tests of this fixture, so lines left by an earlier test
    // would spoil the counts.
    void SetUp() override { g_log.clear(); }
    pf::Object& body(const char* name, pf::Vec3 at, float r = 1) {
        auto& o = engine.create(name);
        o.local_pos = at;
        o.collider = pf::Collider{};
        o.collider->radius = r;
        o.add<Toucher>();
        return o;
    }
    size_t count(const std::string& line) const {
        return size_t(std::count(g_log.begin(), g_log.end(), line));
    }
    pf::Engine engine;
};

TEST_F(ContactFrameTest, StayOnEveryStepEnterOnlyOnTheFirst) {
    body("a", {0, 0, 0});
    body("b", {1, 0, 0});
    // A physics step is 0.02 long here, so 0.1 makes five: one enter and five stays for each side,
    // the first step giving both.
    engine.frame(0.1f);  // five physics steps
    EXPECT_EQ(engine.physics_steps(), 5u);
    EXPECT_EQ(count("enter a b"), 1u);
    EXPECT_EQ(count("enter b a"), 1u);
    EXPECT_EQ(count("stay a b"), 5u);
    EXPECT_EQ(count("stay b a"), 5u);
    // Enter comes before the stay of the same step.
    EXPECT_EQ(g_log[0], "enter a b");
    EXPECT_EQ(g_log[1], "stay a b");
}

TEST_F(ContactFrameTest, NothingForHiddenObjectsOrDisabledCollidersAndEnterAgainAfter) {
    struct Row {
        const char* what;
        void (*off)(pf::Object& b, pf::Object& holder);
        void (*on)(pf::Object& b, pf::Object& holder);
    };
    const Row rows[] = {
        {"hidden", [](pf::Object& b, pf::Object&) { b.set_active(false); },
         [](pf::Object& b, pf::Object&) { b.set_active(true); }},
        {"parent hidden", [](pf::Object&, pf::Object& h) { h.set_active(false); },
         [](pf::Object&, pf::Object& h) { h.set_active(true); }},
        {"collider off", [](pf::Object& b, pf::Object&) { b.collider->enabled = false; },
         [](pf::Object& b, pf::Object&) { b.collider->enabled = true; }},
        {"behaviour off", [](pf::Object& b, pf::Object&) { b.get<Toucher>()->enabled = false; },
         [](pf::Object& b, pf::Object&) { b.get<Toucher>()->enabled = true; }},
    };
    for (const Row& row : rows) {
        g_log.clear();
        // Parent of b alone, so that hiding it takes b out of the contacts without touching b's
        // own active flag.
        auto& holder = engine.create(std::string("holder ") + row.what);
        body("a", {0, 0, 0});
        auto& b = body("b", {1, 0, 0});
        engine.set_parent(b, &holder);
        engine.frame(0.02f);
        ASSERT_EQ(count("enter b a"), 1u) << row.what;
        row.off(b, holder);
        g_log.clear();
        engine.frame(0.04f);
        EXPECT_EQ(count("stay b a"), 0u) << row.what;
        // Switching off the behaviour silences only b. The colliders still overlap, so a goes on
        // receiving its stays, unlike in the other three rows.
        if (std::string(row.what) != "behaviour off") {
            EXPECT_EQ(count("stay a b"), 0u) << row.what;
        }
        row.on(b, holder);
        g_log.clear();
        engine.frame(0.02f);
        // Hidden or switched off, the contact ended; back on, it begins anew.
        bool ended = std::string(row.what) != "behaviour off";
        // With only the behaviour off the overlap went on unheard, so b gets a stay when it is
        // switched on again but no second enter.
        EXPECT_EQ(count("enter b a"), ended ? 1u : 0u) << row.what;
        EXPECT_EQ(count("stay b a"), 1u) << row.what;
        // Loops over a copy of the list, since remove works on the objects the engine's own list
        // holds. Each row creates its own a and b, and ones left over would meet them and add to
        // the counts.
        for (pf::Object* o : std::vector<pf::Object*>(engine.objects())) engine.remove(*o);
        engine.frame(0);
    }
}

// The physics step keeps a list of the objects with a collider: a collider
// given, taken away or removed with its object after the list was made must
// count from the next step on.
TEST_F(ContactFrameTest, CollidersGivenTakenOrRemovedLaterCountFromTheNextStep) {
    body("a", {0, 0, 0});
    auto& b = engine.create("b");
    b.local_pos = {1, 0, 0};
    b.add<Toucher>();
    engine.frame(0.02f);  // b has been looked at, without a collider
    EXPECT_EQ(count("enter a b"), 0u);

    // The optional is written directly, here and by reset, emplace and nullopt below, with no call
    // that tells the engine. The next step has to notice each of these by itself.
    b.collider = pf::Collider{};
    engine.frame(0.02f);
    EXPECT_EQ(count("enter a b"), 1u);
    EXPECT_EQ(count("enter b a"), 1u);

    b.collider.reset();
    g_log.clear();
    engine.frame(0.02f);
    EXPECT_TRUE(g_log.empty());

    b.collider.emplace();
    engine.frame(0.02f);
    EXPECT_EQ(count("enter b a"), 1u);

    b.collider = std::nullopt;
    g_log.clear();
    engine.frame(0.02f);
    EXPECT_TRUE(g_log.empty());

    // A body removed leaves the list; the ones made after it still meet.
    auto& c = body("c", {-1, 0, 0});
    engine.frame(0.02f);
    EXPECT_EQ(count("enter a c"), 1u);
    engine.remove(c);
    engine.frame(0);
    g_log.clear();
    body("d", {0, 1, 0});
    engine.frame(0.02f);
    // The whole log is compared, so it also shows that the removed c and the b without a collider
    // send nothing. One side gets its enter and stay before the other side gets any.
    EXPECT_EQ(g_log, (std::vector<std::string>{"enter a d", "stay a d", "enter d a", "stay d a"}));
}

TEST_F(ContactFrameTest, LayersChooseWhoMeets) {
    auto& a = body("a", {0, 0, 0});
    auto& b = body("b", {0.5f, 0, 0});
    auto& c = body("c", {-0.5f, 0, 0});
    a.collider->layer = 1;
    a.collider->mask = 0;
    b.collider->layer = 2;
    // One willing side is enough: b's mask names a's layer, and both are told although a's mask is
    // 0. All three circles overlap in space, so only the layers keep c out.
    b.collider->mask = 1;  // b wants to hear of layer 1
    c.collider->layer = 4;
    c.collider->mask = 4;
    engine.frame(0.02f);
    EXPECT_EQ(count("enter a b"), 1u);
    EXPECT_EQ(count("enter b a"), 1u);
    EXPECT_EQ(count("enter a c"), 0u);
    EXPECT_EQ(count("enter b c"), 0u);
}

// ---- against Box2D ---------------------------------------------------------

// Collects Box2D's begin events of one step.
struct Listener : b2ContactListener {
    std::set<Key> began;
    void BeginContact(b2Contact* c) override {
        // The user data holds the body's id, put there when the fixture was made. Which fixture is
        // A and which is B need not follow the ids, so the smaller goes first to match the keys of
        // the grid.
        uint64_t a = c->GetFixtureA()->GetUserData().pointer;
        uint64_t b = c->GetFixtureB()->GetUserData().pointer;
        began.insert({std::min(a, b), std::max(a, b)});
    }
};

// How far two bodies are from just touching (negative: overlapping). Pairs
// within a hair of touching may fall either way in either engine.
float separation(const ContactBody& a, const ContactBody& b) {
    if (!a.box && !b.box) return (a.center - b.center).length() - (a.radius + b.radius);
    // The larger of the two axis gaps decides, as boxes are apart once either axis has a gap.
    // Centres 3 apart in x with half sizes of 1 give 3 - 2 = 1.
    if (a.box && b.box)
        return std::max(std::fabs(a.center.x - b.center.x) - (a.half.x + b.half.x),
                        std::fabs(a.center.y - b.center.y) - (a.half.y + b.half.y));
    const ContactBody& c = a.box ? b : a;
    const ContactBody& x = a.box ? a : b;
    // Clamping the circle's centre to the box gives the nearest point of the box. A circle of
    // radius 0.5 at (0, 1.4) over a box of half size 1 gets (0, 1), distance 0.4 and a result of
    // -0.1.
    float px = std::clamp(c.center.x, x.center.x - x.half.x, x.center.x + x.half.x);
    float py = std::clamp(c.center.y, x.center.y - x.half.y, x.center.y + x.half.y);
    float d = pf::Vec2(c.center.x - px, c.center.y - py).length();
    // With the centre inside the box the distance is 0 and the result is minus the radius. That is
    // not the true depth, but it is clearly negative, which is all the check for near touches
    // needs.
    return d > 0 ? d - c.radius : -c.radius;
}

struct Mover {
    ContactBody body;
    pf::Vec2 velocity;
    // Belongs to the b2World, so it has to be destroyed through the world while the pointer is
    // still at hand.
    b2Body* b2 = nullptr;
};

TEST(ContactsAgainstBox2D, SameOverlapsAndEntersOnRandomMovingWorlds) {
    const float kW = 60, kH = 30, kDt = 0.02f;
    size_t total_pairs = 0, total_enters = 0, hair = 0;
    for (uint64_t seed = 1; seed <= 4; ++seed) {
        pf::Random rng(seed);
        // No gravity, and the bodies are given no velocity in Box2D, so its step leaves them where
        // the test put them.
        b2World world(b2Vec2(0, 0));
        Listener listener;
        world.SetContactListener(&listener);
        std::vector<Mover> movers;
        uint64_t next_id = 1;
        auto add = [&](ContactBody b, pf::Vec2 v) {
            // Callers pass 0 as the id; the real one is given here, rising with each body, and
            // goes into both the Mover and the fixture so that the two engines can be compared by
            // id.
            b.id = next_id++;
            b2BodyDef def;
            def.type = b2_dynamicBody;  // Box2D pairs no two static bodies
            def.allowSleep = false;
            def.position.Set(b.center.x, b.center.y);
            b2Body* body = world.CreateBody(&def);
            b2FixtureDef fd;
            fd.isSensor = true;
            fd.userData.pointer = uintptr_t(b.id);
            // Both shapes stand outside the branches because fd keeps only a pointer to the one
            // chosen until CreateFixture, which makes its own copy.
            b2CircleShape cs;
            b2PolygonShape ps;
            if (b.box) {
                ps.SetAsBox(b.half.x, b.half.y);
                ps.m_radius = 0;  // no skin: the exact box
                fd.shape = &ps;
            } else {
                cs.m_radius = b.radius;
                fd.shape = &cs;
            }
            body->CreateFixture(&fd);
            movers.push_back({b, v, body});
        };
        auto random_circle = [&] {
            // Mostly small, a few big enough to be the grid's large bodies.
            float r = rng.range(0, 9) == 0 ? rng.range(2.5f, 6.0f) : rng.range(0.15f, 1.0f);
            float heading = rng.range(0.0f, 360.0f);
            add(circle(0, rng.range(0.0f, kW), rng.range(0.0f, kH), r),
                pf::forward_of(heading) * rng.range(0.5f, 8.0f));
        };
        // Static sensor boxes: small, areas, and a border of four long boxes.
        for (int i = 0; i < 12; ++i)
            add(box(0, rng.range(0.0f, kW), rng.range(0.0f, kH), rng.range(0.2f, 6.0f),
                    rng.range(0.2f, 6.0f)),
                {});
        add(box(0, kW / 2, -0.5f, kW / 2 + 1, 0.5f), {});
        add(box(0, kW / 2, kH + 0.5f, kW / 2 + 1, 0.5f), {});
        add(box(0, -0.5f, kH / 2, 0.5f, kH / 2 + 1), {});
        add(box(0, kW + 0.5f, kH / 2, 0.5f, kH / 2 + 1), {});
        // Follows the 12 boxes and 4 borders, so the circles start at index 16 of movers. The step
        // loop relies on that order.
        for (int i = 0; i < 220; ++i) random_circle();

        ContactWorld grid(1.0f + float(seed % 2));
        std::vector<ContactBody> bodies;
        std::vector<ContactPair> pairs;
        std::set<Key> excused_before;
        for (int step = 0; step < 120; ++step) {
            // Every few steps one circle leaves and a new one comes.
            if (step % 7 == 6) {
                // Skips the 16 still boxes at the front, so only circles leave. As one comes for
                // each that goes, there are 236 movers throughout.
                size_t k = 16 + size_t(rng.range(0, int(movers.size()) - 17));
                // Must come before the erase, which drops the only pointer to this body and would
                // leave it in Box2D's world without a partner in the grid.
                world.DestroyBody(movers[k].b2);
                movers.erase(movers.begin() + long(k));
                random_circle();
            }
            bodies.clear();
            for (Mover& m : movers) {
                m.body.center = m.body.center + m.velocity * kDt;
                if (m.body.center.x < -2 || m.body.center.x > kW + 2) m.velocity.x = -m.velocity.x;
                if (m.body.center.y < -2 || m.body.center.y > kH + 2) m.velocity.y = -m.velocity.y;
                // The test moves the bodies itself and copies the place over, so both engines
                // judge the same numbers. The angle stays 0 because ContactBody boxes have no
                // rotation.
                m.b2->SetTransform(b2Vec2(m.body.center.x, m.body.center.y), 0);
                bodies.push_back(m.body);
            }
            // BeginContact fires during world.Step, so the set must be emptied before it to hold
            // the beginnings of this step alone.
            listener.began.clear();
            world.Step(kDt, 1, 1);
            std::set<Key> theirs;
            for (b2Contact* c = world.GetContactList(); c; c = c->GetNext()) {
                // Box2D also lists contacts whose bounding boxes merely come near each other, so
                // those that do not touch are left out.
                if (!c->IsTouching()) continue;
                uint64_t a = c->GetFixtureA()->GetUserData().pointer;
                uint64_t b = c->GetFixtureB()->GetUserData().pointer;
                theirs.insert({std::min(a, b), std::max(a, b)});
            }

            grid.step(bodies, pairs);
            std::set<Key> ours, ours_began;
            for (auto& p : pairs) {
                // The key is left unsorted on purpose, since the next check wants the grid itself
                // to put the smaller id first.
                Key k{bodies[p.a].id, bodies[p.b].id};
                ASSERT_LT(k.first, k.second);
                ASSERT_TRUE(ours.insert(k).second) << "pair reported twice";
                if (p.began) ours_began.insert(k);
            }
            // Holds pointers into bodies, good only until the list is filled again at the next
            // step.
            std::map<uint64_t, const ContactBody*> by_id;
            for (auto& b : bodies) by_id[b.id] = &b;
            std::set<Key> excused;
            std::vector<Key> differ;
            std::set_symmetric_difference(ours.begin(), ours.end(), theirs.begin(), theirs.end(),
                                          std::back_inserter(differ));
            for (const Key& k : differ) {
                float s = separation(*by_id[k.first], *by_id[k.second]);
                // The engines may disagree only on pairs within 0.0001 of touching. Such a pair is
                // excused for this step and counted in hair, while a disagreement about any
                // clearer pair ends the test.
                ASSERT_LT(std::fabs(s), 1e-4f)
                    << "seed " << seed << " step " << step << " pair " << k.first << "-" << k.second
                    << (ours.count(k) ? " only ours" : " only Box2D's") << ", separation " << s;
                excused.insert(k);
                ++hair;
            }
            differ.clear();
            std::set_symmetric_difference(ours_began.begin(), ours_began.end(),
                                          listener.began.begin(), listener.began.end(),
                                          std::back_inserter(differ));
            // An enter may also be off by one step. If ours begins at step 10 and Box2D's at 11,
            // the pair is excused at 10 as an overlap only we have; at 11 only theirs begins, and
            // excused_before covers it.
            for (const Key& k : differ)
                ASSERT_TRUE(excused.count(k) || excused_before.count(k))
                    << "seed " << seed << " step " << step << " enter " << k.first << "-"
                    << k.second << (ours_began.count(k) ? " only ours" : " only Box2D's");
            excused_before = excused;
            total_pairs += ours.size();
            total_enters += ours_began.size();
        }
    }
    // The worlds were busy enough to mean something.
    EXPECT_GT(total_pairs, 20000u);
    // Without lower bounds, two engines that both found next to nothing would agree and pass.
    EXPECT_GT(total_enters, 2000u);
    // Caps the excused differences over all four worlds and their 480 steps together, so the
    // allowance for near touches cannot hide a steady disagreement.
    EXPECT_LT(hair, 10u);
}

}  // namespace

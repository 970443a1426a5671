/*
 * Runs one trigger workload in two ways: through the engine's objects, colliders and script
 * callbacks, and through a hand-written grid with its own pair list. Both take their starting
 * positions from the same seeded draws and move agents with the same walk, so their contact counts
 * can be compared. Set-up stays outside the measured time, which covers the step loop alone. The
 * engine's agents reach the counts and the generator through two file-level pointers that are set
 * for the length of a run, so two engine runs must not overlap.
 */
#include "trigger_meadow.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

#include "platform/api.hpp"

namespace meadow {

namespace {

constexpr float kMinX = -100, kMaxX = 100, kMinY = -50, kMaxY = 50;
constexpr float kStep = 0.02f;
constexpr float kAgentRadius = 0.3f, kFoodRadius = 0.3f;
constexpr float kHillRadius = 2, kAlarmRadius = 8;
constexpr int kFood = 100;
constexpr double kTwoPi = 6.28318530717958647692;

// Park–Miller's minimal standard generator, seeded as the workload says.
struct ParkMiller {
    // Must not start at zero, which would repeat for ever. The type is 64 bits wide because the
    // product reaches about 3.6e13 before the remainder is taken.
    int64_t s = 12345;
    double next() {
        // The first call gives 12345 * 16807 = 207482415, below the modulus, and so returns about
        // 0.0966. The state stays between 1 and 2147483646, so a result is never exactly 0 or 1.
        s = s * 16807 % 2147483647;
        return double(s) / 2147483647.0;
    }
};

// Parallel arrays: entry i of x, y, heading and timer belongs to agent i.
struct Start {
    std::vector<float> food_x, food_y;
    std::vector<float> x, y, heading, timer;
};

// The draws in the workload's order: each food's x and y, then each agent's
// x, y, heading and timer.
Start draw_start(ParkMiller& r, int agents) {
    // Each draw is a statement of its own, which fixes the order. With 2,500 agents this uses 200
    // + 10,000 draws, and the walk carries on from there with the same generator.
    Start s;
    for (int i = 0; i < kFood; ++i) {
        s.food_x.push_back(float(kMinX + (kMaxX - kMinX) * r.next()));
        s.food_y.push_back(float(kMinY + (kMaxY - kMinY) * r.next()));
    }
    for (int i = 0; i < agents; ++i) {
        s.x.push_back(float(kMinX + (kMaxX - kMinX) * r.next()));
        s.y.push_back(float(kMinY + (kMaxY - kMinY) * r.next()));
        s.heading.push_back(float(kTwoPi * r.next()));
        s.timer.push_back(float(2 + 3 * r.next()));
    }
    return s;
}

// One step of an agent's own logic, the same in both runs: the timer, a new
// heading when it runs out, a move of one unit a second, and a reflection at
// the meadow's edge.
inline void walk(ParkMiller& r, float& x, float& y, float& heading, float& timer) {
    // A timer of 2 to 5 seconds lasts about 100 to 250 steps. Agents share one generator, so the
    // order in which they are walked decides which of them gets which draw.
    timer -= kStep;
    if (timer <= 0) {
        heading = float(kTwoPi * r.next());
        timer = float(2 + 3 * r.next());
    }
    const float c = std::cos(heading), s = std::sin(heading);
    x += c * kStep;
    y += s * kStep;
    constexpr float kPiF = 3.14159265358979323846f;
    // Mirrors the overshoot: x = -100.01 becomes -99.99. Taking the heading from pi flips its
    // cosine and keeps its sine; the y case negates the heading, which flips the sine alone. One
    // reflection is enough, since a step is only 0.02 long.
    if (x < kMinX) {
        x = 2 * kMinX - x;
        heading = kPiF - heading;
    } else if (x > kMaxX) {
        x = 2 * kMaxX - x;
        heading = kPiF - heading;
    }
    if (y < kMinY) {
        y = 2 * kMinY - y;
        heading = -heading;
    } else if (y > kMaxY) {
        y = 2 * kMaxY - y;
        heading = -heading;
    }
}

double seconds_since(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// ---------------------------------------------------------------------------
// On the engine
// ---------------------------------------------------------------------------

Counts* g_counts = nullptr;
// Null except during run_engine; the callbacks use both pointers without a check.
ParkMiller* g_random = nullptr;

struct agent : pf::Script<agent> {
    static constexpr const char* kType = "agent";
    float heading = 0, timer = 0;
    int state = 0;
    int hill = 0;  // steps spent on the anthill
    void fields(pf::FieldVisitor& v) override {
        v("heading", heading);
        v("timer", timer);
        v("state", state);
        v("hill", hill);
    }
    void on_tick() override {
        // Moves the object by writing its position directly, and always by kStep whatever the
        // frame's length, so the frames have to be kStep long.
        pf::Vec3& p = obj().local_pos;
        walk(*g_random, p.x, p.y, heading, timer);
    }
    void on_enter(pf::Object& other) override {
        const std::string& t = other.tag();
        if (t == "agent") {
            // Marks the other agent, not this one, and counts one enter per callback; a pair in
            // which both sides are told therefore adds two.
            if (agent* a = other.get<agent>()) a->state = 1;
            ++g_counts->agent_enters;
        } else if (t == "food") {
            ++g_counts->food_enters;
        } else if (t == "border") {
            ++g_counts->border_enters;
        } else if (t == "alarm") {
            ++g_counts->alarm_enters;
        }
    }
    void on_stay(pf::Object& other) override {
        if (other.tag() == "hill") {
            // Counted for each step of contact, unlike the enters above, which count once when a
            // contact begins.
            ++hill;
            ++g_counts->hill_steps;
        }
    }
};

}  // namespace

Run run_engine(int agents, int steps) {
    Run run;
    ParkMiller r;
    g_counts = &run.counts;
    g_random = &r;
    {
        pf::Engine e;
        Start s = draw_start(r, agents);
        auto area = [&](const char* tag, pf::Vec2 at, pf::Collider c) {
            pf::Object& o = e.create(tag, tag);
            o.local_pos = {at.x, at.y, 0};
            o.collider = c;
        };
        pf::Collider food;
        food.radius = kFoodRadius;
        for (int i = 0; i < kFood; ++i)
            area("food", {s.food_x[size_t(i)], s.food_y[size_t(i)]}, food);
        pf::Collider hill;
        hill.radius = kHillRadius;
        area("hill", {0, 0}, hill);
        pf::Collider alarm;
        alarm.radius = kAlarmRadius;
        area("alarm", {0, 0}, alarm);
        pf::Collider strip{pf::Collider::Shape::Box};
        strip.half = {(kMaxX - kMinX) / 2, 0.5f};
        // Each strip lies just inside the edge: centred at -49.5 with a half height of 0.5, this
        // one covers y from -50 to -49. The boxes in Hand::border cover the same ground.
        area("border", {0, kMinY + 0.5f}, strip);
        area("border", {0, kMaxY - 0.5f}, strip);
        strip.half = {0.5f, (kMaxY - kMinY) / 2};
        area("border", {kMinX + 0.5f, 0}, strip);
        area("border", {kMaxX - 0.5f, 0}, strip);
        std::vector<agent*> all;
        for (size_t i = 0; i < size_t(agents); ++i) {
            pf::Object& o = e.create("agent", "agent");
            o.local_pos = {s.x[i], s.y[i], 0};
            o.collider = pf::Collider{};
            o.collider->radius = kAgentRadius;
            agent* a = o.add<agent>();
            a->heading = s.heading[i];
            a->timer = s.timer[i];
            all.push_back(a);
        }
        e.run_creation_hooks();
        // One physics step and one tick of every agent per frame.
        auto t0 = std::chrono::steady_clock::now();
        for (int i = 0; i < steps; ++i) e.frame(kStep);
        run.seconds = seconds_since(t0);
        // Read inside the engine's scope, because the agents belong to it and the pointers dangle
        // afterwards.
        for (agent* a : all) run.counts.touched += a->state;
    }
    // Cleared after the engine is gone and before the counts they point into leave this function.
    g_counts = nullptr;
    g_random = nullptr;
    return run;
}

// ---------------------------------------------------------------------------
// By hand: a uniform grid of cell 1.0 over the meadow, a counting sort of the
// small circles into it, a half 3 x 3 stencil, and the sorted pairs of this
// step merged with the last step's to find the enters.
// ---------------------------------------------------------------------------

namespace {

// Three numberings are in use. Ids run 0 to 5 for the areas, 6 to 105 for the food and from 106
// for the agents; an item is an id less 6; an agent's index is its item less 100. The first agent
// is thus id 106, item 100 and index 0. x and y are indexed by item, while heading, timer, state
// and hill hold agents only.
struct Hand {
    static constexpr float kCell = 1.0f;
    // The extra column and row give a circle exactly on the upper edge a cell of its own: x = 100
    // falls in column 200 of 201.
    static constexpr int kNx = int(kMaxX - kMinX) + 1, kNy = int(kMaxY - kMinY) + 1;
    enum Kind : uint32_t { kHill, kAlarm, kBorder0, kBorder1, kBorder2, kBorder3, kFoodFirst };

    int agents = 0;
    uint32_t first_agent = kFoodFirst + kFood;  // ids: the areas, the food, then the agents
    std::vector<float> x, y, heading, timer;    // every circle of the grid, by id - kFoodFirst
    std::vector<int> state, hill;
    std::vector<uint32_t> start, order;  // per cell: first item; the items by cell
    std::vector<uint32_t> cells;         // the items' cells, in cell order
    std::vector<float> cx, cy;           // the items' centres, in cell order
    std::vector<uint64_t> pairs, previous;
    struct Box {
        float x0, y0, x1, y1;
    };
    Box border[4] = {{kMinX, kMinY, kMaxX, kMinY + 1},
                     {kMinX, kMaxY - 1, kMaxX, kMaxY},
                     {kMinX, kMinY, kMinX + 1, kMaxY},
                     {kMaxX - 1, kMinY, kMaxX, kMaxY}};

    // The clamp matters for areas, whose grown extent leaves the meadow: -100.3 gives column 0.
    static int cell_x(float v) { return std::clamp(int((v - kMinX) * (1 / kCell)), 0, kNx - 1); }
    static int cell_y(float v) { return std::clamp(int((v - kMinY) * (1 / kCell)), 0, kNy - 1); }
    // The smaller id goes into the high half, so a pair has one key whichever side found it, and
    // sorted keys are grouped by their smaller id.
    static uint64_t key(uint32_t a, uint32_t b) {
        return a < b ? uint64_t(a) << 32 | b : uint64_t(b) << 32 | a;
    }

    void build() {
        const size_t n = x.size();
        // One entry more than there are cells, so that start[c + 1] is the end of cell c even for
        // the last one.
        start.assign(size_t(kNx) * kNy + 1, 0);
        std::vector<uint32_t>& cell = scratch;
        cell.resize(n);
        for (size_t i = 0; i < n; ++i) {
            cell[i] = uint32_t(cell_y(y[i]) * kNx + cell_x(x[i]));
            // Counting one place further on lets the running sum turn counts into first positions.
            // For three cells and items in cells 2, 0, 2 the counts 0, 1, 0, 2 become 0, 1, 1, 3,
            // and the items end up in the order 1, 0, 2.
            ++start[cell[i] + 1];
        }
        for (size_t k = 1; k < start.size(); ++k) start[k] += start[k - 1];
        order.resize(n);
        cells.resize(n);
        cx.resize(n);
        cy.resize(n);
        // The placing loop advances these positions, so it works on a copy; start itself is still
        // needed for the searches.
        fill = start;
        for (size_t i = 0; i < n; ++i) {
            uint32_t q = fill[cell[i]]++;
            order[q] = uint32_t(i);
            cells[q] = cell[i];
            cx[q] = x[i];
            cy[q] = y[i];
        }
    }
    std::vector<uint32_t> scratch, fill;

    // Takes an item number, not an id.
    bool is_food(uint32_t item) const { return item < uint32_t(kFood); }

    // Every item against the rest of its cell, the next cell of its row and
    // the three cells of the next row: each pair once.
    void circles() {
        // A squared distance, 0.6 * 0.6. One value serves agents and food because their radii are
        // equal, and as 0.6 is less than a cell, touching circles are never more than one cell
        // apart.
        constexpr float kReach = (kAgentRadius + kFoodRadius) * (kAgentRadius + kFoodRadius);
        const uint32_t n = uint32_t(order.size());
        for (uint32_t p = 0; p < n; ++p) {
            const uint32_t ip = order[p], c = cells[p];
            const int gx = int(c % kNx), gy = int(c / kNx);
            auto test = [&](uint32_t from, uint32_t to) {
                for (uint32_t q = from; q < to; ++q) {
                    const float dx = cx[p] - cx[q], dy = cy[p] - cy[q];
                    if (dx * dx + dy * dy < kReach) {
                        const uint32_t iq = order[q];
                        // Two food items may overlap, but such a pair has no count and would break
                        // the rule in dispatch that the larger id is an agent.
                        if (!(is_food(ip) && is_food(iq)))
                            pairs.push_back(key(ip + kFoodFirst, iq + kFoodFirst));
                    }
                }
            };
            // Cells of a row lie next to each other in the sorted items, so a single range covers
            // the rest of this cell and the next. In the last column it stops at this cell's end,
            // as c + 1 would be the start of the next row.
            test(p + 1, start[gx + 1 < kNx ? c + 2 : c + 1]);
            if (gy + 1 < kNy) {
                // For c = 203, which is column 2 of row 1, this covers cells 403 to 405, columns 1
                // to 3 of row 2. At the left and right edges the range shrinks to stay in that
                // row.
                const uint32_t lo = c + kNx - (gx > 0 ? 1 : 0);
                const uint32_t hi = c + kNx + (gx + 1 < kNx ? 1 : 0);
                test(start[lo], start[hi + 1]);
            }
        }
    }

    // The agents in the cells an area's extent covers (grown by an agent's
    // radius) against that area.
    template <class Hit>
    void area(float x0, float y0, float x1, float y1, uint32_t id, Hit hit) {
        // The grid holds centres, so an agent can touch the area from a cell outside it. The hill,
        // with x from -2 to 2, is searched from -2.3 to 2.3, columns 97 to 102.
        const int gx0 = cell_x(x0 - kAgentRadius), gx1 = cell_x(x1 + kAgentRadius);
        const int gy0 = cell_y(y0 - kAgentRadius), gy1 = cell_y(y1 + kAgentRadius);
        for (int gy = gy0; gy <= gy1; ++gy) {
            const uint32_t row = uint32_t(gy * kNx);
            for (uint32_t q = start[row + uint32_t(gx0)]; q < start[row + uint32_t(gx1) + 1]; ++q)
                if (!is_food(order[q]) && hit(cx[q], cy[q]))
                    pairs.push_back(key(id, order[q] + kFoodFirst));
        }
    }

    void areas() {
        // Both round areas are centred on the origin, so the agent's own coordinates are the
        // distance to test.
        auto circle = [](float r) {
            return [rr = (r + kAgentRadius) * (r + kAgentRadius)](float px, float py) {
                return px * px + py * py < rr;
            };
        };
        area(-kHillRadius, -kHillRadius, kHillRadius, kHillRadius, kHill, circle(kHillRadius));
        area(-kAlarmRadius, -kAlarmRadius, kAlarmRadius, kAlarmRadius, kAlarm,
             circle(kAlarmRadius));
        for (uint32_t b = 0; b < 4; ++b) {
            const Box& s = border[b];
            area(s.x0, s.y0, s.x1, s.y1, kBorder0 + b, [&s](float px, float py) {
                // Measures to the nearest point of the box, zero when the centre is inside. At y =
                // -48.8 the lower strip is 0.2 away, and 0.04 < 0.09 is a hit.
                const float dx = px - std::clamp(px, s.x0, s.x1);
                const float dy = py - std::clamp(py, s.y0, s.y1);
                return dx * dx + dy * dy < kAgentRadius * kAgentRadius;
            });
        }
    }

    // Walks this step's keys and the last step's together, which works only if both are sorted and
    // free of duplicates. With 5 and 9 before and 5 and 7 now, 5 goes on and 7 begins; the end of
    // 9 is not reported. On the first step each overlap counts as begun.
    void dispatch(Counts& n) {
        auto prev = previous.begin();
        for (uint64_t k : pairs) {
            while (prev != previous.end() && *prev < k) ++prev;
            const bool began = prev == previous.end() || *prev != k;
            const uint32_t a = uint32_t(k >> 32), b = uint32_t(k);
            const uint32_t ia = a - kFoodFirst, ib = b - kFoodFirst;  // a < b: b is an agent
            if (a < kFoodFirst) {
                if (a == kHill) {
                    // Counts whether or not the contact is new, as on_stay does on the engine.
                    ++hill[ib - kFood];
                    ++n.hill_steps;
                } else if (began) {
                    ++(a == kAlarm ? n.alarm_enters : n.border_enters);
                }
            } else if (is_food(ia)) {
                if (began) ++n.food_enters;
            } else if (began) {
                // Both agents are marked and two enters added, one for each side of the pair.
                state[ia - kFood] = state[ib - kFood] = 1;
                n.agent_enters += 2;
            }
        }
        // The swap keeps both buffers' memory; step clears the old keys before it collects new
        // ones.
        previous.swap(pairs);
    }

    // Both searches read the tables that build fills, and they find pairs in grid order, hence the
    // sort before dispatch.
    void step(Counts& n) {
        pairs.clear();
        build();
        circles();
        areas();
        std::sort(pairs.begin(), pairs.end());
        dispatch(n);
    }
};

}  // namespace

Run run_hand(int agents, int steps) {
    Run run;
    ParkMiller r;
    Start s = draw_start(r, agents);
    Hand h;
    h.agents = agents;
    h.x = s.food_x;
    h.y = s.food_y;
    // Agents follow the food in the same arrays, which is what makes item numbers below kFood mean
    // food.
    h.x.insert(h.x.end(), s.x.begin(), s.x.end());
    h.y.insert(h.y.end(), s.y.begin(), s.y.end());
    h.heading = s.heading;
    h.timer = s.timer;
    h.state.assign(size_t(agents), 0);
    h.hill.assign(size_t(agents), 0);
    auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < steps; ++i) {
        // Contacts are found before the move, so the starting positions are tested and those after
        // the last move are not.
        h.step(run.counts);
        for (size_t a = 0; a < size_t(agents); ++a)
            walk(r, h.x[kFood + a], h.y[kFood + a], h.heading[a], h.timer[a]);
    }
    run.seconds = seconds_since(t0);
    // Each state is 0 or 1, so the sum is the number of agents that touched another at least once.
    for (int v : h.state) run.counts.touched += v;
    return run;
}

}  // namespace meadow

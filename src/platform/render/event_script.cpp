// The window's event scripts: each line checked as the script loads, then
// played a line at a time as the frames pass, as real SDL events.
//
// [SECTION] helpers
// [SECTION] loading a script
// [SECTION] the events a line makes
// [SECTION] running a line
// [SECTION] the frames
#include "platform/render/event_script.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include <sys/resource.h>

#include "platform/engine.hpp"
#include "platform/render/input_map.hpp"
#include "platform/shown_path.hpp"
#include "platform/text_file.hpp"

namespace pf::render {

namespace {

// ---------------------------------------------------------------------------
// [SECTION] helpers
// ---------------------------------------------------------------------------

bool number(const std::string& s, float& out) {
    // stof stops at the first character it cannot use and also accepts "inf" and "nan". Comparing
    // used with the length refuses "12px", and isfinite refuses the other two. Words that are no
    // number, or are out of range, make stof throw, which ends in false.
    try {
        size_t used = 0;
        out = std::stof(s, &used);
        return used == s.size() && std::isfinite(out);
    } catch (...) {
        return false;
    }
}

// How many words each command takes (min, max), so a bad script fails on load.
bool arity(const std::string& cmd, size_t& lo, size_t& hi) {
    // A command needs an entry here and a branch in run. The counts leave out the command itself,
    // so drag's {4, 5} is two points and an optional step count. Names allow up to 99 words
    // because load joins them only after this check.
    static const std::map<std::string, std::pair<size_t, size_t>> table = {
        {"frames", {1, 1}},
        {"click", {2, 2}},
        {"button", {1, 99}},
        {"tap", {1, 99}},
        {"drag", {4, 5}},
        {"touch", {4, 5}},
        {"pinch", {4, 5}},
        {"wheel", {1, 1}},
        {"key", {1, 1}},
        {"focus_lost", {0, 0}},
        {"close", {0, 0}},
        {"shot", {1, 1}},
        {"mark", {1, 99}},
        {"expect_scene", {1, 1}},
        {"expect_active", {1, 99}},
        {"expect_hidden", {1, 99}},
        {"expect_moved", {1, 99}},
        {"expect_still", {1, 99}},
        {"expect_zoomed", {0, 0}},
        {"expect_timescale", {1, 1}},
        {"rest", {1, 1}}};
    auto it = table.find(cmd);
    if (it == table.end()) return false;
    lo = it->second.first;
    hi = it->second.second;
    return true;
}

// The CPU time the whole process has used (every thread), seconds.
double cpu_seconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    // User and system time are added up, so on several busy threads the sum can grow faster than
    // real time.
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// The main camera's ortho_size, or 0 when there is no main camera or it has no camera part, so
// callers can compare zooms without a null check.
float zoom_of(Engine& e) {
    Object* cam = e.main_camera();
    return cam && cam->camera ? cam->camera->ortho_size : 0.0f;
}

}  // namespace

// ---------------------------------------------------------------------------
// [SECTION] loading a script
// ---------------------------------------------------------------------------

std::unique_ptr<EventScript> EventScript::load(const std::string& path, std::string* error) {
    // Stops at the first bad line and returns nullptr, so a script never runs in part. What is
    // checked here is what run relies on: a known command, enough words, and numbers that stof can
    // read.
    std::string whole, why;
    if (!read_text_file(path, "the event script", whole, why)) {
        if (error) *error = why;
        return nullptr;
    }
    // A byte-order mark that an editor may put first is no word of the script.
    if (whole.rfind("\xEF\xBB\xBF", 0) == 0) whole.erase(0, 3);
    std::istringstream in(whole);
    const std::string named = shown_path(path);
    auto s = std::make_unique<EventScript>();
    std::string text;
    int n = 0;
    while (std::getline(in, text)) {
        // Blank and comment lines count too, so the number in a message matches the line in an
        // editor.
        ++n;
        // The cut comes before the split into words, so a '#' inside a name also starts a comment.
        if (auto h = text.find('#'); h != std::string::npos) text.resize(h);
        std::istringstream words(text);
        Line l{n, {}};
        for (std::string w; words >> w;) l.words.push_back(w);
        if (l.words.empty()) continue;
        size_t lo, hi;
        if (!arity(l.words[0], lo, hi)) {
            if (error)
                *error = named + " line " + std::to_string(n) + ": unknown command " + l.words[0];
            return nullptr;
        }
        size_t args = l.words.size() - 1;
        if (args < lo || args > hi) {
            if (error) *error = named + " line " + std::to_string(n) + ": wrong number of words";
            return nullptr;
        }
        static const std::vector<std::string> numeric = {
            "frames",           "click", "drag", "touch", "pinch", "wheel", "expect_scene",
            "expect_timescale", "rest"};
        // Every argument of these commands must be a number, which is why run can call stof again
        // without catching anything.
        if (std::find(numeric.begin(), numeric.end(), l.words[0]) != numeric.end())
            for (size_t i = 1; i < l.words.size(); ++i) {
                float v;
                if (!number(l.words[i], v)) {
                    if (error)
                        *error =
                            named + " line " + std::to_string(n) + ": not a number: " + l.words[i];
                    return nullptr;
                }
            }
        // A name may hold blanks ("Main Camera"): the rest of the line is the name.
        static const std::vector<std::string> named = {
            "button",        "tap",          "mark",        "expect_active",
            "expect_hidden", "expect_moved", "expect_still"};
        if (std::find(named.begin(), named.end(), l.words[0]) != named.end()) {
            std::string name;
            // Words are joined by single blanks, however many stood between them in the script.
            // After this the line has exactly two words, and run finds the full name in w[1].
            for (size_t i = 1; i < l.words.size(); ++i) name += (i > 1 ? " " : "") + l.words[i];
            l.words.resize(2);
            l.words[1] = name;
        }
        s->lines_.push_back(std::move(l));
    }
    return s;
}

// ---------------------------------------------------------------------------
// [SECTION] the events a line makes
// ---------------------------------------------------------------------------

void EventScript::fail(const Line& l, const std::string& what) {
    ++failures_;
    std::fprintf(stderr, "event script line %d: %s\n", l.number, what.c_str());
}

// Builds a left-button event at p, in window points rounded to whole ones. Any type other than
// SDL_MOUSEMOTION is filled in as a button event, so pass only motion, button down or button up.
SDL_Event EventScript::mouse(Context& c, Uint32 type, Vec2 p) {
    SDL_Event ev{};
    ev.type = type;
    Uint32 id = SDL_GetWindowID(c.window);
    if (type == SDL_MOUSEMOTION) {
        ev.motion.windowID = id;
        ev.motion.state = SDL_BUTTON_LMASK;
        ev.motion.x = int(std::lround(p.x));
        ev.motion.y = int(std::lround(p.y));
    } else {
        ev.button.windowID = id;
        ev.button.button = SDL_BUTTON_LEFT;
        ev.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        ev.button.clicks = 1;
        ev.button.x = int(std::lround(p.x));
        ev.button.y = int(std::lround(p.y));
    }
    return ev;
}

// SDL gives finger positions as fractions of the window: x = 200 in a window 800 wide becomes
// 0.25. The max keeps a window of size zero from dividing by zero. All fingers share touch device
// 1 and differ only by id, so a gesture must keep its id from down to up.
SDL_Event EventScript::finger(Context& c, Uint32 type, SDL_FingerID id, Vec2 p) {
    int w = 1, h = 1;
    SDL_GetWindowSize(c.window, &w, &h);
    SDL_Event ev{};
    ev.type = type;
    ev.tfinger.touchId = 1;
    ev.tfinger.fingerId = id;
    ev.tfinger.x = p.x / float(std::max(w, 1));
    ev.tfinger.y = p.y / float(std::max(h, 1));
    ev.tfinger.pressure = 1;
    ev.tfinger.windowID = SDL_GetWindowID(c.window);
    return ev;
}

// ---------------------------------------------------------------------------
// [SECTION] running a line
// ---------------------------------------------------------------------------

bool EventScript::run(Context& c, const Line& l) {
    // Carries out one line. Checks finish at once, while input commands only queue batches of
    // events, one batch a frame. step looks at queued_, wait_ and rest_ afterwards, so a command
    // that needs time must leave something in one of them.
    const auto& w = l.words;
    const std::string& cmd = w[0];
    auto num = [&](size_t i) { return std::stof(w[i]); };
    // Index i is the optional last word. At least one step is made, since the loops below divide
    // by the count.
    auto steps = [&](size_t i) { return w.size() > i ? std::max(1, int(num(i))) : 10; };
    Engine& e = c.engine;
    if (cmd == "frames") {
        wait_ = std::max(0, int(num(1)));
        return wait_ == 0;
    }
    if (cmd == "rest") {
        // A fresh Rest clears the frame counts of an earlier one. The clock and the CPU time are
        // read together here, so that step can compare the two over the same span.
        rest_ = Rest{};
        rest_.active = true;
        rest_.length = std::max(0.0f, num(1));
        rest_.start = SDL_GetTicks64();
        rest_.cpu = cpu_seconds();
        return false;
    }
    if (cmd == "click" || cmd == "button" || cmd == "tap") {
        Vec2 p;
        if (cmd == "click") {
            p = {num(1), num(2)};
        } else if (cmd == "button") {
            Object* o = e.find(w[1]);
            if (!o || !o->widget) {
                fail(l, "no shown widget " + w[1]);
                return true;
            }
            // The middle is worked out from the rectangle as it is when the line runs; a widget
            // that moves between press and release is not followed.
            ScreenRect r = e.widget_rect(*o);
            p = c.input.to_points(r.left + r.width / 2, r.top + r.height / 2);
        } else {
            Object* o = e.find(w[1]);
            Object* cam = e.main_camera();
            if (!o || !cam) {
                fail(l, "no object " + w[1] + " under a camera");
                return true;
            }
            Vec3 s = e.world_to_screen(*cam, o->pos());
            // The y is flipped because window points count down from the top: with a screen 600
            // high, s.y = 100 becomes 500.
            p = c.input.to_points(s.x, e.screen_h() - s.y);
        }
        // The pointer moves to the spot in the same batch as the press, and the release waits for
        // the next frame.
        queued_.push_back({mouse(c, SDL_MOUSEMOTION, p), mouse(c, SDL_MOUSEBUTTONDOWN, p)});
        queued_.push_back({mouse(c, SDL_MOUSEBUTTONUP, p)});
        queued_.push_back({});  // a finger takes a moment before the next press
        return false;
    }
    if (cmd == "drag" || cmd == "touch") {
        Vec2 a{num(1), num(2)}, b{num(3), num(4)};
        int n = steps(5);
        bool f = cmd == "touch";
        // The press, each step and the release get a frame of their own. "drag 0 0 100 0 4"
        // presses at 0, moves to 25, 50, 75 and 100, then releases at 100: six frames in all.
        queued_.push_back({f ? finger(c, SDL_FINGERDOWN, 7, a) : mouse(c, SDL_MOUSEBUTTONDOWN, a)});
        for (int i = 1; i <= n; ++i) {
            Vec2 p = a + (b - a) * (float(i) / float(n));
            queued_.push_back(
                {f ? finger(c, SDL_FINGERMOTION, 7, p) : mouse(c, SDL_MOUSEMOTION, p)});
        }
        queued_.push_back({f ? finger(c, SDL_FINGERUP, 7, b) : mouse(c, SDL_MOUSEBUTTONUP, b)});
        return false;
    }
    if (cmd == "pinch") {
        Vec2 m{num(1), num(2)};
        float d1 = num(3), d2 = num(4);
        int n = steps(5);
        // The fingers lie on a level line through m, k = 0 to the left and k = 1 to the right.
        // "pinch 400 300 100 200 2" starts them at x 350 and 450, then moves them to 325 and 475,
        // and ends at 300 and 500.
        auto at = [&](float d, int k) { return m + Vec2{k ? d / 2 : -d / 2, 0}; };
        queued_.push_back(
            {finger(c, SDL_FINGERDOWN, 1, at(d1, 0)), finger(c, SDL_FINGERDOWN, 2, at(d1, 1))});
        for (int i = 1; i <= n; ++i) {
            float d = d1 + (d2 - d1) * float(i) / float(n);
            queued_.push_back({finger(c, SDL_FINGERMOTION, 1, at(d, 0)),
                               finger(c, SDL_FINGERMOTION, 2, at(d, 1))});
        }
        queued_.push_back(
            {finger(c, SDL_FINGERUP, 2, at(d2, 1)), finger(c, SDL_FINGERUP, 1, at(d2, 0))});
        return false;
    }
    if (cmd == "wheel") {
        SDL_Event ev{};
        ev.type = SDL_MOUSEWHEEL;
        ev.wheel.windowID = SDL_GetWindowID(c.window);
        // The whole steps lose any fraction and preciseY keeps it: 1.5 gives y = 1 and preciseY =
        // 1.5.
        ev.wheel.y = int(num(1));
        ev.wheel.preciseY = num(1);
        ev.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
        queued_.push_back({ev});
        return false;
    }
    if (cmd == "key") {
        SDL_Keycode k = SDL_GetKeyFromName(w[1].c_str());
        if (k == SDLK_UNKNOWN) {
            fail(l, "no key named " + w[1]);
            return true;
        }
        SDL_Event down{}, up{};
        down.type = SDL_KEYDOWN;
        down.key.windowID = SDL_GetWindowID(c.window);
        down.key.state = SDL_PRESSED;
        down.key.keysym.sym = k;
        down.key.keysym.scancode = SDL_GetScancodeFromKey(k);
        // The release copies the window and key from the press, then changes type and state. Both
        // go out in one batch, so they reach the queue in the same frame.
        up = down;
        up.type = SDL_KEYUP;
        up.key.state = SDL_RELEASED;
        queued_.push_back({down, up});
        return false;
    }
    if (cmd == "focus_lost" || cmd == "close") {
        SDL_Event ev{};
        ev.type = SDL_WINDOWEVENT;
        ev.window.windowID = SDL_GetWindowID(c.window);
        ev.window.event = cmd == "close" ? SDL_WINDOWEVENT_CLOSE : SDL_WINDOWEVENT_FOCUS_LOST;
        ev.window.data1 = kScriptedEvent;
        queued_.push_back({ev});
        return false;
    }
    if (cmd == "shot") {
        if (!c.shot(w[1])) fail(l, "cannot write " + w[1]);
        return true;
    }
    if (cmd == "mark") {
        Object* o = e.find(w[1]);
        if (!o)
            fail(l, "no object " + w[1]);
        else
            marks_[w[1]] = o->pos();
        // The zoom is noted even if the object was not found, and there is just one: a later mark
        // of any name replaces it, while positions are kept by name.
        zoom_mark_ = zoom_of(e);
        return true;
    }
    if (cmd == "expect_scene") {
        if (e.scene() != int(num(1)))
            fail(l, "scene is " + std::to_string(e.scene()) + ", expected " + w[1]);
        return true;
    }
    if (cmd == "expect_active" || cmd == "expect_hidden") {
        // A missing object fails both checks, so a misspelt name cannot pass as hidden.
        Object* o = e.find_any(w[1]);
        bool shown = o && o->active();
        if (!o)
            fail(l, "no object " + w[1]);
        else if (shown != (cmd == "expect_active"))
            fail(l, w[1] + (shown ? " is shown" : " is hidden"));
        return true;
    }
    if (cmd == "expect_moved" || cmd == "expect_still") {
        Object* o = e.find(w[1]);
        auto m = marks_.find(w[1]);
        // Without the object or its mark both checks fail, so expect_still does not pass for
        // something that is gone.
        if (!o || m == marks_.end()) {
            fail(l, "no marked object " + w[1]);
            return true;
        }
        // Only x and y count; a change of depth alone is no move. The small tolerance absorbs
        // float rounding.
        bool moved = (o->pos().xy() - m->second.xy()).length() > 1e-4f;
        if (moved != (cmd == "expect_moved")) fail(l, w[1] + (moved ? " moved" : " did not move"));
        return true;
    }
    if (cmd == "expect_zoomed") {
        if (std::fabs(zoom_of(e) - zoom_mark_) < 1e-4f)
            fail(l, "the camera's zoom stayed " + std::to_string(zoom_mark_));
        return true;
    }
    if (cmd == "expect_timescale") {
        if (std::fabs(e.timescale() - num(1)) > 1e-4f)
            fail(l, "time scale is " + std::to_string(e.timescale()) + ", expected " + w[1]);
        return true;
    }
    // A loaded script does not get here, as each command in the arity table has its branch above.
    // A new entry without a branch would pass silently.
    return true;
}

// ---------------------------------------------------------------------------
// [SECTION] the frames
// ---------------------------------------------------------------------------

void EventScript::count_frame(bool drawn) {
    if (!rest_.active) return;
    ++rest_.frames;
    rest_.drawn += drawn ? 1 : 0;
}

// Each call does one frame's share. Pending event batches go first, then the frames still to wait,
// and only then is a new line read. Lines that queue nothing and ask for no wait run one after
// another within the same call.
bool EventScript::step(Context& c) {
    if (rest_.active) {
        // The time really passed is used for the percentage as well, since the last frame may
        // overrun the length asked for. With 0.05 s of CPU over 2 s it prints 2.5%.
        const double real = double(SDL_GetTicks64() - rest_.start) / 1000.0;
        if (real < double(rest_.length)) return true;
        const double cpu = cpu_seconds() - rest_.cpu;
        std::printf("rest %.1f s: cpu %.3f s (%.1f%% of a core), %d frames, %d drawn\n", real, cpu,
                    100.0 * cpu / real, rest_.frames, rest_.drawn);
        std::fflush(stdout);
        rest_.active = false;
    }
    while (true) {
        if (!queued_.empty()) {
            // SDL_PushEvent copies the event, so the batch can be dropped right after. An empty
            // batch pushes nothing but still takes up a frame.
            for (SDL_Event& ev : queued_.front()) SDL_PushEvent(&ev);
            queued_.pop_front();
            return true;
        }
        // "frames 3" returns true from three calls, counting 3 down to 0, and the fourth call
        // reads the next line.
        if (wait_ > 0) {
            --wait_;
            return true;
        }
        // Reached only with no batch and no wait left, so the last line's events have had their
        // frames before the script ends.
        if (next_ >= lines_.size()) return false;
        const Line& l = lines_[next_++];
        run(c, l);
        // A rest has to return here, or the loop would go on to the next line while the rest was
        // still running.
        if (rest_.active) return true;
    }
}

}  // namespace pf::render

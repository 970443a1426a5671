// The scenario runner: one function per command, a table from command names
// to them, and the loop that reads the script line by line.
//
// [SECTION] script lines and comparisons
// [SECTION] the runner and its command table
// [SECTION] arguments
// [SECTION] scenes and frames: scene, step, run
// [SECTION] input: press, tap, click, pointer, touches, wheel, screen
// [SECTION] reading and writing: layout, get, set, store, count, timescale, gui, buttons, echo
// [SECTION] expect
// [SECTION] running a script
#include "scenario/scenario.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <functional>
#include <istream>
#include <map>
#include <optional>
#include <ostream>

#include "platform/engine.hpp"
#include "platform/log.hpp"
#include "platform/text_file.hpp"
#include "scenario/layout.hpp"
#include "scenario/path.hpp"
#include "scenario/text.hpp"
#include "scenario/value.hpp"

namespace pf {

namespace {

using namespace scenario;

// ---------------------------------------------------------------------------
// [SECTION] script lines and comparisons
// ---------------------------------------------------------------------------

/// One script line split into words.
struct Line {
    // Counts from 1 and takes in blank and comment lines, so it matches what an editor shows.
    int number = 0;
    // A view of the runner's trimmed line buffer, which the next line overwrites; a command must
    // copy what it wants to keep.
    std::string_view text;
    std::vector<Token> words;

    // Counts the command word too, so a line with two arguments has size 3.
    size_t size() const { return words.size(); }
    const std::string& word(size_t k) const { return words[k].text; }
    /// The line from word k to its end, as written (empty past the last word).
    std::string_view rest(size_t k) const {
        // Cuts the line at the word's start instead of joining words, so spaces and quotes in a
        // value come through as typed.
        return k < words.size() ? trim(text.substr(words[k].begin)) : std::string_view();
    }
};

/// The six comparisons of `expect`.
enum class Op { Eq, Ne, Lt, Le, Gt, Ge };

std::optional<Op> parse_op(std::string_view s) {
    if (s == "==") return Op::Eq;
    if (s == "!=") return Op::Ne;
    if (s == "<") return Op::Lt;
    if (s == "<=") return Op::Le;
    if (s == ">") return Op::Gt;
    if (s == ">=") return Op::Ge;
    return std::nullopt;
}

// Both sides are doubles, which hold a 32-bit int or a float exactly. With a NaN on either side !=
// is true and the other five are false.
bool holds(double a, Op op, double b) {
    switch (op) {
        case Op::Eq:
            return a == b;
        case Op::Ne:
            return a != b;
        case Op::Lt:
            return a < b;
        case Op::Le:
            return a <= b;
        case Op::Gt:
            return a > b;
        case Op::Ge:
            return a >= b;
    }
    return false;
}

/// Most frames one `step` or `run` may ask for: a guard against typos that
/// would keep the runner busy for days (55 hours of play at 50 frames a second).
constexpr long long kMaxFrames = 10'000'000;
/// Highest time scale a script may set: beyond it one frame would run
/// millions of physics steps.
constexpr float kMaxTimescale = 100;

// ---------------------------------------------------------------------------
// [SECTION] the runner and its command table
// ---------------------------------------------------------------------------

/// One line of a script, without its newline; false at the end. A line
/// longer than `most` is cut after `most + 1` characters.
bool next_line(std::istream& in, std::string& line, size_t most) {
    // Reads from the stream buffer one character at a time, so that a line without an end can be
    // stopped at the limit instead of filling memory.
    line.clear();
    std::streambuf* b = in.rdbuf();
    if (!b) return false;
    for (;;) {
        const int c = b->sbumpc();
        if (c == std::char_traits<char>::eof()) {
            in.setstate(std::ios::eofbit);
            // A last line without a newline still counts as a line. The next call finds the end at
            // once with nothing read, and returns false.
            return !line.empty();
        }
        if (c == '\n') return true;
        line += char(c);
        // One character over the limit is enough: run adds the length to its total, sees it pass
        // the same limit and stops.
        if (line.size() > most) return true;
    }
}

// Runs a script against one engine. A command returns false, with a message, when the script
// cannot go on; a failed check instead prints its line, sets failed_ and returns true, so that
// later checks are still made. The exit code keeps the two apart: 2 for an error, 1 for failed
// checks, 0 otherwise.
class Runner {
  public:
    Runner(Engine& e, std::ostream& out) : e_(e), out_(out) {}

    int run(std::istream& in) {
        std::string text;
        int number = 0;
        size_t read = 0;
        while (next_line(in, text, kMostScriptBytes)) {
            ++number;
            // A script is read up to a limit: standard input may be a device
            // that never ends.
            read += text.size() + 1;
            if (read > kMostScriptBytes) {
                out_ << "error line " << number << ": " << too_long("the script") << "\n";
                out_.flush();
                return 2;
            }
            // A byte-order mark that an editor may put first is no word of the script.
            if (number == 1 && text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
            std::string_view t = trim(text);
            if (t.empty() || t.front() == '#') continue;
            std::string err;
            if (!run_line(number, t, err)) {
                out_ << "error line " << number << ": " << err << "\n";
                out_.flush();
                return 2;
            }
            // Flushed after each command, so what was printed is out even if the next one hangs or
            // brings the process down.
            out_.flush();
        }
        return failed_ ? 1 : 0;
    }

  private:
    using Command = bool (Runner::*)(const Line&, std::string&);

    static const std::map<std::string, Command, std::less<>>& commands() {
        // Built at the first use and shared by later runs. `run` maps to run_for, because run is
        // the name of the loop over the script.
        static const std::map<std::string, Command, std::less<>> table = {
            {"scene", &Runner::scene},       {"step", &Runner::step},
            {"run", &Runner::run_for},       {"press", &Runner::press},
            {"tap", &Runner::tap},           {"click", &Runner::click},
            {"pointer", &Runner::pointer},   {"touches", &Runner::touches},
            {"wheel", &Runner::wheel},       {"screen", &Runner::screen},
            {"keyboard", &Runner::keyboard}, {"get", &Runner::get},
            {"set", &Runner::set},           {"store", &Runner::store},
            {"count", &Runner::count},       {"timescale", &Runner::timescale},
            {"gui", &Runner::gui},           {"expect", &Runner::expect},
            {"buttons", &Runner::buttons},   {"layout", &Runner::layout},
            {"echo", &Runner::echo},
        };
        return table;
    }

    bool run_line(int number, std::string_view text, std::string& err) {
        Line line;
        line.number = number;
        line.text = text;
        if (!tokenize(text, line.words, err)) return false;
        auto it = commands().find(line.word(0));
        if (it == commands().end()) {
            err = "unknown command " + quote_name(line.word(0));
            return false;
        }
        // Commands run game code, which may throw. An exception becomes an error of this script
        // line, so the runner ends with its message and code 2, and run_scenario still gets to put
        // the engine's hooks back.
        try {
            return (this->*(it->second))(line, err);
        } catch (const std::exception& ex) {
            err = std::string("the game threw an exception: ") + ex.what();
        } catch (...) {
            err = "the game threw an exception";
        }
        return false;
    }

    // ---------------------------------------------------------------------------
    // [SECTION] arguments
    // ---------------------------------------------------------------------------

    static bool usage_error(const char* usage, std::string& err) {
        err = std::string("usage: ") + usage;
        return false;
    }

    /// Whether the line has from lo to hi arguments after the command.
    static bool arity(const Line& l, size_t lo, size_t hi, const char* usage, std::string& err) {
        // `step 10 0.02` has three words and so n = 2, which fits that command's range of 0 to 2.
        size_t n = l.size() - 1;
        return (n >= lo && n <= hi) || usage_error(usage, err);
    }

    /// A word that may be quoted (keys, tags), unquoted.
    static bool name_arg(const Line& l, size_t k, std::string& out, std::string& err) {
        const std::string& w = l.word(k);
        // Words keep their quotes after the split into tokens; here they come off, and an unquoted
        // word is taken as it is.
        if (w.front() != '"') {
            out = w;
            return true;
        }
        return unquote(w, out, err);
    }

    static bool number_arg(const Line& l, size_t k, float& out, std::string& err) {
        auto v = parse_float(l.word(k));
        if (!v) {
            err = float_error(l.word(k));
            return false;
        }
        out = *v;
        return true;
    }

    static bool delta_arg(const Line& l, size_t k, float& dt, std::string& err) {
        // Without the argument a frame lasts 0.02 s. A delta of 0 passes here, so `step` can run
        // frames in which no time goes by; `run` refuses it because it divides by the delta.
        dt = 0.02f;
        if (k >= l.size()) return true;
        if (!number_arg(l, k, dt, err)) return false;
        if (dt < 0) {
            err = "a frame delta cannot be negative";
            return false;
        }
        return true;
    }

    ObjectLookup lookup() {
        // Lets parse turn a path written as a value into the object it names. The function holds
        // `this`, so it must not outlive the runner; it is used within one command.
        return [this](std::string_view path, std::string& err) {
            return resolve_object(e_, path, err);
        };
    }

    // ---------------------------------------------------------------------------
    // [SECTION] scenes and frames: scene, step, run
    // ---------------------------------------------------------------------------

    /// An object in the scene (templates are never ticked, pressed or tapped).
    bool scene_object(std::string_view path, Object*& o, std::string& err) {
        o = resolve_object(e_, path, err);
        if (!o) return false;
        // Needed because a plain name falls back to templates when no object has it.
        if (o->is_template()) {
            err = quote_name(o->name()) + " is a template, not a scene object";
            return false;
        }
        return true;
    }

    void frames(long long n, float dt) {
        for (long long k = 0; k < n; ++k) {
            e_.frame(dt);
            // A request to quit is noted and not obeyed: the remaining frames still run. It is
            // printed once in a script, however often it is asked for.
            if (e_.quit_requested() && !quit_said_) {
                out_ << "quit requested\n";
                quit_said_ = true;
            }
        }
    }

    bool scene(const Line& l, std::string& err) {
        if (!arity(l, 1, 1, "scene N", err)) return false;
        auto n = parse_int(l.word(1));
        if (!n || !e_.has_scene(*n)) {
            err = "no scene " + l.word(1);
            return false;
        }
        e_.load_scene_now(*n);
        return true;
    }

    bool step(const Line& l, std::string& err) {
        if (!arity(l, 0, 2, "step [N [DT]]", err)) return false;
        long long n = 1;
        if (l.size() > 1) {
            auto v = parse_long(l.word(1));
            if (!v || *v < 0 || *v > kMaxFrames) {
                err = "expected a frame count from 0 to " + format_int(kMaxFrames) + ", got " +
                      l.word(1);
                return false;
            }
            n = *v;
        }
        float dt;
        if (!delta_arg(l, 2, dt, err)) return false;
        frames(n, dt);
        return true;
    }

    bool run_for(const Line& l, std::string& err) {
        if (!arity(l, 1, 2, "run SECONDS [DT]", err)) return false;
        float dt;
        // The delta is read twice: as a float for the frames themselves, and below as a double for
        // counting them.
        if (!delta_arg(l, 2, dt, err)) return false;
        // The frame count is worked out from the numbers as written, in double,
        // so "run 1" is 50 frames of 0.02 s and not 51 of 0.02f.
        auto seconds = parse_double(l.word(1));
        auto delta = l.size() > 2 ? parse_double(l.word(2)) : std::optional<double>(0.02);
        if (!seconds || *seconds < 0) {
            err = "expected a time in seconds, got " + l.word(1);
            return false;
        }
        if (*delta <= 0) {
            err = "run needs a frame delta above 0";
            return false;
        }
        double n = *seconds / *delta;
        // Tested before the conversion to long long below, which is undefined for a value out of
        // its range.
        if (n > double(kMaxFrames)) {
            err = "that is more than " + format_int(kMaxFrames) + " frames";
            return false;
        }
        // A part of a frame counts as a whole one: 0.05 s at 0.02 s is 2.5, so 3 frames. The tiny
        // factor takes back rounding in the division: 50.000000000000007 becomes about
        // 49.99999999995 and rounds up to 50, not 51.
        n = std::ceil(n * (1 - 1e-12));  // a count a hair above a whole number is that number
        frames((long long)n, dt);
        return true;
    }

    // ---------------------------------------------------------------------------
    // [SECTION] input: press, tap, click, pointer, touches, wheel, screen
    // ---------------------------------------------------------------------------

    bool press(const Line& l, std::string& err) {
        if (!arity(l, 1, 1, "press OBJECT/behaviour.method", err)) return false;
        std::vector<Step> steps;
        if (!split_path(l.word(1), steps, err)) return false;
        // A copy, since pop_back below destroys the step.
        const Step last = steps.back();
        size_t dot = last.text.find('.');
        // An object and a method are both needed, so one step is too few. Quotes would make the
        // step a child's name.
        if (steps.size() < 2 || last.quoted || dot == std::string::npos) {
            err = "press needs a path ending in behaviour.method, as mi/manager.buyr";
            return false;
        }
        steps.pop_back();
        Object* o = resolve_object(e_, steps, err);
        if (!o) return false;
        if (o->is_template()) {
            err = quote_name(o->name()) + " is a template, not a scene object";
            return false;
        }
        std::string type = last.text.substr(0, dot), method = last.text.substr(dot + 1);
        // Asked for separately, so that a false from call_handler can be reported as a missing
        // handler. The handler is called directly, without the tests that click makes for a hidden
        // or covered button.
        if (!o->behaviour(type)) {
            err = quote_name(o->name()) + " has no behaviour " + quote_name(type);
            return false;
        }
        if (!e_.call_handler(*o, type, method)) {
            err = "behaviour " + type + " has no handler " + quote_name(method);
            return false;
        }
        return true;
    }

    bool tap(const Line& l, std::string& err) {
        if (!arity(l, 1, 1, "tap PATH", err)) return false;
        Object* o;
        if (!scene_object(l.word(1), o, err)) return false;
        bool hook = false;
        // One behaviour with the tap bit set is enough. An object with none is an error, so that a
        // script does not pass over a tap that has no hook to answer it.
        for (auto& b : o->behaviours()) hook = hook || (b->hooks() & kHookTap);
        if (!hook) {
            err = quote_name(o->name()) + " has no tap hook";
            return false;
        }
        e_.tap(*o);
        return true;
    }

    // A click is a finger's press and lift on the middle of what shows of
    // the button, taken by the engine as any press is: the button must be
    // what a finger there reaches, or the script is told what takes it.
    bool click(const Line& l, std::string& err) {
        if (!arity(l, 1, 1, "click PATH", err)) return false;
        Object* o;
        if (!scene_object(l.word(1), o, err)) return false;
        std::string name = quote_name(o->name());
        // The tests go from the button itself to its surroundings, and each has its own message,
        // so the script is told the first reason the press would not work. The positions are
        // worked out last, when the button is known to be shown.
        if (!o->widget || o->widget->kind != Widget::Kind::Button) {
            err = name + " is not a button";
            return false;
        }
        if (!o->active() || o->removing()) {
            err = "button " + name + " is hidden";
            return false;
        }
        if (e_.ads().showing()) {
            err = "an advert covers the screen; step until it ends or press it with the pointer";
            return false;
        }
        if (!o->widget->interactable) {
            err = "button " + name + " cannot be pressed now";
            return false;
        }
        if (e_.input().pointer_held) {
            err = "the pointer is held; lift it (pointer up, step) before a click";
            return false;
        }
        if (e_.settling(*o)) {
            err = "button " + name +
                  " is on a panel that has just appeared and takes no press "
                  "yet; run a moment first";
            return false;
        }
        if (!resolves(o->widget->on_click)) {
            err = "button " + name + " is bound to " + binding(o->widget->on_click) +
                  ", which does not resolve";
            return false;
        }
        // Must come before the rectangles are read: shown_part, widget_rect and widget_on_top are
        // to speak of the same, present layout.
        e_.layout();
        const ScreenRect seen = shown_part(*o);
        // Nothing is left after the cut, so there is no point to press. The hint about scrolling
        // is given when the widget's clip is smaller than the screen.
        if (seen.width <= 0 || seen.height <= 0) {
            const ScreenRect r = e_.widget_rect(*o);
            err = "button " + name + " is out of view at " + rect_words(r) +
                  (clipped(*o) ? " (scroll its panel first)" : "");
            return false;
        }
        // The middle of the visible part, not of the whole button. A button at left = -20 and 100
        // wide shows from 0 to 80 and is pressed at x = 40, where its own middle would be 30.
        const float x = seen.left + seen.width / 2, y = seen.top + seen.height / 2;
        Object* top = e_.widget_on_top(x, y);
        // The engine is asked what lies on top at that point, since a widget over the button would
        // get the press. An open panel that shuts off the rest is tested for first, as the more
        // useful cause to name.
        if (top != o) {
            if (!e_.reachable(*o))
                err = "button " + name + " lies under the open panel " +
                      quote_name(e_.modal()->name());
            else
                err = "button " + name + " is covered at its middle (" + std::to_string(px(x)) +
                      ", " + std::to_string(px(y)) + ") by " +
                      (top ? widget_words(*top) : std::string("nothing")) +
                      ", which would take the press";
            return false;
        }
        e_.press_at(x, y);
        return true;
    }

    /// Whether a binding names a handler that exists.
    static bool resolves(const Binding& b) {
        // Follows the binding step by step: the target object may be null, the behaviour may not
        // be on it, the method may not be among its handlers. Each of these makes the answer
        // false.
        Object* t = b.target.get();
        Behaviour* beh = t ? t->behaviour(b.behaviour) : nullptr;
        if (!beh) return false;
        // Looks at the names alone; the functions it is handed are not called.
        struct Finder : HandlerVisitor {
            const std::string* want;
            bool found = false;
            void operator()(const char* n, const std::function<void()>&) override {
                found = found || *want == n;
            }
        } f;
        f.want = &b.method;
        beh->handlers(f);
        return f.found;
    }

    /// What of a widget shows on the screen: its rectangle cut by the
    /// panels it scrolls in and by the screen's edges.
    ScreenRect shown_part(const Object& o) const {
        ScreenRect r = e_.widget_rect(o), c = e_.widget_clip(o);
        float l = std::max({r.left, c.left, 0.0f}), t = std::max({r.top, c.top, 0.0f});
        float rr = std::min({r.left + r.width, c.left + c.width, e_.screen_w()});
        float b = std::min({r.top + r.height, c.top + c.height, e_.screen_h()});
        // A widget wholly outside gives a negative difference, which is cut to 0; click reads a
        // width or height of 0 as out of view.
        return {l, t, std::max(0.0f, rr - l), std::max(0.0f, b - t)};
    }

    bool clipped(const Object& o) const {
        ScreenRect c = e_.widget_clip(o);
        return c.left > 0 || c.top > 0 || c.width < e_.screen_w() || c.height < e_.screen_h();
    }

    // Whole pixels for messages; the press itself uses the unrounded numbers.
    static long px(float v) { return std::lround(v); }

    static std::string rect_words(const ScreenRect& r) {
        return std::to_string(px(r.left)) + " " + std::to_string(px(r.top)) + " " +
               std::to_string(px(r.width)) + " " + std::to_string(px(r.height));
    }

    static std::string widget_words(const Object& o) {
        // Needs an object that has a widget; click passes what widget_on_top found and deals with
        // null itself.
        const char* kind = "panel";
        switch (o.widget->kind) {
            case Widget::Kind::Button:
                kind = o.widget->interactable ? "button" : "button that cannot be pressed";
                break;
            case Widget::Kind::Image:
                kind = "image";
                break;
            case Widget::Kind::Slider:
                kind = "slider";
                break;
            case Widget::Kind::Text:
                kind = "text";
                break;
            case Widget::Kind::Panel:
                kind = o.widget->modal ? "the open panel" : "panel";
                break;
        }
        return std::string(kind) + " " + quote_name(o.name());
    }

    bool pointer(const Line& l, std::string& err) {
        const char* usage = "pointer down X Y | pointer move X Y | pointer up";
        if (l.size() < 2) return usage_error(usage, err);
        const std::string& what = l.word(1);
        if (what == "up") {
            if (!arity(l, 1, 1, usage, err)) return false;
            e_.pointer_up();
            return true;
        }
        if (what != "down" && what != "move") return usage_error(usage, err);
        float x, y;
        // The argument count is tested first, so that number_arg is not sent past the end of the
        // line.
        if (!arity(l, 3, 3, usage, err) || !number_arg(l, 2, x, err) || !number_arg(l, 3, y, err))
            return false;
        if (what == "down")
            e_.pointer_down({x, y});
        else
            e_.pointer_move({x, y});
        return true;
    }

    bool touches(const Line& l, std::string& err) {
        // Arguments come in pairs after the command word. No pair at all is valid and leaves no
        // finger on the screen.
        if ((l.size() - 1) % 2 != 0) return usage_error("touches [X Y]...", err);
        std::vector<Vec2> held;
        for (size_t k = 1; k + 1 < l.size(); k += 2) {
            float x, y;
            if (!number_arg(l, k, x, err) || !number_arg(l, k + 1, y, err)) return false;
            held.push_back({x, y});
        }
        // Reached once all numbers have been read, so a bad one leaves the touches as they were.
        e_.set_touches(std::move(held));
        return true;
    }

    bool wheel(const Line& l, std::string& err) {
        float steps;
        if (!arity(l, 1, 1, "wheel STEPS", err) || !number_arg(l, 1, steps, err)) return false;
        e_.wheel(steps);
        return true;
    }

    // Whether the screen has a keyboard with it (a desktop) or not (a phone).
    bool keyboard(const Line& l, std::string& err) {
        if (!arity(l, 1, 1, "keyboard on|off", err)) return false;
        const std::string& w = l.word(1);
        if (w != "on" && w != "off") return usage_error("keyboard on|off", err);
        e_.keyboard = w == "on";
        return true;
    }

    bool screen(const Line& l, std::string& err) {
        const char* usage = "screen W H [PPMM [LEFT TOP RIGHT BOTTOM]]";
        // These sizes count the command word: 2, 3 or 7 numbers. The four safe edges come together
        // or not at all.
        if (l.size() != 3 && l.size() != 4 && l.size() != 8) return usage_error(usage, err);
        // Numbers not given stay 0: density unknown, no safe edges.
        float v[7] = {0, 0, 0, 0, 0, 0, 0};
        for (size_t k = 1; k < l.size(); ++k)
            if (!number_arg(l, k, v[k - 1], err)) return false;
        Screen s{v[0], v[1], v[2], v[3], v[4], v[5], v[6]};
        if (s.width < 1 || s.height < 1) {
            err = "a screen is at least 1 x 1 pixels";
            return false;
        }
        if (s.width > 16384 || s.height > 16384) {
            err = "a screen is at most 16384 x 16384 pixels";
            return false;
        }
        if (s.ppmm < 0) {
            err = "a density is pixels per millimetre, or 0 when unknown";
            return false;
        }
        // The two edges on an axis must add up to less than the size: with a width of 1000, 400
        // and 599 pass, 500 and 500 do not.
        if (s.safe_left < 0 || s.safe_top < 0 || s.safe_right < 0 || s.safe_bottom < 0 ||
            s.safe_left + s.safe_right >= s.width || s.safe_top + s.safe_bottom >= s.height) {
            err = "the safe edges are pixels from 0, and leave some of the screen";
            return false;
        }
        e_.set_screen(s);
        return true;
    }

    // ---------------------------------------------------------------------------
    // [SECTION] reading and writing: layout, get, set, store, count, timescale, gui, buttons, echo
    // ---------------------------------------------------------------------------

    bool layout(const Line& l, std::string& err) {
        if (!arity(l, 0, 1, "layout [check]", err)) return false;
        if (l.size() == 1) {
            print_layout(e_, out_);
            return true;
        }
        if (l.word(1) != "check") return usage_error("layout [check]", err);
        // Problems count as a failed check, not as an error: the script goes on and ends with code
        // 1 unless an error follows.
        if (check_layout(e_, out_) > 0) failed_ = true;
        return true;
    }

    bool get(const Line& l, std::string& err) {
        if (!arity(l, 1, 1, "get PATH", err)) return false;
        Cell c;
        if (!resolve_cell(e_, l.word(1), c, err)) return false;
        out_ << l.word(1) << " = " << print(c.value) << "\n";
        return true;
    }

    bool set(const Line& l, std::string& err) {
        // There is no upper limit on the words, because a value may contain spaces; all from word
        // 2 on is the value.
        if (l.size() < 3) return usage_error("set PATH VALUE", err);
        Cell c;
        if (!resolve_cell(e_, l.word(1), c, err)) return false;
        if (!c.write) {
            err = l.word(1) + " is read-only";
            return false;
        }
        Value v;
        // The present value decides how the text is read, so the new one has the type that write
        // expects.
        if (!parse(l.rest(2), c.value, lookup(), v, err)) {
            err = l.word(1) + " holds " + a_type(c.value.type) + ": " + err;
            return false;
        }
        // The cell is used in the command that made it and then dropped, so its pointers into the
        // game have no time to go stale.
        c.write(v);
        return true;
    }

    /// The stored value under `key` as scripts show it.
    std::string stored(const std::string& key) {
        auto v = e_.store().get(key);
        if (!v) return "none";
        // The type is shown with the number, so 1 stored as an int can be told from 1 stored as a
        // float.
        return v->is_float ? "float " + format_float(v->f) : "int " + format_int(v->i);
    }

    bool store(const Line& l, std::string& err) {
        const char* usage = "store get KEY | store set KEY int|float V | store wipe";
        if (l.size() < 2) return usage_error(usage, err);
        const std::string& what = l.word(1);
        std::string key;
        if (what == "wipe") {
            if (!arity(l, 1, 1, usage, err)) return false;
            e_.store().wipe();
        } else if (what == "get") {
            if (!arity(l, 2, 2, usage, err) || !name_arg(l, 2, key, err)) return false;
            out_ << "store " << l.word(2) << " = " << stored(key) << "\n";
        } else if (what == "set") {
            if (!arity(l, 4, 4, usage, err) || !name_arg(l, 2, key, err)) return false;
            const std::string& type = l.word(3);
            // The type must be given, since the text 5 would fit both and the store keeps them
            // apart.
            if (type == "int") {
                auto v = parse_int(l.word(4));
                if (!v) {
                    err = "expected a 32-bit whole number, got " + l.word(4);
                    return false;
                }
                e_.store().set_int(key, *v);
            } else if (type == "float") {
                auto v = parse_float(l.word(4));
                if (!v) {
                    err = float_error(l.word(4));
                    return false;
                }
                e_.store().set_float(key, *v);
            } else {
                err = "a stored value is int or float, not " + type;
                return false;
            }
        } else {
            return usage_error(usage, err);
        }
        return true;
    }

    bool count(const Line& l, std::string& err) {
        std::string tag;
        if (!arity(l, 1, 1, "count TAG", err) || !name_arg(l, 1, tag, err)) return false;
        out_ << "count " << l.word(1) << " = " << e_.count_tagged(tag) << "\n";
        return true;
    }

    bool timescale(const Line& l, std::string& err) {
        if (!arity(l, 0, 1, "timescale [V]", err)) return false;
        if (l.size() == 1) {
            out_ << "timescale = " << format_float(e_.timescale()) << "\n";
            return true;
        }
        float v;
        if (!number_arg(l, 1, v, err)) return false;
        if (v < 0 || v > kMaxTimescale) {
            err = "the time scale is from 0 to " + format_float(kMaxTimescale);
            return false;
        }
        e_.set_timescale(v);
        return true;
    }

    bool gui(const Line& l, std::string& err) {
        if (!arity(l, 0, 0, "gui", err)) return false;
        for (const GuiCommand& c : e_.gui().list()) {
            char rgba[10];
            std::snprintf(rgba, sizeof rgba, "#%08x", unsigned(c.color));
            switch (c.kind) {
                case GuiCommand::Kind::Box:
                    out_ << "box";
                    break;
                case GuiCommand::Kind::Texture:
                    out_ << "texture " << quote_name(c.texture);
                    break;
                case GuiCommand::Kind::Fill:
                    out_ << "fill " << rgba;
                    break;
                case GuiCommand::Kind::Frame:
                    out_ << "frame " << rgba;
                    break;
                case GuiCommand::Kind::Text:
                    out_ << "text " << quote_name(c.texture);
                    break;
            }
            out_ << " " << format_float(c.left) << " " << format_float(c.top) << " "
                 << format_float(c.width) << " " << format_float(c.height) << "\n";
        }
        return true;
    }

    static std::string binding(const Binding& b) {
        Object* t = b.target.get();
        if (!t) return "null";
        // Written in the form that `press` takes. It does not say that the behaviour or the method
        // exists; resolves tests that.
        return quote_name(t->name()) + "/" + b.behaviour + "." + b.method;
    }

    bool buttons(const Line& l, std::string& err) {
        if (!arity(l, 0, 0, "buttons", err)) return false;
        for (Object* o : e_.objects()) {
            if (!o->widget || o->widget->kind != Widget::Kind::Button) continue;
            // Shown means active and not being removed; a button scrolled out of view or covered
            // is still listed as shown.
            bool shown = o->active() && !o->removing();
            out_ << "button " << quote_name(o->name()) << " -> " << binding(o->widget->on_click)
                 << (shown ? " shown" : " hidden") << "\n";
        }
        return true;
    }

    bool echo(const Line& l, std::string&) {
        out_ << l.rest(1) << "\n";
        return true;
    }

    // ---------------------------------------------------------------------------
    // [SECTION] expect
    // ---------------------------------------------------------------------------

    /// Compares a value with the expected text; false with a message when the
    /// expected text does not fit the value or the comparison makes no sense.
    bool compare(const Value& actual, Op op, std::string_view want, bool& ok, std::string& err) {
        if (actual.numeric()) {
            std::optional<double> w;
            // true and false stand for 1 and 0 here. A value that is not a float is compared with
            // a double, so an int can be tested with `< 2.5`.
            if (want == "true" || want == "false")
                w = want == "true" ? 1.0 : 0.0;
            else if (actual.type == Value::Type::Float)
                w = parse_float(want);  // 0.1 reads as the same float the field holds
            else
                w = parse_double(want);
            if (!w) {
                err = "expected a number to compare with, got " + std::string(want);
                return false;
            }
            ok = holds(actual.number(), op, *w);
            return true;
        }
        if (op != Op::Eq && op != Op::Ne) {
            err = a_type(actual.type) + " compares only with == and !=";
            return false;
        }
        bool same;
        if (actual.type == Value::Type::Ref) {
            // References compare by the object's name, or null.
            Object* o = actual.r.get();
            // The bare word null means no object; in quotes it is an object with that name.
            if (want == "null") {
                same = !o;
            } else {
                std::string name(want);
                if (want.front() == '"' && !unquote(want, name, err)) return false;
                // Names decide, not identity: two objects of the same name are equal here. A null
                // reference equals no name.
                same = o && o->name() == name;
            }
        } else {
            Value w;
            if (!parse(want, actual, lookup(), w, err)) return false;
            // Other types are compared by how they print, so two values are the same when a script
            // would see no difference.
            same = print(w) == print(actual);
        }
        ok = (op == Op::Eq) == same;
        return true;
    }

    bool expect(const Line& l, std::string& err) {
        const char* usage = "expect PATH|store KEY|count TAG|timescale OP VALUE";
        if (l.size() < 2) return usage_error(usage, err);
        const std::string& what = l.word(1);
        // `expect store gold >= 5` has its comparison at word 3, since the key takes a word; a
        // path or timescale has it at word 2.
        size_t op_at = what == "store" || what == "count" ? 3 : 2;
        // Asks for at least one word after the comparison, so want is not empty and compare may
        // look at its first character.
        if (l.size() < op_at + 2) return usage_error(usage, err);
        auto op = parse_op(l.word(op_at));
        if (!op) {
            err = "unknown comparison " + l.word(op_at) + " (use == != < <= > >=)";
            return false;
        }
        std::string_view want = l.rest(op_at + 1);
        // The subject is cut out of the line as typed, from word 1 up to the comparison, for the
        // FAIL message: `store gold` in the example above.
        std::string subject(
            trim(l.text.substr(l.words[1].begin, l.words[op_at].begin - l.words[1].begin)));

        std::optional<Value> actual;
        std::string key;
        // store, count and timescale are taken as keywords before paths. An object with one of
        // these names can be reached in quotes, because the word then keeps them and does not
        // match.
        if (what == "store") {
            if (!name_arg(l, 2, key, err)) return false;
            // A missing key leaves actual empty. The other branches fill it or return, so actual
            // may be used unchecked outside the `none` case below.
            if (auto v = e_.store().get(key))
                actual = v->is_float ? Value::of(v->f) : Value::of(int(v->i));
        } else if (what == "count") {
            if (!name_arg(l, 2, key, err)) return false;
            actual = Value::of(int(e_.count_tagged(key)));
        } else if (what == "timescale") {
            actual = Value::of(e_.timescale());
        } else {
            Cell c;
            if (!resolve_cell(e_, what, c, err)) return false;
            actual = c.value;
        }

        bool ok;
        std::string shown;
        if (what == "store" && (!actual || want == "none")) {
            // A missing key is "none": it equals only none.
            if (*op != Op::Eq && *op != Op::Ne) {
                if (want == "none") {
                    err = "none compares only with == and !=";
                    return false;
                }
                // An order comparison of a missing key with a number fails the check but does not
                // stop the script.
                ok = false;
            } else {
                // The right side is true when the key is missing and none is expected. A stored 5
                // with `!= none` gives false == false, which holds; a missing key with `== 5`
                // gives true == false, which fails.
                ok = (*op == Op::Eq) == (!actual && want == "none");
            }
            shown = stored(key);
        } else {
            if (!compare(*actual, *op, want, ok, err)) return false;
            shown = what == "store" ? stored(key) : print(*actual);
        }
        if (!ok) {
            out_ << "FAIL line " << l.number << ": " << subject << " " << l.word(op_at) << " "
                 << want << ", actual " << shown << "\n";
            failed_ = true;
        }
        return true;
    }

    Engine& e_;
    std::ostream& out_;
    // Set by a failed expect or layout check and not cleared again; run turns it into the exit
    // code.
    bool failed_ = false;
    bool quit_said_ = false;
};

}  // namespace

// ---------------------------------------------------------------------------
// [SECTION] running a script
// ---------------------------------------------------------------------------

ScenarioResult run_scenario(Engine& engine, std::istream& in, std::ostream& out) {
    // While the script runs, the game's log lines and opened web pages are
    // part of its output, so a script can check them and they stay in order.
    set_log_sink([&out](LogLevel level, const std::string& line) {
        // This function and the opener below hold out by reference, which is why both are taken
        // off again before run_scenario returns.
        out << (level == LogLevel::Info ? "log info " : "log error ") << line << "\n";
    });
    auto previous_opener = engine.url_opener;
    engine.url_opener = [&out](const std::string& url) {
        out << "open " << url << "\n";
        // Tells the game that the page was opened, though its address is just printed.
        return true;
    };

    Runner runner(engine, out);
    ScenarioResult r;
    r.exit_code = runner.run(in);

    // The script's own store writes after the last frame are kept too.
    engine.store().commit();
    engine.url_opener = previous_opener;
    set_log_sink(nullptr);
    out.flush();
    return r;
}

}  // namespace pf

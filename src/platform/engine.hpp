// The engine: owns the scene's objects and templates, runs the frame, and
// gives behaviours time, random draws, the preference store, input, the GUI
// draw list, scene loading and the outside world (adverts, web pages, quit).
//
// There is one engine at a time; behaviours reach it through pf::engine() or
// the shortcuts in platform/api.hpp. Everything runs on one thread.
//
// Engine's sections: objects, time, input and screen, scenes, the frame (and
// what a hook may do inside it), the outside world; then its private state.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/ads.hpp"
#include "platform/contacts.hpp"
#include "platform/front.hpp"
#include "platform/gui.hpp"
#include "platform/input.hpp"
#include "platform/object.hpp"
#include "platform/random.hpp"
#include "platform/save_file.hpp"
#include "platform/scene_list.hpp"
#include "platform/screen.hpp"
#include "platform/store.hpp"
#include "platform/text_measure.hpp"
#include "platform/ui_input.hpp"

namespace pf {

/// A screen rectangle in pixels, origin top left.
struct ScreenRect {
    float left = 0, top = 0, width = 0, height = 0;
    bool contains(float x, float y) const {
        return x >= left && x < left + width && y >= top && y < top + height;
    }
    /// Whether the two share any area (touching edges do not).
    bool overlaps(const ScreenRect& o) const {
        return left < o.left + o.width && o.left < left + width && top < o.top + o.height &&
               o.top < top + height;
    }
};

/// Where a button's caption is written within the button's rectangle (the
/// renderer draws it there; the layout check measures it there). Empty when
/// the button shows its icon alone.
ScreenRect caption_rect(const Widget& w, const ScreenRect& r, float scale);

/// What a scene builder gets: it adds the chunks of work that build the scene.
/// A background load runs one chunk per frame, so the loading bar moves.
class SceneBuild {
  public:
    void step(std::function<void()> chunk) { steps_.push_back(std::move(chunk)); }

  private:
    friend class Engine;
    std::vector<std::function<void()>> steps_;
};

struct EngineConfig {
    uint64_t seed = 1;
    std::unique_ptr<Store> store;  ///< null: an empty in-memory store
    Screen screen;  ///< the first screen; the front sets it again as the window changes
};

class Engine {
  public:
    explicit Engine(EngineConfig config = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    /// The one engine (asserts that it exists).
    static Engine& get();
    static bool exists();

    // ==== objects ====================================================

    /// Makes a scene object (scene builders, tests). Its creation hooks run at
    /// the next creation stage of the frame.
    Object& create(const std::string& name, const std::string& tag = {}, Object* parent = nullptr);
    /// Makes a template: kept out of the scene, never ticked, found by no lookup.
    Object& create_template(const std::string& name, const std::string& tag = {},
                            Object* parent = nullptr);
    /// Copies a template (or any object) into the scene at a position and
    /// rotation (degrees). The copy takes the source's field values now, is
    /// named after it with "(Clone)" appended, keeps the tag, and references
    /// into the source's own subtree point to the copy's own objects. Its
    /// creation hook runs before its first frame tick and before any contact.
    Ref copy(Ref source, Vec3 pos, float rot_deg, Object* parent = nullptr);
    /// Removes an object and its subtree at the end of the frame.
    void remove(Object& obj);
    /// Moves `child` under `parent` (null: to the root), keeping its world place.
    void set_parent(Object& child, Object* parent);

    /// The first active object with exactly this name, or nullptr.
    Object* find(std::string_view name) const;
    /// The first object with this name, active or not (scene builders, tools).
    Object* find_any(std::string_view name) const;
    /// All active objects with this tag, in creation order.
    std::vector<Object*> tagged(std::string_view tag) const;
    /// How many active objects carry this tag.
    size_t count_tagged(std::string_view tag) const;
    /// Calls f(Object&) for each active object with this tag, in creation order.
    template <class F>
    void each_tagged(std::string_view tag, F&& f) const {
        auto it = tags_.find(std::string(tag));
        if (it == tags_.end()) return;
        const auto& list = it->second;
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i]->active()) f(*list[i]);
    }
    /// The first template with this name (scene builders), or nullptr.
    Object* find_template(std::string_view name) const;
    /// Every scene object in creation order, active or not (no templates).
    /// While a scene is being built: the objects of the scene being built.
    const std::vector<Object*>& objects() const { return staging_ ? staged_ : live_; }
    /// Every scene object with a widget, in creation order, active or not:
    /// objects() without the others, so the interface's walks need not read
    /// the whole meadow. One whose removal was asked may already be left out.
    /// While a scene is being built: the widgets of the scene being built.
    const std::vector<Listed>& widget_objects();
    /// Every template of the scene.
    const std::vector<Object*>& templates() const {
        return staging_ ? staged_templates_ : templates_;
    }
    Object* resolve(const Ref& r) const;

    // ==== time =======================================================

    /// Scaled seconds since the previous frame (0 while the time scale is 0).
    float dt() const { return dt_; }
    /// Real seconds since the previous frame, capped at 1/3 s.
    float real_dt() const { return real_dt_; }
    float timescale() const { return timescale_; }
    void set_timescale(float s) { timescale_ = s; }
    uint64_t frame_count() const { return frames_; }
    /// Real seconds since the engine started, frame by frame (each frame's
    /// real delta, capped as it is).
    double clock() const { return clock_; }
    /// Seconds from the game's start to the front's first frame: a page's
    /// load and the start of its code, from the browser's navigation on; 0
    /// where the first frame is the start (the desktop's window, the
    /// runner). The front sets it before that frame; a wait counted from
    /// the start takes them off.
    float start_lead = 0;
    /// Fixed physics step, seconds of scaled time.
    static constexpr float kPhysicsStep = 0.02f;
    /// Longest real frame delta taken into account, seconds.
    static constexpr float kMaxRealDelta = 1.0f / 3.0f;

    Random& random() { return random_; }
    Store& store() { return *store_; }
    /// Replaces the store (the old one is synced first). Refused inside a
    /// hook: replace it between frames.
    void set_store(std::unique_ptr<Store> s);
    Gui& gui() { return gui_; }

    // ==== input and screen ==========================================

    /// This frame's pointer, touches and wheel. The front feeds them in
    /// screen pixels, origin bottom left; the interface takes its share of
    /// them in the frame's second stage (see platform/ui_input.hpp).
    const Input& input() const { return ui_.input(); }
    void pointer_down(Vec2 screen) { ui_.pointer_down(screen); }
    void pointer_move(Vec2 screen) { ui_.pointer_move(screen); }
    void pointer_up() { ui_.pointer_up(); }
    void set_touches(std::vector<Vec2> touches) { ui_.set_touches(std::move(touches)); }
    void wheel(float steps) { ui_.wheel(steps); }

    // What the interface's side of the input (platform/ui_input.hpp) answers
    // the game and the tools.
    /// Whether a button can be reached now: no shown modal page or panel lies
    /// over it (a modal one's own buttons are reached).
    bool reachable(const Object& button) const { return ui_.reachable(button); }
    /// The topmost shown modal page or panel, or null.
    Object* modal() const { return ui_.modal(); }
    /// The shown, pressable button a press at a screen point (origin top left)
    /// reaches, or null: the topmost widget there takes the press (a text lets
    /// it through, an unseen frame too), and a modal page takes every press.
    Object* button_at(float x, float y) const { return ui_.button_at(x, y); }
    /// The widget a press at a screen point (origin top left) lands on: the
    /// topmost shown one there that takes presses (a text lets it through, an
    /// unseen frame too), or the open modal page when that one lies outside
    /// it; null over the bare world.
    Object* widget_on_top(float x, float y) const { return ui_.widget_on_top(x, y); }
    /// A finger's press and lift at a screen point (origin top left), now,
    /// taken as the frame takes a pointer's: the button on top there is
    /// pressed (in a scrolling panel, on the lift), a panel keeps it from the
    /// world, and over the world it taps what lies there. The runner's click.
    void press_at(float x, float y) { ui_.press_at(x, y); }
    /// Whether a button lies on a panel that has just appeared by itself and
    /// takes no press yet (Widget::settle), or, with `since`, one that
    /// appeared at that moment of the clock or after.
    bool settling(const Object& button, double since = 1e300) const {
        return ui_.settling(button, since);
    }
    /// Whether a shown widget that takes presses covers a screen point (origin top left).
    bool widget_at(float x, float y) const { return ui_.widget_at(x, y); }

    float screen_w() const { return screen_.width; }
    float screen_h() const { return screen_.height; }
    const Screen& screen() const { return screen_; }
    /// The screen the game is shown on (each front sets it, see platform/screen.hpp).
    void set_screen(const Screen& s);
    /// A new pixel size, the density as it was.
    void set_screen(float w, float h) { set_screen(Screen{w, h, screen_.ppmm}); }
    /// Screen pixels per layout unit of the interface.
    float ui_scale() const { return ui_scale_; }
    /// The screen's size in layout units.
    /// The part of the screen the interface keeps to (pixels, origin top left):
    /// the screen within its safe edges.
    ScreenRect safe_area() const;
    /// The room the interface has, the safe area's size in layout units.
    float ui_width() const { return safe_area().width / ui_scale_; }
    float ui_height() const { return safe_area().height / ui_scale_; }
    /// Arranges the widgets whose room changed (Widget::reflow). The frame
    /// does it before taps and before the GUI pass; tools call it before
    /// they read the rectangles.
    void layout();
    /// Where a widget stands on the screen (pixels, origin top left), placed
    /// in the safe area (one that fills covers the whole screen).
    ScreenRect widget_rect(const Widget& w) const;
    /// Where an object's widget stands on the screen: a widget whose parent
    /// has a widget is placed in the parent's rectangle (its anchor is a
    /// fraction of that rectangle, and a scrolling parent moves it), any
    /// other on the whole screen.
    ScreenRect widget_rect(const Object& o) const;
    /// The part of the screen an object's widget can be seen in: the whole
    /// screen, or the inside of the scrolling panels it lies in.
    ScreenRect widget_clip(const Object& o) const;
    /// The text measure (the front's font; an estimate until one is set).
    TextMeasure& text_measure() { return *text_measure_; }
    void set_text_measure(std::shared_ptr<TextMeasure> m);

    /// The first active object with a camera, or nullptr.
    Object* main_camera() const;
    /// Screen pixels per world unit through `cam`: its orthographic size is
    /// half of what the screen's shorter side shows, so a phone held upright
    /// sees across what a landscape screen sees from top to bottom.
    float pixels_per_unit(const Object& cam) const;
    /// World point to screen pixels (origin bottom left) through `cam`.
    Vec3 world_to_screen(const Object& cam, Vec3 world) const;
    /// Screen pixels (origin bottom left) to a world point through `cam` (z = 0).
    Vec3 screen_to_world(const Object& cam, Vec2 screen) const;

    // ==== scenes ====================================================

    using SceneBuilder = std::function<void(SceneBuild&)>;
    void register_scene(int number, std::string name, SceneBuilder builder);
    bool has_scene(int number) const { return scenes_.count(number) != 0; }
    /// Loads a scene at the end of this frame, replacing every object.
    void load_scene(int number);
    /// Loads a scene right now and runs its creation hooks (runner, tests).
    /// Asked for inside a hook, while the frame still walks the objects it
    /// would destroy, it waits as load_scene() does for the frame's end.
    void load_scene_now(int number);
    /// Starts building a scene in the background, one chunk per frame; the
    /// engine switches to it at the end of the frame in which it is done.
    void load_scene_async(int number);
    /// How far the background load is: its chunks built and, while the
    /// front still fetches files, those come in (the slower of the two).
    float load_progress() const;
    bool load_done() const {
        return async_.number >= 0 && async_.next >= async_.steps.size() && files_in();
    }
    /// How much of the files the front still fetches has come in, 0 to 1
    /// (a page loads the meadow's pictures behind the menu). Unset: every
    /// file is here. A background load switches only once they all are.
    std::function<float()> fetched;
    bool files_in() const { return !fetched || fetched() >= 1; }
    bool loading() const { return async_.number >= 0; }
    /// The number of the current scene, -1 before the first.
    int scene() const { return scene_; }
    /// Called after every scene switch (renderers reset their caches).
    std::function<void(int)> on_scene_switch;

    /// Runs `step` once per frame after the frame ticks until it returns false
    /// or the behaviour's object is removed. One started by a routine runs
    /// from the next frame on.
    void start_routine(Behaviour& owner, std::function<bool()> step);

    // ==== the frame =================================================
    //
    // While game code runs (the frame from its input to its end, creation
    // hooks, a GUI pass, a handler or tap hook called from outside) the
    // engine is locked. A hook may make, copy, show, hide and remove objects
    // (removals take effect at the frame's end) and ask for any scene load
    // (the scene switches at the end of the frame, this one or the next).
    // What cannot wait is refused: frame(), gui_pass() and set_store() inside
    // a hook stop a debug or test build with a message that names the call
    // to use instead, and are logged and ignored in a release build.

    /// One frame of `real_delta` seconds, in the order written in engine.cpp.
    void frame(float real_delta);
    /// Whether game code is running now (see above).
    bool locked() const { return locks_ > 0; }
    /// Runs every pending creation hook (also those queued by creation hooks).
    void run_creation_hooks();
    /// The GUI pass, as the frame runs it: clears the draw list and calls
    /// every on_gui (tools between frames).
    void gui_pass();
    /// Calls the handler a button is bound to. False when it does not resolve.
    bool press(const Binding& b);
    /// Presses a button as a finger or a key would: its handler runs, and the
    /// button is the frame's pressed button until the end of the next frame
    /// that runs its ticks. False when its binding does not resolve.
    bool press_button(Object& button);
    /// The button pressed last (by press_button) in this frame or since the
    /// previous one, or empty.
    Ref pressed_button() const { return pressed_; }
    /// Calls a named handler of a behaviour on an object. False if none.
    bool call_handler(Object& obj, const std::string& behaviour, const std::string& method);
    /// Calls the tap hooks of an object.
    void tap(Object& obj);
    /// The object with a tap hook under a world point, or null. The topmost
    /// (by sprite order) wins; a collider that blocks taps hides what lies beneath it.
    Object* tappable_at(Vec2 world) const;

    // ==== the outside world ==========================================

    AdService& ads() { return *ads_; }
    void set_ads(std::unique_ptr<AdService> a) { ads_ = std::move(a); }
    /// Opens a web address in the system browser through the host.
    /// False when no browser could be asked to open it.
    bool open_url(const std::string& url);
    /// Opens a web address; false when no browser could be asked to.
    std::function<bool(const std::string&)> url_opener;
    /// The front's way with save files (front.hpp).
    SaveFiles save_files;
    /// Writes the store as a save file and hands it to the player through
    /// the front; returns what the player is told.
    std::string export_save();
    /// Asks the front for a save to import. Returns what the player is told
    /// when none can be asked for; empty when the answer is on its way.
    std::string ask_import();
    /// A save file the front was given: read whole, and either taken (every
    /// key of the store replaced at the next change of scene, before the
    /// next scene is built) or refused with nothing changed. What came of it
    /// waits in import_news().
    void take_save_file(const std::string& path);
    /// What the last save file given came to: whether it was taken and what
    /// the player is told. The game clears it once told (the game that took
    /// it starts again from the menu first, and tells it there).
    struct ImportNews {
        bool taken = false;
        bool restarted = false;  ///< the game has gone back to the menu since
        std::string text;
    };
    std::optional<ImportNews>& import_news() { return import_news_; }
    /// Asks the application to quit after this frame.
    void quit() { quit_ = true; }
    bool quit_requested() const { return quit_; }
    /// The host took the request as a save and goes on (a page that was
    /// hidden: the snapshot is written, and the player may come back).
    void keep_running() { quit_ = false; }
    /// Whether the front has a keyboard: the desktop window, a desktop
    /// browser; a phone's page has none, so no key is offered there.
    bool keyboard = true;
    /// Game settings (web page address, adverts on/off), from the command line.
    std::map<std::string, std::string> settings;
    std::string setting(const std::string& key, const std::string& fallback) const;

    /// Physics steps run so far (tests).
    uint64_t physics_steps() const { return physics_steps_; }

  private:
    using Slot = detail::Slot;  // the engine owns the objects of its slots
    struct Routine {
        Ref owner;
        Behaviour* behaviour;
        std::function<bool()> step;
    };
    struct Async {
        int number = -1;
        std::vector<std::function<void()>> steps;
        size_t next = 0;
    };

    Object& make(const std::string& name, const std::string& tag, Object* parent, bool tmpl);
    void index(Object& o);
    void unindex(Object& o);
    void destroy(Object& o);
    void destroy_all();
    void promote_staged();
    void drop_staged();
    void build_scene(int number, std::vector<std::function<void()>>& steps);
    void switch_to(int number, bool async);
    void physics_step();
    void flush_removals();
    void publish_slots();  // tells references where the slot table now is
    void drop_created();   // leaves out of pending_ the objects created or removed
    void mark_removing(Object& o);
    void run_gui_pass();
    // The search of tappable_at(): the topmost so far, and where the objects lie.
    struct Tappable;
    template <class It, class Get>
    void find_tappable(It from, It to, Get get, Vec2 w, Tappable& found) const;
    // The colliders of the collider list that take or block taps, in its
    // order, so a tap's search passes over the meadow's ants: made again with
    // the collider list or when game code writes what takes taps, the
    // colliders listed since added at its end.
    struct TapList {
        std::vector<Listed> entries;
        uint64_t seen = 0;  // the newest collider looked at
        uint64_t made = 0;  // the making of the collider list it follows
        bool valid = false;
    };
    mutable TapList taps_;
    void bring_up_taps() const;
    // Refuses a call that the locked frame cannot put off (see "the frame").
    void refuse(const char* message) const;

    friend class Ref;
    friend class Object;
    friend class UiInput;  // reads the scene's objects in creation order

    std::vector<Slot> slots_;
    std::vector<uint32_t> free_slots_;
    std::vector<Object*> live_;  // scene objects, creation order
    std::vector<Object*> templates_;
    std::vector<Object*> staged_;  // built by a background load, not yet in the scene
    std::vector<Object*> staged_templates_;
    bool staging_ = false;
    std::unordered_map<std::string, std::vector<Object*>> names_, tags_;
    std::vector<Object*> removals_;
    bool any_pending_create_ = false;
    // Scene objects that may still wait for their creation hooks (hidden ones
    // stay until shown), so a creation stage never walks the whole scene.
    std::vector<Object*> pending_;
    // The scene objects that have a part the frame walks (a collider, an
    // animation), so those loops never walk the scene.
    SceneList<Listed> colliders_, animated_;
    template <class Has>
    void bring_up_parts(SceneList<Listed>& list, bool& changed, Has has);
    // The same for the objects with a GUI pass, so that loop skips the
    // scene's still objects (the meadow's cover, its areas). Objects whose
    // removal was asked this frame stay until it takes effect.
    SceneList<Listed> drawing_;
    void bring_up_drawing();
    // And the objects with a widget; while a scene is being built, its own.
    SceneList<Listed> widgets_;
    std::vector<Listed> staged_widgets_;
    // The frame ticks, one entry per behaviour with a tick, in creation order
    // and in each object's order of behaviours: the tick loop goes straight
    // to each behaviour, without reading its object's list of them.
    struct Ticked {
        uint64_t serial;
        Object* o;
        Behaviour* b;
    };
    SceneList<Ticked> ticking_;
    void bring_up_ticks();
    void hooks_given_late() { ticking_.whole = drawing_.whole = false; }
    std::vector<uint64_t> gone_;  // a frame's removals that had the part
    uint64_t next_serial_ = 1;

    float dt_ = 0, real_dt_ = 0, timescale_ = 1;
    double accumulator_ = 0, clock_ = 0;
    uint64_t frames_ = 0, physics_steps_ = 0;
    Random random_;
    std::unique_ptr<Store> store_;
    Gui gui_;
    UiInput ui_{*this};
    Screen screen_;
    float ui_scale_ = 1;
    bool layout_dirty_ = true;
    std::shared_ptr<TextMeasure> text_measure_;
    void reflow_widget(Object& o);
    ScreenRect content_rect(const Object& o) const;

    std::map<int, std::pair<std::string, SceneBuilder>> scenes_;
    int scene_ = -1;
    int pending_scene_ = -1;
    Async async_;
    std::vector<Routine> routines_;
    std::vector<Routine> started_;  // started by a routine, joining after this frame's round
    bool routines_running_ = false;
    int locks_ = 0;  // how deep game code is running (see Lock)
    // Holds the engine locked while it lives.
    struct Lock {
        explicit Lock(Engine& e) : e(e) { ++e.locks_; }
        ~Lock() { --e.locks_; }
        Lock(const Lock&) = delete;
        Lock& operator=(const Lock&) = delete;
        Engine& e;
    };

    ContactWorld contacts_;
    std::vector<ContactBody> bodies_;
    std::vector<Object*> body_objects_;
    std::vector<unsigned> body_hooks_;  // the contact hooks each body's object has
    std::vector<ContactPair> pairs_;

    std::unique_ptr<AdService> ads_;
    bool quit_ = false;
    std::optional<ImportNews> import_news_;
    std::optional<SaveFile> pending_import_;  // a save taken, for the next change of scene
    Ref pressed_;  // the button pressed last, until the end of the frame that saw it
};

/// The one engine.
inline Engine& engine() {
    return Engine::get();
}

}  // namespace pf

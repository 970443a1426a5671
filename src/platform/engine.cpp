// The engine: the world (its objects and templates, the scenes, the screen
// and the camera) and the frame that runs it. Which widget a press lands on,
// drags and the wheel are the interface's input, in ui_input.cpp.
//
// [SECTION] the one engine
// [SECTION] objects: make, copy, remove, lookups
// [SECTION] screen, widgets' places and camera
// [SECTION] scenes
// [SECTION] game code called: creation hooks, the GUI pass, handlers, taps
// [SECTION] the lists the frame walks
// [SECTION] physics steps and removals
// [SECTION] the frame, and the lock it holds
#include "platform/engine.hpp"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <unordered_map>

#include "platform/front.hpp"
#include "platform/log.hpp"
#include "platform/save_file.hpp"

namespace pf {

// ---------------------------------------------------------------------------
// [SECTION] the one engine
// ---------------------------------------------------------------------------

namespace {
Engine* g_engine = nullptr;
}

Engine::Engine(EngineConfig config)
    : random_(config.seed),
      store_(config.store ? std::move(config.store) : Store::memory()),
      screen_(config.screen),
      ui_scale_(pf::ui_scale(config.screen)),
      text_measure_(estimated_text_measure()),
      ads_(make_house_ads(true)) {
    assert(!g_engine && "only one Engine may exist at a time; destroy the previous one first");
    g_engine = this;
    slots_.resize(1);  // slot 0 is never used, so a default Ref is always empty
    publish_slots();
}

void Engine::publish_slots() {
    detail::g_slots = slots_.data();
    detail::g_slot_count = uint32_t(slots_.size());
}

Engine::~Engine() {
    destroy_all();
    for (Object* o : staged_) destroy(*o);
    for (Object* o : staged_templates_) destroy(*o);
    staged_.clear();
    staged_templates_.clear();
    for (Slot& s : slots_) {  // every object is in one of the lists; nothing is left behind
        delete s.obj;
        s.obj = nullptr;
    }
    detail::g_slots = nullptr;
    detail::g_slot_count = 0;
    if (store_) store_->sync();
    g_engine = nullptr;
}

Engine& Engine::get() {
    assert(g_engine && "no Engine exists; create one before touching scene objects");
    return *g_engine;
}

bool Engine::exists() {
    return g_engine != nullptr;
}

namespace {
// The physics step walks the colliders' objects, which lie all over the heap:
// each is asked for a few entries ahead, so that the cache lines the step
// reads of it (its first two) are on their way when it gets there.
constexpr size_t kAhead = 8;
inline void prefetch(const Object* o) {
    __builtin_prefetch(o);
    __builtin_prefetch(reinterpret_cast<const char*>(o) + 64);
}
}  // namespace

void Engine::set_store(std::unique_ptr<Store> s) {
    if (locked()) {
        refuse(
            "Engine::set_store() inside a hook: the frame's writes go to the store it "
            "began with; replace the store between frames");
        return;
    }
    if (store_) store_->sync();
    store_ = std::move(s);
}

std::string Engine::setting(const std::string& key, const std::string& fallback) const {
    auto it = settings.find(key);
    return it == settings.end() ? fallback : it->second;
}

bool Engine::open_url(const std::string& url) {
    // Every front opens only what passes here: the address is a setting.
    if (!web_address(url)) {
        log_error("not a web address: " + url);
        return false;
    }
    if (url_opener) return url_opener(url);
    log_info("open " + url);
    return false;
}

std::string Engine::export_save() {
    if (!save_files.export_path || !save_files.exported) return "This game can't export a save";
    const std::string path = save_files.export_path();
    std::string error;
    if (path.empty() || !write_save_file(path, store().all(), &error)) {
        log_error("the save could not be exported to " + path + ": " + error);
        return "The save could not be exported";
    }
    return save_files.exported(path);
}

std::string Engine::ask_import() {
    if (!save_files.pick) return "This game can't import a save";
    return save_files.pick();
}

void Engine::take_save_file(const std::string& path) {
    const SaveFile save = read_save_file(path);
    if (!save.ok()) {
        log_info("the save " + path + " was not imported: " + std::string(said(save.refused)));
        import_news_ = ImportNews{false, false, refusal_text(save)};
        return;
    }
    // Taken at the next change of scene, once nothing of the scene that
    // played the old game is left to write over it.
    pending_import_ = save;
    log_info("the save " + path + " was imported (" + std::to_string(save.values.size()) +
             " values)");
    import_news_ = ImportNews{true, false, "Save imported"};
}

// ---------------------------------------------------------------------------
// [SECTION] objects: make, copy, remove, lookups
// ---------------------------------------------------------------------------

Object* Engine::resolve(const Ref& r) const {
    if (r.slot_ == 0 || r.slot_ >= slots_.size()) return nullptr;
    const Slot& s = slots_[r.slot_];
    return s.gen == r.gen_ ? s.obj : nullptr;
}

Object& Engine::make(const std::string& name, const std::string& tag, Object* parent, bool tmpl) {
    uint32_t slot;
    if (!free_slots_.empty()) {
        slot = free_slots_.back();
        free_slots_.pop_back();
    } else {
        slot = uint32_t(slots_.size());
        slots_.emplace_back();
        publish_slots();
    }
    Slot& s = slots_[slot];
    s.obj = new Object();
    Object& o = *s.obj;
    o.self_ = Ref(slot, s.gen);
    o.name_ = name;
    o.tag_ = tag;
    o.serial_ = next_serial_++;
    o.template_ = tmpl || (parent && parent->template_);
    if (parent) {
        o.parent_ = parent->ref();
        parent->children_.push_back(o.self_);
    }
    if (o.template_) {
        (staging_ ? staged_templates_ : templates_).push_back(&o);
    } else if (staging_) {
        staged_.push_back(&o);
    } else {
        o.in_scene_ = true;
        live_.push_back(&o);
        index(o);
        pending_.push_back(&o);
        colliders_.fresh.push_back(&o);
        animated_.fresh.push_back(&o);
        ticking_.fresh.push_back(&o);
        drawing_.fresh.push_back(&o);
        widgets_.fresh.push_back(&o);
        any_pending_create_ = true;
    }
    return o;
}

Object& Engine::create(const std::string& name, const std::string& tag, Object* parent) {
    layout_dirty_ = true;  // it may be given a widget to arrange
    return make(name, tag, parent, false);
}

Object& Engine::create_template(const std::string& name, const std::string& tag, Object* parent) {
    return make(name, tag, parent, true);
}

void Engine::index(Object& o) {
    names_[o.name_].push_back(&o);
    if (!o.tag_.empty()) tags_[o.tag_].push_back(&o);
}

namespace {
void erase_from(std::unordered_map<std::string, std::vector<Object*>>& map, const std::string& key,
                Object* o) {
    auto it = map.find(key);
    if (it == map.end()) return;
    auto& v = it->second;
    // Lists stay in creation order, so the object is found by binary search.
    auto pos = std::lower_bound(v.begin(), v.end(), o,
                                [](Object* a, Object* b) { return a->serial() < b->serial(); });
    if (pos != v.end() && *pos == o)
        v.erase(pos);
    else
        v.erase(std::remove(v.begin(), v.end(), o), v.end());
    if (v.empty()) map.erase(it);
}
}  // namespace

void Engine::unindex(Object& o) {
    erase_from(names_, o.name_, &o);
    if (!o.tag_.empty()) erase_from(tags_, o.tag_, &o);
}

Ref Engine::copy(Ref source, Vec3 pos, float rot_deg, Object* parent) {
    Object* src = source.get();
    if (!src) {
        log_error("copy of an empty template reference");
        return {};
    }
    // Copy the subtree, remembering which source object became which copy.
    std::unordered_map<uint32_t, Ref> map;  // source slot -> copy
    std::vector<std::pair<Object*, Object*>> made;
    std::function<Object&(Object&, Object*, bool)> clone_tree = [&](Object& s, Object* into,
                                                                    bool root) -> Object& {
        Object& c = make(root ? s.name_ + "(Clone)" : s.name_, s.tag_, into, false);
        c.active_ = s.active_;
        c.local_pos = s.local_pos;
        c.local_rot = s.local_rot;
        c.init_order = s.init_order;
        c.sprite = s.sprite;
        c.collider.copy_quietly(s.collider);
        if (s.widget) {
            c.widget.copy_quietly(*s.widget);
            layout_dirty_ = true;  // copies of ants and insects have none: no layout pass
        }
        if (s.audio) c.audio = std::make_unique<Audio>(*s.audio);
        c.anim.copy_quietly(s.anim);
        if (s.camera) c.camera = std::make_unique<Camera>(*s.camera);
        for (auto& b : s.behaviours_) c.attach(b->clone());
        map[s.self_.slot()] = c.self_;
        made.emplace_back(&s, &c);
        // Children are copied from a snapshot of the list: making objects can
        // grow the slot table but never changes the source's children.
        std::vector<Ref> kids = s.children_;
        for (const Ref& k : kids)
            if (Object* ko = k.get()) clone_tree(*ko, &c, false);
        return c;
    };
    Object& root = clone_tree(*src, parent, true);

    // References into the source's own subtree now point into the copy.
    struct Remap : FieldVisitorBase {
        std::unordered_map<uint32_t, Ref>* map;
        const Engine* e;
        void fix(Ref& r) const {
            if (r.slot() == 0) return;
            auto it = map->find(r.slot());
            if (it != map->end() && e->resolve(r)) r = it->second;
        }
        void operator()(const char*, Ref& r) override { fix(r); }
        void operator()(const char*, std::vector<Ref>& v) override {
            for (Ref& r : v) fix(r);
        }
    } remap;
    remap.map = &map;
    remap.e = this;
    for (auto& [s, c] : made) {
        for (auto& b : c->behaviours_) b->fields(remap);
        if (c->widget) remap.fix(c->widget->on_click.target);
    }

    root.set_pos(pos);
    root.set_rot(rot_deg);
    return root.self_;
}

void Engine::mark_removing(Object& o) {
    if (o.removing_) return;
    o.removing_ = true;
    removals_.push_back(&o);
    for (const Ref& c : o.children_)
        if (Object* co = c.get()) mark_removing(*co);
}

void Engine::remove(Object& o) {
    if (o.template_) {
        log_error("remove of the template \"" + o.name_ + "\" ignored; remove its copies instead");
        return;
    }
    mark_removing(o);
}

void Engine::set_parent(Object& child, Object* parent) {
    Vec3 wp = child.pos();
    float wr = child.rot();
    if (Object* old = child.parent_.get()) {
        auto& v = old->children_;
        v.erase(std::remove(v.begin(), v.end(), child.self_), v.end());
    }
    child.parent_ = parent ? parent->ref() : Ref();
    if (parent) parent->children_.push_back(child.self_);
    child.set_pos(wp);
    child.set_rot(wr);
}

void Engine::destroy(Object& o) {
    uint32_t slot = o.self_.slot();
    Slot& s = slots_[slot];
    ++s.gen;
    if (s.gen == 0) s.gen = 1;  // generation 0 means "never set"
    free_slots_.push_back(slot);
    delete s.obj;
    s.obj = nullptr;
}

void Engine::destroy_all() {
    for (Object* o : live_) destroy(*o);
    for (Object* o : templates_) destroy(*o);
    live_.clear();
    templates_.clear();
    names_.clear();
    tags_.clear();
    removals_.clear();
    routines_.clear();
    contacts_.clear();
    pending_.clear();
    colliders_ = {};
    animated_ = {};
    ticking_ = {};
    drawing_ = {};
    widgets_ = {};
    taps_ = {};
    any_pending_create_ = false;
}

Object* Engine::find(std::string_view name) const {
    auto it = names_.find(std::string(name));
    if (it == names_.end()) return nullptr;
    for (Object* o : it->second)
        if (o->active()) return o;
    return nullptr;
}

Object* Engine::find_any(std::string_view name) const {
    // A scene being built sees itself, never the scene it is about to replace.
    if (staging_) {
        for (Object* o : staged_)
            if (o->name_ == name) return o;
        return nullptr;
    }
    auto it = names_.find(std::string(name));
    if (it != names_.end() && !it->second.empty()) return it->second.front();
    for (Object* o : staged_)
        if (o->name_ == name) return o;
    return nullptr;
}

Object* Engine::find_template(std::string_view name) const {
    if (!staging_)  // a scene being built sees only its own templates
        for (Object* o : templates_)
            if (o->name_ == name && !o->parent_) return o;
    for (Object* o : staged_templates_)
        if (o->name_ == name && !o->parent_) return o;
    return nullptr;
}

std::vector<Object*> Engine::tagged(std::string_view tag) const {
    std::vector<Object*> out;
    each_tagged(tag, [&](Object& o) { out.push_back(&o); });
    return out;
}

size_t Engine::count_tagged(std::string_view tag) const {
    auto it = tags_.find(std::string(tag));
    if (it == tags_.end()) return 0;
    // Many of one tag share a parent (the meadow's cover pieces): whether it
    // shows is read once for a run of its children.
    size_t n = 0;
    const Object* parent = nullptr;
    bool shown = false;
    for (const Object* o : it->second) {
        if (!o->active_) continue;
        const Object* p = o->parent_.get();
        if (!p) {
            ++n;
            continue;
        }
        if (p != parent) {
            parent = p;
            shown = p->active();
        }
        n += shown;
    }
    return n;
}

// ---------------------------------------------------------------------------
// [SECTION] screen, widgets' places and camera
// ---------------------------------------------------------------------------

ScreenRect caption_rect(const Widget& w, const ScreenRect& r, float s) {
    if (w.text.empty()) return {};
    if (w.picture.empty())
        return {r.left + 6 * s, r.top + 4 * s, r.width - 12 * s, r.height - 8 * s};
    // An icon with a caption beside it, on a button at least twice as wide as high.
    if (r.width < r.height * 2.2f) return {};
    const float side = std::min(r.width, r.height) - 14 * s;
    const float left = r.left + 8 * s + side + 8 * s;
    return {left, r.top + 4 * s, r.left + r.width - left - 6 * s, r.height - 8 * s};
}

void Engine::set_screen(const Screen& s) {
    if (s == screen_) return;
    screen_ = s;
    ui_scale_ = pf::ui_scale(s);
    // Every widget is arranged again: the room in units may be the same while
    // the pixels behind it are not.
    for (Object* o : live_)
        if (o->widget) o->widget->arranged_w = o->widget->arranged_h = -1;
    layout_dirty_ = true;
}

void Engine::set_text_measure(std::shared_ptr<TextMeasure> m) {
    text_measure_ = m ? std::move(m) : std::shared_ptr<TextMeasure>(estimated_text_measure());
    for (Object* o : live_)
        if (o->widget) o->widget->arranged_w = o->widget->arranged_h = -1;
    layout_dirty_ = true;
}

void Engine::layout() {
    if (!layout_dirty_) return;
    layout_dirty_ = false;
    // Creation order: a parent is arranged before its children.
    for (size_t i = 0; i < live_.size(); ++i) {
        Object* o = live_[i];
        if (o->widget && (o->widget->reflow || o->widget->scrolls) && !o->removing_)
            reflow_widget(*o);
    }
}

void Engine::reflow_widget(Object& o) {
    Widget& w = *o.widget;
    float room_w = ui_width(), room_h = ui_height();
    if (Object* p = o.parent().get(); p && p->widget) {
        ScreenRect r = content_rect(*p);
        room_w = r.width / ui_scale_;
        room_h = r.height / ui_scale_;
    }
    if (w.reflow && (room_w != w.arranged_w || room_h != w.arranged_h)) {
        w.arranged_w = room_w;
        w.arranged_h = room_h;
        w.reflow(o, room_w, room_h);
    }
    if (w.scrolls) w.scroll = std::clamp(w.scroll, 0.0f, std::max(0.0f, w.content_h - w.h));
}

ScreenRect Engine::safe_area() const {
    auto edge = [](float v, float most) {
        return std::isfinite(v) ? std::clamp(v, 0.0f, most) : 0;
    };
    const float l = edge(screen_.safe_left, screen_.width / 2);
    const float t = edge(screen_.safe_top, screen_.height / 2);
    const float r = edge(screen_.safe_right, screen_.width / 2);
    const float b = edge(screen_.safe_bottom, screen_.height / 2);
    return {l, t, screen_.width - l - r, screen_.height - t - b};
}

ScreenRect Engine::widget_rect(const Widget& w) const {
    if (w.fill) return {0, 0, screen_.width, screen_.height};
    const float s = ui_scale_;
    const ScreenRect a = safe_area();
    return {a.left + w.ax * a.width + w.x * s, a.top + w.ay * a.height + w.y * s, w.w * s, w.h * s};
}

// Where a widget's children are placed: its rectangle, or for one that fills
// the whole screen (a frame, a backdrop, a page), the safe area within it.
ScreenRect Engine::content_rect(const Object& o) const {
    Object* p = o.parent().get();
    if (o.widget && o.widget->fill && (!p || !p->widget)) return safe_area();
    return widget_rect(o);
}

ScreenRect Engine::widget_rect(const Object& o) const {
    if (!o.widget) return {};
    const Widget& w = *o.widget;
    Object* p = o.parent().get();
    if (!p || !p->widget) return widget_rect(w);
    ScreenRect r = content_rect(*p);
    if (w.fill) return r;
    float s = ui_scale_;
    float up = p->widget->scrolls ? p->widget->scroll * s : 0;
    return {r.left + w.ax * r.width + w.x * s, r.top + w.ay * r.height + w.y * s - up, w.w * s,
            w.h * s};
}

ScreenRect Engine::widget_clip(const Object& o) const {
    float l = 0, t = 0, r = screen_.width, b = screen_.height;
    for (Object* p = o.parent().get(); p; p = p->parent().get()) {
        if (!p->widget || !p->widget->scrolls) continue;
        ScreenRect pr = widget_rect(*p);
        l = std::max(l, pr.left);
        t = std::max(t, pr.top);
        r = std::min(r, pr.left + pr.width);
        b = std::min(b, pr.top + pr.height);
    }
    return {l, t, std::max(0.0f, r - l), std::max(0.0f, b - t)};
}

Object* Engine::main_camera() const {
    for (Object* o : live_)
        if (o->camera && o->active() && !o->removing_) return o;
    return nullptr;
}

float Engine::pixels_per_unit(const Object& cam) const {
    float size = cam.camera ? std::max(cam.camera->ortho_size, 0.01f) : 10.0f;
    return std::min(screen_.width, screen_.height) / (2.0f * size);
}

Vec3 Engine::world_to_screen(const Object& cam, Vec3 world) const {
    float ppu = pixels_per_unit(cam);
    Vec3 c = cam.pos();
    return {(world.x - c.x) * ppu + screen_.width / 2, (world.y - c.y) * ppu + screen_.height / 2,
            0};
}

Vec3 Engine::screen_to_world(const Object& cam, Vec2 screen) const {
    float ppu = pixels_per_unit(cam);
    Vec3 c = cam.pos();
    return {c.x + (screen.x - screen_.width / 2) / ppu, c.y + (screen.y - screen_.height / 2) / ppu,
            0};
}

// ---------------------------------------------------------------------------
// [SECTION] scenes
// ---------------------------------------------------------------------------

void Engine::register_scene(int number, std::string name, SceneBuilder builder) {
    scenes_[number] = {std::move(name), std::move(builder)};
}

void Engine::load_scene(int number) {
    pending_scene_ = number;
}

void Engine::build_scene(int number, std::vector<std::function<void()>>& steps) {
    auto it = scenes_.find(number);
    if (it == scenes_.end()) {
        log_error("scene " + std::to_string(number) + " does not exist");
        return;
    }
    SceneBuild b;
    it->second.second(b);
    steps = std::move(b.steps_);
}

void Engine::switch_to(int number, bool async) {
    if (pending_import_) {
        replace_store(store(), *pending_import_);
        pending_import_.reset();
    }
    if (!async) {
        // Build into the staging list while the old scene still exists, so the
        // builder never sees half of the old scene. A background load under
        // way is given up, and what it built so far with it.
        std::vector<std::function<void()>> steps;
        build_scene(number, steps);
        if (steps.empty() && !has_scene(number)) return;
        drop_staged();
        async_ = {};
        async_.number = number;
        async_.steps = std::move(steps);
    }
    staging_ = true;
    while (async_.next < async_.steps.size()) async_.steps[async_.next++]();
    staging_ = false;
    destroy_all();
    promote_staged();
    scene_ = async_.number;
    async_ = {};
    pending_scene_ = -1;
    layout_dirty_ = true;
    ui_.forget_press();
    accumulator_ = 0;
    if (on_scene_switch) on_scene_switch(scene_);
}

void Engine::drop_staged() {
    for (Object* o : staged_) destroy(*o);
    for (Object* o : staged_templates_) destroy(*o);
    staged_.clear();
    staged_templates_.clear();
}

void Engine::promote_staged() {
    for (Object* o : staged_) {
        o->in_scene_ = true;
        live_.push_back(o);
        index(*o);
        if (o->pending_create_) pending_.push_back(o);
    }
    staged_.clear();
    templates_.insert(templates_.end(), staged_templates_.begin(), staged_templates_.end());
    staged_templates_.clear();
    any_pending_create_ = true;
    colliders_.whole = animated_.whole = ticking_.whole = drawing_.whole = widgets_.whole = false;
}

void Engine::load_scene_now(int number) {
    if (!has_scene(number)) {
        log_error("scene " + std::to_string(number) + " does not exist");
        return;
    }
    if (locked()) {
        // The frame still walks the objects the load would destroy.
        load_scene(number);
        return;
    }
    switch_to(number, false);
    run_creation_hooks();
}

void Engine::load_scene_async(int number) {
    if (async_.number == number) return;
    if (!has_scene(number)) {
        log_error("scene " + std::to_string(number) + " does not exist");
        return;
    }
    drop_staged();
    async_ = {};
    async_.number = number;
    build_scene(number, async_.steps);
}

float Engine::load_progress() const {
    if (async_.number < 0) return 0;
    float built = async_.steps.empty() ? 1 : float(async_.next) / float(async_.steps.size());
    return fetched ? std::min(built, std::clamp(fetched(), 0.0f, 1.0f)) : built;
}

void Engine::start_routine(Behaviour& owner, std::function<bool()> step) {
    // The round of routines walks their list; a new one waits beside it.
    (routines_running_ ? started_ : routines_).push_back({owner.self(), &owner, std::move(step)});
}

// ---------------------------------------------------------------------------
// [SECTION] game code called: creation hooks, the GUI pass, handlers, taps
// ---------------------------------------------------------------------------

void Engine::drop_created() {
    pending_.erase(std::remove_if(pending_.begin(), pending_.end(),
                                  [](Object* o) { return !o->pending_create_ || o->removing_; }),
                   pending_.end());
}

void Engine::run_creation_hooks() {
    // Creation hooks may make more objects; their hooks run in the same stage.
    // A batch runs in the order of (init_order, creation).
    Lock lock(*this);
    while (any_pending_create_) {
        any_pending_create_ = false;
        std::vector<Object*> batch;
        drop_created();
        for (Object* o : pending_)
            if (o->active()) batch.push_back(o);
        std::sort(batch.begin(), batch.end(), [](Object* a, Object* b) {
            return a->init_order != b->init_order ? a->init_order < b->init_order
                                                  : a->serial_ < b->serial_;
        });
        for (Object* o : batch) {
            o->pending_create_ = false;
            for (size_t i = 0; i < o->behaviours_.size(); ++i) {
                Behaviour* b = o->behaviours_[i].get();
                if (b->created_) continue;
                b->created_ = true;
                b->on_create();
            }
        }
    }
    drop_created();
}

void Engine::gui_pass() {
    if (locked()) {
        refuse(
            "Engine::gui_pass() inside a hook: the frame runs the GUI pass itself; "
            "draw in on_gui()");
        return;
    }
    run_gui_pass();
}

void Engine::run_gui_pass() {
    Lock lock(*this);
    gui_.clear();
    bring_up_drawing();
    for (const Listed& l : drawing_.entries) {
        Object* o = l.o;
        if (o->pending_create_ || !o->active()) continue;
        for (auto& b : o->behaviours_)
            if (b->enabled && b->created_ && (b->hook_bits_ & kHookGui)) b->on_gui();
    }
}

bool Engine::call_handler(Object& obj, const std::string& behaviour, const std::string& method) {
    Behaviour* b = obj.behaviour(behaviour);
    if (!b) return false;
    struct Finder : HandlerVisitor {
        const std::string* want;
        std::function<void()> found;
        void operator()(const char* name, const std::function<void()>& call) override {
            if (!found && *want == name) found = call;
        }
    } f;
    f.want = &method;
    b->handlers(f);
    if (!f.found) return false;
    Lock lock(*this);
    f.found();
    return true;
}

bool Engine::press(const Binding& bind) {
    Object* t = bind.target.get();
    if (!t) return false;
    return call_handler(*t, bind.behaviour, bind.method);
}

void Engine::tap(Object& obj) {
    Lock lock(*this);
    for (size_t i = 0; i < obj.behaviours_.size(); ++i) {
        Behaviour* b = obj.behaviours_[i].get();
        if (b->enabled && (b->hook_bits_ & kHookTap)) b->on_tap();
    }
}

bool Engine::press_button(Object& button) {
    if (!button.widget) return false;
    pressed_ = button.ref();
    return press(button.widget->on_click);
}

namespace {

// Where objects lie and whether they show, for a walk over many objects while
// nothing moves or shows: the children of one parent (the meadow's cover
// pieces) follow one another, and their parent is read once for them all
// rather than once for each (what pos() and active() would read each time).
class Placer {
  public:
    Vec3 pos(const Object& o) {
        const Object* p = parent_of(o);
        return p ? o.pos_under(parent_pos_, parent_rot_) : o.local_pos;
    }
    bool active(const Object& o) {
        if (!o.active_self()) return false;
        return !parent_of(o) || parent_shown_;
    }

  private:
    const Object* parent_ = nullptr;
    Vec3 parent_pos_{};
    float parent_rot_ = 0;
    bool parent_shown_ = false;
    const Object* parent_of(const Object& o) {
        const Ref r = o.parent();
        if (r.unset()) return nullptr;
        const Object* p = r.get();
        if (p && p != parent_) read(*p);
        return p;
    }
    void read(const Object& p) {
        parent_ = &p;
        parent_pos_ = p.pos();
        parent_rot_ = p.rot();
        parent_shown_ = p.active();
    }
};

}  // namespace

struct Engine::Tappable {
    Object* best = nullptr;
    int order = 0;  // the best one's sprite order
    Placer at;
};

// One stretch of objects in creation order, for tappable_at().
template <class It, class Get>
void Engine::find_tappable(It from, It to, Get get, Vec2 w, Tappable& found) const {
    for (; from != to; ++from) {
        Object* o = get(*from);
        if (!o->collider || !o->collider->enabled || o->removing_) continue;
        const Collider& c = *o->collider;
        const bool taps = (o->hooks_ & kHookTap) && c.tappable;
        if (!taps && !c.blocks_taps) continue;
        // Where it lies before whether it shows: most colliders that take or
        // block taps (the meadow's cover) lie far from the point.
        const Vec2 p = found.at.pos(*o).xy() + c.offset;
        const bool in = c.shape == Collider::Shape::Circle
                            ? (w - p).length() < c.radius
                            : std::fabs(w.x - p.x) < c.half.x && std::fabs(w.y - p.y) < c.half.y;
        if (!in || !found.at.active(*o)) continue;
        const int order = o->sprite ? o->sprite->order : 0;
        if (!found.best || order >= found.order) {
            found.best = o;
            found.order = order;
        }
    }
}

namespace {
// Whether a collider can take or block a tap (whether it is on, shown and
// there is asked at the tap).
bool tap_collider(const Object& o, unsigned hooks) {
    return o.collider && (((hooks & kHookTap) && o.collider->tappable) || o.collider->blocks_taps);
}
}  // namespace

void Engine::bring_up_taps() const {
    if (!taps_.valid || taps_.made != colliders_.made || detail::taps_changed) {
        taps_.entries.clear();
        taps_.seen = 0;
        taps_.made = colliders_.made;
        taps_.valid = true;
        detail::taps_changed = false;
    }
    // The colliders listed since are the newest, at the list's end.
    const auto& listed = colliders_.entries;
    size_t from = listed.size();
    while (from > 0 && listed[from - 1].serial > taps_.seen) --from;
    for (size_t i = from; i < listed.size(); ++i)
        if (tap_collider(*listed[i].o, listed[i].o->hooks_)) taps_.entries.push_back(listed[i]);
    if (!listed.empty()) taps_.seen = std::max(taps_.seen, listed.back().serial);
}

Object* Engine::tappable_at(Vec2 w) const {
    Tappable found;
    // The collider list, while it holds every collider of the scene (none
    // given or taken away since it was made; the objects made since then
    // follow it in creation order), saves walking the scene's other objects,
    // and of it only those that take or block taps are looked at.
    if (colliders_.whole && !detail::part_changed<Collider>) {
        bring_up_taps();
        const auto& listed = taps_.entries;
        find_tappable(
            listed.begin(), listed.end(), [](const Listed& l) { return l.o; }, w, found);
        const auto& fresh = colliders_.fresh;
        find_tappable(
            fresh.begin(), fresh.end(), [](Object* o) { return o; }, w, found);
    } else {
        find_tappable(
            live_.begin(), live_.end(), [](Object* o) { return o; }, w, found);
    }
    Object* best = found.best;
    if (best && !((best->hooks_ & kHookTap) && best->collider->tappable)) return nullptr;
    return best;
}

// ---------------------------------------------------------------------------
// [SECTION] the lists the frame walks
// ---------------------------------------------------------------------------

// The part lists: an object with the part joins unless its removal was
// asked; a part given or taken away by game code has the list made again.
template <class Has>
void Engine::bring_up_parts(SceneList<Listed>& list, bool& changed, Has has) {
    if (changed) {
        list.whole = false;
        changed = false;
    }
    list.bring_up(live_, [&](Object& o) {
        if (has(o) && !o.removing_) list.entries.push_back({o.serial_, &o});
    });
}

// The hook lists keep the objects whose removal is asked until the end of
// the frame, as the loops over the whole scene did.
void Engine::bring_up_drawing() {
    drawing_.bring_up(live_, [&](Object& o) {
        o.hooks_listed_ = true;
        if (o.hooks_ & kHookGui) drawing_.entries.push_back({o.serial_, &o});
    });
}

void Engine::bring_up_ticks() {
    ticking_.bring_up(live_, [&](Object& o) {
        o.hooks_listed_ = true;
        if (!(o.hooks_ & kHookTick)) return;
        for (const auto& b : o.behaviours_)
            if (b->hook_bits_ & kHookTick) ticking_.entries.push_back({o.serial_, &o, b.get()});
    });
}

// ---------------------------------------------------------------------------
// [SECTION] physics steps and removals
// ---------------------------------------------------------------------------

namespace {
bool has_collider(const Object& o) {
    return o.collider.has_value();
}
bool has_anim(const Object& o) {
    return o.anim.has_value();
}
bool has_widget(const Object& o) {
    return o.widget != nullptr;
}
}  // namespace

const std::vector<Listed>& Engine::widget_objects() {
    if (staging_) {
        staged_widgets_.clear();
        for (Object* o : staged_)
            if (o->widget) staged_widgets_.push_back({o->serial_, o});
        return staged_widgets_;
    }
    bring_up_parts(widgets_, detail::part_changed<Widget>, has_widget);
    return widgets_.entries;
}

void Engine::physics_step() {
    ++physics_steps_;
    bring_up_parts(colliders_, detail::part_changed<Collider>, has_collider);
    const std::vector<Listed>& listed = colliders_.entries;
    // Written in place rather than appended: the lists keep last step's
    // length, so settled steps neither grow nor clear them.
    bodies_.resize(listed.size());
    body_objects_.resize(listed.size());
    body_hooks_.resize(listed.size());
    size_t n = 0;
    Placer at;
    for (size_t i = 0; i < listed.size(); ++i) {
        if (i + kAhead < listed.size()) prefetch(listed[i + kAhead].o);
        Object* o = listed[i].o;
        if (!o->collider || !o->collider->enabled || o->removing_ || o->pending_create_) continue;
        if (!at.active(*o)) continue;
        const Collider& c = *o->collider;
        const Vec2 center = at.pos(*o).xy() + c.offset;
        if (!std::isfinite(center.x) || !std::isfinite(center.y)) continue;
        ContactBody& b = bodies_[n];
        b.id = o->serial_;
        b.box = c.shape == Collider::Shape::Box;
        b.center = center;
        b.radius = c.radius;
        b.half = c.half;
        b.layer = c.layer;
        b.mask = c.mask;
        const unsigned hears = o->hooks_ & (kHookEnter | kHookStay);
        b.listens = hears != 0;
        body_objects_[n] = o;
        body_hooks_[n] = hears;
        ++n;
    }
    bodies_.resize(n);
    body_objects_.resize(n);
    body_hooks_.resize(n);
    contacts_.step(bodies_, pairs_);
    auto deliver = [](Object& self, Object& other, bool began) {
        for (size_t i = 0; i < self.behaviours_.size(); ++i) {
            // A hook earlier in this step may have hidden either object or
            // switched its collider off: then the contact is over for now.
            if (!self.active() || !other.active()) return;
            if (!self.collider->enabled || !other.collider->enabled) return;
            Behaviour* b = self.behaviours_[i].get();
            if (!b->enabled || !b->created_) continue;
            if (began && (b->hook_bits_ & kHookEnter)) b->on_enter(other);
            if (b->hook_bits_ & kHookStay) b->on_stay(other);
        }
    };
    // Which contact hooks a side has was noted when its body was gathered: a
    // pair is dispatched only to a side that hears it (an overlap that goes on
    // is news only to a side with a stay hook), without touching the others.
    // In a crowded meadow most pairs are ants brushing past each other for
    // many steps, heard only when they meet.
    for (const ContactPair& p : pairs_) {
        const unsigned wanted = p.began ? kHookEnter | kHookStay : kHookStay;
        const bool a_hears = body_hooks_[p.a] & wanted, b_hears = body_hooks_[p.b] & wanted;
        if (a_hears) deliver(*body_objects_[p.a], *body_objects_[p.b], p.began);
        if (b_hears) deliver(*body_objects_[p.b], *body_objects_[p.a], p.began);
    }
}

void Engine::flush_removals() {
    if (removals_.empty()) return;
    for (Object* o : removals_) {
        if (Object* p = o->parent_.get(); p && !p->removing_) {
            auto& v = p->children_;
            v.erase(std::remove(v.begin(), v.end(), o->self_), v.end());
        }
        unindex(*o);
    }
    live_.erase(std::remove_if(live_.begin(), live_.end(), [](Object* o) { return o->removing_; }),
                live_.end());
    pending_.erase(
        std::remove_if(pending_.begin(), pending_.end(), [](Object* o) { return o->removing_; }),
        pending_.end());
    colliders_.forget(removals_, has_collider, gone_);
    erase_gone(taps_.entries, gone_);
    animated_.forget(removals_, has_anim, gone_);
    ticking_.forget(
        removals_, [](const Object& o) { return (o.hooks_ & kHookTick) != 0; }, gone_);
    drawing_.forget(
        removals_, [](const Object& o) { return (o.hooks_ & kHookGui) != 0; }, gone_);
    widgets_.forget(removals_, has_widget, gone_);
    std::vector<Object*> doomed;
    doomed.swap(removals_);
    for (Object* o : doomed) destroy(*o);
}

// ---------------------------------------------------------------------------
// [SECTION] the frame, and the lock it holds
// ---------------------------------------------------------------------------

// A call the locked engine cannot put off: a debug or test build stops at
// once with the message, which names the call to use instead; a release
// build logs it and goes on without it.
void Engine::refuse(const char* message) const {
#ifndef NDEBUG
    std::fprintf(stderr, "antmeadow: %s\n", message);
    std::abort();
#else
    log_error(message);
#endif
}

// The frame, in this order (the engine locked throughout: see engine.hpp):
//   1. input: the pointer, touches and wheel as of this frame; the widgets
//      arranged for the screen
//   2. the interface's input (ui_input.cpp): taps and button handlers (the
//      house advert takes presses while shown); a drag on a panel that
//      scrolls scrolls it, and so does the wheel; the wheel over any other
//      widget is spent there
//   3. pending creation hooks (copies made since the last frame, new scenes)
//   4. physics steps: fixed steps of kPhysicsStep scaled seconds, as many as
//      the scaled time accumulated (none at time scale 0); each step
//      dispatches contact enter and stay to both objects of every pair
//   5. frame ticks of enabled behaviours on active objects, in creation order;
//      then animations advance and routines run once (one started by a
//      routine joins them after the round)
//   6. widgets made or resized this frame are arranged; the GUI pass
//   7. removals requested during the frame take effect; references read empty
//   8. a pending scene switch (asked for during the frame or before it, or a
//      finished background load), and one chunk of a background load
//   9. the store flush: this frame's writes are committed as one transaction
//  10. rendering, by the host, after frame() returns
void Engine::frame(float real_delta) {
    if (locked()) {
        refuse(
            "Engine::frame() inside a hook: the frame is already running; leave the next "
            "frame to the front (load_scene() switches scenes at the frame's end)");
        return;
    }
    Lock lock(*this);
    ++frames_;
    if (!std::isfinite(real_delta) || real_delta < 0) real_delta = 0;
    real_dt_ = std::min(real_delta, kMaxRealDelta);
    clock_ += double(real_dt_);
    dt_ = real_dt_ * timescale_;
    ads_->update(real_dt_);

    ui_.begin_frame();     // 1
    layout();              //   (the widgets arranged for this screen)
    ui_.dispatch();        // 2
    run_creation_hooks();  // 3

    if (timescale_ > 0) {  // 4
        // Accumulated in double with a small tolerance, so 0.5 s is 25 steps
        // and not 24 because of float rounding.
        accumulator_ += double(dt_);
        while (accumulator_ >= double(kPhysicsStep) - 1e-7) {
            accumulator_ -= double(kPhysicsStep);
            physics_step();
        }
    }

    bring_up_ticks();               // 5
    const Object* first = nullptr;  // the object whose first tick was looked at last
    bool waits = false;             // that object still waited for its creation hooks then
    for (const Ticked& t : ticking_.entries) {
        // An object hidden by one of its behaviours' ticks gets no more.
        Object* o = t.o;
        if (o != first) {
            first = o;
            waits = o->pending_create_;
        }
        if (waits || !o->active()) continue;
        Behaviour* b = t.b;
        if (!b->enabled || !b->created_) continue;
        b->on_tick();
    }
    bring_up_parts(animated_, detail::part_changed<Animation>, has_anim);
    for (const Listed& l : animated_.entries) {
        Object* o = l.o;
        if (o->anim && o->anim->enabled && o->active()) o->anim->time += dt_;
    }
    routines_running_ = true;
    for (size_t i = 0; i < routines_.size();) {
        Routine& r = routines_[i];
        if (!r.owner.get() || r.owner->removing_ || !r.step()) {
            routines_.erase(routines_.begin() + long(i));
            continue;
        }
        ++i;
    }
    routines_running_ = false;
    if (!started_.empty()) {
        for (Routine& r : started_) routines_.push_back(std::move(r));
        started_.clear();
    }

    layout();  // 6
    run_gui_pass();
    pressed_ = {};  // this frame's ticks and GUI pass have seen the press

    flush_removals();  // 7

    if (pending_scene_ >= 0) {  // 8
        switch_to(pending_scene_, false);
    } else if (async_.number >= 0) {
        if (async_.next < async_.steps.size()) {
            staging_ = true;
            async_.steps[async_.next++]();
            staging_ = false;
        }
        if (async_.next >= async_.steps.size() && files_in()) switch_to(async_.number, true);
    }

    store_->commit();  // 9
}

}  // namespace pf

// The paths of the scenario runner (scenario/path.hpp): split, walked from
// their start object through fields, children and object properties.
//
// [SECTION] splitting
// [SECTION] fields, through the behaviour's field list
// [SECTION] object properties
// [SECTION] walking
#include "scenario/path.hpp"

#include <cstdio>
#include <variant>

#include "platform/engine.hpp"
#include "scenario/text.hpp"

namespace pf::scenario {

// ---------------------------------------------------------------------------
// [SECTION] splitting
// ---------------------------------------------------------------------------

bool split_path(std::string_view path, std::vector<Step>& steps, std::string& err) {
    // The caller's list is emptied first, so steps left from an earlier path cannot mix in. On a
    // failure it may still hold the steps split before the bad one, so use it when true is
    // returned.
    steps.clear();
    std::string shown(path);
    size_t i = 0;
    while (true) {
        size_t start = i;
        bool quoted = false;
        // Runs i to the next slash outside quotes, so a name with a slash in it stays whole:
        // a/"b/c"/d splits into a, "b/c" and d. Inside quotes a backslash takes the next character
        // with it, so an escaped quote does not close the name.
        while (i < path.size() && (quoted || path[i] != '/')) {
            if (quoted && path[i] == '\\')
                ++i;
            else if (path[i] == '"')
                quoted = !quoted;
            ++i;
        }
        if (quoted) {
            err = "unterminated quote in path " + shown;
            return false;
        }
        std::string_view raw = path.substr(start, std::min(i, path.size()) - start);
        Step s;
        if (raw.empty()) {
            err = "empty step in path " + shown;
            return false;
        }
        if (raw.front() == '"') {
            if (!unquote(raw, s.text, err)) {
                err = "bad quoted name in path " + shown + ": " + err;
                return false;
            }
            // The mark is needed because walk takes a quoted step as a name and nothing else:
            // "pos.x" in quotes is a child called pos.x, while the bare word is a coordinate.
            s.quoted = true;
        } else if (raw.find('"') != std::string_view::npos) {
            err = "a quoted name must be a whole step, in path " + shown;
            return false;
        } else {
            s.text = std::string(raw);
        }
        steps.push_back(std::move(s));
        // A path that ends in a slash does not stop here. For a/ the first round ends with i = 1
        // of 2, i moves to 2, and the next round finds an empty step and refuses the path. So a
        // split that succeeds has at least one step.
        if (i >= path.size()) break;
        ++i;  // the slash
    }
    return true;
}

// ---------------------------------------------------------------------------
// [SECTION] fields, through the behaviour's field list
// ---------------------------------------------------------------------------

namespace {

using FieldPtr = std::variant<std::monostate, int*, float*, bool*, std::string*, Vec2*, Vec3*, Ref*,
                              std::vector<int>*, std::vector<float>*, std::vector<std::string>*,
                              std::vector<Vec3>*, std::vector<Ref>*>;

// Picks one field out of a behaviour by name. Behaviour::fields calls the visitor with a name and
// a reference; the overload for the field's type goes to take, which keeps a pointer of that type
// in the variant. A monostate left over means the name was not seen.
struct FieldFinder : FieldVisitor {
    std::string_view want;
    FieldPtr found;
    template <class T>
    void take(const char* name, T& v) {
        // The first field with the name wins; once found holds a pointer, later calls change
        // nothing.
        if (std::holds_alternative<std::monostate>(found) && want == name) found = &v;
    }
    void operator()(const char* n, int& v) override { take(n, v); }
    void operator()(const char* n, float& v) override { take(n, v); }
    void operator()(const char* n, bool& v) override { take(n, v); }
    void operator()(const char* n, std::string& v) override { take(n, v); }
    void operator()(const char* n, Vec2& v) override { take(n, v); }
    void operator()(const char* n, Vec3& v) override { take(n, v); }
    void operator()(const char* n, Ref& v) override { take(n, v); }
    void operator()(const char* n, std::vector<int>& v) override { take(n, v); }
    void operator()(const char* n, std::vector<float>& v) override { take(n, v); }
    void operator()(const char* n, std::vector<std::string>& v) override { take(n, v); }
    void operator()(const char* n, std::vector<Vec3>& v) override { take(n, v); }
    void operator()(const char* n, std::vector<Ref>& v) override { take(n, v); }
};

Value to_value(int v) {
    return Value::of(v);
}
Value to_value(float v) {
    return Value::of(v);
}
Value to_value(bool v) {
    return Value::of(v);
}
Value to_value(const std::string& v) {
    return Value::of(v);
}
Value to_value(Vec2 v) {
    return Value::of(v);
}
Value to_value(Vec3 v) {
    return Value::of(v);
}
Value to_value(Ref v) {
    return Value::of(v);
}
template <class T>
Value to_value(const std::vector<T>& list) {
    // The element type comes from a default-made T, not from the first item, so an empty list
    // still carries the type of its items.
    Value out = Value::list(to_value(T{}).type);
    for (const T& x : list) out.items.push_back(to_value(x));
    return out;
}

// The assign overloads are the way back from a Value. They read the member that fits the field and
// do not look at the Value's type, so it must have been made for the same type, as `set` does by
// parsing against the cell's present value.
void assign(int& d, const Value& v) {
    d = v.i;
}
void assign(float& d, const Value& v) {
    d = v.f;
}
void assign(bool& d, const Value& v) {
    d = v.b;
}
void assign(std::string& d, const Value& v) {
    d = v.s;
}
void assign(Vec2& d, const Value& v) {
    d = v.v.xy();
}
void assign(Vec3& d, const Value& v) {
    d = v.v;
}
void assign(Ref& d, const Value& v) {
    d = v.r;
}
template <class T>
void assign(std::vector<T>& d, const Value& v) {
    // The whole list is replaced and takes the length of the new one. Setting a list of 5 to 2
    // items leaves 2, so pointers to the old elements must not be used afterwards.
    d.assign(v.items.size(), T{});
    for (size_t k = 0; k < v.items.size(); ++k) assign(d[k], v.items[k]);
}

// Makes a cell from a pointer to the field: the value is copied now, while write keeps the raw
// pointer. The cell is therefore good for as long as the behaviour lives and, for a list element,
// until the list is resized.
Cell cell_of(const FieldPtr& p) {
    return std::visit(
        [](auto ptr) -> Cell {
            if constexpr (std::is_same_v<decltype(ptr), std::monostate>) {
                return {};
            } else {
                Cell c;
                c.value = to_value(*ptr);
                c.write = [ptr](const Value& v) { assign(*ptr, v); };
                return c;
            }
        },
        p);
}

/// Narrows a field to its element `index` (lists only).
bool index_field(FieldPtr& p, size_t index, std::string& err) {
    // The visitor gets its own copy of the pointer, so p can be overwritten from inside the visit.
    // After it p points at one element and has that element's type: a list of Vec3 becomes a Vec3
    // pointer, ready for a component.
    bool ok = std::visit(
        [&](auto ptr) -> bool {
            using P = decltype(ptr);
            if constexpr (std::is_same_v<P, std::vector<int>*> ||
                          std::is_same_v<P, std::vector<float>*> ||
                          std::is_same_v<P, std::vector<std::string>*> ||
                          std::is_same_v<P, std::vector<Vec3>*> ||
                          std::is_same_v<P, std::vector<Ref>*>) {
                if (index >= ptr->size()) {
                    err = "index " + std::to_string(index) + " is past the end (size " +
                          std::to_string(ptr->size()) + ")";
                    return false;
                }
                p = &(*ptr)[index];
                return true;
            } else {
                err = "only lists take an index";
                return false;
            }
        },
        p);
    return ok;
}

/// Narrows a vector field to its component x, y or z.
bool component_field(FieldPtr& p, char c, std::string& err) {
    if (auto* v2 = std::get_if<Vec2*>(&p)) {
        if (c == 'x' || c == 'y') {
            p = c == 'x' ? &(*v2)->x : &(*v2)->y;
            return true;
        }
    } else if (auto* v3 = std::get_if<Vec3*>(&p)) {
        Vec3* v = *v3;
        // What is neither x nor y is taken as z here; field_cell lets no other letter through.
        p = c == 'x' ? &v->x : c == 'y' ? &v->y : &v->z;
        return true;
    }
    err = std::string("no component .") + c + " here: only vectors have .x .y (.z)";
    return false;
}

/// A field step "field", "field[I]", "field.x" or "field[I].x" on a behaviour.
bool field_cell(Behaviour& b, std::string_view cell_text, Cell& out, std::string& err) {
    // The text is read from left to right: for spots[1].x the name stops at k = 5, the bracket
    // closes at 7, k moves to 8 and the rest is .x. Index and component may each be left out, but
    // nothing may follow the component.
    size_t k = 0;
    while (k < cell_text.size() && cell_text[k] != '[' && cell_text[k] != '.') ++k;
    std::string name(cell_text.substr(0, k));
    FieldFinder f;
    f.want = name;
    b.fields(f);
    if (std::holds_alternative<std::monostate>(f.found)) {
        err = std::string("behaviour ") + b.type_name() + " has no field \"" + name + "\"";
        return false;
    }
    FieldPtr p = f.found;
    if (k < cell_text.size() && cell_text[k] == '[') {
        size_t close = cell_text.find(']', k);
        auto index = close == std::string_view::npos
                         ? std::nullopt
                         : parse_long(cell_text.substr(k + 1, close - k - 1));
        if (!index || *index < 0) {
            err = "bad index in " + std::string(cell_text) + " (want [0], [1], ...)";
            return false;
        }
        if (!index_field(p, size_t(*index), err)) {
            err = name + ": " + err;
            return false;
        }
        k = close + 1;
    }
    if (k < cell_text.size()) {
        std::string_view rest = cell_text.substr(k);
        // The rest must be exactly a dot and x, y or z, so spots[1][2] and pos.xy are refused.
        if (rest.size() != 2 || rest[0] != '.' ||
            (rest[1] != 'x' && rest[1] != 'y' && rest[1] != 'z')) {
            err = "cannot read " + std::string(rest) + " after field " + name;
            return false;
        }
        if (!component_field(p, rest[1], err)) return false;
    }
    out = cell_of(p);
    return true;
}

// ---------------------------------------------------------------------------
// [SECTION] object properties
// ---------------------------------------------------------------------------

std::string describe(const Object& o) {
    return quote_name(o.name());
}

/// An object property: its name, the part of the object it needs (null:
/// every object has it), how it is read and, unless it is read-only, written.
struct Property {
    const char* name;
    // property_cell puts this in its message, so an entry with a `has` test must have it.
    const char* part;
    // Tested before read or write, which then use the part's pointer without a check of their own.
    bool (*has)(const Object&);
    Value (*read)(const Object&);
    void (*write)(Object&, const Value&);
};

bool has_widget(const Object& o) {
    return o.widget != nullptr;
}
bool has_slider(const Object& o) {
    return o.widget && o.widget->kind == Widget::Kind::Slider;
}
Value rect_part(const Object& o, float ScreenRect::*m) {
    // Where the widget stands on the screen now, pixels from the top left.
    return Value::of(Engine::get().widget_rect(o).*m);
}
template <float Vec3::*m>
void set_pos_part(Object& o, const Value& v) {
    // The position is read, changed on one axis and set whole through set_pos, so the other two
    // axes keep their values. Setting pos.x to 4 on (1, 2, 3) gives (4, 2, 3).
    Vec3 p = o.pos();
    p.*m = v.f;
    o.set_pos(p);
}

// The one list of the properties a path can end at (examples/README.md
// tells them to script writers).
const Property kProperties[] = {
    {"name", nullptr, nullptr, [](const Object& o) { return Value::of(o.name()); },
     [](Object& o, const Value& v) { o.set_name(v.s); }},
    {"tag", nullptr, nullptr, [](const Object& o) { return Value::of(o.tag()); },
     [](Object& o, const Value& v) { o.set_tag(v.s); }},
    {"active", nullptr, nullptr, [](const Object& o) { return Value::of(o.active_self()); },
     [](Object& o, const Value& v) { o.set_active(v.b); }},
    {"shown", nullptr, nullptr, [](const Object& o) { return Value::of(o.active()); }, nullptr},
    {"pos", nullptr, nullptr, [](const Object& o) { return Value::of(o.pos()); },
     [](Object& o, const Value& v) { o.set_pos(v.v); }},
    {"pos.x", nullptr, nullptr, [](const Object& o) { return Value::of(o.pos().x); },
     set_pos_part<&Vec3::x>},
    {"pos.y", nullptr, nullptr, [](const Object& o) { return Value::of(o.pos().y); },
     set_pos_part<&Vec3::y>},
    {"pos.z", nullptr, nullptr, [](const Object& o) { return Value::of(o.pos().z); },
     set_pos_part<&Vec3::z>},
    {"rot", nullptr, nullptr, [](const Object& o) { return Value::of(o.rot()); },
     [](Object& o, const Value& v) { o.set_rot(v.f); }},
    // The picture: the sprite's, or else an image widget's or button's icon.
    {"sprite", "sprite or picture", [](const Object& o) { return o.sprite || o.widget; },
     [](const Object& o) { return Value::of(o.sprite ? o.sprite->picture : o.widget->picture); },
     [](Object& o, const Value& v) {
         // An object with both a sprite and a widget gets the new picture in both, while reading
         // shows the sprite's. The `has` test lets through objects with at least one of them.
         if (o.sprite) o.sprite->picture = v.s;
         if (o.widget) o.widget->picture = v.s;
     }},
    {"text", "widget", has_widget, [](const Object& o) { return Value::of(o.widget->text); },
     [](Object& o, const Value& v) { o.widget->text = v.s; }},
    {"slider.value", "slider", has_slider,
     [](const Object& o) { return Value::of(o.widget->value); },
     [](Object& o, const Value& v) { o.widget->value = v.f; }},
    {"slider.max", "slider", has_slider, [](const Object& o) { return Value::of(o.widget->max); },
     [](Object& o, const Value& v) { o.widget->max = v.f; }},
    // A button drawn faded: it costs more food than the store holds.
    {"dimmed", "widget", has_widget, [](const Object& o) { return Value::of(o.widget->dimmed); },
     nullptr},
    {"color", "widget", has_widget,
     [](const Object& o) {
         char hex[10];
         std::snprintf(hex, sizeof hex, "#%08x", unsigned(o.widget->color));
         return Value::of(std::string(hex));
     },
     nullptr},
    {"rect.x", "widget", has_widget,
     [](const Object& o) { return rect_part(o, &ScreenRect::left); }, nullptr},
    {"rect.y", "widget", has_widget, [](const Object& o) { return rect_part(o, &ScreenRect::top); },
     nullptr},
    {"rect.w", "widget", has_widget,
     [](const Object& o) { return rect_part(o, &ScreenRect::width); }, nullptr},
    {"rect.h", "widget", has_widget,
     [](const Object& o) { return rect_part(o, &ScreenRect::height); }, nullptr},
    {"camera.size", "camera", [](const Object& o) { return o.camera != nullptr; },
     [](const Object& o) { return Value::of(o.camera->ortho_size); },
     [](Object& o, const Value& v) { o.camera->ortho_size = v.f; }},
    {"collider.enabled", "collider", [](const Object& o) { return o.collider.has_value(); },
     [](const Object& o) { return Value::of(o.collider->enabled); },
     [](Object& o, const Value& v) { o.collider->enabled = v.b; }},
    {"volume", "audio source", [](const Object& o) { return o.audio != nullptr; },
     [](const Object& o) { return Value::of(o.audio->volume); },
     [](Object& o, const Value& v) { o.audio->volume = v.f; }},
    {"clip", "audio source", [](const Object& o) { return o.audio != nullptr; },
     [](const Object& o) { return Value::of(o.audio->clip); },
     [](Object& o, const Value& v) { o.audio->clip = v.s; }},
};

/// The property cell; false with err empty when `name` is no property at all.
bool property_cell(Object& o, const std::string& name, Cell& out, std::string& err) {
    for (const Property& p : kProperties) {
        // Names are compared whole, so pos.x is an entry of its own and not a component taken from
        // pos.
        if (name != p.name) continue;
        if (p.has && !p.has(o)) {
            err = describe(o) + " has no " + p.part;
            return false;
        }
        out.value = p.read(o);
        if (p.write) {
            // The write function keeps a plain pointer to the object, so the cell must be used
            // while the object lives.
            Object* op = &o;
            auto write = p.write;
            out.write = [op, write](const Value& v) { write(*op, v); };
        }
        return true;
    }
    return false;
}

// ---------------------------------------------------------------------------
// [SECTION] walking
// ---------------------------------------------------------------------------

/// "name:3" -> "name" and 3; "name" -> "name" and 0.
bool split_index(std::string_view s, std::string& name, size_t& index) {
    // The last colon counts, so a:b:2 is the name a:b with index 2, and a:b alone is refused
    // because b is no number.
    size_t colon = s.rfind(':');
    index = 0;
    if (colon == std::string_view::npos) {
        name = std::string(s);
        return true;
    }
    auto n = parse_long(s.substr(colon + 1));
    if (!n || *n < 0) return false;
    name = std::string(s.substr(0, colon));
    index = size_t(*n);
    return true;
}

Object* by_name(Engine& e, const std::string& name) {
    // Three lookups in turn, and the first that finds something wins. A template is the last
    // resort, so an object of the same name comes before it; callers that need a scene object must
    // test is_template themselves.
    if (Object* o = e.find(name)) return o;
    if (Object* o = e.find_any(name)) return o;
    return e.find_template(name);
}

Object* start_object(Engine& e, const Step& s, std::string& err) {
    // Quotes switch off the special meaning of @ and $, so an object whose name begins with one
    // can still be reached.
    if (s.quoted || (s.text[0] != '@' && s.text[0] != '$')) {
        Object* o = by_name(e, s.text);
        if (!o) err = "no object named " + quote_name(s.text);
        return o;
    }
    std::string key;
    size_t index;
    // The sign is cut off before the split: @food:2 gives food and 2, and needs at least three
    // objects. An empty key, as in @ or @:1, is refused.
    if (!split_index(std::string_view(s.text).substr(1), key, index) || key.empty()) {
        err = "bad start " + s.text + " (want @TAG:I or $behaviour:I)";
        return nullptr;
    }
    std::vector<Object*> found;
    if (s.text[0] == '@') {
        found = e.tagged(key);
    } else {
        // The behaviour search leaves out objects that are inactive or being removed, and numbers
        // the rest in the order of the engine's object list.
        for (Object* o : e.objects())
            if (o->active() && !o->removing() && o->behaviour(key)) found.push_back(o);
    }
    if (index >= found.size()) {
        err = "no active object number " + std::to_string(index) + " " +
              (s.text[0] == '@' ? "with tag " : "carrying ") + quote_name(key) + " (there are " +
              std::to_string(found.size()) + ")";
        return nullptr;
    }
    return found[index];
}

std::string behaviour_list(const Object& o) {
    std::string out;
    for (auto& b : o.behaviours()) out += (out.empty() ? "" : ", ") + std::string(b->type_name());
    return out.empty() ? "none" : out;
}

/// Walks the steps. Ends either at a cell (`at_cell`) or at the object `obj`.
bool walk(Engine& e, const std::vector<Step>& steps, Object*& obj, Cell& cell, bool& at_cell,
          std::string& err) {
    // The first step picks the object; the later ones are tried as a behaviour's field, then (last
    // step only) as a property, then as a child. Hence a bare `text` at the end reads the widget's
    // text even when a child has that name, and "text" in quotes reaches the child.
    at_cell = false;
    obj = start_object(e, steps.front(), err);
    if (!obj) return false;
    for (size_t k = 1; k < steps.size(); ++k) {
        const Step& s = steps[k];
        bool last = k + 1 == steps.size();
        std::string prop_err;  // a property the object lacks the part for
        if (!s.quoted) {
            // Without a dot there is no behaviour to look for. With one, the part before the first
            // dot must be a behaviour on this object; otherwise names such as pos.x go on to the
            // tests below.
            size_t dot = s.text.find('.');
            Behaviour* b =
                dot == std::string::npos ? nullptr : obj->behaviour(s.text.substr(0, dot));
            if (b) {
                if (!field_cell(*b, std::string_view(s.text).substr(dot + 1), cell, err)) {
                    err = "on " + describe(*obj) + ": " + err;
                    return false;
                }
                if (last) {
                    at_cell = true;
                    return true;
                }
                if (cell.value.type != Value::Type::Ref) {
                    err = s.text + " holds " + a_type(cell.value.type) +
                          ", not a reference; the path cannot go on after it";
                    return false;
                }
                obj = cell.value.r.get();
                if (!obj) {
                    err = s.text + " is null";
                    return false;
                }
                continue;
            }
            if (last) {
                // prop_err is kept, not reported at once: an object without a widget may still
                // have a child called text. It becomes the message if the child is missing too.
                if (property_cell(*obj, s.text, cell, prop_err)) {
                    at_cell = true;
                    return true;
                }
            }
        }
        if (Object* c = obj->child(s.text)) {
            obj = c;
            continue;
        }
        if (!prop_err.empty()) {
            err = prop_err;
            return false;
        }
        err = describe(*obj) + " has no " + (last ? "property, " : "") + "child or behaviour " +
              quote_name(s.quoted ? s.text : s.text.substr(0, s.text.find('.'))) +
              " (behaviours: " + behaviour_list(*obj) + ")";
        return false;
    }
    // Reached when the last step was an object: a lone start or a child. A reference field at the
    // end has returned above as a cell.
    return true;
}

}  // namespace

Object* resolve_object(Engine& e, const std::vector<Step>& steps, std::string& err) {
    if (steps.empty()) {
        err = "empty path";
        return nullptr;
    }
    Object* obj = nullptr;
    Cell cell;
    bool at_cell = false;
    if (!walk(e, steps, obj, cell, at_cell, err)) return nullptr;
    if (!at_cell) return obj;
    // A last step that is a field is accepted if it holds a reference, and the result is then the
    // object it points at, not the one that has the field.
    if (cell.value.type != Value::Type::Ref) {
        err = "the path leads to " + a_type(cell.value.type) + ", not an object";
        return nullptr;
    }
    Object* o = cell.value.r.get();
    if (!o) err = "the path leads to a null reference";
    return o;
}

Object* resolve_object(Engine& e, std::string_view path, std::string& err) {
    std::vector<Step> steps;
    if (!split_path(path, steps, err)) return nullptr;
    return resolve_object(e, steps, err);
}

bool resolve_cell(Engine& e, std::string_view path, Cell& out, std::string& err) {
    std::vector<Step> steps;
    if (!split_path(path, steps, err)) return false;
    Object* obj = nullptr;
    bool at_cell = false;
    if (!walk(e, steps, obj, out, at_cell, err)) return false;
    // The whole cell is replaced, because a reference field passed on the way may have left its
    // value and write function in out.
    if (!at_cell) out = Cell{Value::of(obj->ref()), nullptr};
    return true;
}

}  // namespace pf::scenario

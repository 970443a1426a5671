/*
 * Builds, prints and parses typed values held as a type tag plus the member that tag selects. The
 * factories set tag and member together, and printing and parsing switch on the tag. Parsing takes
 * the expected type from a sample value and never guesses it from the text, so the same characters
 * can be read differently for different samples. Lists are printed and parsed by recursion, one
 * call per element, after the text has been cut at its top-level commas.
 */
#include "scenario/value.hpp"

#include "platform/object.hpp"
#include "scenario/text.hpp"

namespace pf::scenario {

Value Value::of(int x) {
    Value v;
    v.type = Type::Int;
    v.i = x;
    return v;
}
Value Value::of(float x) {
    Value v;
    v.type = Type::Float;
    v.f = x;
    return v;
}
Value Value::of(bool x) {
    Value v;
    v.type = Type::Bool;
    v.b = x;
    return v;
}
// A string literal passed directly would pick the bool overload, since pointer to bool is a
// built-in conversion and std::string a user-defined one; callers need a real std::string.
Value Value::of(const std::string& x) {
    Value v;
    v.type = Type::String;
    v.s = x;
    return v;
}
// Shares the Vec3 member with three-part vectors, with z fixed at 0.
Value Value::of(Vec2 x) {
    Value v;
    v.type = Type::Vec2;
    v.v = {x.x, x.y, 0};
    return v;
}
Value Value::of(Vec3 x) {
    Value v;
    v.type = Type::Vec3;
    v.v = x;
    return v;
}
Value Value::of(pf::Ref x) {
    Value v;
    v.type = Type::Ref;
    v.r = x;
    return v;
}
// The element type is stored because an empty list has no item to tell it from.
Value Value::list(Type t) {
    Value v;
    v.type = Type::List;
    v.item_type = t;
    return v;
}

// Int and float both widen to double exactly. Strings, vectors, references and lists give 0, so
// check numeric() first to tell that from a real 0.
double Value::number() const {
    switch (type) {
        case Type::Int:
            return i;
        case Type::Float:
            return f;
        case Type::Bool:
            return b ? 1 : 0;
        default:
            return 0;
    }
}

const char* type_name(Value::Type t) {
    switch (t) {
        case Value::Type::Int:
            return "int";
        case Value::Type::Float:
            return "float";
        case Value::Type::Bool:
            return "bool";
        case Value::Type::String:
            return "string";
        case Value::Type::Vec2:
            return "2d vector";
        case Value::Type::Vec3:
            return "vector";
        case Value::Type::Ref:
            return "reference";
        case Value::Type::List:
            return "list";
    }
    // Reached only by a value outside the enum; with no default case above, compilers can warn
    // when a new type is not handled.
    return "?";
}

// "int" is the one type name starting with a vowel; a new name that does needs adding here.
std::string a_type(Value::Type t) {
    return std::string(t == Value::Type::Int ? "an " : "a ") + type_name(t);
}

std::string print(const Value& v) {
    switch (v.type) {
        case Value::Type::Int:
            return format_int(v.i);
        case Value::Type::Float:
            return format_float(v.f);
        case Value::Type::Bool:
            return v.b ? "true" : "false";
        case Value::Type::String:
            return quote(v.s);
        case Value::Type::Vec2:
        case Value::Type::Vec3: {
            // Appended piece by piece: GCC 12 warns, wrongly, of an
            // overlapping copy in `"(" + std::string`.
            std::string out = "(";
            out += format_float(v.v.x);
            out += ", ";
            out += format_float(v.v.y);
            // The tag decides whether z is shown, so (1, 2) stays a 2d vector in print although
            // its z is stored as 0.
            if (v.type == Value::Type::Vec3) {
                out += ", ";
                out += format_float(v.v.z);
            }
            out += ")";
            return out;
        }
        case Value::Type::Ref: {
            // A reference that yields no object prints as null, the word parse reads back as an
            // empty reference.
            Object* o = v.r.get();
            return o ? quote_name(o->name()) : "null";
        }
        case Value::Type::List: {
            std::string out = "[";
            for (size_t k = 0; k < v.items.size(); ++k) {
                if (k) out += ", ";
                out += print(v.items[k]);
            }
            return out + "]";
        }
    }
    return "?";
}

namespace {

/// Splits "a, (b, c), \"d,e\"" at the commas outside quotes and brackets.
bool split_commas(std::string_view body, std::vector<std::string_view>& parts, std::string& err) {
    parts.clear();
    // A blank body means no parts rather than one empty part, which is how "[]" becomes an empty
    // list.
    if (trim(body).empty()) return true;
    int depth = 0;
    bool quoted = false;
    size_t start = 0;
    for (size_t k = 0; k < body.size(); ++k) {
        char c = body[k];
        if (quoted) {
            // Skips the escaped character, so the \" in "a\",b" does not end the string and the
            // comma after it does not split.
            if (c == '\\')
                ++k;
            else if (c == '"')
                quoted = false;
            continue;
        }
        if (c == '"')
            quoted = true;
        else if (c == '(' || c == '[')
            ++depth;
        else if (c == ')' || c == ']')
            --depth;
        else if (c == ',' && depth == 0) {
            // For "1, (2, 3)" the first comma is at depth 0 and cuts off "1"; the second is at
            // depth 1 and is passed over, leaving "(2, 3)" whole. The parts are views into body,
            // so its text must outlive them.
            parts.push_back(trim(body.substr(start, k - start)));
            start = k + 1;
        }
        // Tested at every character because ")(" would be back at 0 by the end.
        if (depth < 0) {
            err = "unbalanced brackets";
            return false;
        }
    }
    if (quoted || depth != 0) {
        err = "unbalanced quotes or brackets";
        return false;
    }
    // The last part has no comma after it. A trailing comma, as in "1,", therefore leaves an empty
    // last part.
    parts.push_back(trim(body.substr(start)));
    return true;
}

bool bracketed(std::string_view t, char open, char close, std::string_view& body) {
    // The length test comes first because front() and back() need a non-empty view.
    if (t.size() < 2 || t.front() != open || t.back() != close) return false;
    body = t.substr(1, t.size() - 2);
    return true;
}

}  // namespace

bool parse(std::string_view text, const Value& like, const ObjectLookup& lookup, Value& out,
           std::string& err) {
    // Each case reads what it needs from like before assigning out, so both may be the same value.
    // Use out only on success: a list that fails midway has already replaced it.
    text = trim(text);
    std::string shown(text);
    switch (like.type) {
        case Value::Type::Int: {
            auto n = parse_int(text);
            if (!n) {
                err = "expected a whole number, got " + shown;
                return false;
            }
            out = Value::of(*n);
            return true;
        }
        case Value::Type::Float: {
            auto n = parse_float(text);
            if (!n) {
                err = float_error(text);
                return false;
            }
            out = Value::of(*n);
            return true;
        }
        case Value::Type::Bool:
            if (text == "true" || text == "false") {
                out = Value::of(text == "true");
                return true;
            }
            err = "expected true or false, got " + shown;
            return false;
        case Value::Type::String: {
            std::string s;
            if (!unquote(text, s, err)) return false;
            out = Value::of(s);
            return true;
        }
        case Value::Type::Vec2:
        case Value::Type::Vec3: {
            std::string_view body;
            std::vector<std::string_view> parts;
            size_t want = like.type == Value::Type::Vec2 ? 2 : 3;
            // A 2d vector takes exactly two parts, a 3d one two or three. Any message from
            // split_commas is overwritten by the fuller one below.
            if (!bracketed(text, '(', ')', body) || !split_commas(body, parts, err) ||
                parts.size() < 2 || parts.size() > want) {
                err = want == 2 ? "expected a vector (x, y), got " + shown
                                : "expected a vector (x, y, z) or (x, y), got " + shown;
                return false;
            }
            // With like at (1, 2, 5), "(3, 4)" gives (3, 4, 5).
            float c[3] = {0, 0, like.v.z};  // (x, y) keeps the z it had
            for (size_t k = 0; k < parts.size(); ++k) {
                auto n = parse_float(parts[k]);
                if (!n) {
                    err = float_error(parts[k]);
                    return false;
                }
                c[k] = *n;
            }
            out = like.type == Value::Type::Vec2 ? Value::of(Vec2{c[0], c[1]})
                                                 : Value::of(Vec3{c[0], c[1], c[2]});
            return true;
        }
        case Value::Type::Ref: {
            if (text == "null") {
                out = Value::of(pf::Ref());
                return true;
            }
            // An empty lookup finds nothing. The general message below is used only while err is
            // empty, so the lookup's own reason survives; callers should pass err in empty.
            Object* o = lookup ? lookup(text, err) : nullptr;
            if (!o) {
                if (err.empty()) err = "expected a path or null, got " + shown;
                return false;
            }
            out = Value::of(o->ref());
            return true;
        }
        case Value::Type::List: {
            std::string_view body;
            std::vector<std::string_view> parts;
            if (!bracketed(text, '[', ']', body)) {
                err = "expected a list [a, b, ...], got " + shown;
                return false;
            }
            if (!split_commas(body, parts, err)) return false;
            // Serves as the sample for every item, carrying just the element type.
            Value element;
            element.type = like.item_type;
            out = Value::list(like.item_type);
            for (std::string_view p : parts) {
                Value item;
                if (!parse(p, element, lookup, item, err)) return false;
                out.items.push_back(std::move(item));
            }
            return true;
        }
    }
    err = "unknown value type";
    return false;
}

}  // namespace pf::scenario

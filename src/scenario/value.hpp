// The values a scenario reads and writes: a field's or property's value with
// its type, printed as scripts show it and parsed back from the same forms.
//   ints 42, floats 0.1 (shortest round-trip form), bools true/false,
//   strings "JSON quoted", vectors (x, y) or (x, y, z), references the
//   object's name (quoted when needed) or null, lists [a, b, c].
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math.hpp"
#include "platform/ref.hpp"

namespace pf {
class Object;
}

namespace pf::scenario {

struct Value {
    enum class Type { Int, Float, Bool, String, Vec2, Vec3, Ref, List };
    Type type = Type::Int;
    int i = 0;
    float f = 0;
    bool b = false;
    std::string s;
    Vec3 v;  ///< Vec2 uses x and y
    pf::Ref r;
    std::vector<Value> items;    ///< List
    Type item_type = Type::Int;  ///< List: the type of its elements

    static Value of(int x);
    static Value of(float x);
    static Value of(bool x);
    static Value of(const std::string& x);
    static Value of(Vec2 x);
    static Value of(Vec3 x);
    static Value of(pf::Ref x);
    /// An empty list of elements of type t.
    static Value list(Type t);

    bool numeric() const { return type == Type::Int || type == Type::Float || type == Type::Bool; }
    /// Ints, floats and bools (1/0) as a number.
    double number() const;
};

/// The type's name in messages ("int", "vector", "reference"...).
const char* type_name(Value::Type t);

/// The same with its article ("an int", "a vector").
std::string a_type(Value::Type t);

/// The value as scripts show it.
std::string print(const Value& v);

/// Finds the object a path names, for reading references; false with a message.
using ObjectLookup = std::function<pf::Object*(std::string_view path, std::string& err)>;

/// Parses `text` as a value of the same type as `like` (a list keeps its
/// element type). References are `null` or a path read through `lookup`.
bool parse(std::string_view text, const Value& like, const ObjectLookup& lookup, Value& out,
           std::string& err);

}  // namespace pf::scenario

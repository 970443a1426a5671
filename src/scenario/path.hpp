// Paths of the scenario runner: from a start object to a field, an object
// property or another object.
//
//   start      name | "name with spaces" | @TAG[:I] | $behaviour[:I]
//   steps      /behaviour.field[I].x   a field of a behaviour on the object
//              /child                  a child object, by name
//              /pos.x                  an object property (last step only)
//
// A step whose text before its first '.' is the class name of a behaviour on
// the current object is a field; otherwise, on the last step, an object
// property; otherwise a child's name. A quoted step is always a child's name.
// A field holding a reference continues the path at the referenced object.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "scenario/value.hpp"

namespace pf {
class Engine;
class Object;
}  // namespace pf

namespace pf::scenario {

/// One step of a path, unquoted.
struct Step {
    std::string text;
    bool quoted = false;
};

/// Splits a path at the slashes outside quotes; false with a message.
bool split_path(std::string_view path, std::vector<Step>& steps, std::string& err);

/// A place a path leads to: its value now and, unless it is read-only, how to
/// write a new value of the same type.
struct Cell {
    Value value;
    std::function<void(const Value&)> write;  ///< null: read-only
};

/// The object a path leads to (the path's steps must end at an object, or at
/// a field holding a reference to one). Null with a message.
Object* resolve_object(Engine& e, std::string_view path, std::string& err);
Object* resolve_object(Engine& e, const std::vector<Step>& steps, std::string& err);

/// The cell a path leads to. A path ending at an object gives a read-only
/// reference to it. False with a message.
bool resolve_cell(Engine& e, std::string_view path, Cell& out, std::string& err);

}  // namespace pf::scenario

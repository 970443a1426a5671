// Field introspection: every behaviour lists its public fields once, by name,
// in its `fields` member. The scenario runner reads and writes fields through
// it, and template copies use it to remap references into their own subtree.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/math.hpp"
#include "platform/ref.hpp"

namespace pf {

/// Visits a behaviour's public fields. Each overload receives the field's name
/// and a reference to the field itself.
class FieldVisitor {
  public:
    virtual ~FieldVisitor() = default;
    virtual void operator()(const char* name, int& v) = 0;
    virtual void operator()(const char* name, float& v) = 0;
    virtual void operator()(const char* name, bool& v) = 0;
    virtual void operator()(const char* name, std::string& v) = 0;
    virtual void operator()(const char* name, Vec2& v) = 0;
    virtual void operator()(const char* name, Vec3& v) = 0;
    virtual void operator()(const char* name, Ref& v) = 0;
    virtual void operator()(const char* name, std::vector<int>& v) = 0;
    virtual void operator()(const char* name, std::vector<float>& v) = 0;
    virtual void operator()(const char* name, std::vector<std::string>& v) = 0;
    virtual void operator()(const char* name, std::vector<Vec3>& v) = 0;
    virtual void operator()(const char* name, std::vector<Ref>& v) = 0;
};

/// A visitor that ignores every field; derive and override what you need.
class FieldVisitorBase : public FieldVisitor {
  public:
    void operator()(const char*, int&) override {}
    void operator()(const char*, float&) override {}
    void operator()(const char*, bool&) override {}
    void operator()(const char*, std::string&) override {}
    void operator()(const char*, Vec2&) override {}
    void operator()(const char*, Vec3&) override {}
    void operator()(const char*, Ref&) override {}
    void operator()(const char*, std::vector<int>&) override {}
    void operator()(const char*, std::vector<float>&) override {}
    void operator()(const char*, std::vector<std::string>&) override {}
    void operator()(const char*, std::vector<Vec3>&) override {}
    void operator()(const char*, std::vector<Ref>&) override {}
};

/// Visits a behaviour's button handlers: public methods without arguments.
class HandlerVisitor {
  public:
    virtual ~HandlerVisitor() = default;
    virtual void operator()(const char* name, const std::function<void()>& call) = 0;
};

}  // namespace pf

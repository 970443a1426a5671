/*
 * Carries out an object's naming, placement, behaviours and visibility, keeping the engine's
 * records in step with each change. Positions and rotations are stored relative to the parent: the
 * getters climb the parent chain to get world values, and the setters undo the parent's placement
 * before storing. Attaching a behaviour or showing an object runs no creation hooks here; it only
 * marks work for the engine to pick up later.
 */
#include "platform/object.hpp"

#include <cassert>

#include "platform/engine.hpp"

namespace pf {

Ref Behaviour::self() const {
    return owner_ ? owner_->ref() : Ref();
}

Object* Ref::operator->() const {
    Object* o = get();
    assert(o && "dereferenced an empty Ref; test it with `if (ref)` or ref.get() first");
    return o;
}

Object* Object::child(const std::string& n) const {
    for (const Ref& c : children_)
        if (Object* o = c.get(); o && o->name() == n) return o;
    return nullptr;
}

void Object::set_name(const std::string& n) {
    if (n == name_) return;
    Engine& e = Engine::get();
    // Only objects in the scene that are not templates are indexed; the entry is taken out under
    // the old name and put back under the new one.
    bool indexed = in_scene_ && !template_;
    if (indexed) e.unindex(*this);
    name_ = n;
    if (indexed) e.index(*this);
}

void Object::set_tag(const std::string& t) {
    if (t == tag_) return;
    Engine& e = Engine::get();
    bool indexed = in_scene_ && !template_;
    if (indexed) e.unindex(*this);
    tag_ = t;
    if (indexed) e.index(*this);
}

Vec3 Object::pos_under_parent() const {
    Object* p = parent_.get();
    if (!p) return local_pos;
    return pos_under(p->pos(), p->rot());
}

void Object::set_pos(Vec3 w) {
    Object* p = parent_.get();
    if (!p) {
        local_pos = w;
        return;
    }
    Vec3 pp = p->pos();
    // The inverse of pos_under(): with the parent at (10, 0) turned 90 degrees, world (10, 5) is
    // off by (0, 5), which turns back to local (5, 0).
    Vec2 off = rotate(w.xy() - pp.xy(), -p->rot());
    local_pos = {off.x, off.y, w.z - pp.z};
}

float Object::rot() const {
    Object* p = parent_.get();
    return p ? wrap_degrees(p->rot() + local_rot) : local_rot;
}

void Object::set_rot(float deg) {
    Object* p = parent_.get();
    // Under a parent at 350, asking for 10 stores wrap(-340) = 20, and rot() gives wrap(370) = 10.
    local_rot = wrap_degrees(p ? deg - p->rot() : deg);
}

Vec2 Object::forward() const {
    const float r = rot();
    // Compared by world rotation, so a turned parent or a direct write to local_rot is noticed
    // too.
    if (r != forward_deg_) {
        forward_ = forward_of(r);
        forward_deg_ = r;
    }
    return forward_;
}

void Object::move_forward(float dist) {
    Vec2 f = forward() * dist;
    Vec3 p = pos();
    set_pos({p.x + f.x, p.y + f.y, p.z});
}

Behaviour* Object::behaviour(const std::string& type) const {
    for (auto& b : behaviours_)
        if (type == b->type_name()) return b.get();
    return nullptr;
}

void Object::attach(std::unique_ptr<Behaviour> b) {
    b->owner_ = this;
    b->created_ = false;
    b->hook_bits_ = b->hooks();
    b->class_key_ = b->class_key();
    // A hook given after the engine listed the object's hooks, or one more
    // tick (the engine lists each behaviour's): the lists are made again
    // before they are next walked.
    if (hooks_listed_ && ((hooks_ | b->hook_bits_) != hooks_ || (b->hook_bits_ & kHookTick)) &&
        Engine::exists())
        Engine::get().hooks_given_late();
    // A tap hook makes the object's collider one that takes taps.
    if ((b->hook_bits_ & kHookTap) && !(hooks_ & kHookTap)) detail::taps_changed = true;
    // Merged only now, since the tests above need the hooks held before.
    hooks_ |= b->hook_bits_;
    const bool was_pending = pending_create_;
    pending_create_ = true;
    behaviours_.push_back(std::move(b));
    if (Engine::exists() && in_scene_ && !template_) {
        Engine& e = Engine::get();
        // An object already pending is not queued twice.
        if (!was_pending) e.pending_.push_back(this);
        e.any_pending_create_ = true;
    }
}

void Object::set_active(bool a) {
    const bool was = active_;
    active_ = a;
    if (a && !was && widget && widget->settle > 0 && Engine::exists())
        widget->shown_at = Engine::get().clock();
    // Behaviours attached while it was hidden may still await creation.
    if (a && pending_create_ && in_scene_ && Engine::exists())
        Engine::get().any_pending_create_ = true;
    // A widget shown or hidden in a panel that arranges its children: the
    // panel is arranged again (it may close the gap or make room).
    if (was != a && widget && in_scene_) {
        Object* p = parent_.get();
        if (p && p->widget && p->widget->reflow && Engine::exists()) {
            // No real room is -1 wide, so the panel's stored size can't match.
            p->widget->arranged_w = -1;
            Engine::get().layout_dirty_ = true;
        }
    }
}

}  // namespace pf

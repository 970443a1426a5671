// The builder of each scene (one file each). The world scene is built by parts,
// one per subsystem, in the order stated in world.cpp.
#pragma once

#include "platform/engine.hpp"

namespace scenes {

void build_splash(pf::SceneBuild& b);
void build_menu(pf::SceneBuild& b);
void build_loading(pf::SceneBuild& b);
void build_world(pf::SceneBuild& b);
void build_manual(pf::SceneBuild& b);

/// The manual's book, shown, under a name; `back` (may be null) is shown
/// when it closes. The manual scene leads back to the menu through it, the
/// meadow's pause panel opens the book over itself.
pf::Object& manual_book(const std::string& name, pf::Object* back);

}  // namespace scenes

// The saved game carried to another device and back: the "Export save" and
// "Import save" buttons of the main menu and the pause panel. Export hands
// the saved game to the player as a file (in the meadow, the colony as it
// stands: the snapshot is written first); import asks first (the imported
// game replaces the one in progress), then asks the front for the file. A
// save taken starts the game again from the menu, whose Continue plays it;
// one refused leaves everything as it was. The note `t` tells what came of
// either for a few seconds.
#pragma once

#include <string>

#include "platform/api.hpp"

struct carry : pf::Script<carry> {
    static constexpr const char* kType = "carry";

    pf::Ref ask;     // the question before an import
    pf::Ref t;       // the note telling what came of an export or an import
    float left = 0;  // seconds the note still shows (real time: a paused game too)

    void fields(pf::FieldVisitor& v) override;
    void handlers(pf::HandlerVisitor& h) override;
    void on_create() override;
    void on_tick() override;

    void exportsave();  // writes the saved game as a file for the player
    void importask();   // opens the question
    void importyes();   // asks the front for the file to import
    void importno();    // closes the question

  private:
    void say(const std::string& text);
    void news();
};

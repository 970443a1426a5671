// The main menu: sets itself up from the store (sound, whether there is a game
// to continue) and carries the menu's buttons: continue, new game, reset,
// manual, sound, the new-game confirmation, the booking panel, the web page
// and quit.
#pragma once

#include <string>

#include "platform/api.hpp"

struct start : pf::Script<start> {
    static constexpr const char* kType = "start";

    int zvint = 0;                         // sound setting, 1 on, 0 off (copy of "zvint")
    pf::Ref au;                            // object with the menu's audio source
    pf::Ref im;                            // image of the sound button
    std::string on = "icon_sound_on";      // picture for sound on
    std::string off = "icon_sound_off";    // picture for sound off
    pf::Ref bt1, bt2, bt3, bt4, bt5, bt6;  // menu buttons (see the menu scene)
    pf::Ref bt7;                           // the goals button, hidden with the others
                                           // while the new-game question is open
    pf::Ref panel;                         // new-game confirmation, opened by canok
    pf::Ref pan7;                          // shown while `panel` is closed
    pf::Ref book;                          // booking panel, shown by openbooking
    pf::Ref webnote;  // tells the community page's address when no browser opens
    int nomf = 0;     // scene: highest cover-piece number of the world scene
    int nom = 0;      // loop counter of the cover-piece reset

    void fields(pf::FieldVisitor& v) override;
    void handlers(pf::HandlerVisitor& h) override;
    void on_create() override;

    void one();          // continue: the loading scene
    void ng();           // new game, then the loading scene
    void gotovnost1();   // reset the game flags, then the menu again
    void zero();         // the menu again
    void s4();           // the manual scene
    void zv();           // sound on / off
    void canok();        // open the new-game confirmation
    void cancall();      // close it
    void openbooking();  // show the booking panel
    void ss();           // open the community web page
    void exidos();       // quit

  private:
    void set_sound(bool on_);
};

// The colony's three expedition panels: the attack panel a tapped hive opens
// (or the notice that the colony has no hunter to send), and the notice that
// an expedition is already under way.
#include "colony/manager.hpp"

void manager::clcpanelatac() {
    if (hunters.live >= 1)
        pf::show(panelatac2, true);
    else
        pf::show(panelatac, true);
}

void manager::closepanelatac() {
    pf::show(panelatac, false);
    pf::show(panelatac2, false);
}

void manager::textprv() {
    pf::show(textpred, true);
}

// A food item picks the picture of its kind and of what is left when it is
// made (a restored item may already be bitten). Later only bites repaint it.
#include "food/eat.hpp"

#include "base/names.hpp"

void eat::on_create() {
    if (!obj().sprite) return;
    std::string& picture = obj().sprite->picture;
    const std::string& name = obj().name();
    if (name == variants::kBerryCopy) {
        picture = c1;
        if (hp < 5) picture = s1;
        if (hp < 4) picture = s2;
    } else if (name == variants::kBugCarcassCopy) {
        picture = cb1;
        if (hp < 7) picture = b1;
        if (hp < 5) picture = b2;
    } else if (name == variants::kSpiderCarcassCopy) {
        picture = cp2;
        if (hp < 15) picture = p3;
        if (hp < 9) picture = p4;
    } else {
        picture = c2;
        if (hp < 8) picture = s3;
        if (hp < 5) picture = s4;
    }
}

// A food item of the meadow: colony food ("e(Clone)" berries, "e2(Clone)"
// seeds, tag "e") or the carcass a killed insect leaves ("dropit2(Clone)",
// "pet(Clone)", tag "en"). Workers bite it away; its picture shows what is left.
#pragma once

#include <string>

#include "platform/api.hpp"

struct eat : pf::Script<eat> {
    static constexpr const char* kType = "eat";

    int hp = 6;               // food left, in bites of size 1
    std::string c1, s1, s2;   // "e(Clone)": full, reduced (below 5), nearly empty (below 4)
    std::string c2, s3, s4;   // any other name (seeds): full, reduced (<8), nearly empty (<5)
    std::string cb1, b1, b2;  // "dropit2(Clone)": full, reduced (below 7), nearly empty (below 5)
    std::string cp2, p3, p4;  // "pet(Clone)": full, reduced (below 15), nearly empty (below 9)

    void fields(pf::FieldVisitor& v) override {
        v("hp", hp);
        v("c1", c1);
        v("s1", s1);
        v("s2", s2);
        v("c2", c2);
        v("s3", s3);
        v("s4", s4);
        v("cb1", cb1);
        v("b1", b1);
        v("b2", b2);
        v("cp2", cp2);
        v("p3", p3);
        v("p4", p4);
    }

    void on_create() override;
};

// Food items pick their picture by kind and by what is left when they are
// made; honeycombs repaint themselves every frame and go when empty.
#include <gtest/gtest.h>

#include "food/eat.hpp"
#include "food/sot.hpp"
#include "platform/api.hpp"

namespace {

// Builds single food items and honeycombs in an otherwise empty engine and compares the picture
// they show with the amount left. An item is checked straight after its creation hooks, while a
// honeycomb needs a frame to repaint or remove itself. Both helpers therefore set the amount and
// the pictures before running the hooks.
class FoodTest : public ::testing::Test {
  protected:
    pf::Engine engine;
    eat& item(const std::string& name, int hp) {
        pf::Object& o = engine.create(name, "e");
        o.sprite = pf::Sprite{};
        eat& f = *o.add<eat>();
        f.hp = hp;
        // Each picture name is different, so a mix-up between kinds or bands shows up as a wrong
        // name.
        f.c1 = "c1", f.s1 = "s1", f.s2 = "s2";
        f.c2 = "c2", f.s3 = "s3", f.s4 = "s4";
        f.cb1 = "cb1", f.b1 = "b1", f.b2 = "b2";
        f.cp2 = "cp2", f.p3 = "p3", f.p4 = "p4";
        engine.run_creation_hooks();
        return f;
    }
    sot& comb(int hp) {
        pf::Object& o = engine.create("sot(Clone)", "sot");
        // A picture outside the three bands, so a comb that was never repainted cannot pass.
        o.sprite = pf::Sprite{"start"};
        sot& s = *o.add<sot>();
        s.hp = hp;
        s.m1 = "m1", s.m2 = "m2", s.m3 = "m3";
        engine.run_creation_hooks();
        return s;
    }
};

struct Made {
    const char* name;
    int hp;
    const char* picture;
};
class FoodPictures : public FoodTest, public ::testing::WithParamInterface<Made> {};

TEST_P(FoodPictures, ShowTheBandOfTheirKind) {
    EXPECT_EQ(item(GetParam().name, GetParam().hp).obj().sprite->picture, GetParam().picture);
}

// The amounts sit on both sides of the band edges. For "e", 5 still shows the first picture, 4 the
// second and 3 the third; for "pet" the edges lie at 15/14 and 9/8.
INSTANTIATE_TEST_SUITE_P(
    Food, FoodPictures,
    ::testing::Values(
        Made{"e(Clone)", 6, "c1"}, Made{"e(Clone)", 5, "c1"}, Made{"e(Clone)", 4, "s1"},
        Made{"e(Clone)", 3, "s2"}, Made{"e(Clone)", -2, "s2"}, Made{"e2(Clone)", 15, "c2"},
        Made{"e2(Clone)", 8, "c2"}, Made{"e2(Clone)", 7, "s3"}, Made{"e2(Clone)", 5, "s3"},
        Made{"e2(Clone)", 4, "s4"}, Made{"jagadka(Clone)", 7, "s3"},  // any other name is a seed
        Made{"dropit2(Clone)", 10, "cb1"}, Made{"dropit2(Clone)", 7, "cb1"},
        Made{"dropit2(Clone)", 6, "b1"}, Made{"dropit2(Clone)", 4, "b2"},
        Made{"pet(Clone)", 20, "cp2"}, Made{"pet(Clone)", 15, "cp2"}, Made{"pet(Clone)", 14, "p3"},
        Made{"pet(Clone)", 9, "p3"}, Made{"pet(Clone)", 8, "p4"}));

struct Comb {
    int hp;
    const char* picture;  // nullptr: removed
};
class CombPictures : public FoodTest, public ::testing::WithParamInterface<Comb> {};

TEST_P(CombPictures, FollowWhatIsLeft) {
    sot& s = comb(GetParam().hp);
    // Taken before the frame, because an empty comb is removed in it and s would then dangle; the
    // reference reads as empty instead.
    pf::Ref r = s.obj().ref();
    engine.frame(0.02f);
    if (!GetParam().picture) {
        EXPECT_FALSE(r);
        return;
    }
    ASSERT_TRUE(r);
    EXPECT_EQ(r->sprite->picture, GetParam().picture);
}

// Above 40 shows m1, 21 to 40 shows m2, 1 to 20 shows m3, and zero or less removes the comb.
INSTANTIATE_TEST_SUITE_P(Food, CombPictures,
                         ::testing::Values(Comb{60, "m1"}, Comb{41, "m1"}, Comb{40, "m2"},
                                           Comb{21, "m2"}, Comb{20, "m3"}, Comb{1, "m3"},
                                           Comb{0, nullptr}, Comb{-5, nullptr}));

TEST_F(FoodTest, AHoneycombBittenBelowZeroGoesWithoutShowingIt) {
    sot& s = comb(2);
    pf::Ref r = s.obj().ref();
    engine.frame(0.02f);
    ASSERT_EQ(r->sprite->picture, "m3");
    // 2 - 3 = -1 skips zero, so removal must test for zero or less, not for equality.
    s.hp -= 3;  // a level-2 worker's bite
    engine.frame(0.02f);
    EXPECT_FALSE(r);
}

}  // namespace

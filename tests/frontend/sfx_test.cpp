// The short effects: played on a free voice at the sound setting, a few at
// once at most, never the same one twice within a moment, and a click for
// every button pressed.
#include "frontend/sfx.hpp"

#include "fixture.hpp"

namespace {

using fe_test::FrontendTest;

class SfxTest : public FrontendTest {
  protected:
    sfx* fx = nullptr;
    std::vector<pf::Object*> voice;

    void SetUp() override {
        FrontendTest::SetUp();
        pf::store_set("zvint", 1);
        pf::Object& o = engine.create("sfx");
        fx = o.add<sfx>();
        for (int k = 0; k < 3; ++k) {
            pf::Object& v = engine.create("voice " + std::to_string(k), {}, &o);
            v.audio = std::make_unique<pf::Audio>();
            fx->voices.push_back(v.ref());
            voice.push_back(&v);
        }
        frames(1);
    }
    // What each voice was last asked to play, and how often.
    std::vector<std::pair<std::string, uint32_t>> voices() const {
        std::vector<std::pair<std::string, uint32_t>> out;
        for (pf::Object* v : voice) out.push_back({v->audio->clip, v->audio->plays});
        return out;
    }
};

TEST_F(SfxTest, AFewAtOnceUnderTheMusicAndNeverTheSameOneTwiceInAMoment) {
    sfx::play("hit");
    sfx::play("hit");  // again at once: dropped
    sfx::play("die");
    sfx::play("hatch");
    sfx::play("deliver");  // every voice still sounds: dropped
    using V = std::vector<std::pair<std::string, uint32_t>>;
    EXPECT_EQ(voices(), (V{{"hit", 1}, {"die", 1}, {"hatch", 1}}));
    EXPECT_EQ(fx->started, 3);
    for (pf::Object* v : voice) {
        EXPECT_LT(v->audio->volume, 1) << "under the music";
        EXPECT_FALSE(v->audio->loop);
    }
    // A moment later the voices are free again, the first taken first.
    frames(20);  // 0.4 s
    sfx::play("hit");
    sfx::play("deliver");
    EXPECT_EQ(voices(), (V{{"hit", 2}, {"deliver", 2}, {"hatch", 1}}));
    EXPECT_EQ(fx->last, "deliver");
}

TEST_F(SfxTest, SilentWithTheSoundOffOrWithoutTheEffects) {
    pf::store_set("zvint", 0);
    sfx::play("hit");
    EXPECT_EQ(fx->started, 0);
    pf::store_set("zvint", 1);
    pf::Object& o = fx->obj();
    o.set_active(false);
    sfx::play("hit");
    EXPECT_EQ(fx->started, 0);
    pf::remove(o);
    frames(1);
    sfx::play("hit");  // a scene without the effects: nothing happens
}

TEST_F(SfxTest, APressedButtonClicksOnce) {
    pf::Object& b = engine.create("button");
    b.widget = std::make_unique<pf::Widget>();
    b.widget->kind = pf::Widget::Kind::Button;
    b.widget->w = 200;
    b.widget->h = 80;
    b.widget->on_click = {fx->obj().ref(), "sfx", "none"};
    frames(1);
    engine.pointer_down({100, engine.screen_h() - 40});
    engine.pointer_up();
    frames(1);
    EXPECT_EQ(fx->last, "click");
    frames(20);
    EXPECT_EQ(fx->started, 1) << "one press, one click";
}

}  // namespace

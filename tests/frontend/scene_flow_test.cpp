// Moving between scenes: the splash timer, the delayed loader, the loading
// bar over the world scene's real build, and the front end's scenes as built.
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "fixture.hpp"
#include "frontend/TECH.hpp"
#include "frontend/load00.hpp"
#include "frontend/loading.hpp"
#include "frontend/lod.hpp"
#include "frontend/luch.hpp"
#include "frontend/manual.hpp"
#include "frontend/recl.hpp"
#include "frontend/swipe.hpp"
#include "scenes/scenes.hpp"
#include "scenes/values.hpp"

namespace {

using fe_test::FrontendTest;

class TimerTest : public FrontendTest {
  protected:
    void SetUp() override {
        FrontendTest::SetUp();
        for (int n : {1, 4})
            engine.register_scene(n, "target", [](pf::SceneBuild& b) { b.step([] {}); });
    }
    /// The frame tick (1, 2, ...) after which the scene became `want`, or 0.
    int frames_until(int want, float dt, int limit = 10) {
        for (int k = 1; k <= limit; ++k) {
            engine.frame(dt);
            if (engine.scene() == want) return k;
        }
        return 0;
    }
};

struct TimerCase {
    float t, dt;
    int tick;  // the frame tick that brings t to 0 or below
};
// Deltas that are exact in binary, so "0 or below" is met exactly at 0.
const TimerCase kTimerCases[] = {
    {0, 0.25f, 1}, {0.25f, 0.25f, 1}, {0.5f, 0.25f, 2}, {0.75f, 0.25f, 3}, {0.6f, 0.25f, 3},
};

TEST_F(TimerTest, SplashOpensTheMenuOnTheTickThatBringsItsTimerToZero) {
    for (const TimerCase& c : kTimerCases) {
        SCOPED_TRACE(c.t);
        pf::Object& o = engine.create("splash");
        o.add<loading>()->t = c.t;
        EXPECT_EQ(frames_until(scenes::kMenu, c.dt), c.tick);
        engine.load_scene_now(4);  // away again for the next case
    }
}

// The splash's wait counts from the game's start, which a page's load came
// before (the lead), and its title stays at least `least` from its first frame.
TEST_F(TimerTest, SplashWaitsFromTheStartAndShowsItsTitleAtLeastAMoment) {
    struct Case {
        float t, least, lead;
        int tick;  // the frame tick (0.25 s each) that opens the menu
    } cases[] = {
        {1, 0, 0, 4},         // no lead: the whole wait
        {1, 0, 0.5f, 2},      // a page that took half of it to load
        {1, 0, 2, 1},         // one that took longer than the wait: at once
        {1, 0.5f, 2, 2},      // but the title stays up its moment
        {1, 0.5f, 0.25f, 3},  // a moment shorter than what is left changes nothing
        {0.5f, 0.75f, 0, 3},  // nor is the moment cut short by the wait
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.t << " " << c.least << " " << c.lead);
        engine.start_lead = c.lead;
        pf::Object& o = engine.create("splash");
        auto* l = o.add<loading>();
        l->t = c.t;
        l->least = c.least;
        EXPECT_EQ(frames_until(scenes::kMenu, 0.25f), c.tick);
        engine.load_scene_now(4);
    }
}

TEST_F(TimerTest, SplashWaitsWhileTimeStandsStill) {
    pf::Object& o = engine.create("splash");
    o.add<loading>()->t = 0.25f;
    pf::set_timescale(0);
    EXPECT_EQ(frames_until(scenes::kMenu, 0.25f, 5), 0);
}

TEST_F(TimerTest, DelayedLoaderOpensItsScene) {
    for (const TimerCase& c : kTimerCases) {
        SCOPED_TRACE(c.t);
        pf::Object& o = engine.create("leave");
        auto* l = o.add<load00>();
        l->t = c.t;
        l->lvl = 4;
        EXPECT_EQ(frames_until(4, c.dt), c.tick);
        engine.load_scene_now(1);
    }
}

TEST_F(TimerTest, SplashSoundFollowsTheStoredSetting) {
    for (int zvint : {0, 1, 7}) {
        pf::store_set("zvint", zvint);
        pf::Object& sound = with_audio("sound");
        pf::Object& o = engine.create("splash");
        auto* l = o.add<loading>();
        l->au = sound.ref();
        l->t = 5;
        engine.frame(0.02f);
        EXPECT_FLOAT_EQ(sound.audio->volume, zvint != 0 ? 1.0f : 0.0f) << zvint;
        o.set_active(false);
    }
}

// The loading bar over a world of a known number of build steps.
TEST_F(FrontendTest, LoadingBarShowsTheBuildProgressFrameByFrame) {
    engine.register_scene(scenes::kWorld, "world", [](pf::SceneBuild& b) {
        for (int i = 0; i < 4; ++i) b.step([] { pf::engine().create("part"); });
    });
    engine.register_scene(scenes::kLoading, "loading", [](pf::SceneBuild& b) {
        b.step([] {
            pf::Object& bar = pf::engine().create("sl");
            bar.widget = std::make_unique<pf::Widget>();
            bar.widget->kind = pf::Widget::Kind::Slider;
            pf::engine().create("loader").add<lod>()->sl = bar.ref();
        });
    });
    engine.load_scene_now(scenes::kLoading);
    pf::Object* bar = engine.find("sl");
    std::vector<float> seen;
    for (int k = 0; k < 10 && engine.scene() != scenes::kWorld; ++k) {
        engine.frame(0.02f);
        if (engine.scene() == scenes::kLoading) seen.push_back(bar->widget->value);
    }
    // Each frame shows the parts built so far; the fourth builds the last part
    // and switches in the same frame, so the last bar drawn shows one half.
    EXPECT_EQ(engine.scene(), scenes::kWorld);
    EXPECT_EQ(seen, (std::vector<float>{0, 0.25f, 0.5f}));
    EXPECT_EQ(engine.objects().size(), 4u) << "the world's four parts, nothing of the loading";
}

// The game's own scenes as registered.
class GameScenesTest : public FrontendTest {
  protected:
    void SetUp() override {
        FrontendTest::SetUp();
        scenes::register_all(engine);
    }
};

TEST_F(GameScenesTest, SplashShowsTheTitleCountsTheStartAndOpensTheMenu) {
    engine.load_scene_now(scenes::kSplash);
    EXPECT_NE(engine.find("title"), nullptr);
    EXPECT_NE(engine.find("ground"), nullptr);
    pf::Object* sound = engine.find("splash sound");
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->audio->clip, "splash");
    EXPECT_EQ(pf::store_int("s"), 1);
    int ticks = 0;
    while (engine.scene() == scenes::kSplash && ticks < 1000) {
        engine.frame(0.02f);
        ++ticks;
    }
    EXPECT_EQ(engine.scene(), scenes::kMenu);
    EXPECT_NEAR(ticks * 0.02f, values::frontend::kSplashSeconds, 0.021f);
}

TEST_F(GameScenesTest, LoadingBarRisesOverTheWorldScenesRealBuild) {
    engine.load_scene_now(scenes::kLoading);
    pf::Object* bar = engine.find("sl");
    ASSERT_NE(bar, nullptr);
    std::vector<float> seen;
    for (int k = 0; k < 1000 && engine.scene() != scenes::kWorld; ++k) {
        engine.frame(0.02f);
        if (engine.scene() == scenes::kLoading) seen.push_back(bar->widget->value);
    }
    ASSERT_EQ(engine.scene(), scenes::kWorld);
    ASSERT_GE(seen.size(), 3u) << "the world is built in several frames";
    EXPECT_EQ(seen.front(), 0);
    for (size_t k = 1; k < seen.size(); ++k) EXPECT_GT(seen[k], seen[k - 1]);
    EXPECT_LT(seen.back(), 1);
}

TEST_F(GameScenesTest, WorldSceneWiresTheFrontEndIntoTheColony) {
    pf::store_set("newgame78", 0);
    engine.load_scene_now(scenes::kWorld);
    engine.frame(0.02f);
    pf::Object* cam = engine.find_any("Main Camera");
    ASSERT_NE(cam, nullptr);
    EXPECT_NE(cam->get<swipe>(), nullptr);
    pf::Object* tt = engine.find_any("TEACH");
    ASSERT_NE(tt, nullptr);
    EXPECT_TRUE(tt->active_self()) << "the first game opens the tutorial";
    pf::Object* entrance = engine.find("luch");
    ASSERT_NE(entrance, nullptr);
    EXPECT_FALSE(entrance->get<luch>()->ng) << "saves survive";
    // The entrance's tap area covers the anthill's middle.
    EXPECT_EQ(engine.tappable_at({1.2f, -1.2f}), entrance);
    EXPECT_EQ(engine.tappable_at({0, 0}), entrance);

    // Paging through the tutorial closes it.
    for (int k = 0; k < TECH::kPages; ++k)
        EXPECT_TRUE(engine.call_handler(*engine.find("teach"), "TECH", "next"));
    EXPECT_FALSE(tt->active_self());

    // Tapping the entrance opens the colony's home panel.
    engine.tap(*entrance);
    if (pf::Object* home = engine.find_any("home")) {
        EXPECT_TRUE(home->active_self());
    }
}

TEST_F(GameScenesTest, ManualCardsNeverRunOutAndClosingReturnsToTheMenu) {
    engine.load_scene_now(scenes::kManual);
    pf::Object* book = engine.find("book");
    ASSERT_NE(book, nullptr);
    manual* m = book->get<manual>();
    ASSERT_EQ(int(m->cart.size()), values::frontend::kManualCards);
    auto shown = [&] {
        int n = 0;
        for (const pf::Ref& c : m->cart) n += c->active_self() ? 1 : 0;
        return n;
    };
    for (int k = 0; k < 30; ++k) {
        m->stnpls();
        ASSERT_GE(m->cartn, 0);
        ASSERT_LT(m->cartn, int(m->cart.size()));
        ASSERT_EQ(shown(), 1);
    }
    EXPECT_EQ(m->cartn, values::frontend::kManualCards - 1);
    for (int k = 0; k < 30; ++k) m->stnmns();
    EXPECT_EQ(m->cartn, 0);
    EXPECT_EQ(shown(), 1);
    EXPECT_TRUE(m->cart[0]->active_self());

    m->close();
    int ticks = 0;
    while (engine.scene() == scenes::kManual && ticks < 200) {
        engine.frame(0.02f);
        ++ticks;
    }
    EXPECT_EQ(engine.scene(), scenes::kMenu);
}

// Neither anthill upgrade checks the level it starts from, so each may be
// offered only on the panel the colony shows at that level: the home panel's
// offers, never a second pair of buttons in the shop (a level-3 anthill could
// buy its way back to level 2).
TEST_F(GameScenesTest, AnthillUpgradesAreOfferedOnlyAtTheLevelTheyStartFrom) {
    engine.load_scene_now(scenes::kWorld);
    engine.frame(0.02f);
    auto under = [](const pf::Object& o, const std::string& panel) {
        for (pf::Ref p = o.parent(); p; p = p->parent())
            if (p->name() == panel) return true;
        return false;
    };
    int offers = 0;
    for (pf::Object* o : engine.objects()) {
        if (!o->widget || o->widget->kind != pf::Widget::Kind::Button) continue;
        const pf::Binding& b = o->widget->on_click;
        if (b.behaviour != "manager") continue;
        SCOPED_TRACE(o->name());
        if (b.method == "homeup") {
            EXPECT_TRUE(under(*o, "panelhome1"));
            ++offers;
        } else if (b.method == "homeup2") {
            EXPECT_TRUE(under(*o, "panelhome2"));
            ++offers;
        }
    }
    EXPECT_EQ(offers, 2);
}

// The numbers a card's characteristics line gives; -1 where it gives none.
struct Numbers {
    float speed = -1;
    int hp = -1, damage = -1, carries = -1, food = -1;
};

Numbers read_line(const std::string& har) {
    Numbers n;
    auto field = [&](const char* key, auto& out) {
        size_t p = har.find(key);
        if (p == std::string::npos) return;
        auto v = out;
        if (std::istringstream(har.substr(p + std::strlen(key))) >> v) out = v;
    };
    field("Speed:", n.speed);
    field("HP:", n.hp);  // "---" reads as none
    field("Damage:", n.damage);
    field("Carris:", n.carries);
    field("Food:", n.food);
    return n;
}

// The same numbers of a template as the meadow has it.
struct TemplateNumbers : pf::FieldVisitorBase {
    Numbers n;
    void operator()(const char* name, float& v) override {
        if (std::strcmp(name, "speed") == 0) n.speed = v;
    }
    void operator()(const char* name, int& v) override {
        if (std::strcmp(name, "hp") == 0) n.hp = v;
        if (std::strcmp(name, "dammag") == 0 || std::strcmp(name, "dammage") == 0) n.damage = v;
        if (std::strcmp(name, "eatdamm") == 0) n.carries = v;
    }
};

Numbers numbers_of(pf::Object& t) {
    TemplateNumbers r;
    for (const auto& b : t.behaviours()) b->fields(r);
    const std::string& tag = t.tag();
    if (tag == "e" || tag == "en" || tag == "sot") std::swap(r.n.food, r.n.hp);  // food: bites left
    if (tag == "v" || tag == "antv") r.n.damage = 1;  // every insect's strike takes 1 from an ant
    return r.n;
}

// Every card shows the picture of a template of the world scene, and its
// characteristics line gives that template's numbers after the world's start
// (when the restore has set the food and the ants' level-0 values).
TEST_F(GameScenesTest, ManualCardsGiveTheNumbersOfTheTemplatesTheyShow) {
    engine.load_scene_now(scenes::kManual);
    manual* m = engine.find("book")->get<manual>();
    std::vector<std::string> pictures;
    for (const pf::Ref& card : m->cart) {
        ASSERT_FALSE(card->children().empty());
        pictures.push_back(card->children()[0]->widget->picture);
    }

    pf::store_set("newgame78", 1);
    engine.load_scene_now(scenes::kWorld);
    engine.frame(0.02f);

    // The two lines the book's fixed texts cannot match: the spider's blow is
    // 1 on an ant (3 on the anthill), a berry holds 6 bites.
    struct Known {
        int card;
        Numbers line_differs;
    };
    const Known known[] = {{6, {-1, -1, 2, -1, -1}}, {9, {-1, -1, -1, -1, 5}}};

    // The bee's and the bedbug's carcass cards each draw the one carcass of
    // the meadow as that insect leaves it.
    auto meadow_picture = [](const std::string& card) {
        return card == "carcass_bee" || card == "carcass_bedbug" ? std::string("carcass_0") : card;
    };
    for (int i = 0; i < int(pictures.size()); ++i) {
        SCOPED_TRACE(pictures[size_t(i)]);
        const std::string want_picture = meadow_picture(pictures[size_t(i)]);
        pf::Object* t = nullptr;
        for (pf::Object* o : engine.templates())
            if (o->sprite && o->sprite->picture == want_picture) t = t ? t : o;
        ASSERT_NE(t, nullptr) << "card " << i << " shows no template of the meadow";
        Numbers want = numbers_of(*t);
        Numbers line = read_line(manual::characteristics(i));
        for (const Known& k : known) {
            if (k.card != i) continue;
            EXPECT_TRUE(k.line_differs.damage < 0 || line.damage == k.line_differs.damage);
            EXPECT_TRUE(k.line_differs.food < 0 || line.food == k.line_differs.food);
            if (k.line_differs.damage >= 0) line.damage = want.damage;
            if (k.line_differs.food >= 0) line.food = want.food;
        }
        EXPECT_FLOAT_EQ(line.speed, want.speed) << "card " << i;
        EXPECT_EQ(line.hp, want.hp) << "card " << i;
        EXPECT_EQ(line.damage, want.damage) << "card " << i;
        EXPECT_EQ(line.food, want.food) << "card " << i;
        if (line.carries >= 0) {
            EXPECT_EQ(line.carries, want.carries) << "card " << i;
        }
    }
}

}  // namespace

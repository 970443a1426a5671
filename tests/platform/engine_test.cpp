// The engine's object model and frame: creation hooks, references that read
// empty, template copies and the order of one frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/api.hpp"

namespace {

std::vector<std::string> g_log;

// A tiny behaviour that records which hooks fired, with its object's name.
struct Probe : pf::Script<Probe> {
    static constexpr const char* kType = "probe";
    int hp = 3;
    pf::Ref marker;
    void fields(pf::FieldVisitor& v) override {
        v("hp", hp);
        v("marker", marker);
    }
    void handlers(pf::HandlerVisitor& h) override {
        h("hit", [this] { hit(); });
    }
    void hit() { g_log.push_back("hit " + obj().name()); }
    void on_create() override { g_log.push_back("create " + obj().name()); }
    void on_enter(pf::Object& o) override {
        g_log.push_back("enter " + obj().name() + " " + o.name());
    }
    void on_tick() override { g_log.push_back("tick " + obj().name()); }
    void on_gui() override { g_log.push_back("gui " + obj().name()); }
};

class EngineTest : public ::testing::Test {
  protected:
    void SetUp() override { g_log.clear(); }
    pf::Engine engine;
};

TEST_F(EngineTest, CreationHookRunsBeforeFirstTickInObjectOrder) {
    auto& a = engine.create("a");
    a.add<Probe>();
    auto& b = engine.create("b");
    b.add<Probe>();
    b.init_order = -1;  // b's creation hook is stated to run first
    engine.frame(0.02f);
    EXPECT_EQ(g_log, (std::vector<std::string>{"create b", "create a", "tick a", "tick b", "gui a",
                                               "gui b"}));
}

TEST_F(EngineTest, RefReadsEmptyAfterRemovalAtEndOfFrame) {
    auto& a = engine.create("a", "t");
    pf::Ref r = a.ref();
    engine.remove(a);
    EXPECT_TRUE(r);  // removal takes effect at the end of the frame
    EXPECT_EQ(engine.count_tagged("t"), 1u);
    engine.frame(0.02f);
    EXPECT_FALSE(r);
    EXPECT_EQ(engine.find("a"), nullptr);
    EXPECT_EQ(engine.count_tagged("t"), 0u);
    // A new object reusing the slot does not revive the old reference.
    engine.create("b");
    EXPECT_FALSE(r);
}

TEST_F(EngineTest, TemplateCopyRemapsInternalReferences) {
    auto& tpl = engine.create_template("ant", "m");
    auto& crumb = engine.create_template("crumb", "", &tpl);
    auto* p = tpl.add<Probe>();
    p->marker = crumb.ref();
    p->hp = 7;
    pf::Ref c = engine.copy(tpl.ref(), {1, 2, 0}, 90);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->name(), "ant(Clone)");
    EXPECT_EQ(c->tag(), "m");
    auto* cp = c->get<Probe>();
    EXPECT_EQ(cp->hp, 7);
    ASSERT_TRUE(cp->marker);
    EXPECT_NE(cp->marker, crumb.ref());
    EXPECT_EQ(cp->marker->parent(), c);
    EXPECT_FLOAT_EQ(c->rot(), 90);
    // Templates are found by no lookup and never tick.
    EXPECT_EQ(engine.find("ant"), nullptr);
    EXPECT_EQ(engine.count_tagged("m"), 1u);
    engine.frame(0.02f);
    EXPECT_EQ(g_log,
              (std::vector<std::string>{"create ant(Clone)", "tick ant(Clone)", "gui ant(Clone)"}));
}

// A part two behaviour classes share, as the ants share their fighter core.
struct Part {
    int strength = 1;
};
struct Worker : pf::Script<Worker>, Part {
    static constexpr const char* kType = "worker";
};
struct Keeper : pf::Script<Keeper>, Part {
    static constexpr const char* kType = "keeper";
};

// A behaviour is found by its own class on the object that holds it, and on
// a copy; a shared part by any class that has it; a class it lacks, never.
TEST_F(EngineTest, BehavioursAreFoundByTheirClassAndASharedPartByAnyOfThem) {
    auto& a = engine.create("a");
    a.add<Probe>();
    auto* w = a.add<Worker>();
    auto& b = engine.create_template("b");
    auto* k = b.add<Keeper>();
    k->strength = 4;
    EXPECT_EQ(a.get<Worker>(), w);
    EXPECT_NE(a.get<Probe>(), nullptr);
    EXPECT_EQ(a.get<Keeper>(), nullptr);
    EXPECT_EQ(a.get<Part>(), static_cast<Part*>(w));
    EXPECT_EQ(b.get<Worker>(), nullptr);
    pf::Ref c = engine.copy(b.ref(), {0, 0, 0}, 0);
    ASSERT_TRUE(c);
    ASSERT_NE(c->get<Keeper>(), nullptr);
    EXPECT_NE(c->get<Keeper>(), k);
    EXPECT_EQ(c->get<Part>()->strength, 4);
    EXPECT_EQ(c->get<Probe>(), nullptr);
}

TEST_F(EngineTest, EnterForObjectCreatedInsideAnArea) {
    auto& area = engine.create("area");
    area.collider = pf::Collider{pf::Collider::Shape::Box, 0, {5, 5}};
    area.add<Probe>();
    engine.frame(0.02f);
    g_log.clear();
    auto& inside = engine.create("inside");
    inside.collider = pf::Collider{};
    inside.add<Probe>();
    engine.frame(0.02f);
    EXPECT_EQ(g_log,
              (std::vector<std::string>{"create inside", "enter area inside", "enter inside area",
                                        "tick area", "tick inside", "gui area", "gui inside"}));
}

TEST_F(EngineTest, TimeScaleZeroFreezesPhysicsAndDelta) {
    engine.set_timescale(0);
    engine.frame(0.1f);
    EXPECT_EQ(engine.dt(), 0);
    EXPECT_EQ(engine.physics_steps(), 0u);
    engine.set_timescale(1.5f);
    engine.frame(1.0f);  // capped at 1/3 s, scaled to 0.5 s: 25 steps of 0.02 s
    EXPECT_FLOAT_EQ(engine.dt(), 0.5f);
    EXPECT_EQ(engine.physics_steps(), 25u);
}

TEST_F(EngineTest, HandlersCalledByName) {
    auto& a = engine.create("a");
    a.add<Probe>();
    EXPECT_TRUE(engine.call_handler(a, "probe", "hit"));
    EXPECT_FALSE(engine.call_handler(a, "probe", "nope"));
    EXPECT_EQ(g_log, (std::vector<std::string>{"hit a"}));
}

}  // namespace

// The scenario runner against a tiny scene of its own: exact output of the
// commands, script errors with exit status 2, failed expectations with 1,
// replays that match for a seed, and random lines that never crash it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "platform/api.hpp"
#include "scenario/scenario.hpp"

namespace {

// A behaviour with a field of every kind, two handlers and a tap hook.
struct Demo : pf::Script<Demo> {
    // The scripts address the behaviour by this name: "hive/demo.hp" reads a field of it,
    // "$demo:1" finds the second object that carries it, and button() names it in its click
    // target.
    static constexpr const char* kType = "demo";
    int hp = 3;
    // 0.1 has no exact binary form, so this default checks that a float prints as the short "0.1"
    // and that "expect hive/demo.speed == 0.1" holds.
    float speed = 0.1f;
    bool angry = false;
    // The quotes and the line break must come out escaped, so that the value stays on one output
    // line and can be told from a bare name.
    std::string label = "a \"b\"\nc";
    pf::Vec3 home{1.5f, -2, 0};
    pf::Vec2 spot{1, 2};
    pf::Ref target;
    // Three entries make index 2 the last good one; the error cases ask for 3 and -1.
    std::vector<int> counts{1, 2, 3};
    std::vector<std::string> words{"x"};
    std::vector<pf::Ref> friends;
    // Counted apart from hp so that a tap can be told from a press: press, click and tap in one
    // script give hp 5 (3 + 1 + 1) and taps 1.
    int taps = 0;
    // The strings given here are the field names that paths use, so renaming one breaks the
    // scripts below. Each member is handed over by name, and a set through the visitor shows up in
    // the next get.
    void fields(pf::FieldVisitor& v) override {
        v("hp", hp);
        v("speed", speed);
        v("angry", angry);
        v("label", label);
        v("home", home);
        v("spot", spot);
        v("target", target);
        v("counts", counts);
        v("words", words);
        v("friends", friends);
        v("taps", taps);
    }
    // The poke closure holds this, so it raises the hp of the object it was asked for: hive and
    // "other" each carry a Demo of their own.
    void handlers(pf::HandlerVisitor& h) override {
        h("poke", [this] { ++hp; });
        // Three effects that leave the game rather than change a field. The expected output lists
        // them in this order, and the two frames stepped afterwards add nothing to it.
        h("shout", [] {
            pf::log_info("poked");
            pf::engine().open_url("https://example.org/");
            pf::engine().quit();
        });
    }
    void on_tap() override { ++taps; }
};

// Draws from the engine's generator every frame and paints the GUI pass.
struct Dice : pf::Script<Dice> {
    static constexpr const char* kType = "dice";
    int roll = 0;
    float sum = 0;
    void fields(pf::FieldVisitor& v) override {
        v("roll", roll);
        v("sum", sum);
    }
    void on_tick() override {
        // The order of the two draws is part of what a replay repeats: swapping them, or adding a
        // third, changes the numbers a seed gives.
        roll = pf::rnd(1, 1000000);
        // The sum gathers a draw from every tick, so it differs after a divergence in any earlier
        // frame, while roll shows just the latest one.
        sum += pf::rndf(0, 1);
    }
    void on_gui() override {
        // Whole numbers here and the 1.5 below check both number forms in the output of "gui".
        // That command prints nothing before the first step, as there has been no GUI pass yet.
        pf::engine().gui().box(10, 20, 30, 40);
        // The space in the name makes the runner print it in quotes.
        pf::engine().gui().texture("bee 2", 1.5f, 2, 3, 4);
    }
};

// Returns the new object so that a caller can go on placing it, as build_presses does with y. A
// null parent puts the button at the top level. The name doubles as the label, which is why "get
// shop/buy/text" gives "buy".
pf::Object& button(pf::Engine& e, const std::string& name, pf::Object* parent, pf::Object& target,
                   float x) {
    pf::Object& b = e.create(name, {}, parent);
    b.widget = std::make_unique<pf::Widget>();
    b.widget->kind = pf::Widget::Kind::Button;
    // No width or height is set. The expected messages rely on the default of 100 x 40, so a
    // button at x 0 has its middle at (50, 20).
    b.widget->x = x;
    b.widget->text = name;
    // The target is held as a reference plus two names, the same pair a script writes in "press
    // hive/demo.poke"; both ways lead to the same handler and add 1 to hp.
    b.widget->on_click = {target.ref(), "demo", "poke"};
    return b;
}

// Scene 0: a hive with every field kind, a cover piece, a shop panel (hidden)
// with a button, a shown button, a slider, a camera and an ant template.
void build_demo(pf::SceneBuild& b) {
    // The lambda captures nothing and takes the engine from pf::engine() when it runs, so it does
    // not depend on anything local to build_demo.
    b.step([] {
        pf::Engine& e = pf::engine();
        pf::Object& cam = e.create("cam");
        // The pointer case needs a camera: the press at 712 396 is turned into a place in the
        // world, where it has to meet the hive's collider.
        cam.camera = std::make_unique<pf::Camera>();
        // The tag "m" is on this template alone, so "count m" giving 0 shows that templates are
        // not counted. Their paths can still be read, but pressing or tapping one is a script
        // error.
        pf::Object& tpl = e.create_template("ant", "m");
        e.create_template("crumb", "", &tpl);
        // A name with a space and brackets has to be quoted in paths, and it is printed quoted
        // where a plain name such as hive is not.
        pf::Object& akr = e.create("akr (3)", "open");
        pf::Object& hive = e.create("hive", "bh");
        // Off the origin, so that pos prints different numbers for x, y and z and a pointer press
        // has to aim.
        hive.local_pos = {2, 1, 0};
        hive.sprite = pf::Sprite{"bee_hive"};
        // Gives the hive something for a pointer press to hit; "tap @bh:0" names the object
        // directly.
        hive.collider = pf::Collider{};
        Demo* d = hive.add<Demo>();
        d->target = akr.ref();
        // The second entry is left null to cover both the printing of null and the error for a
        // path that tries to go on through it.
        d->friends = {akr.ref(), pf::Ref()};
        // Made after the hive, so it is number 1 of both @bh and $demo, counted from 0. Its hp of
        // 9 shows which of the two objects a path reached.
        pf::Object& other = e.create("other", "bh");
        other.add<Demo>()->hp = 9;
        pf::Object& shop = e.create("shop");
        // Hiding the parent leaves the button's own flag alone: shop/buy/active stays true while
        // shop/buy/shown is false. "click shop/buy" is refused for that reason.
        shop.set_active(false);
        button(e, "buy", &shop, hive, 0);
        // At x 200 it stands clear of "buy", which covers 0 to 100, so neither would hide the
        // other once the shop is shown.
        button(e, "go", nullptr, hive, 200);
        pf::Object& bar = e.create("bar");
        bar.widget = std::make_unique<pf::Widget>();
        bar.widget->kind = pf::Widget::Kind::Slider;
        bar.widget->max = 50;
        e.create("dice").add<Dice>();
    });
}

// Scene 1: buttons as a finger finds them. "under" lies beneath a panel
// made after it, "lettered" beneath a text (which lets presses through),
// "near" and "far" in a scrolling list, "far" scrolled out of its view,
// "away" beyond the screen's right edge.
void build_presses(pf::SceneBuild& b) {
    b.step([] {
        pf::Engine& e = pf::engine();
        pf::Object& hive = e.create("hive", "bh");
        hive.add<Demo>();
        // Captures by reference, which is fine as it is called just within this step. Like
        // button(), it leaves the size at its default unless the caller sets one.
        auto widget = [&](const std::string& name, pf::Widget::Kind kind, float x, float y,
                          pf::Object* parent = nullptr) -> pf::Object& {
            pf::Object& o = e.create(name, {}, parent);
            o.widget = std::make_unique<pf::Widget>();
            o.widget->kind = kind;
            o.widget->x = x;
            o.widget->y = y;
            return o;
        };
        // The order of creation matters in this scene: a widget made later lies on top of an
        // earlier one, so moving these lines changes what a click meets.
        button(e, "under", nullptr, hive, 0);
        // Starts at (20, 10), so it leaves the button's left and top edges bare but covers its
        // middle at (50, 20). The click is refused all the same, because it aims at the middle.
        widget("sheet", pf::Widget::Kind::Panel, 20, 10).widget->background = 0x223344ff;
        button(e, "lettered", nullptr, hive, 300);
        // Lies over the same spot as "lettered" and is made after it, just as the sheet is for
        // "under"; the kind of widget is what makes the difference.
        widget("words", pf::Widget::Kind::Text, 300, 0).widget->text = "a note";
        pf::Object& list = widget("list", pf::Widget::Kind::Panel, 0, 300);
        // The list shows 100 pixels of height from y 300, so its view runs to y 400, while its
        // content is 500 high and leaves 400 to scroll through.
        list.widget->h = 100;
        list.widget->scrolls = true;
        list.widget->content_h = 500;
        // Counted from the top of the list: 300 + 10 draws it from 310 to 350, inside the view.
        button(e, "near", &list, hive, 0).widget->y = 10;
        // 300 + 300 puts it at 600, well below the view's end at 400. That is the "0 600 100 40"
        // in the expected message.
        button(e, "far", &list, hive, 0).widget->y = 300;
        button(e, "away", nullptr, hive, 5000);
    });
}

struct Outcome {
    std::string out;
    // None of the runner's statuses 0, 1 and 2, so an outcome that was not filled in cannot pass
    // for a real one.
    int code = -1;
};

// Builds a new engine for each script, so no object, store value or time scale carries over
// between calls. The engine and the store given to it are gone by the time this returns, which
// lets a second call open the same store file.
Outcome run(const std::string& script, uint64_t seed = 1,
            std::unique_ptr<pf::Store> store = nullptr) {
    pf::EngineConfig cfg;
    cfg.seed = seed;
    cfg.store = std::move(store);
    pf::Engine e(std::move(cfg));
    // Registering does not enter a scene; the script does that with "scene 0" or "scene 1". A
    // script without such a line, like those for the store, runs with no scene at all.
    e.register_scene(0, "demo", build_demo);
    e.register_scene(1, "presses", build_presses);
    std::istringstream in(script);
    std::ostringstream out;
    Outcome r;
    r.code = pf::run_scenario(e, in, out).exit_code;
    r.out = out.str();
    return r;
}

struct Case {
    const char* script;
    // The whole output in CommandsPrintExactly, but just a part of the error message in
    // ScriptErrorsStopWithTwo.
    const char* output;
};

// Every command against the demo scene, with its exact output (exit 0).
TEST(Scenario, CommandsPrintExactly) {
    const Case cases[] = {
        {"scene 0\nget hive/demo.hp\nget hive/demo.speed\nget hive/demo.angry\n"
         "get hive/demo.label\nget hive/demo.home\nget hive/demo.home.y\nget hive/demo.spot\n",
         "hive/demo.hp = 3\nhive/demo.speed = 0.1\nhive/demo.angry = false\n"
         "hive/demo.label = \"a \\\"b\\\"\\nc\"\nhive/demo.home = (1.5, -2, 0)\n"
         "hive/demo.home.y = -2\nhive/demo.spot = (1, 2)\n"},
        // References print as names; the path goes on through them.
        {"scene 0\nget hive/demo.target\nget hive/demo.target/tag\nget hive/demo.friends\n"
         "get hive/demo.friends[0]/name\nget hive/demo.counts\nget hive/demo.counts[2]\n",
         "hive/demo.target = \"akr (3)\"\nhive/demo.target/tag = \"open\"\n"
         "hive/demo.friends = [\"akr (3)\", null]\nhive/demo.friends[0]/name = \"akr (3)\"\n"
         "hive/demo.counts = [1, 2, 3]\nhive/demo.counts[2] = 3\n"
         ""},
        // Starts: quoted names, tags, behaviours, hidden objects and templates.
        {"scene 0\nget \"akr (3)\"/tag\nget @bh:1/demo.hp\nget @bh/name\nget $demo:1/name\n"
         "get shop/buy/text\nget shop/active\nget shop/buy/active\nget shop/buy/shown\n"
         "get ant/crumb\nget ant/tag\n",
         "\"akr (3)\"/tag = \"open\"\n@bh:1/demo.hp = 9\n@bh/name = \"hive\"\n"
         "$demo:1/name = \"other\"\nshop/buy/text = \"buy\"\nshop/active = false\n"
         "shop/buy/active = true\nshop/buy/shown = false\nant/crumb = crumb\nant/tag = \"m\"\n"},
        {"scene 0\nget hive/pos\nget hive/pos.x\nget hive/rot\nget hive/sprite\n"
         "get bar/slider.max\nget hive/collider.enabled\n",
         "hive/pos = (2, 1, 0)\nhive/pos.x = 2\nhive/rot = 0\nhive/sprite = \"bee_hive\"\n"
         "bar/slider.max = 50\nhive/collider.enabled = true\n"},
        // set writes what get prints.
        {"scene 0\nset hive/demo.hp -7\nset hive/demo.speed 3\nset hive/demo.angry true\n"
         "set hive/demo.label \"two words\"\nset hive/demo.home (4, 5)\nset hive/demo.home.z 6\n"
         "set hive/demo.spot.x 0.25\nset hive/demo.counts[0] 10\nset hive/demo.words [\"p, q\", "
         "\"r\"]\n"
         "get hive/demo.hp\nget hive/demo.speed\nget hive/demo.angry\nget hive/demo.label\n"
         "get hive/demo.home\nget hive/demo.spot\nget hive/demo.counts\nget hive/demo.words\n",
         "hive/demo.hp = -7\nhive/demo.speed = 3\nhive/demo.angry = true\n"
         "hive/demo.label = \"two words\"\nhive/demo.home = (4, 5, 6)\nhive/demo.spot = (0.25, 2)\n"
         "hive/demo.counts = [10, 2, 3]\nhive/demo.words = [\"p, q\", \"r\"]\n"},
        {"scene 0\nset hive/demo.target shop/buy\nget hive/demo.target\nset hive/demo.target null\n"
         "get hive/demo.target\nset hive/demo.friends[1] hive\nget hive/demo.friends\n"
         "set hive/pos (7, 8, 9)\nset hive/rot 450\nset shop/active true\nset bar/slider.value "
         "2.5\n"
         "set hive/name \"big hive\"\nget \"big hive\"/pos\nget \"big hive\"/rot\n"
         "get shop/buy/shown\nget bar/slider.value\n",
         "hive/demo.target = buy\nhive/demo.target = null\n"
         "hive/demo.friends = [\"akr (3)\", hive]\n\"big hive\"/pos = (7, 8, 9)\n"
         "\"big hive\"/rot = 90\nshop/buy/shown = true\nbar/slider.value = 2.5\n"},
        // Handlers: pressed by name, clicked through the button, tapped.
        {"scene 0\npress hive/demo.poke\nclick go\ntap @bh:0\nget hive/demo.hp\n"
         "get hive/demo.taps\n",
         "hive/demo.hp = 5\nhive/demo.taps = 1\n"},
        // A pointer press over the hive taps it through the camera.
        {"scene 0\npointer down 712 396\nstep\npointer up\nstep\nget hive/demo.taps\n",
         "hive/demo.taps = 1\n"},
        {"scene 0\nbuttons\nset shop/active true\nbuttons\n",
         "button buy -> hive/demo.poke hidden\nbutton go -> hive/demo.poke shown\n"
         "button buy -> hive/demo.poke shown\nbutton go -> hive/demo.poke shown\n"},
        {"store get hp\nstore set hp int 4\nstore set \"speed 2\" float 0.3\nstore get hp\n"
         "store get \"speed 2\"\nstore wipe\nstore get hp\n",
         "store hp = none\nstore hp = int 4\nstore \"speed 2\" = float 0.3\nstore hp = none\n"},
        {"scene 0\ncount bh\ncount open\ncount m\nset other/active false\ncount bh\n"
         "timescale\ntimescale 1.5\ntimescale\n",
         "count bh = 2\ncount open = 1\ncount m = 0\ncount bh = 1\ntimescale = 1\n"
         "timescale = 1.5\n"},
        {"scene 0\ngui\nstep\ngui\n", "box 10 20 30 40\ntexture \"bee 2\" 1.5 2 3 4\n"},
        {"# a comment\n\n   \necho hello  there\necho\n", "hello  there\n\n"},
        // The game's log lines, web pages and quitting are part of the output.
        {"scene 0\npress hive/demo.shout\nstep 2\n",
         "log info poked\nopen https://example.org/\nquit requested\n"},
        {"scene 0\nexpect hive/demo.hp == 3\nexpect hive/demo.speed == 0.1\n"
         "expect hive/demo.speed < 0.2\nexpect hive/demo.angry == false\nexpect hive/demo.angry < "
         "1\n"
         "expect hive/demo.label != \"x\"\nexpect hive/demo.target == \"akr (3)\"\n"
         "expect hive/demo.friends[1] == null\nexpect hive/demo.home == (1.5, -2, 0)\n"
         "expect store nope == none\nexpect count bh >= 2\nexpect timescale == 1\n"
         "store set k float 2.5\nexpect store k > 2\nexpect store k != none\n",
         ""},
    };
    for (const Case& c : cases) {
        // Every case starts from an untouched scene, so one that sets hp to -7 does not disturb
        // the next, which may count on 3.
        Outcome r = run(c.script);
        EXPECT_EQ(r.out, c.output) << c.script;
        EXPECT_EQ(r.code, 0) << c.script;
    }
}

TEST(Scenario, FramesRunForTheirTime) {
    // 1 s of 0.02 s frames is 50 frames; each draws once from the generator,
    // so the physics step count shows how much scaled time passed.
    pf::Engine e;
    // The engine is made here rather than in run() because its counters are read after the script
    // has ended.
    e.register_scene(0, "demo", build_demo);
    // Frames: 1 / 0.02 = 50, then 3, then none for "step 0", then 0.5 / 0.05 = 10. The time scale
    // shortens or lengthens game time, not the number of frames.
    std::istringstream in("scene 0\nrun 1\nstep 3 0.1\nstep 0\ntimescale 2\nrun 0.5 0.05\n");
    std::ostringstream out;
    EXPECT_EQ(pf::run_scenario(e, in, out).exit_code, 0);
    EXPECT_EQ(e.frame_count(), 50u + 3u + 10u);
    // A physics step is 0.02 s of scaled time: 1 s gives 50, 3 x 0.1 s gives 15, and 0.5 s at
    // double speed is 1 s again, so 50.
    EXPECT_EQ(e.physics_steps(), 50u + 15u + 50u);
}

// A failed expectation prints FAIL with the actual value, the script goes on
// and the run ends with 1.
TEST(Scenario, FailedExpectationEndsWithOne) {
    Outcome r =
        run("scene 0\nexpect hive/demo.hp > 3\nexpect hive/demo.target == hive\n"
            "expect store k == 1\necho still here\nexpect count bh == 2\n");
    // Lines are counted from 1 with "scene 0" as the first. The last expectation holds and prints
    // nothing, and it does not bring the exit status back to 0.
    EXPECT_EQ(r.out,
              "FAIL line 2: hive/demo.hp > 3, actual 3\n"
              "FAIL line 3: hive/demo.target == hive, actual \"akr (3)\"\n"
              "FAIL line 4: store k == 1, actual none\n"
              "still here\n");
    EXPECT_EQ(r.code, 1);
}

// Each bad line is reported with its number, stops the run and exits with 2.
TEST(Scenario, ScriptErrorsStopWithTwo) {
    const Case cases[] = {
        {"frobnicate", "unknown command frobnicate"},
        {"get nobody/name", "no object named nobody"},
        {"get hive/demo.nofield", "behaviour demo has no field \"nofield\""},
        {"get hive/demo.hp/name", "demo.hp holds an int, not a reference"},
        {"get hive/wings", "hive has no property, child or behaviour wings"},
        {"get hive/demo.counts[3]", "index 3 is past the end (size 3)"},
        {"get hive/demo.counts[-1]", "bad index"},
        {"get hive/demo.hp.x", "only vectors have"},
        {"get hive/text", "hive has no widget"},
        {"get @bh:5/name", "no active object number 5 with tag bh (there are 2)"},
        {"get $nothing/name", "carrying nothing"},
        {"get \"akr (3)", "unterminated quote"},
        {"get hive//name", "empty step"},
        {"get hive/demo.friends[1]/name", "is null"},
        {"set hive/demo.hp 2.5", "hive/demo.hp holds an int: expected a whole number, got 2.5"},
        {"set hive/demo.hp 99999999999", "expected a whole number"},
        {"set hive/demo.speed nan", "expected a finite number"},
        {"set hive/demo.angry 1", "expected true or false"},
        {"set hive/demo.label bare", "expected a string in double quotes"},
        {"set hive/demo.home (1, 2, 3, 4)", "expected a vector"},
        {"set hive/demo.target nobody", "no object named nobody"},
        {"set hive/demo.counts [1, x]", "expected a whole number, got x"},
        {"set hive/shown true", "is read-only"},
        {"set hive/demo.hp", "usage: set PATH VALUE"},
        {"press hive/demo.nothing", "behaviour demo has no handler nothing"},
        {"press hive/demo", "press needs a path ending in behaviour.method"},
        {"press hive/wings.flap", "hive has no behaviour wings"},
        {"press ant/crumb.x", "ant is a template, not a scene object"},
        {"click shop/buy", "button buy is hidden"},
        {"click hive", "hive is not a button"},
        {"tap \"akr (3)\"", "\"akr (3)\" has no tap hook"},
        {"tap ant", "ant is a template, not a scene object"},
        {"scene 9", "no scene 9"},
        {"step -1", "expected a frame count"},
        {"step 2 -0.1", "a frame delta cannot be negative"},
        {"step 1 2 3", "usage: step [N [DT]]"},
        {"run 1 0", "run needs a frame delta above 0"},
        {"run -2", "expected a time in seconds"},
        {"run 1e30", "frames"},
        {"pointer down 1", "usage: pointer down X Y"},
        {"pointer sideways", "usage: pointer"},
        {"touches 1 2 3", "usage: touches"},
        {"screen 0 100", "at least 1 x 1"},
        {"store set k int 1.5", "expected a 32-bit whole number"},
        {"store set k text 1", "int or float, not text"},
        {"store", "usage: store"},
        {"timescale -1", "the time scale is from 0 to 100"},
        {"timescale 1e9", "the time scale is from 0 to 100"},
        {"expect hive/demo.hp === 3", "unknown comparison ==="},
        {"expect hive/demo.hp == three", "expected a number to compare with, got three"},
        {"expect hive/demo.label < \"x\"", "a string compares only with == and !="},
        {"expect hive/demo.hp ==", "usage: expect"},
        {"expect store k < none", "none compares only with == and !="},
    };
    for (const Case& c : cases) {
        Outcome r = run(std::string("scene 0\n") + c.script + "\necho not reached\n");
        EXPECT_EQ(r.code, 2) << c.script;
        // rfind with position 0 tests for a prefix: the error has to be the very first thing
        // printed.
        EXPECT_EQ(r.out.rfind("error line 2: ", 0), 0u) << c.script << " -> " << r.out;
        EXPECT_NE(r.out.find(c.output), std::string::npos) << c.script << " -> " << r.out;
        EXPECT_EQ(r.out.find("not reached"), std::string::npos) << c.script;
    }
}

// A click presses where the button is drawn, as a finger would: what lies on
// top there takes the press, a scrolling panel presses on the lift, and a
// button that a finger cannot reach is a script error naming why.
TEST(Scenario, ClickPressesWhereTheButtonIsDrawn) {
    struct Click {
        const char* button;
        int code;             // 0: pressed; 2: a script error
        const char* message;  // part of the error
    } const cases[] = {
        {"lettered", 0, ""},
        {"near", 0, ""},
        {"under", 2, "button under is covered at its middle (50, 20) by panel sheet"},
        {"far", 2, "button far is out of view at 0 600 100 40 (scroll its panel first)"},
        {"away", 2, "button away is out of view at 5000 0 100 40"},
    };
    for (const Click& c : cases) {
        // One click per engine, so hp goes from 3 to 4 on exactly one press. A click that did
        // nothing would leave 3, and one that fired twice would give 5.
        Outcome r = run(std::string("scene 1\nclick ") + c.button + "\nget hive/demo.hp\n");
        EXPECT_EQ(r.code, c.code) << c.button << " -> " << r.out;
        if (c.code == 0)
            EXPECT_EQ(r.out, "hive/demo.hp = 4\n") << c.button;
        else
            EXPECT_NE(r.out.find(c.message), std::string::npos) << c.button << " -> " << r.out;
    }
    // Scrolled into view by the wheel, the far button is reached; the near
    // one now lies above the list's top edge.
    Outcome r =
        run("scene 1\npointer move 50 370\nwheel -5\nstep\nclick far\nget hive/demo.hp\n"
            "click near\n");
    // The middle of "far" is 320 down the content, so a view 100 high shows it after scrolling by
    // at least 220. "near" ends at 50 and is then above the view, which makes the last click the
    // error.
    EXPECT_EQ(r.code, 2) << r.out;
    // The 4 proves that the click on "far" got through before the script stopped at its seventh
    // line.
    EXPECT_EQ(r.out.rfind("hive/demo.hp = 4\nerror line 7: button near is out of view", 0), 0u)
        << r.out;
}

TEST(Scenario, SameSeedAndScriptReplayExactly) {
    const std::string script =
        "scene 0\nstep 5\nget dice/dice.roll\nget dice/dice.sum\nrun 0.3 0.03\n"
        "get dice/dice.roll\n";
    // The two runs with seed 7 share nothing but the seed and the script, since each has its own
    // engine.
    Outcome a = run(script, 7), b = run(script, 7), c = run(script, 8);
    EXPECT_EQ(a.code, 0);
    EXPECT_EQ(a.out, b.out);
    EXPECT_NE(a.out, c.out);  // the draws really reach the output
}

// The script's own store writes are on disk when the run ends, frame or not.
TEST(Scenario, StoreWritesAfterTheLastFrameAreKept) {
    // The process id keeps test processes that run at the same time out of each other's store.
    auto dir = std::filesystem::temp_directory_path() /
               ("antmeadow_scenario_test_" + std::to_string(::getpid()));
    // Clears what an earlier process with the same id may have left, since an old store.db could
    // satisfy the check below.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    std::string path = (dir / "store.db").string(), msg;
    // The step comes before the write, so no later frame can do the saving; it has to happen as
    // the run ends.
    EXPECT_EQ(run("step\nstore set gold int 12\n", 1, pf::Store::file(path, &msg)).code, 0);
    // No scene, no step and a new engine: the 12 can come from nowhere but the file.
    Outcome r = run("store get gold\n", 1, pf::Store::file(path, &msg));
    EXPECT_EQ(r.out, "store gold = int 12\n");
    std::filesystem::remove_all(dir);
}

// Random lines from the script's own words: every run ends with 0, 1 or 2
// and any error names its line; nothing crashes or hangs.
TEST(Scenario, RandomLinesNeverCrash) {
    // Whole paths and commands are mixed with broken pieces. Neighbours are joined by a space, so
    // "(1," and "2)" can meet as a vector, while a lone quote or "[1," stays open to the end of
    // the line.
    const std::vector<std::string> words = {"scene",
                                            "step",
                                            "run",
                                            "press",
                                            "tap",
                                            "click",
                                            "pointer",
                                            "touches",
                                            "screen",
                                            "get",
                                            "set",
                                            "store",
                                            "count",
                                            "timescale",
                                            "gui",
                                            "expect",
                                            "buttons",
                                            "echo",
                                            "down",
                                            "up",
                                            "move",
                                            "int",
                                            "float",
                                            "wipe",
                                            "==",
                                            "<",
                                            "!=",
                                            "0",
                                            "1",
                                            "-1",
                                            "2.5",
                                            "0.02",
                                            "1e9",
                                            "nan",
                                            "null",
                                            "1e30",
                                            "100",
                                            "true",
                                            "hive",
                                            "hive/demo.hp",
                                            "hive/demo.home.x",
                                            "hive/demo.target/",
                                            "hive/demo.friends[1]/demo.hp",
                                            "hive/demo.counts[",
                                            "@bh:1",
                                            "$demo:",
                                            "\"akr (3)\"",
                                            "\"",
                                            "(1,",
                                            "2)",
                                            "[1,",
                                            "]",
                                            "shop/buy",
                                            "go",
                                            "ant/crumb",
                                            "/",
                                            "",
                                            "\\",
                                            "#"};
    // A fixed seed gives the same 300 scripts on every run, so a failure can be repeated. The
    // remainder is taken by hand because the results of the standard distributions differ between
    // libraries.
    std::mt19937 gen(12345);
    for (int round = 0; round < 300; ++round) {
        std::string script = "scene 0\n";
        int lines = 1 + int(gen() % 6);
        for (int l = 0; l < lines; ++l) {
            // From 0 to 4 words; 0 leaves a blank line, which the runner skips but still counts in
            // its line numbers.
            int n = int(gen() % 5);
            for (int k = 0; k < n; ++k) script += words[gen() % words.size()] + " ";
            script += "\n";
        }
        Outcome r = run(script);
        // Stops at the first bad status and prints the script that caused it, which is all that is
        // needed to replay it by hand.
        ASSERT_TRUE(r.code == 0 || r.code == 1 || r.code == 2) << script;
        // The error may stand anywhere in the output here, as earlier random lines such as
        // "buttons" may have printed something first.
        if (r.code == 2) {
            EXPECT_NE(r.out.find("error line "), std::string::npos) << script;
        }
    }
}

}  // namespace

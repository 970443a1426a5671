// The food of the meadow as templates: the colony's berries ("e") and seeds
// ("e2"), the carcasses killed insects leave ("dropit2", "pet") and the
// honeycomb of a fallen hive ("sot").
#include "base/names.hpp"
#include "food/eat.hpp"
#include "food/sot.hpp"
#include "platform/api.hpp"
#include "scenes/ui.hpp"
#include "scenes/values.hpp"
#include "scenes/world.hpp"

namespace scenes {

namespace {

namespace vf = values::food;

// Every food item knows all the pictures: its name picks the kind.
void food_pictures(eat& f) {
    f.c1 = "berry_0";
    f.s1 = "berry_1";
    f.s2 = "berry_2";
    f.c2 = "seed_0";
    f.s3 = "seed_1";
    f.s4 = "seed_2";
    f.cb1 = "carcass_0";
    f.b1 = "carcass_1";
    f.b2 = "carcass_2";
    f.cp2 = "carcass_spider_0";
    f.p3 = "carcass_spider_1";
    f.p4 = "carcass_spider_2";
}

void food_body(pf::Object& t, const char* picture, float size, float radius) {
    ui::sprite(t, picture, size, size, ui::kFood);
    ui::circle(t, radius);
    t.collider->layer = layers::kFood;
    t.collider->mask = layers::kAnts;
    t.collider->tappable = false;
}

void food_item(const char* name, const char* tag, const char* picture, int hp, float size) {
    pf::Object& t = pf::engine().create_template(name, tag);
    food_body(t, picture, size, vf::kItemRadius);
    auto* f = t.add<eat>();
    food_pictures(*f);
    f->hp = hp;
}

}  // namespace

void build_world_food(pf::SceneBuild& b) {
    b.step([] {
        food_item(variants::kBerry, tags::kFood, "berry_0", vf::kBerryHp, vf::kItemSize);
        food_item(variants::kSeed, tags::kFood, "seed_0", vf::kSeedHp, vf::kItemSize);
        food_item(variants::kBugCarcass, tags::kCarcass, "carcass_0", vf::kCarcassHp,
                  vf::kCarcassSize);
        food_item(variants::kSpiderCarcass, tags::kCarcass, "carcass_spider_0", vf::kSpiderHp,
                  vf::kCarcassSize);

        pf::Object& comb = pf::engine().create_template("sot", tags::kHoneycomb);
        food_body(comb, "honeycomb_0", vf::kHoneycombSize, vf::kHoneycombRadius);
        auto* s = comb.add<sot>();
        s->hp = vf::kHoneycombHp;
        s->m1 = "honeycomb_0";
        s->m2 = "honeycomb_1";
        s->m3 = "honeycomb_2";
    });
}

}  // namespace scenes

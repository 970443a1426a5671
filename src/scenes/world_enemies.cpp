// The enemies' side of the world scene: the insect templates the raids,
// nests and snapshot copy, the raid director "raid" with its spawn points at
// the meadow's edges, the spider nest "ph", the swarm scheduler on
// "EventSystem" with the swarm and hive templates, and the stink blast the
// big bedbug leaves on every ant it strikes.
//
// The carcass templates ("dropit2", "pet") and the honeycomb ("sot") come
// from the food part, the hit marker "one" from the ants part; both run
// before this one. The anthill and its contact area "a" come later with the
// colony part, so the insects and nests find "mi" by name when they need it.
#include <string>
#include <vector>

#include "base/names.hpp"
#include "enemies/antv.hpp"
#include "enemies/atacamanager.hpp"
#include "enemies/bee.hpp"
#include "enemies/beehome.hpp"
#include "enemies/boomc.hpp"
#include "enemies/clop.hpp"
#include "enemies/ones.hpp"
#include "enemies/pav.hpp"
#include "enemies/phome.hpp"
#include "enemies/raid.hpp"
#include "enemies/roybee.hpp"
#include "scenes/ui.hpp"
#include "scenes/values.hpp"
#include "scenes/world.hpp"

namespace scenes {

namespace {

namespace ve = values::enemies;
namespace vm = values::meadow;

pf::Ref template_ref(const char* name) {
    pf::Object* t = pf::engine().find_template(name);
    return t ? t->ref() : pf::Ref();
}

/// The hit marker insects and blasts copy: the ants' "one", made rising here
/// if it does not rise yet; a plain one of our own when the ants part has none.
pf::Ref hit_marker() {
    pf::Engine& e = pf::engine();
    pf::Object* one = e.find_template("one");
    if (!one) {
        one = &e.create_template("one");
        ui::sprite(*one, "hit_1", 0.8f, 0.8f, ui::kMarkers);
    }
    if (!one->get<ones>()) one->add<ones>();
    return one->ref();
}

void insect_body(pf::Object& t, const char* picture, float size, float radius) {
    ui::sprite(t, picture, size, size, ui::kInsects);
    ui::circle(t, radius);
    t.collider->layer = layers::kInsects;
    t.collider->mask = layers::kAnts | layers::kAreas;
    t.collider->tappable = false;
}

struct insect_values {
    int hp;
    float speed;
    int stat;
};

template <class T>
T& insect_template(const char* name, const char* tag, const char* picture, float size, float radius,
                   insect_values v, pf::Ref marker) {
    pf::Object& t = pf::engine().create_template(name, tag);
    insect_body(t, picture, size, radius);
    T* b = t.add<T>();
    b->hp = v.hp;
    b->speed = v.speed;
    b->stat = v.stat;
    b->dam = ve::kFirstStrike;
    b->s = 0;
    b->ms = ve::kFirstWander;
    b->one = marker;
    return *b;
}

/// The eight spawn points: the corners and the middles of the meadow's edges,
/// inside the border, and far enough from the east edge for the widest wave.
std::vector<pf::Vec3> spawn_points() {
    const float west = -vm::kHalfWidth + ve::kSpawnInsetX;
    const float east = vm::kHalfWidth - ve::kSpawnInsetX - ve::kWaveSpread;
    const float north = vm::kHalfHeight - ve::kSpawnInsetY;
    const float south = -north;
    const float middle = (west + east) / 2;
    return {{west, north, 0}, {middle, north, 0}, {east, north, 0}, {east, 0, 0},
            {east, south, 0}, {middle, south, 0}, {west, south, 0}, {west, 0, 0}};
}

}  // namespace

void build_world_enemies(pf::SceneBuild& b) {
    b.step([] {
        pf::Engine& e = pf::engine();
        const pf::Ref marker = hit_marker();

        // ---- the stink blast of the big bedbug ----
        pf::Object& boom = e.create_template("boom");
        ui::sprite(boom, "blast", ve::kBlastSize, ve::kBlastSize, ui::kMarkers);
        ui::circle(boom, ve::kBlastRadius);
        boom.collider->layer = layers::kEffects;
        boom.collider->mask = layers::kAnts;
        boom.collider->tappable = false;
        auto* blast = boom.add<boomc>();
        blast->t = ve::kBlastLife;
        blast->one = marker;

        // ---- insects ----
        const pf::Ref small_carcass = template_ref(variants::kBugCarcass);
        const pf::Ref spider_carcass = template_ref(variants::kSpiderCarcass);
        insect_template<bee>(variants::kBee, tags::kInsect, "bee", ve::kInsectSize,
                             ve::kInsectRadius, {ve::kBeeHp, ve::kBeeSpeed, 0}, marker)
            .et = small_carcass;
        insect_template<clop>(variants::kBedbug, tags::kInsect, "bedbug", ve::kInsectSize,
                              ve::kInsectRadius, {ve::kBedbugHp, ve::kBedbugSpeed, 0}, marker)
            .et = small_carcass;
        // The big bedbug's strike bursts into a stink blast around its victim.
        insect_template<clop>(variants::kBigBedbug, tags::kInsect, "bedbug_big", ve::kBigBedbugSize,
                              ve::kBigInsectRadius,
                              {ve::kBigBedbugHp, ve::kBigBedbugSpeed, ve::kBigBedbugStat},
                              boom.ref())
            .et = small_carcass;
        insect_template<pav>("pav", tags::kInsect, "spider", ve::kSpiderSize, ve::kBigInsectRadius,
                             {ve::kSpiderHp, ve::kSpiderSpeed, 0}, marker)
            .et = spider_carcass;
        insect_template<antv>(
            "antv", tags::kHostileAnt, "hostile_ant", ve::kInsectSize, ve::kInsectRadius,
            {ve::kHostileAntHp, ve::kHostileAntSpeed, ve::kHostileAntStat}, marker);

        // ---- the bee hive, and the swarm that becomes one ----
        pf::Object& hive = e.create_template("bh", tags::kHive);
        ui::sprite(hive, "hive_0", ve::kHiveSize, ve::kHiveSize, ui::kNests);
        ui::circle(hive, ve::kHiveRadius);
        hive.collider->layer = layers::kNests;
        hive.collider->mask = layers::kAnts;  // hunters besiege it; its own bees pass
        hive.audio = std::make_unique<pf::Audio>();
        hive.audio->clip = "buzz";
        hive.audio->loop = true;
        hive.audio->play_on_create = true;
        hive.audio->volume = 0.5f;
        auto* home = hive.add<beehome>();
        home->hp = ve::kHiveHp;
        home->t = ve::kHiveFirstBee;
        home->b = template_ref("bee");
        home->dec = template_ref("sot");
        for (int i = 0; i < 8; ++i) home->l.push_back("hive_" + std::to_string(i));

        pf::Object& swarm = e.create_template("roy");
        ui::sprite(swarm, "swarm_0", ve::kSwarmSize, ve::kSwarmSize, ui::kInsects);
        swarm.anim.emplace();
        swarm.anim->frames = {"swarm_0", "swarm_1", "swarm_2"};
        swarm.anim->fps = ve::kSwarmFps;
        swarm.anim->enabled = false;
        auto* flight = swarm.add<roybee>();
        flight->speed = ve::kSwarmSpeed;
        flight->t = ve::kSwarmWait;
        flight->beeh = hive.ref();
        flight->nap = {0, 0, 0};

        // ---- the raid director ----
        pf::Object& director = e.create("raid");
        auto* r = director.add<raid>();
        r->bee = template_ref("bee");
        r->pav = template_ref("pav");
        r->clop = template_ref("clop");
        r->clop1 = template_ref("clop 1");
        r->antv = template_ref("antv");
        r->ny = spawn_points();
        r->t2 = ve::kBedbugTimer0;
        r->t3 = ve::kHostileTimer0;

        // ---- the spider nest ----
        pf::Object& nest = e.create("ph");
        nest.set_pos({ve::kNestX, ve::kNestY, 0});
        ui::sprite(nest, "spider_nest", ve::kNestSize, ve::kNestSize, ui::kNests);
        nest.add<phome>()->b = template_ref("pav");

        // ---- the swarm scheduler: it must read "ng" before the colony writes it ----
        pf::Object* ev = e.find_any("EventSystem");
        if (!ev) ev = &e.create("EventSystem");
        ev->init_order = kInitEventSystem;
        auto* sched = ev->get<atacamanager>();
        if (!sched) sched = ev->add<atacamanager>();
        sched->roy = swarm.ref();
        sched->BH = hive.ref();
        sched->pos = {{-ve::kLaunchX, ve::kLaunchY, 0},
                      {ve::kLaunchX, ve::kLaunchY, 0},
                      {ve::kLaunchX, -ve::kLaunchY, 0},
                      {-ve::kLaunchX, -ve::kLaunchY, 0}};
        sched->bhvect = {ve::kFirstHiveX, ve::kFirstHiveY, 0};
    });
}

}  // namespace scenes

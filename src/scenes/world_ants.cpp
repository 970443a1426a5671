// The colony's ants as templates (scout "m", worker "mr", defender "mv",
// hunter "mh"), the hit numbers they show, and the alarm zone around the
// anthill with its badge and its music.
#include "ants/savm.hpp"
#include "ants/un.hpp"
#include "ants/unr.hpp"
#include "ants/unv.hpp"
#include "base/names.hpp"
#include "enemies/ones.hpp"
#include "platform/api.hpp"
#include "scenes/ui.hpp"
#include "scenes/values.hpp"
#include "scenes/world.hpp"

namespace scenes {

namespace {

namespace va = values::ants;
namespace lay = ::layers;

struct Markers {
    pf::Ref one, two, tree;
};

// The numbers that rise from a struck or bitten spot and vanish.
Markers build_markers() {
    Markers m;
    pf::Engine& e = pf::engine();
    const char* names[] = {"one", "two", "tree"};
    const char* pictures[] = {"hit_1", "hit_2", "hit_3"};
    pf::Ref* refs[] = {&m.one, &m.two, &m.tree};
    for (int i = 0; i < 3; ++i) {
        pf::Object& t = e.create_template(names[i]);
        ui::sprite(t, pictures[i], va::kMarkerSize, va::kMarkerSize, ui::kMarkers);
        t.add<ones>();
        *refs[i] = t.ref();
    }
    return m;
}

// An ant's body, on its kind's layer. Scouts and defenders need not meet
// other ants; workers heed scouts and workers (tips, loads to share) and
// hunters heed scouts (reports), and no other pair of ants.
pf::Object& ant(const char* name, const char* picture, uint32_t layer, uint32_t mask) {
    pf::Object& t = pf::engine().create_template(name, name);
    ui::sprite(t, picture, va::kSize, va::kSize, ui::kAnts);
    ui::circle(t, va::kRadius);
    t.collider->layer = layer;
    t.collider->mask = mask;
    t.collider->tappable = false;
    return t;
}

constexpr uint32_t kMeadow = lay::kInsects | lay::kAreas | lay::kCover | lay::kDefault;

void build_ants(const Markers& mk) {
    pf::Engine& e = pf::engine();

    auto* scout = ant(tags::kScout, "scout", lay::kScouts, kMeadow | lay::kFood).add<un>();
    scout->s = va::kScoutWander0;

    pf::Object& mr = ant(tags::kWorker, "worker", lay::kWorkers,
                         kMeadow | lay::kFood | lay::kScouts | lay::kWorkers);
    auto* worker = mr.add<unr>();
    worker->s = va::kWorkerWander0;
    worker->dam = va::kWorkerStrike0;
    worker->one = mk.one;
    worker->two = mk.two;
    worker->tree = mk.tree;
    worker->e1 = "berry_1";
    worker->e2 = "berry_2";
    worker->e3 = "seed_1";
    worker->e4 = "seed_2";
    worker->e5 = "carcass_1";
    worker->e6 = "carcass_2";
    worker->e7 = "carcass_spider_1";
    worker->e8 = "carcass_spider_2";
    pf::Object& crumb = e.create_template("et", {}, &mr);
    crumb.local_pos = {0, va::kCrumbAhead, 0};
    ui::sprite(crumb, "crumb", va::kCrumbSize, va::kCrumbSize, ui::kAnts);
    crumb.sprite->order = ui::kAnts + 1;
    crumb.set_active(false);
    worker->et = crumb.ref();

    auto* defender =
        ant(tags::kDefender, "defender", lay::kDefenders, kMeadow | lay::kEffects).add<unv>();
    defender->s = va::kDefenderWander0;
    defender->dam = va::kDefenderStrike0;
    defender->one = mk.one;
    defender->two = mk.two;
    defender->tree = mk.tree;

    // The hunter's behaviour comes with the expedition part.
    ant(tags::kHunter, "hunter", lay::kHunters,
        kMeadow | lay::kScouts | lay::kNests | lay::kEffects);
}

// The alarm zone: a circle around the anthill at (0,0), its badge above the
// hill and the meadow's music, calm or alarmed.
void build_alarm() {
    pf::Engine& e = pf::engine();
    pf::Object& zone = e.create("savm");
    ui::circle(zone, va::kAlarmRadius);
    zone.collider->layer = lay::kAreas;
    zone.collider->mask = lay::kInsects | lay::kAnts;
    zone.collider->tappable = false;
    auto* z = zone.add<savm>();

    pf::Object& badge = e.create("bocred");
    badge.set_pos({0, va::kAlarmMarkerY, 0});
    ui::sprite(badge, "alarm", va::kAlarmMarkerSize, va::kAlarmMarkerSize, ui::kMarkers);
    badge.set_active(false);
    z->bocred = badge.ref();

    // The world's music plays from here; the sound button mutes this source.
    pf::Object& music = e.create("music");
    music.audio = std::make_unique<pf::Audio>();
    music.audio->clip = "calm";
    music.audio->loop = true;
    music.audio->play_on_create = true;
    z->mi = music.ref();
    z->a = "alarm";
    z->b = "calm";
}

}  // namespace

void build_world_ants(pf::SceneBuild& b) {
    b.step([] {
        build_ants(build_markers());
        build_alarm();
    });
}

}  // namespace scenes

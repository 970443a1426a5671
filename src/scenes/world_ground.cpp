// The meadow itself: the ground, the hedge that borders it, the cover that
// hides what the scouts have not seen yet, and the camera that looks at it.
#include <string>

#include "base/names.hpp"
#include "platform/api.hpp"
#include "scenes/ui.hpp"
#include "scenes/values.hpp"
#include "scenes/world.hpp"

namespace scenes {

namespace {

namespace vm = values::meadow;

void build_ground() {
    pf::Engine& e = pf::engine();
    pf::Object& ground = e.create("ground");
    const int cols = int(2 * vm::kHalfWidth / vm::kGroundTile);
    const int rows = int(2 * vm::kHalfHeight / vm::kGroundTile);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            pf::Object& t = e.create("ground tile", {}, &ground);
            t.local_pos = {-vm::kHalfWidth + (c + 0.5f) * vm::kGroundTile,
                           -vm::kHalfHeight + (r + 0.5f) * vm::kGroundTile, 0};
            ui::sprite(t, "ground", vm::kGroundTile, vm::kGroundTile, ui::kGround);
        }
}

// Four long boxes just outside the meadow (tag "b"): whatever walks into them
// turns toward the anthill. The hedge pictures are drawn along them.
void build_border() {
    pf::Engine& e = pf::engine();
    pf::Object& border = e.create("border");
    const float d = vm::kBorderDepth;
    const float w = vm::kHalfWidth, h = vm::kHalfHeight;
    struct Side {
        const char* name;
        float x, y, half_w, half_h;
    };
    const Side sides[] = {
        {"border top", 0, h + d / 2, w + d, d / 2},
        {"border bottom", 0, -h - d / 2, w + d, d / 2},
        {"border left", -w - d / 2, 0, d / 2, h},
        {"border right", w + d / 2, 0, d / 2, h},
    };
    for (const Side& s : sides) {
        pf::Object& b = e.create(s.name, tags::kBorder, &border);
        b.local_pos = {s.x, s.y, 0};
        ui::box(b, s.half_w, s.half_h);
        b.collider->layer = layers::kAreas;
        b.collider->mask = layers::kAnts | layers::kInsects;
        b.collider->tappable = false;
        // Hedge tiles of the border's depth along the box.
        const int n = int(2 * (s.half_w > s.half_h ? s.half_w : s.half_h) / d);
        for (int i = 0; i < n; ++i) {
            pf::Object& t = e.create("hedge", {}, &b);
            const float along = -(n * d) / 2 + (i + 0.5f) * d;
            t.local_pos = s.half_w > s.half_h ? pf::Vec3{along, 0, 0} : pf::Vec3{0, along, 0};
            ui::sprite(t, "border", d, d, ui::kCover);
        }
    }
}

// The unexplored meadow: one piece per tile outside the starting area, named
// "akr (N)" from 0 without gaps, so the store's keys name them.
void build_cover() {
    pf::Engine& e = pf::engine();
    pf::Object& cover = e.create("cover");
    const float t = vm::kCoverTile;
    int n = 0;
    for (int r = 0; r < vm::kCoverRows; ++r)
        for (int c = 0; c < vm::kCoverCols; ++c) {
            if (vm::starts_open(c, r)) continue;
            const float x0 = -vm::kHalfWidth + c * t, y0 = -vm::kHalfHeight + r * t;
            pf::Object& p = e.create("akr (" + std::to_string(n++) + ")", tags::kCover, &cover);
            p.local_pos = {x0 + t / 2, y0 + t / 2, 0};
            ui::sprite(p, "cover", t, t, ui::kCover);
            ui::box(p, t / 2, t / 2);
            p.collider->layer = layers::kCover;
            p.collider->mask = layers::kAnts;
            p.collider->tappable = false;
            p.collider->blocks_taps = true;  // a hive under it cannot be marked
        }
}

void build_camera() {
    pf::Object& cam = pf::engine().create("Main Camera");
    cam.set_pos({0, 0, vm::kCameraZ});
    cam.camera = std::make_unique<pf::Camera>();
    cam.camera->ortho_size = vm::kCameraOrtho;
}

}  // namespace

void build_world_ground(pf::SceneBuild& b) {
    b.step([] {
        build_camera();
        build_ground();
        build_border();
    });
    b.step(build_cover);
}

}  // namespace scenes

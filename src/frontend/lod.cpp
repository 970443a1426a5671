/*
 * A routine requests the world scene on its first run, then copies the load progress to the slider
 * until loading is done.
 */
#include "frontend/lod.hpp"

#include "base/scene_number.hpp"

void lod::on_create() {
    started_ = false;
    pf::engine().start_routine(*this, [this] {
        pf::Engine& e = pf::engine();
        if (!started_) {
            started_ = true;
            e.load_scene_async(scenes::kWorld);
        }
        if (e.load_done()) return false;
        if (pf::Object* s = sl.get(); s && s->widget) s->widget->value = e.load_progress();
        return true;
    });
}

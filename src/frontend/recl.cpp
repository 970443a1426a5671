#include "frontend/recl.hpp"

#include "base/counts.hpp"
#include "frontend/advert.hpp"

void recl::on_create() {
    s = counts::up(pf::store_int("s"));
    pf::store_set("s", s);
    if (s < kEvery) return;
    s = 0;
    pf::store_set("s", 0);
    // The advert may end after this scene is gone: the result then finds no
    // behaviour and is only logged.
    advert::attempt([who = self()](pf::AdResult r) {
        if (pf::Object* o = who.get())
            if (recl* b = o->get<recl>()) return b->HandleShowResult(r);
        advert::log_result(r);
    });
}

void recl::HandleShowResult(pf::AdResult result) {
    advert::log_result(result);
}

// The colony's buttons: ordering and cancelling ants, the ant-count popup,
// pause and resume, the home panel, repair mode, the statistics panel and the
// anthill upgrades.
#include "colony/colony_util.hpp"
#include "colony/manager.hpp"
#include "colony/off.hpp"

using colony_util::sat_add;

void manager::order(int code) {
    Kind& k = kind(code);
    if (eat < k.price || colm >= 2000) return;
    int* slots[] = {&g1, &g2, &g3, &g4};
    int* slot = nullptr;
    for (int* s : slots) {
        if (*s == 0 || *s == code) {
            slot = s;
            break;
        }
    }
    // Each kind holds at most one slot, so one is always free; only a queue
    // full of stray codes from a damaged store has none, and then the order is
    // refused rather than paid for and never hatched.
    if (!slot) return;
    eat -= k.price;
    k.ordered = sat_add(k.ordered, 1);
    pf::store_set(rule(code).order_key, k.ordered);
    *slot = code;
}

void manager::cancel(int code) {
    Kind& k = kind(code);
    if (k.ordered <= 0) return;
    k.ordered -= 1;
    eat = sat_add(eat, k.price);
    if (k.ordered == 0) k.time = rule(code).cancel_time;
    pf::store_set(rule(code).order_key, k.ordered);
}

void manager::buy() {
    order(1);
}
void manager::buyr() {
    order(2);
}
void manager::buyv() {
    order(3);
}
void manager::buyh() {
    order(4);
}
void manager::mbuy() {
    cancel(1);
}
void manager::mbuyr() {
    cancel(2);
}
void manager::mbuyv() {
    cancel(3);
}
void manager::mbuyh() {
    cancel(4);
}

void manager::pm() {
    p1 = true;
    pf::show(panelm, true);
    // Rearms the panel's own timer, so pressing again while it is open gives the full display
    // time.
    if (pf::Object* o = panelm.get())
        if (auto* timer = o->get<::off>()) timer->t = static_cast<float>(timer->rel);
}

void manager::cpm() {
    p1 = false;
    pf::show(panelm, false);
}

void manager::pon() {
    timezapis = pf::timescale();
    pf::set_picture(img, pf::store_int("zvint") == 1 ? on : off);
    p1 = false;
    p2 = false;
    pf::show(gpanel, false);
    pf::show(panelm, false);
    pf::show(pkeys, pf::engine().keyboard);
    pf::show(panelpaus, true);
    pf::set_timescale(0);
    set_swipe(false);
    hold_music(true);
    pf::show(gameob, false);
    offgui = true;
}

void manager::poff() {
    pf::show(panelpaus, false);
    pf::set_timescale(timezapis);
    set_swipe(true);
    hold_music(false);
    pf::show(gameob, true);
    offgui = false;
}

void manager::homeopen() {
    if (pf::Object* h = home.get(); h && h->active()) {
        closem();
        return;
    }
    if (pf::Object* l = luch.get(); l && l->collider) l->collider->enabled = false;
    for (int code = 1; code <= 4; ++code) {
        Kind& k = kind(code);
        if (k.level > 1) {
            pf::set_text(k.lvlcaption, "3 LVL MAX");
            pf::set_text(k.pricecaption, "--");
        } else {
            pf::set_text(k.lvlcaption, "LVL " + std::to_string(sat_add(k.level, 1)));
            pf::set_text(k.pricecaption, std::to_string(k.upprice));
        }
    }
    // It opens at its top, at the orders, wherever it was last scrolled to.
    if (pf::Object* h = home.get())
        for (const pf::Ref& r : h->children())
            if (pf::Object* k = r.get(); k && k->widget && k->widget->scrolls)
                k->widget->scroll = 0;
    pf::show(home, true);
    pf::show(ps, false);
    pf::show(cl, true);
    offgui = true;
    openshop = true;
}

void manager::closem() {
    if (pf::Object* l = luch.get(); l && l->collider) l->collider->enabled = true;
    pf::show(panm, false);
    pf::show(ps, true);
    pf::show(cl, false);
    offgui = false;
    openshop = false;
}

void manager::recover() {
    if (recoverb) {
        recoverb = false;
        pf::set_text(recovert, "recovery anthill");
        pf::store_set("recov", 0);
    } else {
        recoverb = true;
        pf::store_set("recov", 1);
        pf::set_text(recovert, "cancel recovery");
    }
}

void manager::openstat() {
    pf::show(gpanel, !p2);
    p2 = !p2;
}

void manager::closestat() {
    pf::show(gpanel, false);
    p2 = false;
}

void manager::homeup() {
    // Food equal to the price is enough, leaving eat at 0.
    if (eat < kHomeUpPrice) return;
    eat -= kHomeUpPrice;
    apply_home_level(2);
}

void manager::homeup2() {
    if (eat < kHomeUp2Price) return;
    eat -= kHomeUp2Price;
    apply_home_level(3);
}

#include "frontend/TECH.hpp"

void TECH::on_create() {
    if (pf::store_int("newgame78") == 0) {
        times = pf::timescale();
        show_page(col);
        pf::show(tt, true);
        pf::store_set("newgame78", 1);
    }
}

void TECH::openteach() {
    times = pf::timescale();
    show_page(col);
    pf::show(tt, true);
}

void TECH::next() {
    col += 1;
    if (col < kPages)
        show_page(col);
    else
        close();
}

void TECH::prev() {
    if (col <= 0) return;
    col -= 1;
    show_page(col);
}

void TECH::close() {
    // A pause that came while the page was open (the window lost its focus)
    // holds: closing gives back the speed only to a game that still runs.
    if (!(pf::timescale() == 0 && times != 0)) pf::set_timescale(times);
    show_page(0);
    col = 0;
    pf::show(tt, false);
}

// The page goes on the panel's image: the panel itself when it is one, else
// its first image child. A screen held upright gets the page drawn for it.
void TECH::show_page(int index) {
    if (index < 0 || size_t(index) >= s.size()) return;
    pf::Object* panel = tt.get();
    if (!panel) return;
    const pf::Engine& e = pf::engine();
    const bool upright = e.ui_width() < e.ui_height() * kUpright;
    const std::string& picture = upright && size_t(index) < st.size() && !st[size_t(index)].empty()
                                     ? st[size_t(index)]
                                     : s[size_t(index)];
    if (panel->widget && panel->widget->kind == pf::Widget::Kind::Image) {
        panel->widget->picture = picture;
        return;
    }
    for (const pf::Ref& c : panel->children()) {
        pf::Object* o = c.get();
        if (o && o->widget && o->widget->kind == pf::Widget::Kind::Image) {
            o->widget->picture = picture;
            return;
        }
    }
}

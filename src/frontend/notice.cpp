/*
 * Asks the store again every frame, so the text follows a changed reason and hides once saving
 * works.
 */
#include "frontend/notice.hpp"

void notice::on_create() {
    refresh();
}

void notice::on_tick() {
    refresh();
}

void notice::refresh() {
    const std::string why = pf::store_unsaved();
    pf::show(t, !why.empty());
    if (!why.empty()) pf::set_text(t, "Progress can't be saved: " + why);
}

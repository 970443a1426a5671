/*
 * Re-reads the store's state at creation and on every tick, then rewrites or hides one text
 * widget; a save failure takes precedence over the `keeping` messages, and an empty text hides the
 * widget.
 */
#include "frontend/notice.hpp"

void notice::on_create() {
    refresh();
}

void notice::on_tick() {
    refresh();
}

void notice::refresh() {
    const pf::StoreCause why = pf::store_unsaved();
    std::string text;
    if (why != pf::StoreCause::none)
        text = "Progress can't be saved: " + std::string(pf::said(why));
    else if (keeping && pf::store_keeping() == pf::Store::Keeping::browser)
        text = "Saved in this browser";
    else if (keeping && pf::store_keeping() == pf::Store::Keeping::browser_may_clear)
        text = "This browser may clear the save: export it to keep it";
    pf::show(t, !text.empty());
    if (!text.empty()) pf::set_text(t, text);
}

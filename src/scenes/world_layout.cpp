// The world scene's interface arranged for the screen it is on, made last,
// once every part has made its widgets: the HUD held to the screen's corners
// and edges, the home panel as one block per ant kind (side by side where
// there is room, stacked on a phone held upright, scrolling where the blocks
// are taller than the screen), and every other panel as a column that fits
// the screen's shorter side.
//
// [SECTION] sizes and the helpers every part uses
// [SECTION] the HUD
// [SECTION] the ant-count popup
// [SECTION] the home panel
// [SECTION] the columns
#include <algorithm>
#include <string>

#include "scenes/arrange.hpp"
#include "scenes/values.hpp"
#include "scenes/world.hpp"

namespace scenes {

namespace {

using ui::kGap;
using ui::kMargin;
using ui::Place;

// ---------------------------------------------------------------------------
// [SECTION] sizes and the helpers every part uses
// ---------------------------------------------------------------------------

constexpr float kSquare = 56;        // the HUD's square icon buttons
constexpr float kWideHud = 640;      // from this width the counters stand side by side
constexpr float kTopBarWideW = 420;  // and their bar is this wide
constexpr float kRecoverH = 52;      // the repair toggle under the counters
constexpr float kBottomBarW = 296;   // the button bar in the bottom right corner
constexpr float kBottomBarH = 68;
constexpr float kShopColumnH = 300;                       // the shop bar as a column of its entries
constexpr const char* kShopPages[] = {"p1", "p2", "p3"};  // the pages the shop opens
constexpr float kBlockMinW = 288;  // a kind's block on the home panel: its two stat
                                   // columns are 16-unit text at least 140 wide
constexpr float kBlockH = 286;
constexpr float kGoalLineMinW = 300;    // the next goal's line beside the repair toggle, at least
constexpr float kRepairNoteW = 420;     // repair's notice beside its toggle, one line
constexpr float kRepairNoteMinW = 220;  // at the narrowest

pf::Object* find(const char* name) {
    return pf::engine().find_any(name);
}

void put(const char* name, Place p) {
    if (pf::Object* o = find(name)) ui::place(*o, p);
}

// The counters' bar: its height on this width.
float top_bar_h(float w) {
    return w >= kWideHud ? 56 : 72;
}
// Where the HUD under the counters starts.
float below_bar(float w) {
    return kMargin + top_bar_h(w) + kGap;
}
// Where the shop's band starts: under the repair toggle's place.
float shop_band_top(float w) {
    return below_bar(w) + kRecoverH + kGap;
}

// ---------------------------------------------------------------------------
// [SECTION] the HUD
// ---------------------------------------------------------------------------

void arrange_top_bar(pf::Object& gameob) {
    ui::on_reflow(gameob, [](pf::Object&, float w, float) {
        const bool wide = w >= kWideHud;
        // The three square buttons of the top right corner leave it the rest.
        const float bw = wide ? kTopBarWideW : w - 2 * kMargin - 3 * kSquare - 2 * 6 - kGap;
        const float bh = top_bar_h(w);
        put("top bar", {kMargin, kMargin, bw, bh});
        if (wide) {
            put("eatt", {16, 8, 190, 40});
            put("colmt", {216, 8, 190, 40});
        } else {
            put("eatt", {8, 4, bw - 16, 32});
            put("colmt", {8, 36, bw - 16, 32});
        }
    });
}

// The raid banner: between the counts and the buttons at the top where there
// is room for it, else across the screen under them (under the repair
// toggle and its notice), leaving the minimap's column of buttons at the right free on a
// phone and starting beside the shop where the shop stands at its height.
void arrange_banner(float w, float h, const Place& shop, float down) {
    namespace vf = values::frontend;
    constexpr float kBannerW = 400, kBannerH = 56;
    if (w >= vf::kAlertWideRoom) {
        // In the middle, or just beside the counters where the middle would reach them.
        const float x = std::max((w - kBannerW) / 2, kMargin + kTopBarWideW + kGap);
        put("raid_alert", {x, kMargin, kBannerW, kBannerH});
        return;
    }
    const float y = (w < vf::kAlertTallHud ? 150 : 140) + down;
    const float right = w - kMargin - (vf::minimap_compact(w, h) ? 66 : 0);
    const bool beside_shop = y < shop.y + shop.h && shop.y < y + kBannerH;
    const float x = beside_shop ? shop.x + shop.w + kGap : kMargin;
    put("raid_alert", {x, y, right - x, kBannerH});
}

void arrange_shop(float w, float h, float banner_down) {
    pf::Object* bar = find("shop");
    if (!bar) return;
    const float top = shop_band_top(w);
    // The button bar keeps the bottom right corner; a narrow screen has it
    // under the shop too.
    const bool under_bar = w - kMargin - kBottomBarW < kMargin + 300;
    // Where the minimap has the bottom left corner, the shop keeps above it
    // (also while it is folded away, so the shop stays where it was).
    namespace vf = values::frontend;
    const float map_room = vf::minimap_compact(w, h) ? 0 : vf::kMinimapH + kMargin + kGap;
    const float bottom = std::max(under_bar ? kBottomBarH + kMargin + kGap : kMargin, map_room);
    const float band = h - top - bottom;
    // A phone held upright keeps the meadow's middle, where the anthill
    // stands, clear: its shop sits two by two over the button bar.
    const bool upright = w < kWideHud && h > w;
    const bool as_column = !upright && band >= kShopColumnH;
    float sw, sh, y;
    if (as_column) {
        sw = 160;
        sh = kShopColumnH;
        put("shop title", {10, 6, 140, 30});
        put("bt1", {10, 42, 140, 52});
        put("bt2", {10, 102, 140, 52});
        put("bt3", {10, 162, 140, 52});
        put("btexit", {10, 230, 140, 52});
        put("btclose", {10, 42, 140, 52});
        y = top + std::max(0.0f, (band - sh) / 2);
    } else {
        // The four entries two by two.
        sw = 286;
        sh = 160;
        put("shop title", {10, 4, 266, 30});
        put("bt1", {10, 40, 128, 52});
        put("bt2", {148, 40, 128, 52});
        put("bt3", {10, 100, 128, 52});
        put("btexit", {148, 100, 128, 52});
        put("btclose", {10, 40, 128, 52});
        y = upright ? h - bottom - sh : top + std::max(0.0f, (band - sh) / 2);
    }
    // While one of its pages is open the shop shows only its title and
    // "Back": it keeps its top edge level with the page beside it, or its
    // bottom edge over the button bar on a phone held upright.
    const bool page_open =
        std::any_of(std::begin(kShopPages), std::end(kShopPages), [](const char* name) {
            pf::Object* p = find(name);
            return p && p->active_self();
        });
    if (page_open) {
        const float shut = (as_column ? 42 : 40) + 52 + 10;
        if (upright) y += sh - shut;
        sh = shut;
    }
    ui::place(*bar, {kMargin, y, sw, sh});
    arrange_banner(w, h, {kMargin, y, sw, sh}, banner_down);

    // The sub-panels open beside the bar, level with it where they fit
    // beside it, from under the top right buttons on a short screen, or over
    // the bar across the screen on one held upright.
    const float x = upright ? kMargin : kMargin + sw + kGap;
    for (const char* name : kShopPages) {
        pf::Object* p = find(name);
        if (!p) continue;
        ui::Column c;
        c.max_w = std::min(420.0f, w - x - kMargin);
        c.pad = 14;
        ui::column(*p, c.max_w + 2 * kMargin, h, c);
        pf::Widget& pw = *p->widget;
        pw.x = upright ? (w - pw.w) / 2 : x;
        if (upright)
            pw.y = std::max(below_bar(w), y - kGap - pw.h);
        else if (as_column)
            pw.y = std::clamp(y, below_bar(w), std::max(below_bar(w), h - kMargin - pw.h));
        else
            pw.y = below_bar(w);
    }
}

void arrange_hud(pf::Object& ps) {
    ui::on_reflow(ps, [](pf::Object&, float w, float h) {
        // The square buttons of the top right corner.
        put("zv", {-kMargin - kSquare, kMargin, kSquare, kSquare, 1, 0});
        put("clctimerazrab", {-kMargin - 2 * kSquare - 6, kMargin, kSquare, kSquare, 1, 0});
        put("openteach", {-kMargin - 3 * kSquare - 12, kMargin, kSquare, kSquare, 1, 0});
        // The repair toggle under the counters.
        const float toggle_w = std::min(260.0f, w - 2 * kMargin);
        put("recoverob", {kMargin, below_bar(w), toggle_w, kRecoverH});
        // The next goal in the same row: beside the repair toggle where there
        // is room, else in its place while it is hidden (it steps aside while
        // the toggle shows), clear of the minimap's buttons on a small screen.
        const float right =
            w - kMargin - (values::frontend::minimap_compact(w, h) ? kSquare + kGap : 0);
        pf::Object* toggle = find("recoverob");
        const bool damaged = toggle && toggle->active_self();
        const float beside = kMargin + toggle_w + kGap;
        // While repair takes the food, its notice: beside the toggle where
        // there is room, else in a strip of its own under it.
        pf::Object* note = find("recover note");
        const bool repairing = damaged && note && note->active_self();
        const bool note_beside = right - beside >= kRepairNoteMinW;
        float after = beside;
        if (note_beside) {
            const float nw = std::min(kRepairNoteW, right - beside);
            put("recover note", {beside, below_bar(w), nw, kRecoverH});
            if (repairing) after = beside + nw + kGap;
        } else {
            // As wide as the toggle over it, the two read as one.
            put("recover note", {kMargin, below_bar(w) + kRecoverH + kGap,
                                 std::min(toggle_w, right - kMargin), kRecoverH});
        }
        const float x = damaged && right - after >= kGoalLineMinW ? after : kMargin;
        put("goal_next", {x, below_bar(w), std::min(420.0f, right - x), kRecoverH});
        // The button bar in the bottom right corner.
        put("ps bar",
            {-kMargin - kBottomBarW, -kMargin - kBottomBarH, kBottomBarW, kBottomBarH, 1, 1});
        const char* row[] = {"homeopen", "pm", "openstat", "pon"};
        for (int i = 0; i < 4; ++i)
            put(row[i], {-kMargin - kBottomBarW + 8 + 72.0f * float(i), -kMargin - kBottomBarH + 8,
                         64, 52, 1, 1});
        arrange_shop(w, h, repairing && !note_beside ? kRecoverH + kGap : 0);
    });
}

// ---------------------------------------------------------------------------
// [SECTION] the ant-count popup
// ---------------------------------------------------------------------------

void arrange_popup(pf::Object& panelm) {
    ui::on_reflow(panelm, [](pf::Object& self, float w, float h) {
        const float room = h - (kMargin + kBottomBarH + kGap) - (kMargin + kSquare + kGap);
        const char* rows[] = {"mt", "mrt", "mvt", "mht"};
        if (room >= 220) {
            // Above the button bar's ant button that opens it.
            ui::place(self, {-kMargin - 230, -kMargin - kBottomBarH - kGap - 220, 230, 220, 1, 1});
            for (int i = 0; i < 4; ++i) put(rows[i], {14, 14 + 40.0f * float(i), 200, 36});
            put("cpm", {170, 166, 50, 48});
        } else {
            // A short screen: the four counts two by two, the close button beside them.
            const float pw = std::min(440.0f, w - 2 * kMargin);
            const float tw = (pw - 14 * 2 - 50 - 2 * kGap) / 2;
            ui::place(self, {-kMargin - pw, -kMargin - kBottomBarH - kGap - 100, pw, 100, 1, 1});
            for (int i = 0; i < 4; ++i)
                put(rows[i], {14 + float(i % 2) * (tw + kGap), 12 + float(i / 2) * 40, tw, 36});
            put("cpm", {pw - 14 - 50, 26, 50, 48});
        }
    });
}

// ---------------------------------------------------------------------------
// [SECTION] the home panel
// ---------------------------------------------------------------------------

struct Block {
    const char* label;
    const char* price;
    const char* cancel;
    const char* ordered;
    const char* buy;
    const char* hatch;
    const char* stats;
    const char* next;
    const char* level;
    const char* upprice;
    const char* upgrade;
    const char* timer;
};
const Block kBlocks[4] = {
    {"Scout label", "tcenam", "mbuy", "dst", "buy", "ss", "st2", "upst2", "tuplvlm", "tlvlclm",
     "lvlupm", "suplvlm"},
    {"Worker label", "tcenar", "mbuyr", "dmt", "buyr", "sr", "st1", "upst1", "tuplvlr", "tlvlcr",
     "lvlupr", "suplvlr"},
    {"Defender label", "tcenav", "mbuyv", "dvt", "buyv", "sv", "st3", "upst3", "tuplvlv", "tlvlcv",
     "lvlupv", "suplvlv"},
    {"Hunter label", "tcenah", "mbuyh", "dht", "buyh", "sh", "st4", "upst4", "tuplvlh", "tlvlch",
     "lvluph", "suplvlh"},
};

// A block's own captions, made once: what the numbers beside them are.
void caption(pf::Object& body, const std::string& name, const char* words, int align) {
    pf::Object& t = ui::text(name, {0, 0, 10, 10}, words, &body, 16, true, align);
    t.widget->color = 0xc9d4b8ff;
}

void place_block(const Block& b, int k, float x, float y, float bw) {
    const float half = (bw - kGap) / 2;
    const std::string n = std::to_string(k);
    put(b.label, {x, y, bw - 150, 32});
    put(("price caption " + n).c_str(), {x + bw - 150, y + 4, 72, 28});
    put(b.price, {x + bw - 74, y, 74, 32});
    put(b.cancel, {x, y + 40, 56, 48});
    put(b.ordered, {x + 58, y + 44, 54, 40});
    put(b.buy, {x + 114, y + 40, 56, 48});
    put(("hatch caption " + n).c_str(), {x + 180, y + 36, bw - 180, 22});
    put(b.hatch, {x + 180, y + 60, bw - 180, 20});
    put(("now caption " + n).c_str(), {x, y + 96, half, 22});
    put(("next caption " + n).c_str(), {x + half + kGap, y + 96, half, 22});
    put(b.stats, {x, y + 120, half, 64});
    put(b.next, {x + half + kGap, y + 120, half, 64});
    put(b.level, {x, y + 190, half, 28});
    put(b.upprice, {x + half + kGap, y + 190, half, 28});
    put(b.upgrade, {x, y + 222, bw, 48});
    put(b.timer, {x, y + 276, bw, 10});
}

void arrange_home(pf::Engine& e, pf::Object& home) {
    // The kinds' blocks and the anthill's offer scroll in a body under the
    // title and the close button, which stay.
    pf::Object& body = e.create("home body", {}, &home);
    body.widget = std::make_unique<pf::Widget>();
    body.widget->kind = pf::Widget::Kind::Panel;
    body.widget->scrolls = true;
    std::vector<pf::Object*> kids;
    for (const pf::Ref& r : home.children())
        if (pf::Object* k = r.get(); k && k != &body) kids.push_back(k);
    for (pf::Object* k : kids) {
        const std::string& n = k->name();
        if (n == "home title" || n == "cl") continue;
        // The table's column heads give way to each block's own captions.
        if (n.rfind("col ", 0) == 0) {
            k->set_active(false);
            continue;
        }
        e.set_parent(*k, &body);
    }
    for (int k = 0; k < 4; ++k) {
        const std::string n = std::to_string(k);
        caption(body, "price caption " + n, "Price", 1);
        caption(body, "hatch caption " + n, "Hatching", -1);
        caption(body, "now caption " + n, "Now", -1);
        caption(body, "next caption " + n, "Next level", -1);
    }

    ui::on_reflow(home, [](pf::Object& self, float w, float h) {
        const float top = below_bar(w);
        const float pw = std::min(1400.0f, w - 2 * kMargin);
        const float pad = 16, inner = pw - 2 * pad;
        const int cols = std::clamp(int((inner + 12) / (kBlockMinW + 12)), 1, 4);
        const int rows = (4 + cols - 1) / cols;
        const float bw = (inner - 12 * float(cols - 1)) / float(cols);
        put("home title", {20, 10, pw - 100, 40});
        put("cl", {pw - 70, 8, 56, 56});
        for (int k = 0; k < 4; ++k)
            place_block(kBlocks[k], k, pad + float(k % cols) * (bw + 12),
                        8 + float(k / cols) * (kBlockH + 16), bw);
        // The anthill's next level under the blocks.
        float y = 8 + float(rows) * (kBlockH + 16);
        float offer_h = 0;
        for (const char* name : {"panelhome1", "panelhome2"}) {
            pf::Object* p = find(name);
            if (!p) continue;
            ui::Column c;
            c.max_w = std::min(640.0f, inner);
            c.pad = 14;
            ui::column(*p, c.max_w + 2 * kMargin, 10000, c);
            p->widget->x = pad;
            p->widget->y = y;
            offer_h = std::max(offer_h, p->widget->h);
        }
        put("gone", {pad, y, std::min(640.0f, inner), 60});
        const float content = y + std::max(offer_h, 60.0f) + pad;
        const float room = h - top - kMargin;
        const float ph = std::min(64 + content, room);
        ui::place(self, {kMargin, top, pw, ph});
        if (pf::Object* b = find("home body")) {
            ui::place(*b, {0, 64, pw, ph - 64});
            b->widget->content_h = content;
        }
    });
}

// ---------------------------------------------------------------------------
// [SECTION] the columns
// ---------------------------------------------------------------------------

void as_column(const char* name, ui::Column c) {
    if (pf::Object* p = find(name)) ui::arrange_as_column(*p, c);
}

}  // namespace

void build_world_layout(pf::SceneBuild& b) {
    b.step([] {
        pf::Engine& e = pf::engine();
        if (pf::Object* g = find("gameob")) arrange_top_bar(*g);
        if (pf::Object* ps = find("ps")) arrange_hud(*ps);
        if (pf::Object* m = find("panelm")) arrange_popup(*m);
        if (pf::Object* home = find("home")) arrange_home(e, *home);

        // Centred under the top right corner's buttons, which are drawn over them.
        ui::Column modal;
        modal.keep_top = kSquare + kGap;
        as_column("gpanel", modal);
        as_column("gameover", modal);
        as_column("panelatac2", modal);
        as_column("panelatac", modal);
        as_column("textpred", modal);
        if (pf::Object* pause = find("panelpaus")) {
            // The desktop keys go last, under the panel's buttons.
            if (pf::Object* keys = find("pause keys")) e.set_parent(*keys, pause);
            ui::Column c;  // the HUD is hidden while paused
            c.max_w = 460;
            c.skip_hidden = true;  // the saving notice makes room only while it shows
            ui::arrange_as_column(*pause, c);
        }
        // The muster panel under the top right corner's buttons.
        ui::Column muster;
        muster.max_w = 320;
        muster.pad = 14;
        muster.ax = 1;
        muster.ay = 0;
        muster.keep_top = kSquare + kGap;
        as_column("panr", muster);
    });
}

}  // namespace scenes

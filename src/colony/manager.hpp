// The anthill's manager, on the scene object "mi": the colony's food store,
// hit points, live ants of each kind, the hatching queue and its timers, the
// food spawner, ant and anthill upgrades, repair mode, the health bar and every
// panel of the in-game interface that shows them. Ants and insects find "mi"
// and read and write these fields directly.
#pragma once

#include <string>

#include "platform/api.hpp"
#include "platform/clear_place.hpp"
#include "scenes/values.hpp"

struct manager : pf::Script<manager> {
    static constexpr const char* kType = "manager";

    // ---- economy and population ----
    int eat = 0;  // food store, food units; set to 0 when found below 0
    int hp = 0;   // anthill hit points; not capped at maxp; game over below 1
    int maxp =
        values::colony::kMaxHp1;  // scene: anthill maximum hit points (level 1; 100, 120 above)
    int colm = 0;                 // live ants of all four kinds together
    int col =
        values::colony::kFoodItems0;  // colony food items alive (not stored; scene start value)
    int maxcol = values::colony::kMaxFoodItems;  // scene: no food item is made while col >= maxcol
    int max = values::colony::kSpawnMax;  // scene: exclusive upper bound of the spawner's draw, s
    float sp = values::colony::kSpawnFirst;  // seconds until the food spawner's next attempt
    int rand = 0;                            // last kind draw of the food spawner, 1 to 4
    int mall = 0;                            // ants hatched in this game (stored under "mall")

    // ---- hatching (kind codes 1 scout, 2 worker, 3 defender, 4 hunter, 0 empty) ----
    int g1 = 0, g2 = 0, g3 = 0, g4 = 0;  // hatching queue, g1 the head

    // ---- one record per ant kind ----
    /// One ant kind's share of the colony: its live and ordered ants, its
    /// hatching, the price of one ant, its level and upgrade, its template
    /// and the widgets that show them. The store and the scenario runner know
    /// each field by the kind's own name (fields(): "colr", "dm", "cenar",
    /// "lvlr", "upmr", ...).
    struct Kind {
        int live = 0;          // live ants of the kind
        int ordered = 0;       // ants ordered, not yet hatched (store "ds", "dm", "dv", "dh")
        float time = 0;        // seconds left until the next one hatches
        float rtime = 0;       // hatch duration, s
        int price = 0;         // food price of one ant
        int level = 0;         // level 0..2
        int running = 0;       // 1 while the kind's upgrade runs
        float uptimer = 0;     // upgrade timer, seconds of scaled time left
        int upbase = 0;        // scene: base doubled for the next upgrade, s
        int upprice = 0;       // food price of the next upgrade
        pf::Ref tpl;           // the kind's template; its fields are the kind's current stats
        pf::Ref upslider;      // slider: the upgrade timer
        pf::Ref lvlcaption;    // text: the level caption
        pf::Ref pricecaption;  // text: the next upgrade's price
        pf::Ref stats;         // text: the kind's current stats
        pf::Ref preview;       // text: the upgrade's preview
    };
    /// A kind as the scene starts it: hatching in `hatch` seconds, one ant for
    /// `price` food, the first upgrade for `upprice` food over `upbase` s doubled.
    static Kind at_start(float hatch, int price, int upbase, int upprice) {
        Kind k;
        k.time = k.rtime = hatch;
        k.price = price;
        k.upbase = upbase;
        k.upprice = upprice;
        return k;
    }
    Kind scouts = at_start(values::colony::kHatchScout1, values::colony::kPriceScout0,
                           values::colony::kUpgradeBaseScout, values::colony::kUpgradePriceScout);
    Kind workers =
        at_start(values::colony::kHatchWorker1, values::colony::kPriceWorker0,
                 values::colony::kUpgradeBaseWorker, values::colony::kUpgradePriceWorker);
    Kind defenders =
        at_start(values::colony::kHatchDefender1, values::colony::kPriceDefender0,
                 values::colony::kUpgradeBaseDefender, values::colony::kUpgradePriceDefender);
    Kind hunters =
        at_start(values::colony::kHatchHunter1, values::colony::kPriceHunter0,
                 values::colony::kUpgradeBaseHunter, values::colony::kUpgradePriceHunter);
    /// The record of kind `code` (1 scout, 2 worker, 3 defender, 4 hunter;
    /// any other code: the hunters, as the kind-to-field map has it).
    Kind& kind(int code);
    int onofflvlup = 0;  // 1 while any kind upgrade runs (one at a time)

    // ---- anthill level and repair ----
    int lvlhome = 0;        // anthill level: 2, 3; any other value means level 1
    bool recoverb = false;  // repair mode: deliveries raise hp while hp < maxp
    bool antreid = false;   // expedition gathering: hunters reaching the anthill are counted

    // ---- interface state ----
    bool openshop = false;  // the home panel is open: order counts and sliders refreshed
    bool offgui = false;    // suppresses the health bar
    float timezapis = 1;    // time scale saved at pause, restored on resume
    float gtime = 0;        // play time, seconds of real time (store "gtime")

    // ---- interface references (scene) ----
    pf::Ref home;        // home panel (prices, orders, hatch sliders, upgrades)
    pf::Ref panm;        // hidden when the home panel closes
    pf::Ref ps;          // hidden while the home panel is open
    pf::Ref cl;          // the home panel's close control, shown while it is open
    pf::Ref luch;        // anthill entrance; its box collider is off while the home panel is open
    pf::Ref panelm;      // ant-count popup, carries `off`
    pf::Ref gpanel;      // statistics panel
    pf::Ref panelpaus;   // pause panel
    pf::Ref gameob;      // in-game interface root
    pf::Ref gameover;    // game-over panel
    pf::Ref recoverob;   // repair toggle, shown exactly while hp < maxp
    pf::Ref recovern;    // notice that repair takes all the food, shown while it does
    pf::Ref panelhome1;  // offer of the first anthill upgrade
    pf::Ref panelhome2;  // offer of the second anthill upgrade
    pf::Ref gone;        // sign shown when both anthill upgrades are done
    pf::Ref cam;         // camera object carrying `swipe` (disabled during pause and game over)
    pf::Ref reid;        // carries `raid`, whose colraid is the raid number
    pf::Ref events;      // carries `antreid` (expedition organiser)
    pf::Ref TEACH;       // tutorial page; while active the health bar is not drawn
    pf::Ref tochk;       // world anchor above which the health bar is drawn
    pf::Ref camer;       // world camera: turns tochk's position into a screen point
    pf::Ref panelatac, panelatac2, textpred;  // expedition panels and warning
    pf::Ref mash;                             // colony food template (three chances in four)
    pf::Ref jag;                              // colony food template (one chance in four)
    pf::Ref eatt;                             // text "eat:" + eat
    pf::Ref colmt;                            // text "ANT:" + colm
    pf::Ref mt, mrt, mvt, mht;  // texts: live scouts, workers, defenders, hunters (popup)
    pf::Ref tgtime, tdedall, teatall, tdadedall, treid;  // statistics texts
    pf::Ref tcenam, tcenar, tcenav, tcenah;  // texts: price of one scout, worker, defender, hunter
    pf::Ref dst, dmt, dvt, dht;              // texts: ordered scouts, workers, defenders, hunters
    pf::Ref ss, sr, sv, sh;                  // sliders: hatch progress per kind (max = duration)
    pf::Ref recovert;                        // caption of the repair toggle
    pf::Ref img;                             // image: sound state on the pause panel
    pf::Ref pkeys;  // the desktop keys on the pause panel, shown only where there is a keyboard
    std::string on = "icon_sound_on";    // picture for sound on
    std::string off = "icon_sound_off";  // picture for sound off
    std::string lvlv2 = "anthill_2";     // the anthill's picture at level 2
    std::string lvlv3 = "anthill_3";     // the anthill's picture at level 3
    std::string helth = "health_fill";   // fill texture of the health bar

    // ---- hooks ----
    void on_create() override;                 // restores the colony from the store
    void on_gui() override;                    // the health bar
    void on_stay(pf::Object& other) override;  // ants arriving at the anthill
    void on_tick() override;                   // the colony's clock
    void fields(pf::FieldVisitor& v) override;
    void handlers(pf::HandlerVisitor& h) override;

    // ---- button handlers ----
    void buy();                                // order one scout
    void buyr();                               // order one worker
    void buyv();                               // order one defender
    void buyh();                               // order one hunter
    void mbuy();                               // cancel one scout order
    void mbuyr();                              // cancel one worker order
    void mbuyv();                              // cancel one defender order
    void mbuyh();                              // cancel one hunter order
    void pm();                                 // show the ant-count popup
    void cpm();                                // hide the ant-count popup
    void pon();                                // pause
    void poff();                               // resume
    void homeopen();                           // open (or close, if open) the home panel
    void closem();                             // close the home panel
    void recover();                            // switch repair mode
    void openstat();                           // toggle the statistics panel
    void closestat();                          // close the statistics panel
    void homeup();                             // anthill to level 2 (kHomeUpPrice food)
    void homeup2();                            // anthill to level 3 (kHomeUp2Price food)
    static constexpr int kHomeUpPrice = 200;   // the anthill's level 2
    static constexpr int kHomeUp2Price = 500;  // and level 3
    void lvlupm();                             // buy the next scout level
    void lvlupr();                             // buy the next worker level
    void lvlupv();                             // buy the next defender level
    void lvluph();                             // buy the next hunter level
    void clcpanelatac();    // expedition: the attack panel, or the no-hunter notice
    void closepanelatac();  // expedition: hides the attack panel and the no-hunter notice
    void textprv();         // expedition: the notice that an expedition is under way

    // ---- the level table (also applied by the snapshot reader at start-up) ----
    /// What one kind at one level carries: template stats, price of one ant, texts.
    struct LevelRow {
        float speed;          // template speed, world units per second
        int hp;               // template hit points (scouts: none, 0)
        int damage;           // dammag (worker) / dammage (defender, hunter); 0: not written
        int eatdamm;          // worker: food per bite and load (other kinds: 0)
        int price;            // price of one ant of the kind
        const char* stats;    // stats text; null at level 0 (the scene's text stays)
        const char* preview;  // preview text; null at level 0
    };
    /// The row of kind (1 scout .. 4 hunter) at level (0..2), or null outside the table.
    static const LevelRow* level_row(int kind, int level);
    /// Writes the row of `level` on the kind's template behaviour (and lvl), the
    /// price of one ant and the stats and preview texts. Levels outside 0..2 do nothing.
    void apply_level(int kind, int level);

    // ---- the anthill-level table ----
    /// Applies the row of anthill level 2 or 3 (durations, countdowns, slider
    /// maxima, maxp, offers, picture). Other levels change nothing.
    void apply_home_level(int level);

  private:
    bool p1 = false;           // the ant-count texts are refreshed every frame
    bool p2 = false;           // the statistics panel is open; its texts are refreshed every frame
    int hpseen = 0;            // hit points when the bar was last drawn
    float hurt = 0;            // seconds of real time the bar still pulses after a loss
    pf::ClearPlace bar_place;  // where the bar stands, clear of the interface
    static constexpr float kHurtSeconds = 1.5f;

    // What a kind's record does not hold: the store key of its order count
    // and the countdown after its last order is cancelled.
    struct KindRule {
        const char* order_key;
        float cancel_time;  // s
    };
    static KindRule rule(int code);

    void order(int code);
    void cancel(int code);
    void lvlup(int code);
    void upgrade_step();
    void hatch_step();
    void spawn_food();
    void statistics();
    void set_swipe(bool on);
    void hold_music(bool held);  // the tune stops where it is on the pause panel
};

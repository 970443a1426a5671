// Every scene value of the game in one place: the tuning numbers, sizes and
// places the rules leave to the scene. Each value has a one-line reason.
// One section per subsystem; the scene builders read from here only.
#pragma once

#include <cstdint>

namespace values {

// ---------------------------------------------------------------------------
// The meadow
// ---------------------------------------------------------------------------
namespace meadow {
inline constexpr float kHalfWidth = 100;  // the meadow spans x -100..100: room for a long game
inline constexpr float kHalfHeight = 50;  // and y -50..50; the camera pans to ±95, ±45
inline constexpr float kCoverTile =
    4;  // a cover piece is 4 x 4 units: a scout clears one per touch
inline constexpr float kOpenHalfWidth = 16;   // the meadow a new colony sees: x -16..16 around the
inline constexpr float kOpenHalfHeight = 14;  // anthill, y -14..14 (tile edges), about one screen
inline constexpr float kGroundTile = 10;      // the ground picture repeats every 10 units
inline constexpr float kBorderDepth = 4;      // the hedge around the meadow is 4 units deep
inline constexpr float kKeepHalfWidth =
    kHalfWidth + kBorderDepth;  // a place read back from a save lies within the meadow and its
inline constexpr float kKeepHalfHeight =
    kHalfHeight + kBorderDepth;  // hedge; one further off comes back to the hedge's outer edge
inline constexpr float kCameraZ = -10;     // the world camera looks down from z -10
inline constexpr float kCameraOrtho = 10;  // and shows 20 units of meadow top to bottom

// The cover tiles the meadow in kCoverTile squares, counted row by row from
// the bottom left; the squares of the starting area have none.
inline constexpr int kCoverCols = int(2 * kHalfWidth / kCoverTile);
inline constexpr int kCoverRows = int(2 * kHalfHeight / kCoverTile);
/// Whether the square in column `c`, row `r` lies in the starting area.
constexpr bool starts_open(int c, int r) {
    const float x0 = -kHalfWidth + c * kCoverTile, y0 = -kHalfHeight + r * kCoverTile;
    return x0 >= -kOpenHalfWidth && x0 + kCoverTile <= kOpenHalfWidth && y0 >= -kOpenHalfHeight &&
           y0 + kCoverTile <= kOpenHalfHeight;
}
/// The cover pieces of the tiling.
constexpr int cover_pieces() {
    int n = 0;
    for (int r = 0; r < kCoverRows; ++r)
        for (int c = 0; c < kCoverCols; ++c)
            if (!starts_open(c, r)) ++n;
    return n;
}
// The cover pieces are "akr (0)" .. "akr (kCoverPieceLast)", without gaps; the
// new game and the world's start-up clear exactly these numbers.
inline constexpr int kCoverPieces = cover_pieces();
inline constexpr int kCoverPieceLast = kCoverPieces - 1;
}  // namespace meadow

// ---------------------------------------------------------------------------
// Colony
// ---------------------------------------------------------------------------
namespace colony {
// Anthill level 1: a new game's 80 hit points are a whole anthill, below level 2's 100.
inline constexpr int kMaxHp1 = 80;
// Level-1 hatch times, slower than level 2's 8, 5, 12, 15 s.
inline constexpr float kHatchScout1 = 10;     // scouts are few and never die
inline constexpr float kHatchWorker1 = 6;     // workers stay the quickest: the colony lives on them
inline constexpr float kHatchDefender1 = 15;  // a fighter takes a while to raise
inline constexpr float kHatchHunter1 = 18;    // the strongest ant takes the longest
// Level-0 prices of one ant, below level 1's 8, 4, 15, 20.
inline constexpr int kPriceScout0 = 6;      // two scouts come with the colony; more are a luxury
inline constexpr int kPriceWorker0 = 3;     // a worker pays itself back after two or three loads
inline constexpr int kPriceDefender0 = 10;  // the first defenders before the first raid at 100 s
inline constexpr int kPriceHunter0 = 15;    // hunters are a mid-game buy
// First upgrade prices: reachable from the starting 50 food within a few minutes.
inline constexpr int kUpgradePriceScout = 30;     // cheap: faster scouts find food sooner
inline constexpr int kUpgradePriceWorker = 40;    // better loads speed up everything else
inline constexpr int kUpgradePriceDefender = 60;  // after the first raids
inline constexpr int kUpgradePriceHunter = 80;    // hunters come last
// Upgrade duration bases (the first timers of a new game are 30, 40, 70, 100 s).
inline constexpr int kUpgradeBaseScout = 30;     // the second scout upgrade lasts 60 s
inline constexpr int kUpgradeBaseWorker = 40;    // 80 s
inline constexpr int kUpgradeBaseDefender = 70;  // 140 s
inline constexpr int kUpgradeBaseHunter = 100;   // 200 s
inline constexpr int kFoodItems0 = 0;            // no spawned food lies on the meadow at the start
inline constexpr int kMaxFoodItems = 20;         // enough to feed a growing colony, not a carpet
inline constexpr int kSpawnMax = 10;             // a food attempt every 2 to 9 s of game time
inline constexpr float kSpawnFirst = 3;          // the first item shows up soon after the start
inline constexpr int kPopupSeconds = 3;     // the ant-count popup stays 3 s of game time (2 s real)
inline constexpr float kTriggerRadius = 3;  // the anthill's arrival area, world units
inline constexpr float kAnthillSize = 8;    // the anthill's sprite, world units
inline constexpr float kBarAnchorY = 2.4f;  // the health bar stands this far above the anthill:
                                            // over its mound, under the alarm badge
inline constexpr uint32_t kRepairNoteColor = 0xffd27aff;  // warm: the food is going elsewhere
// The highest cover-piece number the new game resets and the world clears:
// exactly the meadow's last piece, so every "akr (N)" is covered.
inline constexpr int kCoverPieceLast = meadow::kCoverPieceLast;
}  // namespace colony

// ---------------------------------------------------------------------------
// Food
// ---------------------------------------------------------------------------
namespace food {
inline constexpr int kBerryHp =
    6;  // a berry feeds six bites of a level-0 worker (restarts set it too)
inline constexpr int kSeedHp = 15;        // a seed is the rarer, richer find
inline constexpr int kCarcassHp = 10;     // a bee or bedbug carcass
inline constexpr int kSpiderHp = 20;      // a spider is a feast
inline constexpr int kHoneycombHp = 60;   // a fallen hive's comb feeds the colony for a long while
inline constexpr float kItemSize = 1.2f;  // food pictures are a little bigger than an ant
inline constexpr float kItemRadius = 0.5f;       // and are touched anywhere on the picture
inline constexpr float kCarcassSize = 1.4f;      // a carcass is the size of the insect it was
inline constexpr float kHoneycombSize = 2.5f;    // a honeycomb is a big, easy-to-find store
inline constexpr float kHoneycombRadius = 1.1f;  // touched across most of its picture
}  // namespace food

// ---------------------------------------------------------------------------
// Ants
// ---------------------------------------------------------------------------
namespace ants {
inline constexpr float kSize = 0.8f;        // an ant's picture, world units
inline constexpr float kRadius = 0.35f;     // its body, for contacts
inline constexpr float kScoutWander0 = 2;   // a new scout walks straight out for 2 s first
inline constexpr float kWorkerWander0 = 2;  // so does a new worker
inline constexpr float kWorkerStrike0 = 1;  // a worker's first blow lands 1 s into its first fight
inline constexpr float kDefenderWander0 = 3;  // a new defender walks out a bit further
inline constexpr float kDefenderStrike0 = 1;  // its first blow lands 1 s into its first fight
inline constexpr float kMarkerSize = 0.8f;    // the hit numbers, readable at the default zoom
inline constexpr float kCrumbSize = 0.35f;    // the carried crumb sits between the mandibles
inline constexpr float kCrumbAhead = 0.4f;    // this far ahead of the worker's centre
inline constexpr float kAlarmRadius =
    12;  // the alarm zone: a defender's short patrol around the hill
inline constexpr float kAlarmMarkerY = 5;        // the alarm badge floats above the anthill
inline constexpr float kAlarmMarkerSize = 1.5f;  // big enough to catch the eye
}  // namespace ants

// ---------------------------------------------------------------------------
// Enemies
// ---------------------------------------------------------------------------
namespace enemies {
// Insects. The manual's cards show the bee, the spider, the bedbug and the hostile ant with
// these numbers.
inline constexpr float kBeeSpeed = 1;            // a bee flies a little faster than a worker walks
inline constexpr int kBeeHp = 5;                 // a lone defender needs a few strikes for one bee
inline constexpr float kBedbugSpeed = 1.5f;      // bedbugs scuttle in ahead of the wave
inline constexpr int kBedbugHp = 5;              // as tough as a bee
inline constexpr float kBigBedbugSpeed = 1.1f;   // the big bedbug is slower than the small one
inline constexpr int kBigBedbugHp = 6;           // a little tougher: its blast is its weapon
inline constexpr float kSpiderSpeed = 0.8f;      // spiders creep
inline constexpr int kSpiderHp = 10;             // but take twice a bee's beating
inline constexpr float kHostileAntSpeed = 0.8f;  // a rival soldier walks like a hunter
inline constexpr int kHostileAntHp = 12;         // and outlasts a lone defender's first fights
inline constexpr float kFirstStrike =
    2;  // a new insect strikes 2 s into its first fight, as a bee between blows
inline constexpr int kFirstWander = 5;         // a new wanderer walks 5 s before its first turn
inline constexpr int kBigBedbugStat = 0;       // the big bedbug roams until something sends it home
inline constexpr int kHostileAntStat = 3;      // a rival ant comes straight for the anthill
inline constexpr float kInsectSize = 1.2f;     // sprite size of a bee, bedbug or hostile ant
inline constexpr float kBigBedbugSize = 1.6f;  // the big bedbug stands out
inline constexpr float kSpiderSize = 1.8f;     // legs spread wide
inline constexpr float kInsectRadius = 0.5f;   // contact circle of the small insects
inline constexpr float kBigInsectRadius = 0.7f;  // of the big bedbug and the spider

// Raid director.
inline constexpr float kBedbugTimer0 = 240;  // no big bedbug while the young colony finds its feet
inline constexpr float kHostileTimer0 = 40;  // a hostile ant may come after 40 s
inline constexpr float kSpawnInsetX = 8;  // spawn points stand 8 units inside the east/west edges
inline constexpr float kSpawnInsetY = 6;  // and 6 inside the north/south edges, off the border
inline constexpr float kWaveSpread = 22;  // the widest wave reaches 22 units east of its point

// Nests.
inline constexpr int kHiveHp = 100;         // a new hive takes two full sieges' worth of strikes
inline constexpr float kHiveFirstBee = 60;  // a new hive lets out its first bee after a minute
inline constexpr float kHiveSize = 5;       // hive sprite, world units
inline constexpr float kHiveRadius = 2.5f;  // hunters touch the hive anywhere on its sprite
inline constexpr float kNestX = -70;        // the spider nest lies in the meadow's north-west
inline constexpr float kNestY = 32;
inline constexpr float kNestSize = 6;  // nest sprite, world units

// Swarms.
inline constexpr int kSwarmSpeed = 4;    // a swarm crosses the meadow in half a minute
inline constexpr float kSwarmWait = 10;  // it hangs 10 s at its new place before it settles
inline constexpr float kSwarmSize = 4;   // swarm sprite, world units
inline constexpr float kSwarmFps = 6;    // the cloud's bees shift six times a second
inline constexpr float kLaunchX = 95;    // swarms start from the meadow's four corners
inline constexpr float kLaunchY = 45;
inline constexpr float kFirstHiveX = 55;  // the first hive is a good walk east of the anthill
inline constexpr float kFirstHiveY = 25;

// Blasts and markers.
inline constexpr float kBlastLife = 0.5f;  // a stink burst hangs for half a second
inline constexpr float kBlastRadius =
    0.3f;                                  // it catches the struck ant and only ants pressed to it
inline constexpr float kBlastSize = 1.2f;  // blast sprite, world units: a puff over the struck ant
}  // namespace enemies

// ---------------------------------------------------------------------------
// Expedition
// ---------------------------------------------------------------------------
namespace expedition {
inline constexpr float kGatherX = 7;   // the gathering point lies beside the anthill, clear of
inline constexpr float kGatherY = -7;  // its contact area, so waiting hunters are not recounted
inline constexpr float kHunterWander0 = 2;  // a new hunter walks straight out for 2 s first
inline constexpr float kHunterStrike0 = 1;  // its first strike lands 1 s into its first fight
inline constexpr float kHunterTurn0 = 2;    // the wait at the gathering point turns every 2 s
inline constexpr int kHunterHeadings0 = 0;  // a new hunter starts counting headings from 0
inline constexpr int kHunterStatz0 = 0;     // and has no fight to go back to: it wanders after one
inline constexpr float kHiveTapRadius = 2.5f;  // a hive is tapped anywhere on its 5-unit sprite
inline constexpr int kNoticeSeconds = 3;       // the marching notice fades after 3 s of game time
}  // namespace expedition

// ---------------------------------------------------------------------------
// Front end
// ---------------------------------------------------------------------------
namespace frontend {
// The menu comes this long after the game's start (a page's counts from the
// browser's navigation, so its load is part of it), short enough not to make
// anyone wait; a phone that needs most of it to show the title keeps the
// title up at least a moment from its first frame, so it is seen.
inline constexpr float kSplashSeconds = 1.2f;
inline constexpr float kSplashLeast = 0.5f;
inline constexpr float kBackToMenuSeconds =
    0.3f;  // a closed manual fades back to the menu almost at once
inline constexpr float kEntranceHalf =
    1.5f;  // the entrance's tap area is the anthill's middle 3 x 3 units
inline constexpr bool kMouseSwipe = true;  // on the desktop the mouse drags the meadow too
inline constexpr int kManualCards = 12;    // one card per ant, insect and food of the book
inline constexpr int kManualMaxStr =
    2 * (kManualCards - 1);                   // next stops on the last card's spread (left page 20)
inline constexpr bool kWipeStore = false;     // saves survive: the wipe switch is for test builds
inline constexpr float kMinimapRoomW = 720;   // the minimap has a corner to itself from this
inline constexpr float kMinimapRoomH = 600;   // screen size on (layout units)
inline constexpr float kMinimapW = 248;       // where it has a corner, the bottom left: a
inline constexpr float kMinimapH = 124;       // half as tall as wide, as the meadow is
inline constexpr float kMinimapSmallW = 208;  // below it, a phone's: folded at first, opened
inline constexpr float kMinimapSmallH = 104;  // beside its buttons under the top right corner
// A screen too small to spare the minimap a corner (a phone, either way round).
inline constexpr bool minimap_compact(float w, float h) {
    return w < kMinimapRoomW || h < kMinimapRoomH;
}
inline constexpr float kAlertWideRoom =
    1100;  // the raid banner fits between the top counts and buttons from this width on
inline constexpr float kAlertTallHud =
    640;  // below this width the counts stand one over the other, and the banner lower
inline constexpr uint32_t kAlertColor =
    0x8c2a1ef2;  // the raid banner: a warning red, not a panel's green
inline constexpr float kRaidHintLead =
    40;  // seconds of game time before a new game's first raid its warning shows: time to
         // open the anthill and order a defender before the bees come
inline constexpr float kPanelSettle =
    0.6f;  // real seconds a panel that appears by itself (game over) takes no press: a tap
           // meant for what stood there before does not land on it
}  // namespace frontend

// ---------------------------------------------------------------------------
// Snapshot
// ---------------------------------------------------------------------------
namespace carry {
// How long the note of an export or an import shows, in seconds of real time.
inline constexpr float kNoteSeconds = 6;
}  // namespace carry

namespace snapshot {
inline constexpr int kSliderBaseScout =
    colony::kUpgradeBaseScout;  // a restored upgrade slider spans what the upgrade lasts
inline constexpr int kSliderBaseWorker = colony::kUpgradeBaseWorker;      // the same for workers
inline constexpr int kSliderBaseDefender = colony::kUpgradeBaseDefender;  // for defenders
inline constexpr int kSliderBaseHunter = colony::kUpgradeBaseHunter;      // for hunters
inline constexpr int kMostRecords =
    5000;  // a long game has a few hundred objects of a kind; a damaged count stops here
inline constexpr float kStartRotation = 0;  // food and carcasses come back upright
}  // namespace snapshot

}  // namespace values

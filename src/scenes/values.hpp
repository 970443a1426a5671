// Every scene value of the game in one place: the tuning numbers, sizes and
// places the rules leave to the scene. Each value has a one-line reason.
// One section per subsystem; the scene builders read from here only.
#pragma once

namespace values {

// ---------------------------------------------------------------------------
// The meadow
// ---------------------------------------------------------------------------
namespace meadow {
inline constexpr float kHalfWidth = 100;  // the meadow spans x -100..100: room for a long game
inline constexpr float kHalfHeight = 50;  // and y -50..50; the camera pans to ±95, ±45
}  // namespace meadow

// ---------------------------------------------------------------------------
// Colony
// ---------------------------------------------------------------------------
namespace colony {
inline constexpr int kMaxHp1 =
    80;  // level-1 anthill: a new game's 80 hp is a whole anthill, below level 2's 100
inline constexpr float kHatchScout1 =
    10;  // level-1 hatch times are slower than level 2's 8, 5, 12, 15 s
inline constexpr float kHatchWorker1 = 6;     // workers stay the quickest: the colony lives on them
inline constexpr float kHatchDefender1 = 15;  // a fighter takes a while to raise
inline constexpr float kHatchHunter1 = 18;    // the strongest ant takes the longest
inline constexpr int kPriceScout0 = 6;        // level-0 prices sit below level 1's 8, 4, 15, 20
inline constexpr int kPriceWorker0 = 3;       // a worker pays itself back after two or three loads
inline constexpr int kPriceDefender0 =
    10;  // one early defender costs what a raid of one bee is worth holding off
inline constexpr int kPriceHunter0 = 15;  // hunters are a mid-game buy
inline constexpr int kUpgradePriceScout =
    30;  // first upgrades reachable from 50 food within minutes
inline constexpr int kUpgradePriceWorker =
    40;  // workers first: better loads speed up everything else
inline constexpr int kUpgradePriceDefender = 60;  // after the first raids
inline constexpr int kUpgradePriceHunter = 80;    // hunters come last
inline constexpr int kUpgradeBaseScout = 30;      // the second upgrade lasts twice the base: 60 s
inline constexpr int kUpgradeBaseWorker = 40;     // 80 s
inline constexpr int kUpgradeBaseDefender = 70;   // 140 s
inline constexpr int kUpgradeBaseHunter = 100;    // 200 s
inline constexpr int kFoodItems0 = 0;  // no spawned food lies on the meadow when the scene starts
inline constexpr int kMaxFoodItems =
    20;                                  // enough food to feed a growing colony, not a carpet of it
inline constexpr int kSpawnMax = 10;     // a food attempt every 2 to 9 s of game time
inline constexpr float kSpawnFirst = 3;  // the first item shows up soon after the start
inline constexpr int kPopupSeconds = 3;  // the ant-count popup stays 3 s of game time (2 s real)
inline constexpr float kTriggerRadius = 3;  // the anthill's contact area, world units
inline constexpr float kAnthillSize = 8;    // the anthill's sprite, world units
inline constexpr float kBarAnchorY =
    5;  // the health bar floats this far above the anthill's centre
// The highest cover-piece number the new game resets and the world clears:
// it must cover every "akr (N)" piece the ground part lays.
inline constexpr int kCoverPieceLast = 199;
}  // namespace colony

// ---------------------------------------------------------------------------
// Food
// ---------------------------------------------------------------------------
namespace food {}

// ---------------------------------------------------------------------------
// Ants
// ---------------------------------------------------------------------------
namespace ants {}

// ---------------------------------------------------------------------------
// Enemies
// ---------------------------------------------------------------------------
namespace enemies {}

// ---------------------------------------------------------------------------
// Expedition
// ---------------------------------------------------------------------------
namespace expedition {
inline constexpr float kGatherX = 7;  // the gathering point lies beside the anthill, clear of
inline constexpr float kGatherY = -7;  // its contact area, so waiting hunters are not recounted
inline constexpr float kHunterWander0 = 2;  // a new hunter walks straight out for 2 s first
inline constexpr float kHunterStrike0 = 1;  // its first strike lands 1 s into its first fight
inline constexpr float kHunterTurn0 = 2;    // the wait at the gathering point turns every 2 s
inline constexpr int kHunterHeadings0 = 0;  // a new hunter starts counting headings from 0
inline constexpr int kHunterStatz0 = 0;     // and has no fight to go back to: it wanders after one
inline constexpr float kHiveTapRadius = 2.5f;  // a hive is tapped anywhere on its 5-unit sprite
inline constexpr int kNoticeSeconds = 3;  // the marching notice fades after 3 s of game time
}  // namespace expedition

// ---------------------------------------------------------------------------
// Front end
// ---------------------------------------------------------------------------
namespace frontend {
inline constexpr float kSplashSeconds =
    2.5f;  // the title stays long enough to be seen, short enough not to make anyone wait
inline constexpr float kBackToMenuSeconds =
    0.3f;  // a closed manual fades back to the menu almost at once
inline constexpr float kEntranceHalf =
    1.5f;  // the entrance's tap area is the anthill's middle 3 x 3 units
inline constexpr bool kMouseSwipe = true;  // on the desktop the mouse drags the meadow too
inline constexpr int kManualCards = 11;    // one card per ant, insect and food of the book
inline constexpr int kManualMaxStr =
    2 * (kManualCards - 1);  // next stops on the last card's spread (left page 20)
inline constexpr bool kWipeStore = false;  // saves survive: the wipe switch is for test builds
}  // namespace frontend

// ---------------------------------------------------------------------------
// Snapshot
// ---------------------------------------------------------------------------
namespace snapshot {}

}  // namespace values

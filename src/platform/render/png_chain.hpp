// The pictures of the web build: every SVG asset drawn by librsvg into a
// short chain of PNGs at the sizes a phone draws it, listed in pictures.txt,
// and the home-screen icons. The web front draws from them
// (librsvg does not build for the browser).
#pragma once

#include <map>
#include <string>
#include <vector>

namespace pf::render {

/// The largest long side of a chain, pixels.
constexpr int kChainLargest = 1024;
/// A picture whose largest size on screen is not known starts its chain here.
constexpr int kChainUnknown = 256;

/// The most pixels (long side) a picture covers on screen: as a sprite of
/// the meadow at the closest zoom, and in the interface (0: never); and the
/// fewest the interface draws it at on the smallest phone (0: not known).
struct PictureNeed {
    float sprite = 0, widget = 0;
    float least = 0;
};
using PictureNeeds = std::map<std::string, PictureNeed>;

/// The long sides of a picture's chain: from `largest` pixels (the most it
/// covers on a phone's screen; at most kChainLargest), halving while the
/// next is still at least a third of that (the widest zoom is three times
/// the closest), so that a phone draws every zoom from a larger picture
/// scaled down by at most two; a smaller screen averages the smallest down.
std::vector<int> chain_sides(float largest);
/// The chain of a picture drawn both in the meadow and in the interface: the
/// sprite's chain, and above it the interface's size when that is larger (a
/// creature in the manual is drawn far larger than on the meadow, and only
/// there, so the sizes between the two are never drawn). A picture of the
/// interface alone that every phone draws at least as large as its largest
/// PNG (a tutorial page, as large as the screen) is that PNG alone.
std::vector<int> chain_sides(const PictureNeed& need);

/// Writes the chains of every SVG in `asset_dir` and the icons into `out_dir`
/// (made if missing). `needs` holds the most pixels each picture covers on
/// screen; pictures missing from it are sized like the picture whose name
/// shares the longest start with theirs. False with a message when a picture
/// cannot be written.
bool write_png_chains(const std::string& asset_dir, const std::string& out_dir,
                      const PictureNeeds& needs, std::string* error);

}  // namespace pf::render

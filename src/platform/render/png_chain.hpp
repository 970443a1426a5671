// The pictures of the web build: every SVG asset drawn by librsvg into a
// chain of PNGs, each half the size of the one before, listed in
// pictures.txt, and the home-screen icons. The web front draws from them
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

/// The long sides of a picture's chain: from `largest` pixels (the most it
/// covers on screen; at most kChainLargest), halving down to a third of that
/// (the widest zoom is three times the closest), and one more, so that every
/// zoom is drawn from a larger picture scaled down.
std::vector<int> chain_sides(float largest);

/// Writes the chains of every SVG in `asset_dir` and the icons into `out_dir`
/// (made if missing). `largest` holds the most pixels each picture covers on
/// screen (long side); pictures missing from it are sized like the picture
/// whose name shares the longest start with theirs. False with a message
/// when a picture cannot be written.
bool write_png_chains(const std::string& asset_dir, const std::string& out_dir,
                      const std::map<std::string, float>& largest, std::string* error);

}  // namespace pf::render

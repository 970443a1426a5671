// The web's pictures: librsvg does not build for the browser, so the native
// build turns every SVG into a short chain of PNGs (`antmeadow pictures`,
// listed in pictures.txt). A picture is drawn from the smallest PNG of its
// chain that is at least as large as asked, averaged down to the exact size,
// so it looks as the desktop's picture drawn straight from the SVG.
#pragma once

#include <memory>
#include <string>

#include "platform/render/pictures.hpp"

namespace pf::render {

/// The pictures of the PNG chains in `dir`.
std::unique_ptr<PictureSource> png_pictures(const std::string& dir);

}  // namespace pf::render

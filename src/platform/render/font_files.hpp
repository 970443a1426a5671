// The game's two faces of DejaVu Sans, found through fontconfig so any
// installed copy serves; ANTMEADOW_FONTS names a folder holding
// DejaVuSans.ttf and DejaVuSans-Bold.ttf instead.
#pragma once

#include <string>

namespace pf::render {

struct FontFiles {
    std::string regular, bold;  ///< paths of the two .ttf files
};

/// The regular and bold faces in `dir`, by DejaVu's own file names.
FontFiles fonts_in(const std::string& dir);

/// The game's fonts: ANTMEADOW_FONTS when set; else DejaVu Sans as fontconfig
/// knows it, then Debian's DejaVu folder, then fontconfig's nearest sans face
/// (the game keeps its text in whatever face is there).
FontFiles font_files();

}  // namespace pf::render

// The web front draws its pictures from the PNG chains of its data file.
#include "platform/web/png_source.hpp"

namespace pf::render {

std::unique_ptr<PictureSource> picture_source(const std::string& asset_dir) {
    return png_pictures(asset_dir);
}

}  // namespace pf::render

#include "platform/render/font_files.hpp"

#include <fontconfig/fontconfig.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace pf::render {

namespace {

constexpr const char* kDebianDejaVu = "/usr/share/fonts/truetype/dejavu";

bool is_file(const std::string& path) {
    std::error_code ec;
    return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

// The file fontconfig picks for `pattern`; with `family`, only a face of that
// family at the asked weight counts.
std::string match(FcConfig* c, const char* pattern, const char* family, bool bold) {
    FcPattern* p = FcNameParse(reinterpret_cast<const FcChar8*>(pattern));
    if (!p) return {};
    FcConfigSubstitute(c, p, FcMatchPattern);
    FcDefaultSubstitute(p);
    FcResult res = FcResultNoMatch;
    FcPattern* m = FcFontMatch(c, p, &res);
    FcPatternDestroy(p);
    if (!m) return {};
    std::string out;
    FcChar8* file = nullptr;
    FcChar8* fam = nullptr;
    int weight = 0;
    bool fits = !family || (FcPatternGetString(m, FC_FAMILY, 0, &fam) == FcResultMatch &&
                            std::string(reinterpret_cast<char*>(fam)) == family &&
                            FcPatternGetInteger(m, FC_WEIGHT, 0, &weight) == FcResultMatch &&
                            (weight >= FC_WEIGHT_BOLD) == bold);
    if (fits && FcPatternGetString(m, FC_FILE, 0, &file) == FcResultMatch)
        out = reinterpret_cast<char*>(file);
    FcPatternDestroy(m);
    return is_file(out) ? out : std::string();
}

std::string face(FcConfig* c, bool bold, const std::string& debian) {
    std::string f = match(c, bold ? "DejaVu Sans:bold" : "DejaVu Sans", "DejaVu Sans", bold);
    if (f.empty() && is_file(debian)) f = debian;
    if (f.empty()) f = match(c, bold ? "sans-serif:bold" : "sans-serif", nullptr, bold);
    return f.empty() ? debian : f;  // Text names the missing file
}

// Asks a configuration of its own, freed afterwards, so that the lookup
// leaves nothing of fontconfig behind.
FontFiles look_up() {
    FontFiles debian = fonts_in(kDebianDejaVu);
    FcConfig* c = FcInitLoadConfigAndFonts();
    if (!c) return debian;
    FontFiles found{face(c, false, debian.regular), face(c, true, debian.bold)};
    FcConfigDestroy(c);
    return found;
}

}  // namespace

FontFiles fonts_in(const std::string& dir) {
    return {dir + "/DejaVuSans.ttf", dir + "/DejaVuSans-Bold.ttf"};
}

FontFiles font_files() {
    if (const char* d = std::getenv("ANTMEADOW_FONTS"); d && *d) return fonts_in(d);
    static const FontFiles found = look_up();  // fonts do not move while the game runs
    return found;
}

}  // namespace pf::render

/*
 * Finds where an export goes and which file an import reads, both in one folder, and hands the two
 * out as callbacks. An import passes the most recently written save to the engine.
 */
#include "platform/render/save_folder.hpp"

#include <ctime>
#include <filesystem>

#include "platform/engine.hpp"

namespace pf::render {

namespace {

constexpr const char* kExtension = ".save";

// Local time to the second, 17 characters, so two exports within one second get the same path.
std::string stamp() {
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%d-%H%M%S", &tm);
    return buf;
}

// The newest save file in the folder, or "".
std::string newest(const std::string& folder) {
    namespace fs = std::filesystem;
    // A folder that cannot be opened gives an empty loop, and so "".
    std::error_code ec;
    std::string best;
    fs::file_time_type best_time{};
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        if (!entry.is_regular_file(ec) || entry.path().extension() != kExtension) continue;
        const auto t = entry.last_write_time(ec);
        if (ec) continue;
        // On equal times the file met first stays.
        if (best.empty() || t > best_time) {
            best = entry.path().string();
            best_time = t;
        }
    }
    return best;
}

}  // namespace

SaveFiles save_folder(Engine& engine, const std::string& folder) {
    SaveFiles f;
    if (folder.empty()) return f;
    f.export_path = [folder] { return folder + "antmeadow-" + stamp() + kExtension; };
    f.exported = [](const std::string& path) { return "Saved as " + path; };
    // Holds the engine by reference, so the engine must outlive the callbacks. An empty result
    // means a file was handed over.
    f.pick = [&engine, folder]() -> std::string {
        const std::string file = newest(folder);
        if (file.empty())
            return "No save file to import: put one (a " + std::string(kExtension) + " file) in " +
                   folder;
        engine.take_save_file(file);
        return {};
    };
    return f;
}

}  // namespace pf::render

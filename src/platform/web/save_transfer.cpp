#include "platform/web/save_transfer.hpp"

#include <emscripten.h>

#include <string>

#include "platform/engine.hpp"

// The browser's own code, kept as written (a C++ formatter would break it).
// clang-format off

// The save at `path` offered as a download named after the day. False when
// the browser would not make one.
EM_JS(int, js_download_save, (const char* path), {
    try {
        const data = FS.readFile(UTF8ToString(path));
        const url = URL.createObjectURL(new Blob([data], { type: "application/octet-stream" }));
        const a = document.createElement("a");
        a.href = url;
        a.download = "antmeadow-" + new Date().toISOString().slice(0, 10) + ".save";
        document.body.appendChild(a);
        a.click();
        a.remove();
        setTimeout(() => URL.revokeObjectURL(url), 60000);
        return 1;
    } catch (e) {
        console.warn("the save could not be downloaded: " + e);
        return 0;
    }
});

// The browser's file picker; the file chosen is copied to `path` and handed
// to the game. A player who closes the picker changes nothing.
EM_JS(int, js_pick_save, (const char* where), {
    const path = UTF8ToString(where);
    let input = document.getElementById("import-file");
    if (!input) {
        input = document.createElement("input");
        input.type = "file";
        input.id = "import-file";
        input.accept = ".save,application/octet-stream";
        input.hidden = true;
        document.body.appendChild(input);
    }
    input.value = "";
    input.onchange = () => {
        const file = input.files && input.files[0];
        if (!file) return;
        file.arrayBuffer().then((buffer) => {
            FS.writeFile(path, new Uint8Array(buffer));
            Module.ccall("antmeadow_import", null, ["string"], [path]);
        }, (e) => console.warn("the save could not be read: " + e));
    };
    try {
        input.click();
        return 1;
    } catch (e) {
        return 0;
    }
});

// clang-format on

namespace pf::web {

namespace {

Engine* importer = nullptr;

constexpr const char* kExportPath = "/tmp/antmeadow-export.save";
constexpr const char* kImportPath = "/tmp/antmeadow-import.save";

}  // namespace

SaveFiles page_save_files(Engine& engine) {
    importer = &engine;
    SaveFiles f;
    f.export_path = [] { return std::string(kExportPath); };
    f.exported = [](const std::string& path) -> std::string {
        if (!js_download_save(path.c_str())) return "The browser would not download the save";
        return "The save is in your downloads";
    };
    f.pick = []() -> std::string {
        if (!js_pick_save(kImportPath)) return "The browser would not open a file";
        return {};
    };
    return f;
}

}  // namespace pf::web

extern "C" {

/// A save file the player picked, copied into the page's files at `path`.
EMSCRIPTEN_KEEPALIVE void antmeadow_import(const char* path) {
    if (pf::web::importer) pf::web::importer->take_save_file(path);
}
}

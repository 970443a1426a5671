// The desktop's pictures: the SVG assets themselves, drawn by librsvg at
// whatever size the renderer asks for.
#include <librsvg/rsvg.h>

#include <map>

#include "platform/render/pictures.hpp"

namespace pf::render {

namespace {

// Holds one parsed document per stem, with the size used to scale it. open() must succeed for a
// stem before draw() can render it. Each handle in docs_ is owned here and released when replaced
// or on destruction.
class SvgSource : public PictureSource {
  public:
    explicit SvgSource(std::string dir) : dir_(std::move(dir)) {}
    ~SvgSource() override {
        for (auto& [name, h] : docs_) g_object_unref(h);
    }

    bool open(const std::string& stem, double& w, double& h, std::string& why) override {
        GError* err = nullptr;
        RsvgHandle* doc = rsvg_handle_new_from_file((dir_ + "/" + stem + ".svg").c_str(), &err);
        if (!doc) {
            why = err ? err->message : "cannot be read";
            if (err) g_error_free(err);
            return false;
        }
        gdouble iw = 0, ih = 0;
        // The pixel size is preferred. A document sized in percentages has none, so the view box's
        // width and height serve instead; if that is missing too, w and h keep the values the
        // caller passed in.
        if (rsvg_handle_get_intrinsic_size_in_pixels(doc, &iw, &ih) && iw > 0 && ih > 0) {
            w = iw;
            h = ih;
        } else {
            gboolean has_w, has_h, has_vb;
            RsvgLength lw, lh;
            RsvgRectangle vb;
            rsvg_handle_get_intrinsic_dimensions(doc, &has_w, &lw, &has_h, &lh, &has_vb, &vb);
            if (has_vb && vb.width > 0 && vb.height > 0) {
                w = vb.width;
                h = vb.height;
            }
        }
        // Opening a stem again replaces its document, so the old handle is released before the map
        // entry is overwritten.
        if (auto it = docs_.find(stem); it != docs_.end()) g_object_unref(it->second);
        docs_[stem] = doc;
        sizes_[stem] = {w, h};
        return true;
    }

    bool draw(const std::string& stem, int bw, int bh, std::vector<uint32_t>& px,
              std::string& why) override {
        auto it = docs_.find(stem);
        if (it == docs_.end()) {
            why = "not opened";
            return false;
        }
        auto [w, h] = sizes_[stem];
        cairo_surface_t* surf = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, bw, bh);
        cairo_t* cr = cairo_create(surf);
        // Maps document units to the bitmap, each axis on its own: a 100 x 50 picture drawn at 200
        // x 200 is scaled by 2 across and 4 down. The viewport below therefore stays in document
        // units.
        cairo_scale(cr, bw / w, bh / h);
        RsvgRectangle view{0, 0, w, h};
        GError* err = nullptr;
        bool ok = rsvg_handle_render_document(it->second, cr, &view, &err);
        if (!ok) {
            why = err ? err->message : "librsvg failed";
            if (err) g_error_free(err);
        }
        cairo_destroy(cr);
        // Pending drawing must reach the surface's memory before its bytes are read directly.
        cairo_surface_flush(surf);
        // Rows may be padded, so the stride is passed along. The pixels are copied out before the
        // surface is destroyed, and px is filled even when rendering failed; only the result tells
        // the two apart.
        px = straight_pixels(cairo_image_surface_get_data(surf), bw, bh,
                             cairo_image_surface_get_stride(surf));
        cairo_surface_destroy(surf);
        return ok;
    }

  private:
    std::string dir_;
    std::map<std::string, RsvgHandle*> docs_;
    std::map<std::string, std::pair<double, double>> sizes_;
};

}  // namespace

std::unique_ptr<PictureSource> picture_source(const std::string& asset_dir) {
    return std::make_unique<SvgSource>(asset_dir);
}

}  // namespace pf::render

// Fontconfig (which librsvg uses for the text inside pictures) keeps its font
// cache until the process ends, and D-Bus its connection: no leaks of ours.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n"
           "leak:libdbus-1.so\n";  // SDL's session bus connection, kept for the process
}

/*
 * Draws an SVG source's sprites and saves each as a PNG, a sidecar and a double-size PNG.
 * RasteriseSvg groups the sprites by the set of names they show, asks the source for one document
 * per set, draws that page at both scales and cuts the sprites out of the two surfaces with crop.
 * Smart pointers own the librsvg and cairo objects. The first fault ends the run and leaves the
 * files already written in place.
 */
#include "tools/artgen/SvgRaster.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <memory>

namespace artgen {
namespace fs = std::filesystem;
namespace {

struct HandleFree {
    void operator()(RsvgHandle* h) const { g_object_unref(h); }
};
using Handle = std::unique_ptr<RsvgHandle, HandleFree>;
struct SurfaceFree {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceFree>;

// Frees e, so a caller must not use it afterwards; the callers here return at once.
std::string takeMessage(GError* e) {
    std::string m = e ? e->message : "unknown error";
    if (e) g_error_free(e);
    return m;
}

// The whole page drawn at `scale` pixels a unit; nullptr with error on a fault.
Surface drawPage(RsvgHandle* handle, const RsvgRectangle& page, int scale, std::string& error) {
    // The size is rounded up before it is scaled, which keeps the second page exactly twice the
    // first: a width of 100.4 gives 101 and 202, where rounding last would give 201.
    Surface out(cairo_image_surface_create(CAIRO_FORMAT_ARGB32,
                                           static_cast<int>(std::ceil(page.width)) * scale,
                                           static_cast<int>(std::ceil(page.height)) * scale));
    cairo_t* cr = cairo_create(out.get());
    cairo_scale(cr, scale, scale);
    GError* err = nullptr;
    const bool drawn = rsvg_handle_render_document(handle, cr, &page, &err);
    cairo_destroy(cr);
    if (drawn) return out;
    error = "librsvg cannot draw the drawing: " + takeMessage(err);
    return nullptr;
}

// The part of a page at (x, y), w x h pixels.
Surface crop(cairo_surface_t* whole, int x, int y, int w, int h) {
    Surface picture(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h));
    cairo_t* pc = cairo_create(picture.get());
    // The negative offset moves the page's pixel (x, y) to (0, 0). Parts of the crop beyond the
    // page come out transparent.
    cairo_set_source_surface(pc, whole, -x, -y);
    cairo_set_operator(pc, CAIRO_OPERATOR_SOURCE);
    cairo_paint(pc);
    cairo_destroy(pc);
    return picture;
}

bool writePng(cairo_surface_t* surface, const fs::path& png, std::string& error) {
    std::error_code ec;
    fs::create_directories(png.parent_path(), ec);
    if (ec) {
        error = "cannot create " + png.parent_path().string() + ": " + ec.message();
        return false;
    }
    // The picture is written under another name in the same directory and renamed when complete,
    // so a failed write cannot leave half a picture under the final name.
    fs::path tmp = png;
    tmp += ".tmp";
    cairo_status_t st = cairo_surface_write_to_png(surface, tmp.c_str());
    if (st != CAIRO_STATUS_SUCCESS) {
        error = "cannot write " + png.string() + ": " + cairo_status_to_string(st);
        return false;
    }
    fs::rename(tmp, png, ec);
    if (ec) {
        error = "cannot write " + png.string() + ": " + ec.message();
        return false;
    }
    return true;
}
}  // namespace

fs::path HiResPath(const fs::path& png) {
    fs::path hi = png;
    hi.replace_filename(png.stem().string() + "@2x.png");
    return hi;
}

bool RasteriseSvg(SvgSource& source, const fs::path& outDir, int& count, std::string& error) {
    count = 0;
    auto fail = [&](int line, const std::string& what) {
        error = source.file() + ":" + std::to_string(line) + ": " + what;
        return false;
    };
    // Sprites showing the same groups share one parsed drawing.
    std::map<std::set<std::string>, std::vector<const SvgSprite*>> byLook;
    for (const SvgSprite& s : source.sprites()) byLook[s.show].push_back(&s);
    for (auto& [show, sprites] : byLook) {
        const std::string text = source.DocumentFor(show);
        GError* err = nullptr;
        Handle handle(
            rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(text.data()), text.size(), &err));
        if (!handle)
            return fail(sprites.front()->line, "librsvg cannot read the drawing: " + takeMessage(err));
        // CSS counts 96 pixels to the inch, so a width of 1in becomes 96. It has to be set before
        // the size is read.
        rsvg_handle_set_dpi(handle.get(), 96);
        double pageW = 0, pageH = 0;
        if (!rsvg_handle_get_intrinsic_size_in_pixels(handle.get(), &pageW, &pageH) || pageW < 1 || pageH < 1)
            return fail(1, "the <svg> element needs a width and a height in pixels");
        // Checked as doubles: a page of 1e12 pixels does not fit in an int.
        if (!(pageW <= 8192) || !(pageH <= 8192)) {
            // A NaN ends up here too, since the comparisons are negated. The limit gives at most
            // 16384 a side at two pixels a unit, below the 32767 that cairo images allow.
            char size[64];
            std::snprintf(size, sizeof size, "%g x %g", pageW, pageH);
            return fail(1, std::string("the page is larger than 8192 x 8192 pixels (") + size + ")");
        }
        // The page is drawn once for the look at each density (one and two pixels a unit); each sprite is
        // its cell's part of it.
        const RsvgRectangle page{0, 0, pageW, pageH};
        std::string why;
        Surface whole = drawPage(handle.get(), page, 1, why);
        // Skipped when the first drawing failed, so one test covers both and `why` keeps the first
        // message.
        Surface whole2x = whole ? drawPage(handle.get(), page, 2, why) : nullptr;
        if (!whole2x) return fail(sprites.front()->line, why);
        for (const SvgSprite* s : sprites) {
            RsvgRectangle box = page;
            if (!s->cell.empty()) {
                RsvgRectangle ink, logical;
                const std::string id = "#" + s->cell;
                if (!rsvg_handle_get_geometry_for_layer(handle.get(), id.c_str(), &page, &ink, &logical,
                                                        &err))
                    return fail(s->line, "cell '" + s->cell + "' has no box: " + takeMessage(err));
                // The logical box leaves out stroke widths, unlike the ink box, so an outline on
                // the cell does not enlarge the picture.
                box = logical;
                // A cell far off the page (or of no finite size) would overflow the casts below.
                auto onPage = [](double v) { return std::fabs(v) <= 1e6; };
                if (!onPage(box.x) || !onPage(box.y) || !onPage(box.width) || !onPage(box.height))
                    return fail(s->line, s->key + ": cell '" + s->cell + "' lies beyond the page");
            }
            // Rounded once and doubled later for the larger picture, so both cut the same area: x
            // 10.4 and width 31.6 give 10 and 32, then 20 and 64.
            const int x = static_cast<int>(std::lround(box.x)), y = static_cast<int>(std::lround(box.y));
            const int w = static_cast<int>(std::lround(box.width)),
                      h = static_cast<int>(std::lround(box.height));
            if (w < 1 || h < 1 || w > 4096 || h > 4096)
                return fail(s->line, s->key + ": the picture would be " + std::to_string(w) + " x " +
                                         std::to_string(h) + " pixels (1..4096 each way)");
            const fs::path png = outDir / (s->key + ".png");
            // The first writePng has to lead, as it creates the directory that WriteSidecar writes
            // into. The temporary surfaces from crop live until the whole condition has been
            // evaluated, so the raw pointers stay valid.
            if (!writePng(crop(whole.get(), x, y, w, h).get(), png, why) ||
                !WriteSidecar(png, s->meta, why) ||
                !writePng(crop(whole2x.get(), 2 * x, 2 * y, 2 * w, 2 * h).get(), HiResPath(png), why))
                return fail(s->line, why);
            ++count;
        }
    }
    return true;
}

}  // namespace artgen

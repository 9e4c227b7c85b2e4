/*
 * Draws pictures, the edit cursor and the icon into pixel memory that the caller owns. Pictures
 * are looked up by name and need the lettering ready first; the cursor and the icon each answer to
 * one fixed name, whatever its case, and clear the pixels before drawing.
 */
#include "art/drawing_at_scale.h"

#include <strings.h>

#include <exception>

#include "art/artwork.h"
#include "art/grounds.h"
#include "art/pictures.h"
#include "common/lettering.h"

namespace art {

bool PrepareLettering() {
    // The static is set at the first call and kept, so a false answer from the font files also
    // lasts for the rest of the run.
    static const bool ready = resgen::UseFaceFiles(TINTOREL_ART_BOLD_FACE, TINTOREL_ART_NARROW_BOLD_FACE);
    return ready;
}

bool PictureSize(const std::string& name, int* width, int* height) {
    const Picture* p = FindPicture(name);
    if (!p) return false;
    *width = p->width;
    *height = p->height;
    return true;
}

bool DrawPicture(const std::string& name, double scale, double offsetX, double offsetY, uint32_t* pixels, int width,
                 int height) {
    const Picture* p = FindPicture(name);
    if (!p || width <= 0 || height <= 0 || !PrepareLettering()) return false;
    try {
        resgen::Image image(pixels, width, height, scale, offsetX, offsetY);
        p->draw(image);
        cairo_surface_flush(image.Surface());
        // Cairo does not throw when the surface fails; the error stays in its status, so success
        // is known only after drawing and flushing.
        return cairo_surface_status(image.Surface()) == CAIRO_STATUS_SUCCESS;
    } catch (const std::exception&) {
        return false;
    }
}

void PrepareGroundOf(const std::string& name, double scale, double offsetX, double offsetY) {
    const Picture* p = FindPicture(name);
    if (p && p->cutFrom && PrepareLettering()) PrepareGround(*p->cutFrom, scale, offsetX, offsetY);
}

bool DrawCursor(const std::string& name, int size, uint32_t* pixels) {
    if (strcasecmp(name.c_str(), "EditCursor") != 0 || size <= 0) return false;
    // The shape is drawn in 32 units: size 48 gives scale 1.5.
    resgen::Image image(pixels, size, size, size / 32.0, 0, 0);
    cairo_save(image.Cr());
    cairo_set_operator(image.Cr(), CAIRO_OPERATOR_CLEAR);
    cairo_paint(image.Cr());
    cairo_restore(image.Cr());
    DrawCursorShape(image);
    cairo_surface_flush(image.Surface());
    return true;
}

bool DrawIcon(const std::string& name, int size, uint32_t* pixels) {
    if (strcasecmp(name.c_str(), "TintorelIcon") != 0 || size <= 0) return false;
    // The scale stays 1 because the icon's drawing scales by size / 32 itself; giving it here too
    // would apply it twice.
    resgen::Image image(pixels, size, size, 1, 0, 0);
    cairo_save(image.Cr());
    cairo_set_operator(image.Cr(), CAIRO_OPERATOR_CLEAR);
    cairo_paint(image.Cr());
    cairo_restore(image.Cr());
    art::DrawIcon(image.Cr(), size);
    cairo_surface_flush(image.Surface());
    return true;
}

}  // namespace art

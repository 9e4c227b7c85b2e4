/*
 * Answers the platform's requests for pictures, cursors and icons by handing the pixels of the
 * given surface to the art code. Pictures first need the translator and the lettering, set up once
 * on first use; cursors and icons do without.
 */
#include "shell/drawn_pictures.h"

#include "art/drawing_at_scale.h"
#include "platform/system/message_catalog.h"

DRAWN_PICTURES DrawnPictures;

namespace {

bool Ready() {
    // The result is kept either way: a failed preparation is not tried again.
    static const bool ready = [] {
        art::SetTranslator(plat::TranslateIn);
        return art::PrepareLettering();
    }();
    return ready;
}

}  // namespace

void DRAWN_PICTURES::Prepare(const std::string& name, plat::DeviceScale scale, plat::Point place) {
    if (scale.IsOne() || !Ready()) return;
    // The mapping a copy to that place asks for (picture_source.h).
    const double s = scale.Factor();
    // The offset is the part of a pixel between the scaled place and its edge: 101 at 1.5 is
    // 151.5, so an edge at 151 leaves 0.5.
    art::PrepareGroundOf(name, s, place.x * s - static_cast<double>(scale.Edge(place.x)),
                         place.y * s - static_cast<double>(scale.Edge(place.y)));
}

bool DRAWN_PICTURES::DrawPicture(const std::string& name, double scale, double offsetX, double offsetY,
                                 plat::Surface* pixels) {
    return Ready() &&
           art::DrawPicture(name, scale, offsetX, offsetY, pixels->Data(), pixels->Width(), pixels->Height());
}

bool DRAWN_PICTURES::DrawCursor(const std::string& name, int size, plat::Surface* pixels) {
    return pixels->Width() == size && pixels->Height() == size && art::DrawCursor(name, size, pixels->Data());
}

bool DRAWN_PICTURES::DrawIcon(const std::string& name, int size, plat::Surface* pixels) {
    return pixels->Width() == size && pixels->Height() == size && art::DrawIcon(name, size, pixels->Data());
}

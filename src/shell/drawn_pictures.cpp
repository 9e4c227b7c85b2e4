#include "shell/drawn_pictures.h"

#include "art/drawing_at_scale.h"
#include "platform/system/message_catalog.h"

DRAWN_PICTURES DrawnPictures;

namespace {

bool Ready() {
    static const bool ready = [] {
        art::SetTranslator(plat::TranslateIn);
        return art::PrepareLettering();
    }();
    return ready;
}

}  // namespace

bool DRAWN_PICTURES::DrawPicture(const std::string& name, double scale, double offsetX, double offsetY,
                                 plat::Surface* pixels) {
    return Ready() && art::DrawPicture(name, scale, offsetX, offsetY, pixels->Data(), pixels->Width(), pixels->Height());
}

bool DRAWN_PICTURES::DrawCursor(const std::string& name, int size, plat::Surface* pixels) {
    return pixels->Width() == size && pixels->Height() == size && art::DrawCursor(name, size, pixels->Data());
}

bool DRAWN_PICTURES::DrawIcon(const std::string& name, int size, plat::Surface* pixels) {
    return pixels->Width() == size && pixels->Height() == size && art::DrawIcon(name, size, pixels->Data());
}

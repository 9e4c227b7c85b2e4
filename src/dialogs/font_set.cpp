#include "dialogs/font_set.h"

#include <new>

FONT_SET::FONT_SET(const char* szFaceName) : szFace(szFaceName) {
    // A slot whose object cannot be allocated stays empty; its controls keep
    // the dialog's font.
    for (int i = 0; i < FONT_SIZE_COUNT; ++i) {
        try {
            aFonts[i] = std::make_unique<FONT_OBJECT>(FontSizes[i], szFace);
        } catch (const std::bad_alloc&) {
            aFonts[i] = nullptr;
        }
    }
}

plat::Font* FONT_SET::Handle(int iSlot) const {
    if (iSlot < 0 || iSlot >= FONT_SIZE_COUNT || !aFonts[iSlot]) return nullptr;
    return aFonts[iSlot]->Handle();
}

// Made before the program starts, "arial" first, and gone after it ends in
// the reverse order.
FONT_SET ArialFonts("arial");
FONT_SET ArialBoldFonts("arial bold");

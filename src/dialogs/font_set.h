#pragma once
// A face in the seven sizes of FontSizes, and the two sets the dialogs use.
// The sets live for the whole run, so controls may hold their fonts without
// owning them.

#include <memory>

#include "dialogs/font_object.h"

class FONT_SET {
public:
    explicit FONT_SET(const char* szFaceName);
    FONT_SET(const FONT_SET&) = delete;
    FONT_SET& operator=(const FONT_SET&) = delete;

    // The font of FontSizes[iSlot] points; null when it could not be made.
    plat::Font* Handle(int iSlot) const;

private:
    const char* szFace;
    std::unique_ptr<FONT_OBJECT> aFonts[FONT_SIZE_COUNT];
};

// Slots of the sizes the dialogs use.
enum FONT_SLOT : int { FONT_8PT = 0, FONT_10PT = 1, FONT_12PT = 3 };

extern FONT_SET ArialFonts;
extern FONT_SET ArialBoldFonts;

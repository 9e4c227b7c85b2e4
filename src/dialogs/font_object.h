#pragma once
// One font of the dialogs, made from a point size and a face name.

#include "platform/drawing/drawing.h"

inline constexpr int FONT_SIZE_COUNT = 7;
// The point sizes of a font set's slots.
extern const int FontSizes[FONT_SIZE_COUNT];
// Character heights in pixels at 96 pixels per inch for 0 to 72 points,
// negative so that the font matches the character height, not the cell.
extern const int FontHeights[73];

class FONT_OBJECT {
public:
    FONT_OBJECT(int nPointSize, const char* szFaceName);
    virtual ~FONT_OBJECT();
    FONT_OBJECT(const FONT_OBJECT&) = delete;
    FONT_OBJECT& operator=(const FONT_OBJECT&) = delete;

    // Null when the font could not be made.
    plat::Font* Handle() const { return hFont; }

private:
    const int* lpHeights = FontHeights;
    plat::Font* hFont = nullptr;
};

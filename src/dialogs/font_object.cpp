/*
 * Turns a point size into a pixel height by table and owns the font made from it until the object
 * goes.
 */
#include "dialogs/font_object.h"

const int FontSizes[FONT_SIZE_COUNT] = {8, 10, 11, 12, 18, 24, 36};

// Entry p is -(p * 4 / 3) rounded to the nearest pixel, twelve entries a row.
const int FontHeights[73] = {
    0, -1, -3, -4, -5, -7, -8, -9, -11, -12, -13, -15,
    -16, -17, -19, -20, -21, -23, -24, -25, -27, -28, -29, -31,
    -32, -33, -35, -36, -37, -39, -40, -41, -43, -44, -45, -47,
    -48, -49, -51, -52, -53, -55, -56, -57, -59, -60, -61, -63,
    -64, -65, -67, -68, -69, -71, -72, -73, -75, -76, -77, -79,
    -80, -81, -83, -84, -85, -87, -88, -89, -91, -92, -93, -95,
    -96,
};

// nPointSize is an index into FontHeights, so it must be 0 to 72; 10 gives -13. lpHeights has to
// stay declared before hFont, because it is read here to make the font.
FONT_OBJECT::FONT_OBJECT(int nPointSize, const char* szFaceName)
    : hFont(plat::CreateFont(lpHeights[nPointSize], 0, szFaceName)) {}

FONT_OBJECT::~FONT_OBJECT() {
    if (hFont) plat::DeleteObject(hFont);
    hFont = nullptr;
}

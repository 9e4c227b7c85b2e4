/*
 * Reads both pages whole, then compares them pixel by pixel, stopping at the first difference.
 */
#include "page/same_picture.h"

#include "page/page_file.h"

int SamePicture(const char* szFirst, const char* szSecond) {
    PAGE_PICTURE first, second;
    if (ReadPageFile(szFirst, first) != PAGE_READ_WHOLE || ReadPageFile(szSecond, second) != PAGE_READ_WHOLE) return 0;
    for (int i = 0; i < PAGE_BYTES; ++i) {
        // Colours are compared, not indices, as two tables may hold one colour at different
        // places.
        const plat::DibColor& a = first.info.bmiColors[first.pixels[i]];
        const plat::DibColor& b = second.info.bmiColors[second.pixels[i]];
        if (a.rgbRed != b.rgbRed || a.rgbGreen != b.rgbGreen || a.rgbBlue != b.rgbBlue) return 0;
    }
    return 1;
}

#include "page/page_picture.h"

#include "platform/drawing/traced_lines.h"

plat::Surface PagePicture(const PAGE_PICTURE& page, int nScale) {
    plat::Surface image(PAGE_WIDTH * nScale, PAGE_HEIGHT * nScale);
    uint32_t aPalette[256];
    for (int i = 0; i < 256; ++i) {
        const plat::DibColor& c = page.info.bmiColors[i];
        aPalette[i] = plat::MakePixel(c.rgbRed, c.rgbGreen, c.rgbBlue);
    }
    // Rows are stored bottom-up; index 0 is the line colour, the fill's walls.
    const plat::IndexImage picture{page.pixels.data(), PAGE_WIDTH, PAGE_HEIGHT, PAGE_WIDTH, true};
    plat::TracedLines lines;
    // Without curves (no memory for them) the picture is still whole, its
    // lines as the page's own pixels.
    lines.Trace(picture, 0);
    lines.Draw(picture, aPalette, {static_cast<double>(nScale), 0, 0}, {0, 0, PAGE_WIDTH, PAGE_HEIGHT},
               {image.Data(), image.Width(), image.Bounds()});
    return image;
}

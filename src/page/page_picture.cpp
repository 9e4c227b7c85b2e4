#include "page/page_picture.h"

plat::Surface PagePicture(const PAGE_PICTURE& page, int nScale) {
    plat::Surface image(PAGE_WIDTH * nScale, PAGE_HEIGHT * nScale);
    for (int y = 0; y < PAGE_HEIGHT; ++y) {
        // Rows are stored bottom-up.
        const uint8_t* row = page.pixels.data() + static_cast<size_t>(PAGE_HEIGHT - 1 - y) * PAGE_WIDTH;
        for (int x = 0; x < PAGE_WIDTH; ++x) {
            const plat::DibColor& c = page.info.bmiColors[row[x]];
            const plat::Pixel pixel = plat::MakePixel(c.rgbRed, c.rgbGreen, c.rgbBlue);
            for (int dy = 0; dy < nScale; ++dy) {
                plat::Pixel* out = image.Row(y * nScale + dy) + x * nScale;
                for (int dx = 0; dx < nScale; ++dx) out[dx] = pixel;
            }
        }
    }
    return image;
}

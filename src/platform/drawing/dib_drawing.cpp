#include <algorithm>
#include <vector>

#include "platform/drawing/drawing_internal.h"

namespace plat {

namespace {

// An 8-bit indexed image as its description gives it. Rows are numbered in
// storage order: from the bottom for a bottom-up image, from the top for a
// top-down one; source rectangles count rows the same way.
struct IndexedImage {
    int width = 0;
    int height = 0;
    bool bTopDown = false;
    long long stride = 0;
    Pixel palette[256];
};

bool ReadDescription(const DibInfo* info, IndexedImage* image) {
    const DibHeader& h = info->bmiHeader;
    // The colour table sits right after a 40-byte header in DibInfo, so another
    // header size cannot be read safely.
    if (h.biSize != sizeof(DibHeader) || h.biBitCount != 8 || h.biCompression != 0) return false;
    if (h.biWidth <= 0 || h.biHeight == 0 || h.biHeight == INT32_MIN) return false;
    image->width = h.biWidth;
    image->height = h.biHeight > 0 ? h.biHeight : -h.biHeight;
    image->bTopDown = h.biHeight < 0;
    image->stride = (static_cast<long long>(h.biWidth) + 3) / 4 * 4;
    for (int i = 0; i < 256; ++i) {
        const DibColor& c = info->bmiColors[i];
        image->palette[i] = MakePixel(c.rgbRed, c.rgbGreen, c.rgbBlue);
    }
    return true;
}

// The rows of the image that are in memory: [firstRow, endRow), row firstRow
// starting at bits.
struct SuppliedRows {
    const uint8_t* bits;
    long long firstRow;
    long long endRow;
};

// Draws the source rectangle (image coordinates) into the destination
// rectangle (logical coordinates), nearest neighbour, reading only supplied
// rows and columns inside the image. Returns the destination rows written.
int DrawIndexed(Dc* dc, long long xDst, long long yDst, long long wDst, long long hDst, long long xSrc, long long ySrc,
                long long wSrc, long long hSrc, const IndexedImage& image, const SuppliedRows& rows) {
    Rect d = ClippedDeviceRect(dc, xDst, yDst, wDst, hDst);
    if (d.IsEmpty()) return 0;
    const long long x0 = xDst + dc->origin.x;
    const long long y0 = yDst + dc->origin.y;
    const long long firstRow = std::max<long long>(rows.firstRow, 0);
    const long long endRow = std::min<long long>(rows.endRow, image.height);
    const bool bOneToOne = wDst == wSrc && hDst == hSrc;

    // Destination columns that map into the image form one run; find it.
    std::vector<int> columns;
    int colFirst = d.left, colEnd = d.left;
    if (bOneToOne) {
        colFirst = static_cast<int>(std::clamp<long long>(x0 - xSrc, d.left, d.right));
        colEnd = static_cast<int>(std::clamp<long long>(x0 - xSrc + image.width, d.left, d.right));
    } else {
        columns.resize(d.Width());
        colFirst = d.right;
        for (int i = 0; i < d.Width(); ++i) {
            long long c = xSrc + ScaleIndex(d.left + i - x0, wSrc, wDst);
            columns[i] = c >= 0 && c < image.width ? static_cast<int>(c) : -1;
            if (columns[i] >= 0) {
                colFirst = std::min(colFirst, d.left + i);
                colEnd = d.left + i + 1;
            }
        }
    }
    if (colFirst >= colEnd) return 0;

    int nDrawn = 0;
    for (int y = d.top; y < d.bottom; ++y) {
        long long u = bOneToOne ? y - y0 : ScaleIndex(y - y0, hSrc, hDst);
        long long row = image.bTopDown ? ySrc + u : ySrc + hSrc - 1 - u;
        if (row < firstRow || row >= endRow) continue;
        const uint8_t* src = rows.bits + (row - rows.firstRow) * image.stride;
        Pixel* dst = dc->target->Row(y);
        if (bOneToOne) {
            const uint8_t* s = src + (colFirst - x0 + xSrc);
            Pixel* t = dst + colFirst;
            for (int i = 0, n = colEnd - colFirst; i < n; ++i) t[i] = image.palette[s[i]];
        } else {
            for (int x = colFirst; x < colEnd; ++x) {
                int c = columns[x - d.left];
                if (c >= 0) dst[x] = image.palette[src[c]];
            }
        }
        ++nDrawn;
    }
    return nDrawn;
}

}  // namespace

int StretchDIBits(Dc* dc, int xDst, int yDst, int wDst, int hDst, int xSrc, int ySrc, int wSrc, int hSrc,
                  const void* bits, const DibInfo* info, uint32_t usage, uint32_t rop) {
    if (!IsLiveDc(dc) || !bits || !info || usage != DIB_RGB_COLORS || rop != SRCCOPY) return 0;
    if (wDst <= 0 || hDst <= 0 || wSrc <= 0 || hSrc <= 0) return 0;
    IndexedImage image;
    if (!ReadDescription(info, &image)) return 0;
    // A stated image size bounds the rows that may be read.
    long long nRows = image.height;
    if (info->bmiHeader.biSizeImage != 0)
        nRows = std::min<long long>(nRows, info->bmiHeader.biSizeImage / image.stride);
    return DrawIndexed(dc, xDst, yDst, wDst, hDst, xSrc, ySrc, wSrc, hSrc, image,
                       {static_cast<const uint8_t*>(bits), 0, nRows});
}

int SetDIBitsToDevice(Dc* dc, int xDst, int yDst, int w, int h, int xSrc, int ySrc, unsigned startScan,
                      unsigned numScans, const void* bits, const DibInfo* info, uint32_t usage) {
    if (!IsLiveDc(dc) || !bits || !info || usage != DIB_RGB_COLORS || w <= 0 || h <= 0 || numScans == 0) return 0;
    IndexedImage image;
    if (!ReadDescription(info, &image)) return 0;
    return DrawIndexed(dc, xDst, yDst, w, h, xSrc, ySrc, w, h, image,
                       {static_cast<const uint8_t*>(bits), startScan, static_cast<long long>(startScan) + numScans});
}

}  // namespace plat

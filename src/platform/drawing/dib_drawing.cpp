#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/drawing/drawing_internal.h"
#include "platform/drawing/indexed_enlargement.h"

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

// One row through the colour table. The pointers cannot overlap, so no store
// can change the table or the indices still to be read; four indices come in
// with one load.
void LookUpRow(const uint8_t* __restrict src, Pixel* __restrict dst, const Pixel* __restrict palette, int n) {
    // Where index k of the four sits in the word that holds them.
    constexpr auto Shift = [](int k) { return std::endian::native == std::endian::little ? 8 * k : 24 - 8 * k; };
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        uint32_t four;
        std::memcpy(&four, src + i, sizeof four);
        dst[i] = palette[(four >> Shift(0)) & 0xFF];
        dst[i + 1] = palette[(four >> Shift(1)) & 0xFF];
        dst[i + 2] = palette[(four >> Shift(2)) & 0xFF];
        dst[i + 3] = palette[(four >> Shift(3)) & 0xFF];
    }
    for (; i < n; ++i) dst[i] = palette[src[i]];
}

// The rows of the image that are in memory: [firstRow, endRow), row firstRow
// starting at bits.
struct SuppliedRows {
    const uint8_t* bits;
    long long firstRow;
    long long endRow;
};

// DrawIndexed on a scaled context. Shown 1:1 in logical units, the image goes
// through the page's enlargement; stretched, each device pixel takes the image
// pixel its logical centre falls on.
int DrawIndexedScaled(Dc* dc, long long xDst, long long yDst, long long wDst, long long hDst, long long xSrc,
                      long long ySrc, long long wSrc, long long hSrc, const IndexedImage& image,
                      const SuppliedRows& rows, const Rect& d) {
    if (wDst == wSrc && hDst == hSrc) {
        const IndexedPicture picture{rows.bits, image.stride, !image.bTopDown, image.width, image.height,
                                     rows.firstRow, rows.endRow, image.palette};
        const long long partTop = image.bTopDown ? ySrc : image.height - ySrc - hSrc;
        const Rect part{SaturateInt(xSrc), SaturateInt(partTop), SaturateInt(xSrc + wSrc), SaturateInt(partTop + hSrc)};
        const ScaledTarget target{dc->target->Data(),
                                  dc->target->Width(),
                                  d,
                                  dc->scale,
                                  {SaturateInt(xDst - xSrc + dc->grid.x), SaturateInt(yDst - partTop + dc->grid.y)},
                                  {SaturateInt(dc->origin.x - dc->scale.Edge(dc->grid.x)),
                                   SaturateInt(dc->origin.y - dc->scale.Edge(dc->grid.y))}};
        const Rect drawn = EnlargeIndexedPicture(picture, part, target);
        if (drawn.IsEmpty()) return 0;
        NoteDrawn(dc, drawn);
        return drawn.Height();
    }
    const long long firstRow = std::max<long long>(rows.firstRow, 0);
    const long long endRow = std::min<long long>(rows.endRow, image.height);
    std::vector<int> columns(d.Width());
    for (int i = 0; i < d.Width(); ++i) {
        const double u = (LogicalX(dc, d.left + i) - xDst) * wSrc / wDst;
        const long long c = xSrc + static_cast<long long>(std::floor(u));
        columns[i] = u >= 0 && c >= 0 && c < image.width ? static_cast<int>(c) : -1;
    }
    int nDrawn = 0;
    for (int y = d.top; y < d.bottom; ++y) {
        const double v = (LogicalY(dc, y) - yDst) * hSrc / hDst;
        if (v < 0) continue;
        const long long u = static_cast<long long>(std::floor(v));
        const long long row = image.bTopDown ? ySrc + u : ySrc + hSrc - 1 - u;
        if (row < firstRow || row >= endRow) continue;
        const uint8_t* src = rows.bits + (row - rows.firstRow) * image.stride;
        Pixel* dst = dc->target->Row(y);
        for (int x = d.left; x < d.right; ++x)
            if (columns[x - d.left] >= 0) dst[x] = image.palette[src[columns[x - d.left]]];
        ++nDrawn;
    }
    if (nDrawn > 0) NoteDrawn(dc, d);
    return nDrawn;
}

// Draws the source rectangle (image coordinates) into the destination
// rectangle (logical coordinates), nearest neighbour, reading only supplied
// rows and columns inside the image. Returns the destination rows written.
int DrawIndexed(Dc* dc, long long xDst, long long yDst, long long wDst, long long hDst, long long xSrc, long long ySrc,
                long long wSrc, long long hSrc, const IndexedImage& image, const SuppliedRows& rows) {
    Rect d = ClippedDeviceRect(dc, xDst, yDst, wDst, hDst);
    if (d.IsEmpty()) return 0;
    if (!dc->scale.IsOne())
        return DrawIndexedScaled(dc, xDst, yDst, wDst, hDst, xSrc, ySrc, wSrc, hSrc, image, rows, d);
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

    if (bOneToOne) {
        // Image rows follow destination rows one by one, up or down: the rows
        // supplied are one run of destination rows, walked with two pointers.
        const long long step = image.bTopDown ? 1 : -1;
        const long long rowTop = image.bTopDown ? ySrc + (d.top - y0) : ySrc + hSrc - 1 - (d.top - y0);
        long long yFirst = d.top, yEnd = d.bottom;
        if (step > 0) {
            yFirst = std::max<long long>(yFirst, d.top + firstRow - rowTop);
            yEnd = std::min<long long>(yEnd, d.top + endRow - rowTop);
        } else {
            yFirst = std::max<long long>(yFirst, d.top + rowTop - endRow + 1);
            yEnd = std::min<long long>(yEnd, d.top + rowTop - firstRow + 1);
        }
        if (yFirst >= yEnd) return 0;
        const uint8_t* src = rows.bits + (rowTop + step * (yFirst - d.top) - rows.firstRow) * image.stride +
                             (colFirst - x0 + xSrc);
        const long long srcStep = step * image.stride;
        Pixel* dst = dc->target->Row(static_cast<int>(yFirst)) + colFirst;
        const int dstStep = dc->target->Width();
        const int n = colEnd - colFirst;
        for (long long y = yFirst; y < yEnd; ++y, src += srcStep, dst += dstStep) LookUpRow(src, dst, image.palette, n);
        NoteDrawn(dc, {colFirst, static_cast<int>(yFirst), colEnd, static_cast<int>(yEnd)});
        return static_cast<int>(yEnd - yFirst);
    }
    int nDrawn = 0;
    for (int y = d.top; y < d.bottom; ++y) {
        long long u = ScaleIndex(y - y0, hSrc, hDst);
        long long row = image.bTopDown ? ySrc + u : ySrc + hSrc - 1 - u;
        if (row < firstRow || row >= endRow) continue;
        const uint8_t* src = rows.bits + (row - rows.firstRow) * image.stride;
        Pixel* dst = dc->target->Row(y);
        for (int x = colFirst; x < colEnd; ++x) {
            int c = columns[x - d.left];
            if (c >= 0) dst[x] = image.palette[src[c]];
        }
        ++nDrawn;
    }
    if (nDrawn > 0) NoteDrawn(dc, {colFirst, d.top, colEnd, d.bottom});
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

int DrawDibParts(Dc* dc, int x, int y, const void* bits, const DibInfo* info, const std::vector<Rect>& parts) {
    if (!IsLiveDc(dc) || !bits || !info) return 0;
    IndexedImage image;
    if (!ReadDescription(info, &image)) return 0;
    long long nRows = image.height;
    if (info->bmiHeader.biSizeImage != 0)
        nRows = std::min<long long>(nRows, info->bmiHeader.biSizeImage / image.stride);
    const SuppliedRows rows{static_cast<const uint8_t*>(bits), 0, nRows};
    int nDrawn = 0;
    for (const Rect& r : parts) {
        if (r.IsEmpty()) continue;
        const long long ySrc = image.bTopDown ? r.top : static_cast<long long>(image.height) - r.bottom;
        nDrawn += DrawIndexed(dc, static_cast<long long>(x) + r.left, static_cast<long long>(y) + r.top, r.Width(),
                              r.Height(), r.left, ySrc, r.Width(), r.Height(), image, rows);
    }
    return nDrawn;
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

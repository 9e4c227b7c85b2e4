#include "page/page_file.h"

#include <cstring>
#include <string>
#include <vector>

#include "core/app_globals.h"
#include "core/string_table.h"
#include "page/canvas.h"
#include "page/color_table.h"
#include "page/page_outlines.h"
#include "platform/system/file.h"
#include "platform/system/replace_file.h"
#include "platform/window/window.h"

namespace {

constexpr uint16_t PAGE_SIGNATURE = 'T' | ('P' << 8);
constexpr size_t INFO_BYTES = sizeof(plat::DibInfo);
constexpr int64_t PAGE_FILE_PIXELS_AT = sizeof(PAGE_FILE_HEADER) + INFO_BYTES;  // 1,078
// A line drawing's rows are padded to whole 32-bit words.
constexpr int ONE_BIT_ROW_BYTES = (PAGE_WIDTH + 31) / 32 * 4;  // 84

// The text's placeholder takes the name exactly as given; the name is never
// read as a format.
void ShowFileMissing(const char* szFileName) {
    std::string szMessage = LoadText(IDS_FILE_MISSING, 0);
    size_t nAt = szMessage.find("%s");
    if (nAt != std::string::npos) szMessage.replace(nAt, 2, szFileName);
    plat::MessageBox(hWndMain, szMessage.c_str(), LoadText(IDS_PROGRAM_NAME, 1), plat::MB_OK | plat::MB_ICONWARNING);
}

// Whether a page's description fits the canvas: the blocks and the screen are
// made for 660 x 460 pixels, only a 40-byte header in front of the colour
// table can be shown and saved the way the page file lays it out, and the
// image size must be that of the whole picture, so that every pixel of the
// canvas comes from the page.
bool FitsTheCanvas(const plat::DibHeader& h) {
    if (h.biSize != sizeof(plat::DibHeader) || h.biWidth != PAGE_WIDTH || h.biHeight != PAGE_HEIGHT ||
        h.biCompression != 0)
        return false;
    if (h.biBitCount == 1) return h.biSizeImage == static_cast<uint32_t>(ONE_BIT_ROW_BYTES * PAGE_HEIGHT);
    return h.biBitCount == 8 && h.biSizeImage == static_cast<uint32_t>(PAGE_BYTES);
}

// Reads exactly nBytes at nOffset, or fails when the file ends before.
bool ReadAt(plat::File& file, int64_t nOffset, void* lpBuffer, size_t nBytes) {
    return file.Seek(nOffset) && file.Read(lpBuffer, nBytes) == nBytes;
}

// One-bit rows, bottom row first, a set bit the background and a clear bit a
// line, the leftmost pixel in the top bit.
void WidenLineDrawing(const uint8_t* lpRows, uint8_t* lpPixels) {
    for (int nRow = 0; nRow < PAGE_HEIGHT; ++nRow) {
        const uint8_t* lpBits = lpRows + static_cast<size_t>(nRow) * ONE_BIT_ROW_BYTES;
        uint8_t* lpOut = lpPixels + static_cast<size_t>(nRow) * PAGE_WIDTH;
        for (int x = 0; x < PAGE_WIDTH; ++x) lpOut[x] = (lpBits[x >> 3] >> (7 - (x & 7))) & 1 ? 225 : 0;
    }
}

}  // namespace

PAGE_READ ReadPageFile(const char* szFileName, PAGE_PICTURE& page) {
    plat::File file;
    if (!file.Open(szFileName, plat::File::Mode::Read)) return PAGE_READ_MISSING;
    PAGE_FILE_HEADER& header = page.header;
    plat::DibInfo& info = page.info;
    if (file.Read(&header, sizeof(header)) != sizeof(header) || header.bfType != PAGE_SIGNATURE ||
        file.Read(&info, INFO_BYTES) != INFO_BYTES || !FitsTheCanvas(info.bmiHeader))
        return PAGE_READ_NOT_A_PAGE;

    const int64_t nFileSize = file.Size();
    const size_t nBytes = info.bmiHeader.biSizeImage;
    std::vector<uint8_t> aBytes(nBytes);
    if (header.bfOffBits + static_cast<int64_t>(nBytes) > nFileSize ||
        !ReadAt(file, header.bfOffBits, aBytes.data(), nBytes))
        return PAGE_READ_NOT_A_PAGE;
    if (info.bmiHeader.biBitCount == 1) {
        page.pixels.resize(PAGE_BYTES);
        WidenLineDrawing(aBytes.data(), page.pixels.data());
        for (int i = 0; i < 256; ++i) {
            plat::DibColor& entry = info.bmiColors[i];
            entry.rgbBlue = MasterColors[i].blue;
            entry.rgbGreen = MasterColors[i].green;
            entry.rgbRed = MasterColors[i].red;
        }
        info.bmiHeader.biClrUsed = 0;
        info.bmiHeader.biBitCount = 8;
        info.bmiHeader.biSizeImage = PAGE_BYTES;
        header.bfOffBits = sizeof(PAGE_FILE_HEADER) + info.bmiHeader.biSize + sizeof(info.bmiColors);
        header.bfSize = info.bmiHeader.biSizeImage + header.bfOffBits;
    } else {
        page.pixels = std::move(aBytes);
        // The page is saved whole, with its pixels right after the colour
        // table, so its header says so from now on.
        header.bfOffBits = PAGE_FILE_PIXELS_AT;
        header.bfSize = PAGE_FILE_PIXELS_AT + PAGE_BYTES;
    }
    return PAGE_READ_WHOLE;
}

int LoadPage(const char* szFileName) {
    // No canvas: the program has ended while a message about an earlier page
    // was open.
    if (!lpDib) return 0;
    plat::RecoverInterruptedWrite(szFileName);
    // Everything is read and checked before any of the canvas changes, so a
    // page that fails leaves the previous one in place.
    PAGE_PICTURE page;
    switch (ReadPageFile(szFileName, page)) {
        case PAGE_READ_MISSING: ShowFileMissing(szFileName); return 0;
        case PAGE_READ_NOT_A_PAGE:
            plat::MessageBox(hWndMain, LoadText(IDS_NOT_A_PAGE, 0), LoadText(IDS_PROGRAM_NAME, 1), plat::MB_OK);
            return 0;
        case PAGE_READ_WHOLE: break;
    }
    std::memcpy(lpDib, page.pixels.data(), PAGE_BYTES);
    bmfhPage = page.header;
    bmiPage = page.info;
    TracePageOutlines();
    return 1;
}

int SavePage(const char* szFileName) {
    const int64_t nPixels = static_cast<int64_t>(bmiPage.bmiHeader.biWidth) * bmiPage.bmiHeader.biHeight;
    if (nPixels < 0 || nPixels > PAGE_BYTES || (nPixels > 0 && !lpDib)) return 0;

    // A crash, a full disk or a failed write never leaves a child's page half
    // written; a page file that the family made a link, gave its own
    // permissions or put in a folder the program may not write to stays so.
    const plat::FilePart aParts[] = {
        {&bmfhPage, sizeof(bmfhPage)}, {&bmiPage, INFO_BYTES}, {lpDib, static_cast<size_t>(nPixels)}};
    return plat::ReplaceFileContents(szFileName, aParts) ? 1 : 0;
}

int DrawPage(plat::Dc* hdc) {
    if (!lpDib) return 0;
    const int nWidth = bmiPage.bmiHeader.biWidth;
    const int nHeight = bmiPage.bmiHeader.biHeight;
    plat::StretchDIBits(hdc, 70, 70, nWidth, nHeight, 0, 0, nWidth, nHeight, lpDib, &bmiPage, plat::DIB_RGB_COLORS,
                        plat::SRCCOPY);
    return 1;
}

int DrawPageOnWindow(plat::Window* hWnd) {
    plat::Dc* hdc = plat::GetDC(hWnd);
    int nResult = DrawPage(hdc);
    plat::ReleaseDC(hWnd, hdc);
    return nResult;
}

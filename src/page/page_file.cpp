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
#include "platform/system/message_catalog.h"
#include "platform/system/replace_file.h"
#include "platform/window/window.h"

namespace {

void ShowFileMissing(const char* szFileName) {
    const std::string szMessage = plat::FillIn(LoadText(IDS_FILE_MISSING, 0), {szFileName});
    plat::MessageBox(hWndMain, szMessage.c_str(), LoadText(IDS_PROGRAM_NAME, 1), plat::MB_OK | plat::MB_ICONWARNING);
}

// Reads exactly nBytes at nOffset, or fails when the file ends before.
bool ReadAt(plat::File& file, int64_t nOffset, void* lpBuffer, size_t nBytes) {
    return file.Seek(nOffset) && file.Read(lpBuffer, nBytes) == nBytes;
}

// A line drawing's pixels as canvas indices: 0 a line, 225 the paper.
void WidenLineDrawing(const uint8_t* lpRows, uint8_t* lpPixels) {
    for (int y = 0; y < PAGE_HEIGHT; ++y) {
        uint8_t* lpOut = lpPixels + static_cast<size_t>(PAGE_HEIGHT - 1 - y) * PAGE_WIDTH;
        for (int x = 0; x < PAGE_WIDTH; ++x) lpOut[x] = IsLineInDrawing(lpRows, x, y) ? 0 : 225;
    }
}

}  // namespace

PAGE_READ ReadPageFile(const char* szFileName, PAGE_PICTURE& page) {
    plat::File file;
    if (!file.Open(szFileName, plat::File::Mode::Read)) return PAGE_READ_MISSING;
    PAGE_FILE_HEADER& header = page.header;
    plat::DibInfo& info = page.info;
    uint8_t aHead[PAGE_HEAD_BYTES];
    if (file.Read(aHead, sizeof(aHead)) != sizeof(aHead) || !DecodePageHead(aHead, sizeof(aHead), header, info))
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
        header.bfOffBits = PAGE_HEAD_BYTES;
        header.bfSize = PAGE_HEAD_BYTES + PAGE_BYTES;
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
    if (!lpDib) return 0;

    // A crash, a full disk or a failed write never leaves a child's page half
    // written; a page file that the family made a link, gave its own
    // permissions or put in a folder the program may not write to stays so.
    const plat::FilePart aParts[] = {
        {&bmfhPage, sizeof(bmfhPage)}, {&bmiPage, sizeof(bmiPage)}, {lpDib, PAGE_BYTES}};
    return plat::ReplaceFileContents(szFileName, aParts) ? 1 : 0;
}

int DrawPage(plat::Dc* hdc) {
    if (!lpDib) return 0;
    plat::StretchDIBits(hdc, CANVAS_LEFT, CANVAS_TOP, PAGE_WIDTH, PAGE_HEIGHT, 0, 0, PAGE_WIDTH, PAGE_HEIGHT, lpDib,
                        &bmiPage, plat::DIB_RGB_COLORS, plat::SRCCOPY);
    return 1;
}

int DrawPageOnWindow(plat::Window* hWnd) {
    plat::Dc* hdc = plat::GetDC(hWnd);
    int nResult = DrawPage(hdc);
    plat::ReleaseDC(hWnd, hdc);
    return nResult;
}

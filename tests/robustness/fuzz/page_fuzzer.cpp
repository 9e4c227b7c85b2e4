// The page loader on arbitrary file contents. A load either fails with the one
// message for a file that is not a page, leaving the canvas as it was, or gives
// a 660 x 460 eight-bit page that saves and reloads to the same canvas.

#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/gmem.h"
#include "fuzz_stand_ins.h"
#include "page/canvas.h"
#include "page/color_table.h"
#include "page/page_file.h"

namespace {

char szWorkDir[] = "/tmp/tintorel-page-fuzz-XXXXXX";

// The working directory goes when the fuzzer ends.
void RemoveWorkDir() {
    for (const char* szName : {"page.tpg", "saved.tpg"}) unlink(szName);
    if (chdir("/") == 0) rmdir(szWorkDir);
}

std::vector<uint8_t> CanvasBytes() { return {lpDib.Get(), lpDib.Get() + PAGE_BYTES}; }

void Check(bool bOk, const char* szWhat) {
    if (bOk) return;
    std::fprintf(stderr, "page fuzzer: %s\n", szWhat);
    __builtin_trap();
}

bool WriteFile(const char* szName, const uint8_t* data, size_t size) {
    FILE* f = std::fopen(szName, "wb");
    if (!f) return false;
    bool bOk = std::fwrite(data, 1, size, f) == size;
    return std::fclose(f) == 0 && bOk;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    if (!mkdtemp(szWorkDir) || chdir(szWorkDir) != 0) return 1;
    std::atexit(RemoveWorkDir);
    lpDib.Reset(static_cast<uint8_t*>(GmemAlloc(PAGE_BYTES)));
    InitColorTable();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!WriteFile("page.tpg", data, size)) return 0;
    for (int i = 0; i < PAGE_BYTES; ++i) lpDib[i] = static_cast<uint8_t>(i * 7);
    std::memset(&bmiPage, 0xA5, sizeof bmiPage);
    const std::vector<uint8_t> aBefore = CanvasBytes();
    const plat::DibInfo infoBefore = bmiPage;
    aFuzzBoxTexts.clear();

    const int nResult = LoadPage("page.tpg");
    if (nResult == 0) {
        Check(aFuzzBoxTexts.size() == 1 && aFuzzBoxTexts[0] == "This is not a tintorel page.",
              "a failed load shows one message, that the file is not a page");
        Check(CanvasBytes() == aBefore, "a failed load changed the canvas");
        Check(std::memcmp(&bmiPage, &infoBefore, sizeof bmiPage) == 0, "a failed load changed the page description");
        return 0;
    }
    Check(nResult == 1, "LoadPage returns 0 or 1");
    Check(aFuzzBoxTexts.empty(), "a page that loads shows no message");
    const plat::DibHeader& h = bmiPage.bmiHeader;
    Check(h.biWidth == PAGE_WIDTH && h.biHeight == PAGE_HEIGHT && h.biBitCount == 8 &&
              h.biSizeImage <= static_cast<uint32_t>(PAGE_BYTES),
          "a loaded page is a 660 x 460 eight-bit page");
    Check(bmfhPage.bfOffBits == 1078 && bmfhPage.bfSize == 1078u + PAGE_BYTES, "a loaded page saves contiguously");
    if (size > 28 && data[28] == 1)
        for (uint8_t b : CanvasBytes()) Check(b == 0 || b == 225, "a line drawing widens to lines and background only");

    // The saved page reloads to the same canvas.
    const std::vector<uint8_t> aLoaded = CanvasBytes();
    Check(SavePage("saved.tpg") == 1, "a loaded page can be saved");
    std::memset(lpDib, 0, PAGE_BYTES);
    Check(LoadPage("saved.tpg") == 1 && CanvasBytes() == aLoaded, "a saved page reloads as it was");
    return 0;
}

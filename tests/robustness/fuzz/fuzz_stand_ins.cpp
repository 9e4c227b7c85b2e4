// What the page loader calls outside its own files, for the fuzzers: the
// string table's texts, message boxes that are counted instead of shown, and
// the tracing of a loaded page's lines, which is left out.
// The loader is what is fuzzed; the window system it reports through is not.

#include "fuzz_stand_ins.h"

#include <cstring>

#include "core/string_table.h"
#include "page/page_outlines.h"
#include "platform/drawing/drawing.h"
#include "platform/window/window.h"

plat::Window* hWndMain = nullptr;
char aszText[2][512];

std::vector<std::string> aFuzzBoxTexts;

char* LoadText(unsigned nId, int nSlot) {
    const char* szText = nId == IDS_PROGRAM_NAME ? "Tintorel"
                       : nId == IDS_NOT_A_PAGE  ? "This is not a tintorel page."
                       : nId == IDS_FILE_MISSING ? "The file %s is missing."
                                                 : "";
    std::strncpy(aszText[nSlot], szText, sizeof aszText[nSlot] - 1);
    return aszText[nSlot];
}

void TracePageOutlines() {}

namespace plat {

int MessageBox(Window*, const char* text, const char*, uint32_t) {
    aFuzzBoxTexts.emplace_back(text);
    return IDOK;
}

int StretchDIBits(Dc*, int, int, int, int, int, int, int, int, const void*, const DibInfo*, uint32_t, uint32_t) {
    return 0;
}

Dc* GetDC(Window*) { return nullptr; }
int ReleaseDC(Window*, Dc*) { return 0; }

}  // namespace plat

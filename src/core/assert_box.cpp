#include "core/assert_box.h"

#include <string>

#include "core/app_globals.h"
#include "platform/window/window.h"

void AssertBox(const char* szExpression, const char* szSource, unsigned nLine) {
    // Built as a string: source names and expressions of any length are shown whole.
    std::string szText = "at line " + std::to_string(nLine) + " in file " + szSource + ": \"" + szExpression +
                         "\": OK to continue.";
    plat::MessageBeep(0);
    int nAnswer = plat::MessageBox(hWndMain, szText.c_str(), "ASSERTION FAILURE",
                                   plat::MB_OKCANCEL | plat::MB_ICONERROR | plat::MB_TASKMODAL);
    if (nAnswer != plat::IDOK) plat::DestroyWindow(hWndMain);
}

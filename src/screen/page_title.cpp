#include "screen/page_title.h"

#include <string>

#include "core/language.h"
#include "page/page_catalogue.h"
#include "page/title_file.h"
#include "platform/system/file.h"
#include "screen/frame.h"

using namespace plat;

namespace {

// The flat middle of the plate, around the strip that a title picture covers:
// room above and below the capitals for accents and tails.
constexpr Rect TITLE_BOX{330, 556, 330 + 140, 576};
// The plate's colour and the lettering's, as the title pictures have them.
constexpr ColorRef TITLE_PLATE = Rgb(0xF6, 0xEB, 0xCF);
constexpr ColorRef TITLE_INK = Rgb(0x3B, 0x24, 0x13);
// The title pictures' capitals: the program's face, bold, about 11 pixels high;
// a longer title is set smaller to fit.
constexpr int TITLE_LETTER_HEIGHT = -11;
constexpr const char* TITLE_FACE = "Liberation Sans";

std::string OwnTitle(const char* szPageFile) {
    File file;
    if (!file.Open(TitleFileName(szPageFile), File::Mode::Read)) return "";
    std::string szText(TITLE_FILE_MOST_BYTES + 1, '\0');
    size_t nRead = file.Read(szText.data(), szText.size());
    if (nRead > TITLE_FILE_MOST_BYTES) return "";
    szText.resize(nRead);
    return ChooseTitle(szText, CurrentLanguage());
}

void DrawTitleText(Dc* hdc, const std::string& szTitle) {
    FillRect(hdc, TITLE_BOX, TITLE_PLATE);
    Font* hFont = CreateFont(TITLE_LETTER_HEIGHT, 700, TITLE_FACE);
    if (!hFont) return;
    Font* hOld = SelectObject(hdc, hFont);
    ColorRef oldColor = SetTextColor(hdc, TITLE_INK);
    int nOldMode = SetBkMode(hdc, TRANSPARENT);
    Rect box = TITLE_BOX;
    DrawTextFitted(hdc, szTitle.c_str(), &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    SetBkMode(hdc, nOldMode);
    SetTextColor(hdc, oldColor);
    SelectObject(hdc, hOld);
    DeleteObject(hFont);
}

}  // namespace

void DrawPageTitle(Dc* hdc, int iPage) {
    std::string szTitle = OwnTitle(PageFiles[iPage]);
    if (szTitle.empty()) {
        DrawTitle(hdc, PageTitleRows[iPage]);
    } else {
        DrawTitleText(hdc, szTitle);
    }
}

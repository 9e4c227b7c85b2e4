// The running program in each language on the headless display: the intro and
// colouring screens show the language's pictures (the English ones where a
// language writes a word as English does), every dialog and message box shows
// its texts translated, with file and printer names in their places, and no
// text drawn anywhere is cut off by its box.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "core/gmem.h"
#include "core/language.h"
#include "page/canvas.h"
#include "platform/drawing/drawing.h"
#include "platform/print/print_system.h"
#include "platform/system/message_catalog.h"
#include "platform/system/resources.h"
#include "print_test_support.h"
#include "scenario.h"

using namespace plat;

namespace {

struct LANGUAGE_CASE {
    const char* szCode;
    const char* szFileMissing;  // the message for a missing kite.tpg
};

const LANGUAGE_CASE kLanguages[] = {
    {"en", "The file kite.tpg is missing."},      {"de", "Die Datei kite.tpg fehlt."},
    {"es", "Falta el archivo kite.tpg."},         {"fr", "Le fichier kite.tpg est introuvable."},
    {"it", "Manca il file kite.tpg."},            {"nl", "Het bestand kite.tpg ontbreekt."},
    {"pl", "Brakuje pliku kite.tpg."},            {"pt_BR", "O arquivo kite.tpg está faltando."},
    {"sv", "Filen kite.tpg saknas."},
};

void PrintTo(const LANGUAGE_CASE& c, std::ostream* os) { *os << c.szCode; }

// Where a difference lies between the frame and the bitmap the language should
// show there, its own or else the English one, standing with its corner at
// (x, y); empty when the frame shows it. Only the part of the bitmap given is
// compared (other windows stand over the rest).
std::string Shows(const Surface& frame, int x, int y, const char* szName, const std::string& szLanguage,
                  Rect part = Rect{0, 0, 1 << 16, 1 << 16}) {
    const std::string szOwn = szLanguage == "en" ? "" : szLanguage;
    const Resource* found = FindResourceEx(nullptr, szName, RT_BITMAP, szOwn);
    if (!found) found = FindResourceEx(nullptr, szName, RT_BITMAP, "");
    if (!found) return std::string(szName) + " is missing";
    Bitmap* bitmap = DecodeBitmapImage(found->data, found->size);
    const Surface* picture = BitmapSurface(bitmap);
    if (!picture) return std::string(szName) + " cannot be decoded";
    part = part.Intersect(picture->Bounds());
    std::string where;
    for (int py = part.top; where.empty() && py < part.bottom; ++py)
        for (int px = part.left; px < part.right; ++px)
            if ((frame.At(x + px, y + py) & 0xFFFFFF) != (picture->At(px, py) & 0xFFFFFF)) {
                where = std::string(szName) + " differs at " + std::to_string(px) + "," + std::to_string(py);
                break;
            }
    DeleteObject(bitmap);
    return where;
}

// A text cut off: a line reaching out of its box, or more lines than it holds.
bool CutOff(const TextDrawRecord& r) {
    const int nLines = r.extent.Height() / std::max(1, r.lineHeight);
    const int nHeld = std::max(1, r.bounds.Height() / std::max(1, r.lineHeight));
    return r.extent.left < r.bounds.left || r.extent.right > r.bounds.right || nLines > nHeld;
}

int gRefusals = 0;
// The first page block cannot be had once: the program asks to try again.
int RefuseTheFirstPageBlockOnce(size_t nBytes) { return nBytes == PAGE_BYTES && ++gRefusals == 1; }

class ProgramInLanguage : public testing::TestWithParam<LANGUAGE_CASE> {};

TEST_P(ProgramInLanguage, ShowsItsPicturesAndTextsWholeOnEveryScreenAndDialog) {
    const std::string szLanguage = GetParam().szCode;
    ASSERT_EQ(UseLanguage(szLanguage), 1);
    Scenario s;
    s.CopyData();
    std::filesystem::remove(s.PathOf("kite.tpg"));
    FakePrintSystem printers;
    printers.failAt = "Open";
    SetPrintSystem(&printers);
    gRefusals = 0;
    SetGmemFaultHook(RefuseTheFirstPageBlockOnce);
    std::vector<TextDrawRecord> aDrawn;
    SetTextDrawObserver([&](const TextDrawRecord& r) { aDrawn.push_back(r); });
    std::vector<std::string> aWrong;
    auto Expect = [&](const std::string& szWhere) {
        if (!szWhere.empty()) aWrong.push_back(szWhere);
    };

    s.Step([&] { s.Display().Press(VK_RETURN, 13); });  // Retry the memory
    s.Step([&] {
        const Surface& f = s.Display().Frame();
        Expect(Shows(f, 235, 354, "CaptionPlate", szLanguage));
        Expect(Shows(f, 344, 420, "OKButtonUp", szLanguage));
        s.Display().Press(VK_RETURN, 13);
    });
    s.Step([&] { s.Display().Press(VK_RETURN, 13); });  // kite.tpg is missing: the duck comes
    s.Step([&] {
        const Surface& f = s.Display().Frame();
        Expect(Shows(f, 12, 12, "QuitBtn", szLanguage));
        Expect(Shows(f, 318, 12, "PrintBtn", szLanguage));
        Expect(Shows(f, 403, 12, "ClearBtn", szLanguage));
        Expect(Shows(f, 692, 12, "InfoBtn", szLanguage));
        // The duck's title, row 8 of the titles.
        Expect(Shows(f, 330, 561 - 80, "Titles", szLanguage, Rect{0, 80, 140, 90}));
        s.Display().Type('p');
    });
    s.Step([&] { s.Display().Press(VK_RETURN, 13); });  // Print; the printer cannot be reached
    s.Step([&] { s.Display().Press(VK_RETURN, 13); });
    s.Step([&] { s.Display().Type('i'); });
    s.Step([&] {
        const Surface& f = s.Display().Frame();
        Expect(Shows(f, 298, 190, "AboutUp", szLanguage));
        Expect(Shows(f, 298, 256, "PrintOptUp", szLanguage));
        Expect(Shows(f, 298, 368, "DoneBtnUp", szLanguage));
        s.Display().Click({402, 213});
    });
    s.Step([&] { s.Display().Press(VK_RETURN, 13); });
    s.Step([&] { s.Display().Click({402, 279}); });
    s.Step([&] {
        const Surface& f = s.Display().Frame();
        // Right of the radio buttons' marks.
        Expect(Shows(f, 274, 202, "PrintOptions", szLanguage, Rect{48, 0, 248, 133}));
        Expect(Shows(f, 348, 420, "OKButtonUp", szLanguage));
        s.Display().Press(VK_ESCAPE, 27);
    });
    s.Step([&] { s.Display().Press(VK_ESCAPE, 27); });
    s.Step([&] { s.Display().Type('q'); });
    s.Step([&] {
        const Surface& f = s.Display().Frame();
        Expect(Shows(f, 0, 0, "EndingScrn", szLanguage, Rect{0, 0, 800, 530}));
        Expect(Shows(f, 354, 544, "QuitBtnUpEnd", szLanguage));
        s.Display().Press(VK_RETURN, 13);
    });
    EXPECT_EQ(s.Run(), 0);
    SetTextDrawObserver(nullptr);
    SetGmemFaultHook(nullptr);
    SetPrintSystem(nullptr);

    EXPECT_EQ(aWrong, std::vector<std::string>{});
    for (const TextDrawRecord& r : aDrawn) {
        EXPECT_FALSE(CutOff(r)) << "\"" << r.text << "\" needs " << r.extent.Width() << " x " << r.extent.Height()
                                << " in a box of " << r.bounds.Width() << " x " << r.bounds.Height();
        // The About box's lines span the dialog; they must stay on its light
        // panel, which stands at (18, 20), 324 wide, with a rim of 6.
        if (r.bounds.Width() == 360 && r.bounds.Height() == 18) {
            EXPECT_GE(r.extent.left, 18 + 6) << "\"" << r.text << "\" runs over the panel's edge";
            EXPECT_LE(r.extent.right, 18 + 324 - 6) << "\"" << r.text << "\" runs over the panel's edge";
        }
    }

    // The message boxes, in the order they came.
    std::vector<std::string> aTexts, aCaptions;
    for (const MessageBoxRecord& b : s.Boxes())
        if (b.result == 0) {
            aTexts.push_back(b.text);
            aCaptions.push_back(b.caption);
        }
    std::string szUnreachable = Translate("The printer \"%s\" cannot be reached, so the page cannot be printed.");
    szUnreachable.replace(szUnreachable.find("%s"), 2, "Kitchen");
    EXPECT_EQ(aTexts, (std::vector<std::string>{Translate("There is not enough memory to play this game."),
                                                GetParam().szFileMissing, szUnreachable}));
    EXPECT_EQ(aCaptions, (std::vector<std::string>{TranslateIn("window title", "Error"), "Tintorel",
                                                   TranslateIn("window title", "Print")}));

    // The texts drawn: those of the About box, the print dialog and the
    // buttons of the platform's windows, in the language.
    std::set<std::string> aSeen;
    for (const TextDrawRecord& r : aDrawn) aSeen.insert(r.text);
    const std::pair<const char*, const char*> aShown[] = {
        {nullptr, "Version 4.22"},
        {nullptr, "Pictures drawn by the studio's artists"},
        {nullptr, "Music played by the studio band"},
        {nullptr, "Print the page on:"},
        {"window title", "Print"},
        {"button", "Print"},
        {"button", "Cancel"},
        {"button", "Retry"},
        {"button", "OK"},
    };
    for (const auto& [szContext, szEnglish] : aShown) {
        const std::string szWanted = TranslateIn(szContext, szEnglish);
        EXPECT_TRUE(aSeen.count(szWanted)) << "\"" << szWanted << "\" was not drawn";
        if (szWanted != szEnglish) {
            EXPECT_FALSE(aSeen.count(szEnglish)) << "\"" << szEnglish << "\" was drawn in English";
        }
    }
    EXPECT_TRUE(aSeen.count("tintorel.example")) << "the web address stays as it is";
}

INSTANTIATE_TEST_SUITE_P(Languages, ProgramInLanguage, testing::ValuesIn(kLanguages),
                         [](const auto& info) { return std::string(info.param.szCode); });

}  // namespace

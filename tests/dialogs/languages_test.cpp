// The running program in each language on the headless display: the intro and
// colouring screens show the language's pictures (the English ones where a
// language writes a word as English does), every dialog and message box shows
// its texts translated, with file and printer names in their places, the
// lines on the terminal when it cannot run are in the language too, no text
// drawn anywhere is cut off by its box, and a thing is named by one word.

#include <gtest/gtest.h>

#include <locale.h>
#include <wctype.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "core/gmem.h"
#include "core/language.h"
#include "core/string_table.h"
#include "dialogs/dialog_template.h"
#include "page/canvas.h"
#include "platform/drawing/drawing.h"
#include "platform/print/print_system.h"
#include "platform/system/faults.h"
#include "platform/system/message_catalog.h"
#include "platform/system/resources.h"
#include "platform/system/utf8.h"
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

void WriteAll(const std::string& szPath, const std::string& szText) {
    std::FILE* f = std::fopen(szPath.c_str(), "wb");
    ASSERT_NE(f, nullptr) << szPath;
    std::fwrite(szText.data(), 1, szText.size(), f);
    std::fclose(f);
}

// Every message box text as English has it.
const std::string kEnglishBoxTexts[] = {
    "This is not a tintorel page.",
    "No printer is set up on this computer, so the page cannot be printed.",
    "Insufficient memory.",
    "All of the tintorel pages are missing or damaged. The program is unusable.",
    "Could not start timer.",
};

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
        {nullptr, "12 Crayon Lane, Paintbox Town"},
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

// A word as a reader compares it: without the shortcut's "&", in small
// letters (accented ones too, by the C.UTF-8 locale's case mapping).
std::string Plain(const std::string& sz) {
    static const locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", nullptr);
    EXPECT_NE(utf8, locale_t{}) << "no C.UTF-8 locale";
    std::string out;
    for (size_t i = 0; i < sz.size();) {
        const size_t n = std::max<size_t>(1, Utf8CharacterLength(std::string_view(sz).substr(i)));
        char32_t code = static_cast<unsigned char>(sz[i]) & (n == 1 ? 0x7F : 0xFF >> (n + 1));
        for (size_t k = 1; k < n; ++k) code = code << 6 | (static_cast<unsigned char>(sz[i + k]) & 0x3F);
        i += n;
        if (code != U'&') AppendUtf8(out, static_cast<char32_t>(towlower_l(static_cast<wint_t>(code), utf8)));
    }
    return out;
}

// One term for one thing: the button on the screen, the button of the dialog
// it opens or of the box that asks, and the dialog's title use the same word.
class TermsInLanguage : public testing::TestWithParam<LANGUAGE_CASE> {};

TEST_P(TermsInLanguage, NameEachThingWithOneWord) {
    ASSERT_EQ(UseLanguage(GetParam().szCode), 1);
    // The picture's word and the button's text in the platform's windows or
    // in the dialog's template.
    const struct {
        const char* szPicture;
        const char* szContext;
        const char* szButton;
    } aSameWord[] = {
        {"PRINT", "button", "Print"}, {"OK", "button", "OK"}, {"OK", nullptr, "&OK"},
        {"DONE", nullptr, "&Done"},   {"ABOUT", nullptr, "&About"},
        {"PRINTING OPTIONS", nullptr, "&Printing Options"},
    };
    for (const auto& term : aSameWord) {
        const std::string szPicture = TranslateIn("big button", term.szPicture);
        const std::string szButton = term.szContext ? TranslateIn(term.szContext, term.szButton) : Translate(term.szButton);
        EXPECT_EQ(Plain(szPicture), Plain(szButton)) << term.szPicture << " and " << term.szButton;
    }
    // The Printing Options dialog's title names it by the button's word.
    const std::string szTitle = Plain(TranslateIn("printing options", "Printing Options"));
    EXPECT_NE(szTitle.find(Plain(Translate("&Printing Options"))), std::string::npos) << szTitle;
}

INSTANTIATE_TEST_SUITE_P(Languages, TermsInLanguage, testing::ValuesIn(kLanguages),
                         [](const auto& info) { return std::string(info.param.szCode); });

// The program's other troubles, each in every language: the message boxes that
// tell of them, whole, and the line on the standard error when the program
// cannot go on.
enum TROUBLE { DAMAGED_PAGE_NO_PRINTER_NO_MEMORY, EVERY_PAGE_MISSING, NO_TIMER };

const char* const kPages[] = {"kite.tpg", "duck.tpg", "egg.tpg", "owl.tpg", "octopus.tpg", "tulip.tpg"};

class TroubleInLanguage : public testing::TestWithParam<std::tuple<LANGUAGE_CASE, TROUBLE>> {};

TEST_P(TroubleInLanguage, IsToldInTheLanguageWithEveryTextWhole) {
    const auto& [language, nTrouble] = GetParam();
    ASSERT_EQ(UseLanguage(language.szCode), 1);
    Scenario s;
    s.CopyData();
    FakePrintSystem printers;
    printers.destinations.clear();
    SetPrintSystem(&printers);
    std::vector<TextDrawRecord> aDrawn;
    SetTextDrawObserver([&](const TextDrawRecord& r) { aDrawn.push_back(r); });
    auto FileMissing = [](const char* szName) {
        return FillIn(LoadText(IDS_FILE_MISSING, 0), {szName});
    };

    std::vector<std::string> aExpected;
    std::string szExitLine;
    int nExitStatus = 0;
    switch (nTrouble) {
        case DAMAGED_PAGE_NO_PRINTER_NO_MEMORY:
            WriteAll(s.PathOf("kite.tpg"), "not a page at all");
            s.Step([&] { s.Display().Press(VK_RETURN, 13); });  // the intro's OK
            s.Step([&] { s.Display().Press(VK_RETURN, 13); });  // the kite is not a page
            s.Step([&] { s.Display().Type('p'); });
            s.Step([&] { s.Display().Press(VK_RETURN, 13); });  // no printer
            s.Step([&] {
                SetTemplateFaultHook([](size_t) { return 1; });
                s.Display().Type('i');
            });
            s.Step([&] {
                SetTemplateFaultHook(nullptr);
                s.Display().Press(VK_RETURN, 13);  // no memory for the dialog
            });
            s.Step([&] { s.Display().Type('q'); });
            s.Step([&] { s.Display().Press(VK_RETURN, 13); });
            aExpected = {LoadText(IDS_NOT_A_PAGE, 0),
                         Translate("No printer is set up on this computer, so the page cannot be printed."),
                         Translate("Insufficient memory.")};
            break;
        case EVERY_PAGE_MISSING:
            for (const char* szPage : kPages) std::filesystem::remove(s.PathOf(szPage));
            s.Step([&] { s.Display().Press(VK_RETURN, 13); });
            for (const char* szPage : kPages) {
                s.Step([&] { s.Display().Press(VK_RETURN, 13); });
                aExpected.push_back(FileMissing(szPage));
            }
            s.Step([&] { s.Display().Press(VK_RETURN, 13); });
            aExpected.push_back(LoadText(IDS_ALL_PAGES_BAD, 0));
            szExitLine = Translate("all of the pages are missing or damaged.");
            nExitStatus = 6;
            break;
        case NO_TIMER:
            InjectedFaults().failSetTimer = true;
            s.Step([&] { s.Display().Press(VK_RETURN, 13); });
            aExpected = {LoadText(IDS_NO_TIMER, 0)};
            szExitLine = Translate("the program's timer could not be started.");
            nExitStatus = 5;
            break;
    }
    testing::internal::CaptureStderr();
    EXPECT_EQ(s.Run(), nExitStatus);
    const std::string szStderr = testing::internal::GetCapturedStderr();
    InjectedFaults().failSetTimer = false;
    SetTextDrawObserver(nullptr);
    SetPrintSystem(nullptr);

    EXPECT_EQ(szStderr, szExitLine.empty() ? "" : "tintorel5: " + szExitLine + "\n");
    EXPECT_EQ(s.BoxTexts(), aExpected);
    if (std::string(language.szCode) != "en") {
        for (const std::string& szText : s.BoxTexts()) {
            EXPECT_EQ(std::find(std::begin(kEnglishBoxTexts), std::end(kEnglishBoxTexts), szText),
                      std::end(kEnglishBoxTexts))
                << "\"" << szText << "\" is English";
        }
    }
    EXPECT_FALSE(aDrawn.empty());
    for (const TextDrawRecord& r : aDrawn)
        EXPECT_FALSE(CutOff(r)) << "\"" << r.text << "\" needs " << r.extent.Width() << " x " << r.extent.Height()
                                << " in a box of " << r.bounds.Width() << " x " << r.bounds.Height();
}

const char* const kTroubleNames[] = {"DamagedPageNoPrinterNoMemory", "EveryPageMissing", "NoTimer"};

INSTANTIATE_TEST_SUITE_P(
    Languages, TroubleInLanguage,
    testing::Combine(testing::ValuesIn(kLanguages),
                     testing::Values(DAMAGED_PAGE_NO_PRINTER_NO_MEMORY, EVERY_PAGE_MISSING, NO_TIMER)),
    [](const auto& info) {
        return std::string(std::get<0>(info.param).szCode) + "_" + kTroubleNames[std::get<1>(info.param)];
    });

}  // namespace

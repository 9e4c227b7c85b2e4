// The page and painting code inside the whole program on the headless
// display: the first page that loads, a fill seen on the screen, the title of
// the page moved to, a move that finds no page, colouring kept through the
// page files, Clear, and Quit saving the page.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/app_globals.h"
#include "page/canvas.h"
#include "page/color_table.h"
#include "page/page_catalogue.h"
#include "platform/drawing/drawing.h"
#include "scenario.h"
#include "shell/exit_status.h"

namespace fs = std::filesystem;
using namespace plat;

namespace {

uint8_t& At(int x, int y) { return lpDib[PixelOffset(x, y)]; }

std::vector<uint8_t> FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Answers the message box that is open with a click on its OK button. (While
// the first page loads, the colouring screen behind the box has the keyboard
// focus, so Enter would not reach the box.)
void ClickOk(Scenario& s) {
    Window* hOk = s.OpenBox() ? GetDlgItem(s.OpenBox(), IDOK) : nullptr;
    ASSERT_NE(hOk, nullptr) << "no message box is open";
    Rect r;
    GetWindowRect(hOk, &r);
    s.Display().Click({(r.left + r.right) / 2, (r.top + r.bottom) / 2});
}

Pixel Shown(uint8_t index) {
    const DibColor& c = bmiPage.bmiColors[index];
    return MakePixel(c.rgbRed, c.rgbGreen, c.rgbBlue);
}

TEST(PageScenario, ProgramStartsOnTheFirstPageThatLoads) {
    Scenario s;
    s.CopyData();
    fs::remove(s.PathOf("kite.tpg"));
    std::ofstream(s.PathOf("duck.tpg")) << "not a page";
    int nPage = -1;
    bool bShown = false;
    s.Step([&] { s.Display().Press(VK_RETURN, 13); });
    s.Step([&] { ClickOk(s); });  // the message for kite.tpg
    s.Step([&] { ClickOk(s); });  // the message for duck.tpg
    s.Step([&] {
        nPage = iCurPage;
        bShown = s.Display().Frame().At(70 + 5, 70 + 5) == Shown(At(5, 5)) &&
                 s.Display().Frame().At(729, 529) == Shown(At(659, 459));
        s.Display().Type('q');
    });
    s.Step([&] { s.Display().Press(VK_RETURN, 13); });
    EXPECT_EQ(s.Run(), 0);
    EXPECT_EQ(s.BoxTexts(), (std::vector<std::string>{"The file kite.tpg is missing.", "This is not a tintorel page."}));
    EXPECT_EQ(nPage, 2);
    EXPECT_TRUE(bShown) << "the colouring screen shows egg.tpg";
}

TEST(PageScenario, WithNoPageAtAllTheProgramSaysSoAndEnds) {
    Scenario s;
    s.Step([&] { s.Display().Press(VK_RETURN, 13); });
    for (int i = 0; i < 7; ++i) s.Step([&] { ClickOk(s); });
    testing::internal::CaptureStderr();
    EXPECT_EQ(s.Run(), EXIT_NO_PAGES);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "tintorel5: all of the pages are missing or damaged.\n");
    std::vector<std::string> expected;
    for (const char* szName : PageFiles) expected.push_back(std::string("The file ") + szName + " is missing.");
    expected.push_back("All of the tintorel pages are missing or damaged. The program is unusable.");
    EXPECT_EQ(s.BoxTexts(), expected);
}

// A move that finds no page at all, not even the one just left (its save
// failed and its file is gone), ends the program as a start with no page does.
TEST(PageScenario, AMoveThatFindsNoPageSaysSoAndEnds) {
    Scenario s;
    s.CopyData();
    s.Step([&] { s.Display().Press(VK_RETURN, 13); });
    s.Step([&] {
        for (const char* szName : PageFiles) fs::remove(s.PathOf(szName));
        fs::create_directory(s.PathOf("kite.tpg.new"));  // the save cannot be made
        s.Display().Press(VK_NEXT);
    });
    for (int i = 0; i < 7; ++i) s.Step([&] { ClickOk(s); });
    testing::internal::CaptureStderr();
    EXPECT_EQ(s.Run(), EXIT_NO_PAGES);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "tintorel5: all of the pages are missing or damaged.\n");
    std::vector<std::string> expected;
    for (int i = 1; i <= PAGE_COUNT; ++i)
        expected.push_back(std::string("The file ") + PageFiles[i % PAGE_COUNT] + " is missing.");
    expected.push_back("All of the tintorel pages are missing or damaged. The program is unusable.");
    EXPECT_EQ(s.BoxTexts(), expected);
    EXPECT_EQ(lpDib, nullptr) << "the program has cleaned up";
}

// A child colours a region of the first page, looks at the next page and
// comes back, clears the page and quits: the screen shows each step and the
// page files keep the result.
TEST(PageScenario, ColouringIsShownKeptThroughThePageFilesClearedAndSavedOnQuit) {
    Scenario s;
    s.CopyData();
    Point click;
    bool bFilled = false, bFillShown = false, bTitleShown = false, bKept = false, bCleared = false;
    s.Step([&] { s.Display().Press(VK_RETURN, 13); });
    s.Step([&] {
        // A background pixel near the middle of the picture.
        for (int d = 0; d < 200 && click.x == 0; ++d)
            if (At(330 + d, 230) == 225) click = {330 + d, 230};
        ASSERT_NE(click.x, 0);
        s.Display().Click({70 + click.x, 70 + click.y});
    });
    s.Step([&] {
        bFilled = At(click.x, click.y) == iCurColor;
        bFillShown = s.Display().Frame().At(70 + click.x, 70 + click.y) == MakePixel(32, 32, 34);
        s.Display().Press(VK_NEXT);
    });
    s.Step([&] {
        // The title plate shows row 8 of the titles picture, duck.tpg's.
        const Surface* titles = BitmapSurface(hbmTitles);
        bTitleShown = iCurPage == 1 && titles;
        for (int y = 0; y < 10 && bTitleShown; ++y)
            for (int x = 0; x < 140; ++x)
                bTitleShown = bTitleShown && s.Display().Frame().At(330 + x, 561 + y) == titles->At(x, 80 + y);
        s.Display().Press(VK_PRIOR);
    });
    s.Step([&] {
        bKept = iCurPage == 0 && At(click.x, click.y) == iCurColor;
        s.Display().Type('c');
    });
    s.Step([&] {
        bCleared = At(click.x, click.y) == 225 && bmfhPage.bfReserved1 == 1 &&
                   s.Display().Frame().At(70 + click.x, 70 + click.y) == MakePixel(239, 239, 239);
        s.Display().Type('q');
    });
    s.Step([&] { s.Display().Press(VK_RETURN, 13); });
    EXPECT_EQ(s.Run(), 0);
    EXPECT_TRUE(bFilled);
    EXPECT_TRUE(bFillShown);
    EXPECT_TRUE(bTitleShown);
    EXPECT_TRUE(bKept) << "the colouring came back from kite.tpg";
    EXPECT_TRUE(bCleared);

    std::vector<uint8_t> kite = FileBytes(s.PathOf("kite.tpg"));
    ASSERT_EQ(kite.size(), 304678u) << "Quit saved the page";
    EXPECT_EQ(kite[6], 1) << "with its page-clear flag";
    EXPECT_EQ(kite[1078 + (459 - click.y) * 660 + click.x], 225);
    EXPECT_EQ(fs::file_size(s.PathOf("duck.tpg")), 304678u) << "the page left was saved too";
}

}  // namespace

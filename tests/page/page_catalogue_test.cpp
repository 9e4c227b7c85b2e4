// The ring of six pages: moving both ways round it, saving the page left,
// passing over pages that cannot be loaded, and the move that finds none.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "page/canvas.h"
#include "page/color_table.h"
#include "page/page_catalogue.h"
#include "page/page_file.h"
#include "page_test_support.h"

namespace fs = std::filesystem;
using namespace page_test;

namespace {

// Page i of the test ring has a line down column 10 + i and nothing else.
std::vector<uint8_t> TestPage(int i) {
    return OneBitPageFile([i](int x, int) { return x != 10 + i; });
}

// Which test page is on the canvas: the column of its line, less 10.
int PageOnCanvas() {
    for (int x = 0; x < 20; ++x)
        if (At(x, 100) == 0) return x - 10;
    return -1;
}

class PageCatalogueTest : public PageFixture {
protected:
    void SetUp() override {
        PageFixture::SetUp();
        AnswerMessageBoxes(display_, &aBoxes);
        for (int i = 0; i < PAGE_COUNT; ++i) WriteFile(PageFiles[i], TestPage(i));
    }
    void TearDown() override {
        plat::SetMessageBoxObserver(nullptr);
        PageFixture::TearDown();
    }
    // Starts the run on page i, as the first-page load leaves it.
    void StartOn(int i) {
        iCurPage = i;
        ASSERT_EQ(LoadPage(PageFiles[i]), 1);
        aBoxes.clear();
    }
    std::vector<std::string> Texts() const {
        std::vector<std::string> texts;
        for (const plat::MessageBoxRecord& r : aBoxes) texts.push_back(r.text);
        return texts;
    }

    ScratchDir dir;
    std::vector<plat::MessageBoxRecord> aBoxes;
};

TEST_F(PageCatalogueTest, TablesNameTheSixPagesAndTheirTitleRows) {
    const std::vector<std::string> names(PageFiles, PageFiles + PAGE_COUNT);
    EXPECT_EQ(names, (std::vector<std::string>{"kite.tpg", "duck.tpg", "egg.tpg", "owl.tpg", "octopus.tpg", "tulip.tpg"}));
    EXPECT_EQ(std::vector<int>(PageTitleRows, PageTitleRows + PAGE_COUNT), (std::vector<int>{1, 8, 11, 30, 31, 0}));
    EXPECT_EQ(iCurPage, 0);
}

TEST_F(PageCatalogueTest, DownAndUpGoRoundTheRingBothWays) {
    StartOn(0);
    std::vector<int> visited;
    // After each move the program waits for messages again, and the new page is shown.
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(NextPage(hWndMain), 0);
        Drain();
        visited.push_back(iCurPage);
        ASSERT_EQ(PageOnCanvas(), iCurPage);
    }
    EXPECT_EQ(visited, (std::vector<int>{1, 2, 3, 4, 5, 0, 1}));
    visited.clear();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(PrevPage(hWndMain), 0);
        Drain();
        visited.push_back(iCurPage);
        ASSERT_EQ(PageOnCanvas(), iCurPage);
    }
    EXPECT_EQ(visited, (std::vector<int>{0, 5, 4}));
    EXPECT_TRUE(aBoxes.empty());
    EXPECT_GE(display_->nPresents, 10) << "each move shows the new page";
}

TEST_F(PageCatalogueTest, PageLeftIsSavedWithItsColouringAndFlag) {
    StartOn(5);
    At(300, 300) = 200;
    bmfhPage.bfReserved1 = 1;
    iCurColor = 111;
    NextPage(hWndMain);
    EXPECT_EQ(iCurPage, 0);
    EXPECT_EQ(fs::file_size("tulip.tpg"), 304678u) << "saved as an eight-bit page";
    EXPECT_EQ(bmfhPage.bfReserved1, 0) << "the flag is the new page's own";
    EXPECT_EQ(iCurColor, 111) << "the colour stays";
    PrevPage(hWndMain);
    EXPECT_EQ(iCurPage, 5);
    EXPECT_EQ(At(300, 300), 200);
    EXPECT_EQ(bmfhPage.bfReserved1, 1);
    // A line drawing left uncoloured is saved all the same.
    EXPECT_EQ(fs::file_size("kite.tpg"), 304678u);
}

TEST_F(PageCatalogueTest, PageThatCannotLoadIsAnnouncedAndPassedOver) {
    fs::remove("egg.tpg");
    WriteFile("owl.tpg", std::vector<uint8_t>(2000, 'x'));
    StartOn(1);
    NextPage(hWndMain);
    EXPECT_EQ(Texts(), (std::vector<std::string>{"The file egg.tpg is missing.", "This is not a tintorel page."}));
    EXPECT_EQ(iCurPage, 4);
    EXPECT_EQ(PageOnCanvas(), 4);
    EXPECT_EQ(PageTitleRows[iCurPage], 31);

    aBoxes.clear();
    PrevPage(hWndMain);
    EXPECT_EQ(iCurPage, 1) << "and the same on the way back";
    EXPECT_EQ(aBoxes.size(), 2u);
}

TEST_F(PageCatalogueTest, OnlyLoadablePageIsReloadedAfterOneMessageForEachOther) {
    StartOn(3);
    for (int i = 0; i < PAGE_COUNT; ++i)
        if (i != 3) fs::remove(PageFiles[i]);
    At(50, 50) = 33;
    NextPage(hWndMain);
    EXPECT_EQ(aBoxes.size(), 5u);
    EXPECT_EQ(Texts().front(), "The file octopus.tpg is missing.");
    EXPECT_EQ(Texts().back(), "The file egg.tpg is missing.");
    EXPECT_EQ(iCurPage, 3);
    EXPECT_EQ(At(50, 50), 33) << "the page came back from its saved file";
}

// When even the page just left cannot be read back (its save failed and its
// file is gone), every entry is tried once and the move tells its caller that
// the program cannot go on.
TEST_F(PageCatalogueTest, MoveWhereNoPageLoadsTriesEachEntryOnceAndSaysSo) {
    StartOn(2);
    for (int i = 0; i < PAGE_COUNT; ++i) fs::remove(PageFiles[i]);
    fs::create_directory("egg.tpg.new");  // the save cannot be made
    EXPECT_EQ(NextPage(hWndMain), PAGE_NONE_LOADS);
    const std::vector<std::string> texts = Texts();
    ASSERT_EQ(texts.size(), 6u);
    EXPECT_EQ(texts[0], "The file owl.tpg is missing.");
    EXPECT_EQ(texts[5], "The file egg.tpg is missing.");
}

}  // namespace

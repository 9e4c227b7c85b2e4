// The page file: loading line drawings and saved pages, the byte layout of a
// saved page, what a standard image tool makes of it, the messages for files
// that are missing or not pages, damaged files, safe saving, and drawing the
// canvas.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "page/canvas.h"
#include "page/color_table.h"
#include "page/page_file.h"
#include "page_test_support.h"
#include "platform/drawing/drawing.h"
#include "platform/system/faults.h"
#include "platform/system/replace_file.h"
#include "platform/window/window.h"
#include "required_part.h"

namespace fs = std::filesystem;
using namespace page_test;

namespace {

// A line drawing with something in every byte position: lines where the
// pattern's bit is clear, and both edges of each row differing.
bool Pattern(int x, int y) { return ((x * 7 + y * 3) % 11) < 8 && !(x == 1 && y == 0); }

// Both members are built with the fixture object, so the scratch directory is already current when
// SetUp runs, and it stays current until after TearDown. The relative file names in the tests rely
// on this.
class PageFileTest : public PageFixture {
protected:
    void SetUp() override {
        PageFixture::SetUp();
        // Comes after the base SetUp because display_ is set there, and the observer keeps that
        // pointer so it can queue the Enter that closes a box. Without the answer a load that
        // fails would sit waiting in its message box.
        AnswerMessageBoxes(display_, &aBoxes);
    }
    void TearDown() override {
        // The observer holds pointers to the display and to aBoxes, so it is taken away before the
        // base class destroys the display.
        plat::SetMessageBoxObserver(nullptr);
        PageFixture::TearDown();
    }

    std::vector<plat::MessageBoxRecord> aBoxes;
    ScratchDir dir;
};

TEST_F(PageFileTest, LineDrawingLoadsAsIndicesAndSavesAsAnEightBitPageOfTheFixedLayout) {
    // A row of 660 one-bit pixels fills 82 bytes and half of the next, and rows are 84 bytes long.
    // The low four bits of byte 82 and the whole of byte 83 are therefore spare. 0xBEEF goes into
    // the second reserved word, to be looked for again in the saved file.
    std::vector<uint8_t> source = OneBitPageFile(Pattern, 0, 0xBEEF);
    // The spare bits after the 660th pixel of every row are set; they must not
    // show anywhere.
    for (int nRow = 0; nRow < PAGE_HEIGHT; ++nRow) source[62 + nRow * 84 + 82] |= 0x0F, source[62 + nRow * 84 + 83] = 0xFF;
    WriteFile("kite.tpg", source);
    ASSERT_EQ(LoadPage("kite.tpg"), 1);
    EXPECT_TRUE(aBoxes.empty());

    // A set bit must become index 225 and a clear one index 0. Pattern makes an exception of (1,
    // 0), which the formula alone would set, so that the first two pixels of the top row differ
    // and a reversed bit order cannot pass.
    for (int y = 0; y < PAGE_HEIGHT; ++y)
        for (int x = 0; x < PAGE_WIDTH; ++x) ASSERT_EQ(At(x, y), Pattern(x, y) ? 225 : 0) << x << "," << y;
    // The top-left pixel is the last row's first byte, the bottom-left the first.
    EXPECT_EQ(PixelOffset(0, 0), 302940);
    // 459 * 660 + 659 = 303599, the last byte of the canvas: rows lie bottom first, so the top row
    // ends the block.
    EXPECT_EQ(PixelOffset(659, 0), 303599);
    EXPECT_EQ(lpDib[PixelOffset(1, 0)], 0) << "bit 6 of the top row's first byte is clear";
    EXPECT_EQ(lpDib[PixelOffset(0, 0)], 225) << "bit 7 is the leftmost pixel";

    ASSERT_EQ(SavePage("kite.tpg"), 1);
    std::vector<uint8_t> saved = ReadFile("kite.tpg");
    // 14 bytes of file header, 40 of info header, 256 colours of 4 bytes and 660 * 460 pixels: 14
    // + 40 + 1024 + 303600 = 304678. The first three add up to 1078, the pixel offset checked
    // below.
    ASSERT_EQ(saved.size(), 304678u);
    EXPECT_EQ(saved[0], 'T');
    EXPECT_EQ(saved[1], 'P');
    EXPECT_EQ(Get32(saved, 2), 304678u) << "bfSize";
    EXPECT_EQ(Get16(saved, 6), 0) << "page-clear flag as read";
    EXPECT_EQ(Get16(saved, 8), 0xBEEF) << "bfReserved2 as read";
    EXPECT_EQ(Get32(saved, 10), 1078u) << "bfOffBits";
    EXPECT_EQ(Get32(saved, 14), 40u);
    EXPECT_EQ(Get32(saved, 18), 660u);
    EXPECT_EQ(Get32(saved, 22), 460u);
    EXPECT_EQ(Get16(saved, 26), 1);
    EXPECT_EQ(Get16(saved, 28), 8) << "biBitCount";
    EXPECT_EQ(Get32(saved, 30), 0u);
    EXPECT_EQ(Get32(saved, 34), 303600u) << "biSizeImage";
    EXPECT_EQ(Get32(saved, 46), 0u) << "biClrUsed";
    // The colour table starts at byte 54, straight after the two headers, and an entry is stored
    // blue, green, red and then a spare byte, which is not compared.
    for (int i = 0; i < 256; ++i) {
        ASSERT_EQ(saved[54 + 4 * i], MasterColors[i].blue) << i;
        ASSERT_EQ(saved[55 + 4 * i], MasterColors[i].green) << i;
        ASSERT_EQ(saved[56 + 4 * i], MasterColors[i].red) << i;
    }
    EXPECT_EQ(saved[54 + 4 * 225], 239);
    // The file keeps the canvas's bottom-up order, so y = 459 begins at byte 1078 and y = 0 comes
    // last. A width of 660 is already a multiple of 4, so the rows need no padding.
    for (int y = 0; y < PAGE_HEIGHT; ++y)
        for (int x = 0; x < PAGE_WIDTH; ++x)
            ASSERT_EQ(saved[1078 + (459 - y) * 660 + x], Pattern(x, y) ? 225 : 0) << x << "," << y;
}

TEST_F(PageFileTest, SavedPageReloadsToTheSameCanvasColourTableAndFlag) {
    // The fixed seed makes the picture the same on every run, and random bytes also use indices
    // above 225, which a line drawing never holds.
    std::mt19937 random(7);
    for (int i = 0; i < PAGE_BYTES; ++i) lpDib[i] = static_cast<uint8_t>(random());
    // A colour table of its own, unlike the master colours.
    for (int i = 0; i < 256; ++i) bmiPage.bmiColors[i] = {uint8_t(i), uint8_t(255 - i), uint8_t(i * 3), uint8_t(i ^ 0x55)};
    bmfhPage.bfReserved1 = 1;
    bmfhPage.bfReserved2 = 0x1234;
    const std::vector<uint8_t> canvas = CanvasCopy();
    const plat::DibInfo info = bmiPage;
    const PAGE_FILE_HEADER header = bmfhPage;
    ASSERT_EQ(SavePage("duck.tpg"), 1);

    // Canvas, colour table and header are all reset, so what matches afterwards can only have come
    // out of the file and not have been left in memory.
    std::memset(lpDib, 0, PAGE_BYTES);
    InitColorTable();
    SetPageHeader();
    ASSERT_EQ(LoadPage("duck.tpg"), 1);
    EXPECT_EQ(CanvasCopy(), canvas);
    EXPECT_EQ(std::memcmp(&bmiPage, &info, sizeof(info)), 0) << "the page keeps the colour table stored with it";
    EXPECT_EQ(std::memcmp(&bmfhPage, &header, sizeof(header)), 0);
    EXPECT_EQ(bmfhPage.bfReserved1, 1) << "the page-clear flag comes with the page";
    EXPECT_TRUE(aBoxes.empty());
}

TEST_F(PageFileTest, EightBitPageWithItsPixelsFurtherOnIsSavedContiguous) {
    // The pixels start at 2000 instead of 1078, with a gap of zeros between the colour table and
    // them. A loader that assumed 1078 would put part of that gap on the canvas.
    std::vector<uint8_t> file(2000 + PAGE_BYTES, 0);
    std::mt19937 random(3);
    for (int i = 0; i < PAGE_BYTES; ++i) file[2000 + i] = static_cast<uint8_t>(random());
    SetPageHeader();
    bmfhPage.bfOffBits = 2000;
    bmfhPage.bfSize = static_cast<uint32_t>(file.size());
    std::memcpy(&file[0], &bmfhPage, 14);
    // 1064 bytes are the 40-byte info header and the 1024-byte colour table, which end exactly at
    // 1078.
    std::memcpy(&file[14], &bmiPage, 1064);
    WriteFile("owl.tpg", file);
    ASSERT_EQ(LoadPage("owl.tpg"), 1);
    EXPECT_EQ(std::memcmp(lpDib, &file[2000], PAGE_BYTES), 0);
    ASSERT_EQ(SavePage("owl.tpg"), 1);
    std::vector<uint8_t> saved = ReadFile("owl.tpg");
    ASSERT_EQ(saved.size(), 304678u);
    EXPECT_EQ(Get32(saved, 10), 1078u) << "the header says where the pixels now are";
    EXPECT_EQ(Get32(saved, 2), 304678u);
    // Loading once more from a wiped canvas proves that the offset written in the header agrees
    // with where the pixels were put.
    std::memset(lpDib, 0, PAGE_BYTES);
    ASSERT_EQ(LoadPage("owl.tpg"), 1);
    EXPECT_EQ(std::memcmp(lpDib, &file[2000], PAGE_BYTES), 0);
}

// With its signature turned into "BM", a saved page is an ordinary Windows
// bitmap: an image tool must see the same picture in the same colours.
TEST_F(PageFileTest, SavedPageIsAStandardBitmapApartFromItsSignature) {
    if (std::system("command -v convert >/dev/null 2>&1") != 0) TINTOREL_MISSING_PART() << "ImageMagick's convert is not installed";
    for (int y = 0; y < PAGE_HEIGHT; ++y)
        for (int x = 0; x < PAGE_WIDTH; ++x) At(x, y) = static_cast<uint8_t>((x / 20 + y / 20 * 33) % 226);
    At(0, 0) = 224;
    At(659, 459) = 85;
    ASSERT_EQ(SavePage("page.tpg"), 1);
    std::vector<uint8_t> bytes = ReadFile("page.tpg");
    bytes[0] = 'B';
    bytes[1] = 'M';
    WriteFile("page.bmp", bytes);
    ASSERT_EQ(std::system("convert page.bmp page.ppm 2>convert.log"), 0) << "convert refused the page";

    std::vector<uint8_t> ppm = ReadFile("page.ppm");
    const std::string expectedHead = "P6\n660 460\n255\n";
    ASSERT_GE(ppm.size(), expectedHead.size() + PAGE_BYTES * 3);
    ASSERT_EQ(std::string(ppm.begin(), ppm.begin() + expectedHead.size()), expectedHead);
    const uint8_t* rgb = ppm.data() + expectedHead.size();
    for (int y = 0; y < PAGE_HEIGHT; ++y)
        for (int x = 0; x < PAGE_WIDTH; ++x) {
            const plat::DibColor& c = bmiPage.bmiColors[At(x, y)];
            const uint8_t* p = rgb + (y * PAGE_WIDTH + x) * 3;
            ASSERT_EQ(p[0], c.rgbRed) << x << "," << y;
            ASSERT_EQ(p[1], c.rgbGreen) << x << "," << y;
            ASSERT_EQ(p[2], c.rgbBlue) << x << "," << y;
        }
}

// The six pages that come with the program are pages: each loads, and each
// is a drawing with lines on a background.
TEST_F(PageFileTest, PagesThatComeWithTheProgramLoad) {
    const fs::path data = fs::path(TINTOREL_BINARY_DIR) / "data";
    if (!fs::exists(data / "kite.tpg")) TINTOREL_MISSING_PART() << "the build has made no pages";
    for (const char* szName : {"kite.tpg", "duck.tpg", "egg.tpg", "owl.tpg", "octopus.tpg", "tulip.tpg"}) {
        SCOPED_TRACE(szName);
        std::memset(lpDib, 99, PAGE_BYTES);
        ASSERT_EQ(LoadPage((data / szName).c_str()), 1);
        EXPECT_EQ(bmiPage.bmiHeader.biBitCount, 8);
        const long nLines = std::count(lpDib.Get(), lpDib.Get() + PAGE_BYTES, 0);
        EXPECT_GT(nLines, 1000);
        EXPECT_GT(std::count(lpDib.Get(), lpDib.Get() + PAGE_BYTES, 225), PAGE_BYTES / 2);
        EXPECT_EQ(std::count(lpDib.Get(), lpDib.Get() + PAGE_BYTES, 99), 0) << "every pixel comes from the file";
    }
    EXPECT_TRUE(aBoxes.empty());
}

TEST_F(PageFileTest, MissingOrUnopenableFileNamesItselfAndLeavesTheCanvas) {
    DrawCanvas([](int x, int y) { return static_cast<uint8_t>(x + y); });
    const std::vector<uint8_t> canvas = CanvasCopy();
    const plat::DibInfo info = bmiPage;
    // Nothing that is no file can hold the load up: a folder, a FIFO nobody
    // writes to, a device that never ends.
    fs::create_directory("egg.tpg");
    ASSERT_EQ(mkfifo("owl.tpg", 0600), 0);
    fs::create_symlink("/dev/zero", "tulip.tpg");
    for (const char* szName : {"duck.tpg", "egg.tpg", "owl.tpg", "tulip.tpg"}) {
        aBoxes.clear();
        EXPECT_EQ(LoadPage(szName), 0);
        ASSERT_EQ(aBoxes.size(), 1u);
        EXPECT_EQ(aBoxes[0].text, std::string("The file ") + szName + " is missing.");
        EXPECT_EQ(aBoxes[0].caption, "Tintorel");
        EXPECT_EQ(aBoxes[0].type, plat::MB_OK | plat::MB_ICONWARNING);
    }
    EXPECT_EQ(CanvasCopy(), canvas);
    EXPECT_EQ(std::memcmp(&bmiPage, &info, sizeof(info)), 0);
}

// Every way a file can fail to be a page: each gives "This is not a tintorel
// page.", and nothing of the canvas changes.
struct DAMAGE {
    const char* szWhat;
    // Edits in place the copy of a good file that it is given, so the damage of one case does not
    // reach the next.
    std::function<void(std::vector<uint8_t>&)> damage;
};

std::vector<uint8_t> EightBitPageFile() {
    // The fill value 0x11 remains in the colour table and the pixels; only the first 54 bytes are
    // overwritten by the headers below.
    std::vector<uint8_t> file(1078 + PAGE_BYTES, 0x11);
    PAGE_FILE_HEADER h{};
    // With T in the low byte, the little-endian word puts the letters into the file in the order
    // T, P.
    h.bfType = 'T' | ('P' << 8);
    h.bfSize = static_cast<uint32_t>(file.size());
    h.bfOffBits = 1078;
    plat::DibHeader bi{40, PAGE_WIDTH, PAGE_HEIGHT, 1, 8, 0, PAGE_BYTES, 0, 0, 0, 0};
    std::memcpy(&file[0], &h, 14);
    std::memcpy(&file[14], &bi, 40);
    return file;
}

// Neither Put32 nor Put16 checks bounds, so the offset must lie inside the file as it stands when
// the damage is applied.
void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v) { std::memcpy(&b[at], &v, 4); }
void Put16(std::vector<uint8_t>& b, size_t at, uint16_t v) { std::memcpy(&b[at], &v, 2); }
// Keeps the first n bytes. The minimum stops resize from lengthening a file that is already
// shorter.
auto Truncate(size_t n) {
    return [n](std::vector<uint8_t>& b) { b.resize(std::min(n, b.size())); };
}
// Cuts n bytes off the end. n must not exceed the file's size, because the unsigned subtraction
// would wrap round to a huge length.
auto Shorten(size_t n) {
    return [n](std::vector<uint8_t>& b) { b.resize(b.size() - n); };
}

TEST_F(PageFileTest, DamagedFilesFailCleanly) {
    const DAMAGE aEightBit[] = {
        {"empty file", Truncate(0)},
        {"one byte", Truncate(1)},
        {"signature BM", [](auto& b) { b[0] = 'B', b[1] = 'M'; }},
        {"header cut short", Truncate(13)},
        {"nothing after the header", Truncate(14)},
        {"info block cut short", Truncate(1077)},
        {"pixels one byte short", Shorten(1)},
        {"width 659", [](auto& b) { Put32(b, 18, 659); }},
        {"width 661", [](auto& b) { Put32(b, 18, 661); }},
        {"height 461", [](auto& b) { Put32(b, 22, 461); }},
        {"top-down rows", [](auto& b) { Put32(b, 22, static_cast<uint32_t>(-460)); }},
        {"4 bits a pixel", [](auto& b) { Put16(b, 28, 4); }},
        {"24 bits a pixel", [](auto& b) { Put16(b, 28, 24); }},
        {"compressed", [](auto& b) { Put32(b, 30, 1); }},
        {"a bigger info header", [](auto& b) { Put32(b, 14, 124); }},
        {"more pixel bytes than the canvas holds", [](auto& b) { Put32(b, 34, PAGE_BYTES + 1); }},
        {"no pixel bytes", [](auto& b) { Put32(b, 34, 0); }},
        {"pixel bytes a row short", [](auto& b) { Put32(b, 34, PAGE_BYTES - PAGE_WIDTH); }},
        {"pixels past the end", [](auto& b) { Put32(b, 10, 1079); }},
        {"pixels far beyond the file", [](auto& b) { Put32(b, 10, 0xFFFFFFFFu); }},
    };
    const DAMAGE aOneBit[] = {
        {"line drawing one byte short", Shorten(1)},
        {"line drawing without its last row", Shorten(84)},
        {"line drawing pixels past the end", [](auto& b) { Put32(b, 10, 63); }},
        {"line drawing without an image size", [](auto& b) { Put32(b, 34, 0); }},
        {"line drawing with the image size of an eight-bit page", [](auto& b) { Put32(b, 34, PAGE_BYTES); }},
    };

    DrawCanvas([](int x, int y) { return static_cast<uint8_t>(x ^ y); });
    bmfhPage.bfReserved1 = 1;
    const std::vector<uint8_t> canvas = CanvasCopy();
    const plat::DibInfo info = bmiPage;
    const PAGE_FILE_HEADER header = bmfhPage;
    auto Check = [&](const DAMAGE& d, std::vector<uint8_t> file) {
        SCOPED_TRACE(d.szWhat);
        d.damage(file);
        WriteFile("bad.tpg", file);
        aBoxes.clear();
        EXPECT_EQ(LoadPage("bad.tpg"), 0);
        ASSERT_EQ(aBoxes.size(), 1u);
        EXPECT_EQ(aBoxes[0].text, "This is not a tintorel page.");
        EXPECT_EQ(aBoxes[0].caption, "Tintorel");
        EXPECT_EQ(aBoxes[0].type, plat::MB_OK);
        EXPECT_EQ(CanvasCopy(), canvas);
        EXPECT_EQ(std::memcmp(&bmiPage, &info, sizeof(info)), 0);
        EXPECT_EQ(std::memcmp(&bmfhPage, &header, sizeof(header)), 0);
    };
    for (const DAMAGE& d : aEightBit) Check(d, EightBitPageFile());
    for (const DAMAGE& d : aOneBit) Check(d, OneBitPageFile(Pattern));

    // The undamaged files do load, so each case above failed for its damage.
    WriteFile("good.tpg", EightBitPageFile());
    EXPECT_EQ(LoadPage("good.tpg"), 1);
    WriteFile("good.tpg", OneBitPageFile(Pattern));
    EXPECT_EQ(LoadPage("good.tpg"), 1);
}

// A save that cannot complete leaves the old file exactly as it was and no
// temporary file behind.
TEST_F(PageFileTest, FailedSaveKeepsTheOldFile) {
    std::vector<uint8_t> old = OneBitPageFile(Pattern);
    WriteFile("tulip.tpg", old);
    std::memset(lpDib, 7, PAGE_BYTES);

    // No room for the new file: a directory stands where it would be made.
    fs::create_directory("tulip.tpg.new");
    EXPECT_EQ(SavePage("tulip.tpg"), 0);
    EXPECT_EQ(ReadFile("tulip.tpg"), old);
    fs::remove("tulip.tpg.new");

    // The disk fills up halfway through the pixels.
    struct sigaction ignore {}, previous {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGXFSZ, &ignore, &previous);
    rlimit limit{}, saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    limit.rlim_cur = 100000;
    limit.rlim_max = saved.rlim_max;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    int nResult = SavePage("tulip.tpg");
    setrlimit(RLIMIT_FSIZE, &saved);
    sigaction(SIGXFSZ, &previous, nullptr);
    EXPECT_EQ(nResult, 0);
    EXPECT_EQ(ReadFile("tulip.tpg"), old);
    EXPECT_FALSE(fs::exists("tulip.tpg.new"));

    // In a directory that does not exist there is nothing to create.
    EXPECT_EQ(SavePage("no-such-dir/tulip.tpg"), 0);

    // A page made read-only, whoever runs the program (root may write it).
    fs::permissions("tulip.tpg", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    EXPECT_EQ(SavePage("tulip.tpg"), 0);
    EXPECT_EQ(ReadFile("tulip.tpg"), old);
    EXPECT_EQ(fs::status("tulip.tpg").permissions(),
              fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    fs::permissions("tulip.tpg", fs::perms::owner_write, fs::perm_options::add);

    // A page to be written over in place (it has a second name), with no
    // folder for the copy of its old bytes, or none that can be made.
    fs::create_hard_link("tulip.tpg", "tulip-too.tpg");
    for (const char* szFolder : {"", "tulip.tpg/state"}) {
        plat::SetInPlaceCopyFolder(szFolder);
        EXPECT_EQ(SavePage("tulip.tpg"), 0) << szFolder;
        EXPECT_EQ(ReadFile("tulip.tpg"), old);
    }
    fs::remove("tulip-too.tpg");

    // And a save that can complete replaces the file.
    EXPECT_EQ(SavePage("tulip.tpg"), 1);
    EXPECT_EQ(fs::file_size("tulip.tpg"), 304678u);
    EXPECT_FALSE(fs::exists("tulip.tpg.new"));
    EXPECT_TRUE(aBoxes.empty()) << "saving shows nothing";
}

// A save cut off after any number of its changes to the disk, as a kill or a
// power loss cuts it, with the last write torn in half or not: the next load
// finds the old page or the new one, whole, and no copy is left behind. A
// page with a second name is written over in place; one without, replaced.
struct CUT_OFF {
    const char* szWhat;
    bool bSecondName;
};

void PrintTo(const CUT_OFF& c, std::ostream* os) { *os << c.szWhat; }

class SaveCutOff : public PageFileTest, public testing::WithParamInterface<CUT_OFF> {
protected:
    void SetUp() override {
        PageFileTest::SetUp();
        plat::SetInPlaceCopyFolder((dir.Path() / "state/tintorel5").string());
        // The page the file holds, a line drawing, and the colouring to be saved.
        aOld = OneBitPageFile(Pattern);
        std::mt19937 random(11);
        for (uint8_t& pixel : aNewPixels) pixel = static_cast<uint8_t>(random());
        for (int i = 0; i < 256; ++i) aNewColors[i] = {uint8_t(i * 5), uint8_t(i), uint8_t(255 - i), 0};
    }
    void TearDown() override {
        plat::InjectedFaults() = plat::Faults{};
        PageFileTest::TearDown();
    }

    void PutThePageBack() {
        fs::remove("kite.tpg");
        fs::remove("shelf-kite.tpg");
        WriteFile("kite.tpg", aOld);
        if (GetParam().bSecondName) fs::create_hard_link("kite.tpg", "shelf-kite.tpg");
    }
    // The colouring on the canvas, then the save with the disk stopping after
    // nChanges (-1: never). The changes the save made.
    int Save(int nChanges, bool bTear) {
        SetPageHeader();
        bmfhPage.bfReserved1 = 1;
        std::copy(std::begin(aNewColors), std::end(aNewColors), bmiPage.bmiColors);
        std::copy(aNewPixels.begin(), aNewPixels.end(), lpDib.Get());
        const int nLimit = nChanges < 0 ? 1000 : nChanges;
        plat::InjectedFaults().diskChangesLeft = nLimit;
        plat::InjectedFaults().tearStoppedWrite = bTear;
        SavePage("kite.tpg");
        const int nMade = nLimit - plat::InjectedFaults().diskChangesLeft;
        plat::InjectedFaults() = plat::Faults{};
        return nMade;
    }
    // A load as the next run makes it: "old", "new", or what went wrong.
    std::string Load(int nChanges = -1) {
        std::memset(lpDib, 99, PAGE_BYTES);
        aBoxes.clear();
        plat::InjectedFaults().diskChangesLeft = nChanges;
        const int nLoaded = LoadPage("kite.tpg");
        plat::InjectedFaults() = plat::Faults{};
        if (nLoaded != 1) return aBoxes.empty() ? "not loaded" : aBoxes[0].text;
        bool bOld = true, bNew = bmfhPage.bfReserved1 == 1;
        for (int y = 0; y < PAGE_HEIGHT; ++y)
            for (int x = 0; x < PAGE_WIDTH; ++x) {
                bOld = bOld && At(x, y) == (Pattern(x, y) ? 225 : 0);
                bNew = bNew && At(x, y) == aNewPixels[(PAGE_HEIGHT - 1 - y) * PAGE_WIDTH + x];
            }
        for (int i = 0; i < 256; ++i) {
            const plat::DibColor& c = bmiPage.bmiColors[i];
            bOld = bOld && c.rgbRed == MasterColors[i].red && c.rgbGreen == MasterColors[i].green &&
                   c.rgbBlue == MasterColors[i].blue;
            bNew = bNew && std::memcmp(&c, &aNewColors[i], 3) == 0;
        }
        return bOld ? "old" : bNew ? "new" : "a page that is neither";
    }
    std::vector<std::string> LeftInTheStateFolder() const {
        std::vector<std::string> names;
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(dir.Path() / "state/tintorel5", ec))
            names.push_back(entry.path().filename().string());
        return names;
    }

    std::vector<uint8_t> aOld;
    std::vector<uint8_t> aNewPixels = std::vector<uint8_t>(PAGE_BYTES);
    plat::DibColor aNewColors[256];
};

TEST_P(SaveCutOff, NextLoadFindsTheOldPageOrTheNew) {
    PutThePageBack();
    const int nWhole = Save(-1, false);
    ASSERT_EQ(Load(), "new") << "a save that is not cut off";
    ASSERT_GT(nWhole, 2);
    int nMostToSettle = 0;
    for (int nChanges = 0; nChanges <= nWhole; ++nChanges) {
        for (bool bTear : {false, true}) {
            SCOPED_TRACE(testing::Message() << "cut off after " << nChanges << " of " << nWhole << " changes"
                                            << (bTear ? ", the next write torn" : ""));
            PutThePageBack();
            Save(nChanges, bTear);
            plat::InjectedFaults().diskChangesLeft = 1000;
            plat::RecoverInterruptedWrite("kite.tpg");
            const int nToSettle = 1000 - plat::InjectedFaults().diskChangesLeft;
            plat::InjectedFaults() = plat::Faults{};
            nMostToSettle = std::max(nMostToSettle, nToSettle);
            const std::string szFound = Load();
            if (nChanges == 0) {
                EXPECT_EQ(szFound, "old");
            } else if (nChanges == nWhole) {
                EXPECT_EQ(szFound, "new");
            } else {
                EXPECT_TRUE(szFound == "old" || szFound == "new") << szFound;
            }
            EXPECT_EQ(LeftInTheStateFolder(), std::vector<std::string>{});
            if (GetParam().bSecondName) {
                EXPECT_TRUE(fs::equivalent("kite.tpg", "shelf-kite.tpg"));
            }

            // The load that settles it cut off in turn, at every change it makes.
            for (int nSettle = 0; nSettle < nToSettle; ++nSettle) {
                SCOPED_TRACE(testing::Message() << "the settling cut off after " << nSettle << " changes");
                PutThePageBack();
                Save(nChanges, bTear);
                Load(nSettle);
                const std::string szAfter = Load();
                EXPECT_TRUE(szAfter == "old" || szAfter == "new") << szAfter;
                EXPECT_EQ(LeftInTheStateFolder(), std::vector<std::string>{});
            }
        }
    }
    if (GetParam().bSecondName) {
        EXPECT_GT(nMostToSettle, 0) << "no save in place was ever left to settle";
    }
}

INSTANTIATE_TEST_SUITE_P(Pages, SaveCutOff,
                         testing::Values(CUT_OFF{"WrittenOverInPlace", true}, CUT_OFF{"Replaced", false}),
                         [](const testing::TestParamInfo<CUT_OFF>& info) { return info.param.szWhat; });

TEST_F(PageFileTest, DrawPageShowsTheCanvas1To1At70And70) {
    DrawCanvas([](int x, int y) { return static_cast<uint8_t>(1 + (x + 2 * y) % 224); });
    plat::Dc* hdc = plat::CreateCompatibleDC(nullptr);
    plat::Bitmap* hbm = plat::CreateCompatibleBitmap(hdc, 800, 600);
    plat::Bitmap* hbmOld = plat::SelectObject(hdc, hbm);
    EXPECT_EQ(DrawPage(hdc), 1);
    const plat::Surface* s = plat::BitmapSurface(hbm);
    auto Shown = [](uint8_t index) {
        const plat::DibColor& c = bmiPage.bmiColors[index];
        return plat::MakePixel(c.rgbRed, c.rgbGreen, c.rgbBlue);
    };
    for (int y = 0; y < PAGE_HEIGHT; y += 13)
        for (int x = 0; x < PAGE_WIDTH; x += 7) ASSERT_EQ(s->At(70 + x, 70 + y), Shown(At(x, y))) << x << "," << y;
    EXPECT_EQ(s->At(729, 529), Shown(At(659, 459)));
    EXPECT_EQ(s->At(69, 69), plat::MakePixel(0, 0, 0)) << "nothing outside the picture area";
    EXPECT_EQ(s->At(730, 530), plat::MakePixel(0, 0, 0));

    lpDib.Reset();
    EXPECT_EQ(DrawPage(hdc), 0);
    plat::SelectObject(hdc, hbmOld);
    plat::DeleteObject(hbm);
    plat::DeleteDC(hdc);
}

}  // namespace

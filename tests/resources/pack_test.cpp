// The resource pack as the program sees it: every bitmap, wave, icon, cursor
// and text the program looks up is there, with the size and format it expects;
// and as the build writes it, with the entries of a language compressed.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "bmp_reader.h"
#include "page/default_colors.h"
#include "platform/drawing/icon_image.h"
#include "platform/system/message_catalog.h"
#include "platform/system/resource_pack.h"
#include "platform/system/resources.h"

namespace {

using plat::ResName;

// Looks up entries of the program's resource pack through plat::FindResource and checks what their
// bytes hold. Small readers stand between the pack and the tests: Bitmap and BitmapIn give a
// BMP_VIEW, ReadWave gives samples, DecodeEntry gives a surface. The tests then compare the
// results with tables of expected values or with each other. The language tests run once for each
// word of TINTOREL_LANGUAGES and set a language's own picture against the English one. The storage
// test also reads the pack file and its sources from TINTOREL_GEN_DIR, so the build's output must
// be there.
struct BITMAP_CASE {
    const char* szName;
    int nWidth;
    int nHeight;
    int nBits;
};

// Each row is name, width, height and bits per pixel. Two of the heights are sums that later tests
// rely on: Titles is 51 rows of 10 pixels, and TopBottomBorder is the top band's 70 rows followed
// by the bottom band's 70.
const BITMAP_CASE kNamedBitmaps[] = {
    {"TopBottomBorder", 800, 140, 24}, {"LeftRightBorder", 140, 460, 24}, {"Titles", 140, 510, 8},
    {"DotPattern", 8, 8, 8},           {"DotPatternShadow", 8, 8, 24},    {"IntroBackGrd", 360, 360, 8},
    {"IntroScr", 332, 212, 24},        {"CaptionPlate", 320, 55, 8},      {"OKButtonUp", 96, 46, 8},
    {"OKButtonDown", 96, 46, 8},       {"QuitBtn", 96, 45, 8},            {"QuitBtnDn", 96, 45, 8},
    {"PrintBtn", 79, 45, 8},           {"PrintBtnDn", 79, 45, 8},         {"ClearBtn", 79, 45, 8},
    {"ClearBtnDn", 79, 45, 8},         {"InfoBtn", 96, 45, 8},            {"InfoBtnDn", 96, 45, 8},
    {"UpBtn", 53, 45, 8},              {"UpBtnDn", 53, 45, 8},            {"DownBtn", 53, 45, 8},
    {"DownBtnDn", 53, 45, 8},          {"AboutTextFrame", 324, 265, 8},   {"PrintOptions", 248, 133, 8},
    {"EndingScrn", 800, 600, 24},      {"DoneBtnUp", 208, 46, 8},         {"DoneBtnDown", 208, 46, 8},
    {"AboutUp", 208, 46, 8},           {"AboutDown", 208, 46, 8},         {"PrintOptUp", 208, 46, 8},
    {"PrintOptDown", 208, 46, 8},      {"QuitBtnUpEnd", 96, 46, 8},       {"QuitBtnDnEnd", 96, 46, 8},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// BITMAP_CASE. Without it a failing case would be printed as raw bytes instead of the bitmap's
// name.
void PrintTo(const BITMAP_CASE& c, std::ostream* os) { *os << c.szName; }

// Takes a name or a number, as FindResource does. A missing entry gives nullopt, so callers must
// test the result before they use it.
std::optional<BMP_VIEW> Bitmap(ResName name) {
    plat::Instance* hInst = plat::GetProgramInstance();
    const plat::Resource* found = plat::FindResource(hInst, name, plat::RT_BITMAP);
    if (!found) return std::nullopt;
    const auto* data = static_cast<const uint8_t*>(plat::LockResource(plat::LoadResource(hInst, found)));
    return ReadBmp(data, plat::SizeofResource(hInst, found));
}

class NamedBitmapTest : public testing::TestWithParam<BITMAP_CASE> {};

// The ASSERT has to come first: the lines after it dereference the optional, which is undefined
// when it is empty. Compression 0 is the BMP format's value for plain, uncompressed pixels.
TEST_P(NamedBitmapTest, IsPresentWithItsSizeAndDepth) {
    const BITMAP_CASE& c = GetParam();
    std::optional<BMP_VIEW> bmp = Bitmap(c.szName);
    ASSERT_TRUE(bmp) << c.szName << " is missing or not a bitmap";
    EXPECT_EQ(bmp->nWidth, c.nWidth);
    EXPECT_EQ(bmp->nHeight, c.nHeight);
    EXPECT_EQ(bmp->nBits, c.nBits);
    EXPECT_EQ(bmp->dwCompression, 0u);
}

// The lambda makes the bitmap's name part of the test's name. GoogleTest accepts only letters,
// digits and underscores there and wants each name once, so a new table row needs a unique name of
// that kind.
INSTANTIATE_TEST_SUITE_P(Pack, NamedBitmapTest, testing::ValuesIn(kNamedBitmaps),
                         [](const auto& info) { return std::string(info.param.szName); });

// Each image is two 45-row pictures, one above the other, hence the height of 90. The released
// look starts at row 0 and the selected look at row 45.
TEST(NumberedBitmapTest, BankAndColourImagesAreTwoLooksOf46By45) {
    std::vector<int> ids;
    for (int id = 91; id <= 98; ++id) ids.push_back(id);
    for (int id = 101; id <= 324; ++id) ids.push_back(id);
    for (int id : ids) {
        std::optional<BMP_VIEW> bmp = Bitmap(id);
        ASSERT_TRUE(bmp) << "bitmap " << id;
        EXPECT_EQ(bmp->nWidth, 46) << id;
        EXPECT_EQ(bmp->nHeight, 90) << id;
        EXPECT_EQ(bmp->nBits, 8) << id;
    }
    // 99 and 325 lie just past the ends of the two ranges, so an image added there without
    // extending the loops shows up here.
    EXPECT_FALSE(Bitmap(99));
    EXPECT_FALSE(Bitmap(325));
}

// Colour c is drawn in bitmap 100 + c, so colours 1 to 224 cover bitmaps 101 to 324.
TEST(NumberedBitmapTest, ColourImageShowsExactlyItsColourInBothLooks) {
    for (int c = 1; c <= 224; ++c) {
        std::optional<BMP_VIEW> bmp = Bitmap(100 + c);
        ASSERT_TRUE(bmp);
        // Packed as 0xRRGGBB, the layout in which Rgb returns a pixel, so the two can be compared
        // directly.
        uint32_t want = (DefaultColors[c].red << 16) | (DefaultColors[c].green << 8) | DefaultColors[c].blue;
        // The swatch of the released look and the disc of the selected look.
        for (int look = 0; look < 2; ++look)
            for (int dy = -9; dy <= 9; dy += 3)
                for (int dx = -9; dx <= 9; dx += 3) {
                    // Keeps the samples inside a circle of radius 10 about the centre. The offset
                    // (9, 3) gives 90 and is tested; (9, 6) gives 117 and is skipped, as it may
                    // lie outside the round disc.
                    if (dx * dx + dy * dy > 100) continue;
                    // The centres are (22, 22) and, for look 1, (22, 67). With offsets up to 9 the
                    // samples stay in rows 13 to 31 and 58 to 76, so neither look is read into the
                    // other.
                    ASSERT_EQ(bmp->Rgb(22 + dx, 45 * look + 22 + dy), want)
                        << "colour " << c << " look " << look << " at offset " << dx << "," << dy;
                }
    }
}

// A bank is 28 colours: 1 to 28, 29 to 56 and so on to 197 to 224. Entries 0 and 225 lie outside
// the banks, and 22 and 61 hold the same colour. Moving an entry by one place breaks a pair at a
// boundary.
TEST(ColourTableTest, BankBoundariesHoldTheirColours) {
    // Spot checks of the table the swatches are drawn from: the first and last
    // colour of each bank, the line colour, the background, and the duplicate.
    const std::pair<int, uint32_t> spots[] = {
        {0, 0x000000},   {1, 0x191919},   {28, 0xF7F8F2},  {29, 0x202022},  {56, 0xFFFFFF},
        {57, 0xCBC7C4},  {84, 0xDED7DF},  {85, 0x000000},  {112, 0xF7DDCC}, {113, 0xCD3937},
        {140, 0x8588BF}, {141, 0x003366}, {168, 0x99FFFF}, {169, 0x005620}, {196, 0xC8ECB7},
        {197, 0xC75026}, {224, 0xFFFDD0}, {225, 0xEFEFEF}, {22, 0xBAC8E4},  {61, 0xBAC8E4},
    };
    for (const auto& [index, rgb] : spots) {
        const DEFAULT_COLOR& c = DefaultColors[index];
        EXPECT_EQ((c.red << 16) | (c.green << 8) | c.blue, rgb) << "index " << index;
        EXPECT_EQ(c.zero, 0);
    }
}

// Compares the pixel at (x, y) with the one 45 rows below it, its counterpart in the other look.
// Each difference adds 1, and more than 200 of the 2025 compared pixels must differ, so a few
// stray pixels are not enough.
TEST(NumberedBitmapTest, SelectedLookDiffersFromReleasedLook) {
    for (int id : {91, 95, 98, 101, 200, 324}) {
        std::optional<BMP_VIEW> bmp = Bitmap(id);
        ASSERT_TRUE(bmp);
        int differing = 0;
        for (int y = 0; y < 45; ++y)
            for (int x = 0; x < 45; ++x) differing += bmp->Rgb(x, y) != bmp->Rgb(x, y + 45);
        EXPECT_GT(differing, 200) << id;
    }
}

TEST(FrameTest, TitleStripLiesOnThePlateOfTheTitlesColour) {
    std::optional<BMP_VIEW> border = Bitmap("TopBottomBorder");
    std::optional<BMP_VIEW> titles = Bitmap("Titles");
    ASSERT_TRUE(border && titles);
    // The corner pixel of Titles serves as the plate's colour, which holds as long as no lettering
    // reaches that corner.
    uint32_t plate = titles->Rgb(0, 0);
    // The strip at (330, 561) is rows 101-110 of the bottom band's picture.
    for (int y = 561; y < 571; ++y)
        for (int x = 330; x < 470; ++x) ASSERT_EQ(border->Rgb(x, y - 530 + 70), plate) << x << "," << y;
    // Around it the plate is light, the wood darker.
    auto brightness = [](uint32_t c) { return ((c >> 16) & 0xFF) + ((c >> 8) & 0xFF) + (c & 0xFF); };
    // Brightness is the sum of the three channels, 0 to 765, so the limit of 600 means an average
    // of 200 per channel.
    EXPECT_GT(brightness(plate), 600u);
    EXPECT_LT(brightness(border->Rgb(200, 100)), 600u);
}

TEST(FrameTest, EveryTitleRowHasLettering) {
    std::optional<BMP_VIEW> titles = Bitmap("Titles");
    ASSERT_TRUE(titles);
    uint32_t plate = titles->Rgb(0, 0);
    for (int row = 0; row < 51; ++row) {
        // Both bounds start outside the picture, so the first ink pixel replaces them. In a row
        // without ink the margins would come out as 140 and 140 and pass as centred; only the ink
        // count catches an empty row.
        int ink = 0, left = 140, right = -1;
        for (int y = row * 10; y < row * 10 + 10; ++y)
            for (int x = 0; x < 140; ++x)
                if (titles->Rgb(x, y) != plate) {
                    ++ink;
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
        EXPECT_GT(ink, 20) << "row " << row;
        // Centred: the margins on both sides agree within a few pixels.
        EXPECT_LE(std::abs(left - (139 - right)), 3) << "row " << row;
    }
}

TEST(FrameTest, BandsJoinWithoutAStep) {
    std::optional<BMP_VIEW> top = Bitmap("TopBottomBorder");
    std::optional<BMP_VIEW> side = Bitmap("LeftRightBorder");
    ASSERT_TRUE(top && side);
    // Sums the differences of the three channels. The casts to int matter: subtracting the
    // unsigned values would wrap around whenever b's channel is the larger.
    auto difference = [](uint32_t a, uint32_t b) {
        int d = 0;
        for (int s = 0; s <= 16; s += 8) d += std::abs(static_cast<int>((a >> s) & 0xFF) - static_cast<int>((b >> s) & 0xFF));
        return d;
    };
    // The left band's first row continues the top band's last row, and the
    // bottom band's first row continues the left band's last row.
    double seamTop = 0, seamBottom = 0, inside = 0;
    // The step between two neighbouring rows in the middle of the side band tells how much the
    // grain changes from row to row anyway. The seams are measured against that, over the same 60
    // columns.
    for (int x = 0; x < 60; ++x) {
        seamTop += difference(top->Rgb(x, 69), side->Rgb(x, 0));
        seamBottom += difference(side->Rgb(x, 459), top->Rgb(x, 70));
        inside += difference(side->Rgb(x, 200), side->Rgb(x, 201));
    }
    // A seam may be four times as rough as the inside, plus 30 per column, 1800 in all. The fixed
    // part keeps the limit usable where the two inside rows happen to be nearly equal.
    EXPECT_LT(seamTop, 4 * inside + 60 * 30);
    EXPECT_LT(seamBottom, 4 * inside + 60 * 30);
}

// The bounds are the duration in seconds, and both ends count as valid.
struct WAVE_CASE {
    int nId;
    int nBits;
    double dMin;
    double dMax;
};

// Lists all the waves from 1 to 38. The tests of format and of one-shot sounds both walk this
// list, so a new wave has to be added here to be checked by them.
std::vector<WAVE_CASE> WaveCases() {
    std::vector<WAVE_CASE> cases;
    for (int id = 1; id <= 4; ++id) cases.push_back({id, 16, 0.447, 0.454});
    for (int id = 5; id <= 34; ++id) cases.push_back({id, 8, 0.42, 0.47});
    cases.push_back({35, 16, 0.049, 0.051});
    cases.push_back({36, 16, 0.049, 0.051});
    cases.push_back({37, 16, 0.405, 0.415});
    cases.push_back({38, 16, 0.1, 0.11});
    return cases;
}

// Puts the value together byte by byte, so it depends neither on the machine's byte order nor on
// alignment. The bytes 22 56 (hex) give 0x5622, which is 22050.
uint32_t Le16(const uint8_t* p) { return p[0] | (p[1] << 8); }
uint32_t Le32(const uint8_t* p) { return Le16(p) | (Le16(p + 2) << 16); }

// The default value, 0 bits and no samples, is what ReadWave returns for a missing wave, and it
// fails the format and duration checks of the callers as well.
struct WAVE_DATA {
    int nBits = 0;
    std::vector<double> samples;
};

// Checks the RIFF layout (a 16-byte "fmt " chunk, then one "data" chunk) and
// returns the samples in -1..1.
WAVE_DATA ReadWave(int id) {
    plat::Instance* hInst = plat::GetProgramInstance();
    const plat::Resource* found = plat::FindResource(hInst, id, plat::RT_WAVE);
    EXPECT_TRUE(found) << "wave " << id;
    if (!found) return {};
    const auto* p = static_cast<const uint8_t*>(plat::LockResource(plat::LoadResource(hInst, found)));
    size_t size = plat::SizeofResource(hInst, found);
    WAVE_DATA out;
    EXPECT_GE(size, 44u);
    // EXPECT only records a failure and goes on, so this return is what keeps the header reads
    // below inside the data. The 44 bytes are 12 of RIFF header, 24 of the "fmt " chunk and 8 of
    // the "data" chunk's header.
    if (size < 44) return out;
    EXPECT_EQ(std::memcmp(p, "RIFF", 4), 0);
    // A RIFF size counts what follows the first 8 bytes, so an entry cut short or padded differs
    // here.
    EXPECT_EQ(Le32(p + 4), size - 8);
    EXPECT_EQ(std::memcmp(p + 8, "WAVEfmt ", 8), 0);
    EXPECT_EQ(Le32(p + 16), 16u);
    EXPECT_EQ(Le16(p + 20), 1u) << "PCM";
    EXPECT_EQ(Le16(p + 22), 1u) << "mono";
    EXPECT_EQ(Le32(p + 24), 22050u);
    out.nBits = Le16(p + 34);
    // Bytes per second for one channel: 22050 at 8 bits and 44100 at 16.
    EXPECT_EQ(Le32(p + 28), 22050u * out.nBits / 8);
    EXPECT_EQ(Le16(p + 32), static_cast<uint32_t>(out.nBits / 8));
    EXPECT_EQ(std::memcmp(p + 36, "data", 4), 0);
    uint32_t bytes = Le32(p + 40);
    EXPECT_LE(bytes, size - 44);
    // The loop below trusts the byte count and knows two sample widths only, so anything else must
    // leave before it, with no samples.
    if (bytes > size - 44 || (out.nBits != 8 && out.nBits != 16)) return out;
    // The condition leaves out half a sample at the end. 8-bit samples are unsigned around 128: 0
    // becomes -1 and 255 becomes about 0.992. 16-bit samples are signed, and without the cast to
    // int16_t the bytes of 0x8000 would become +1 instead of -1.
    for (uint32_t i = 0; i + out.nBits / 8 <= bytes; i += out.nBits / 8)
        out.samples.push_back(out.nBits == 8 ? (p[44 + i] - 128) / 128.0
                                             : static_cast<int16_t>(Le16(p + 44 + i)) / 32768.0);
    return out;
}

TEST(WaveTest, EveryWaveHasItsFormatAndDuration) {
    for (const WAVE_CASE& c : WaveCases()) {
        WAVE_DATA w = ReadWave(c.nId);
        EXPECT_EQ(w.nBits, c.nBits) << "wave " << c.nId;
        // With one channel, samples divided by the rate are seconds. For waves 1 to 4 the range
        // 0.447 to 0.454 allows 9857 to 10010 samples.
        double seconds = w.samples.size() / 22050.0;
        EXPECT_GE(seconds, c.dMin) << "wave " << c.nId;
        EXPECT_LE(seconds, c.dMax) << "wave " << c.nId;
    }
}

TEST(WaveTest, OneShotSoundsStartAndEndAtRestAndAreAudible) {
    for (const WAVE_CASE& c : WaveCases()) {
        // These two are loops, which need not begin or end in silence; LoopsRepeatWithoutASeam
        // judges them instead.
        if (c.nId == 35 || c.nId == 36) continue;
        WAVE_DATA w = ReadWave(c.nId);
        ASSERT_FALSE(w.samples.empty());
        double peak = 0;
        for (double s : w.samples) peak = std::max(peak, std::abs(s));
        EXPECT_GT(peak, 0.3) << "wave " << c.nId;
        // The largest positive 8-bit sample is 127/128, about 0.992, so an 8-bit wave that reaches
        // full scale even once fails.
        EXPECT_LT(peak, 0.99) << "wave " << c.nId << " clips";
        // For an 8-bit wave this allows two steps from the middle, 2/128 or about 0.016; three
        // steps, about 0.023, would already be too far and could be heard as a click.
        EXPECT_LT(std::abs(w.samples.front()), 0.02) << "wave " << c.nId;
        EXPECT_LT(std::abs(w.samples.back()), 0.02) << "wave " << c.nId;
    }
}

TEST(WaveTest, LoopsRepeatWithoutASeam) {
    for (int id : {35, 36}) {
        WAVE_DATA w = ReadWave(id);
        ASSERT_GT(w.samples.size(), 2u);
        double largestStep = 0;
        for (size_t i = 1; i < w.samples.size(); ++i)
            largestStep = std::max(largestStep, std::abs(w.samples[i] - w.samples[i - 1]));
        // On repeating, the last sample is followed by the first. That jump may be no larger than
        // the largest one between neighbours inside the wave, so it does not stand out.
        EXPECT_LE(std::abs(w.samples.front() - w.samples.back()), largestStep) << "wave " << id;
    }
}

TEST(WaveTest, FillSoundsAreAllDifferent) {
    std::vector<std::vector<double>> seen;
    for (int id = 1; id <= 34; ++id) {
        WAVE_DATA w = ReadWave(id);
        // An exact comparison with every earlier wave: it finds a sound stored under two numbers,
        // not two sounds that merely resemble each other.
        for (const auto& other : seen) EXPECT_NE(other, w.samples) << "wave " << id;
        seen.push_back(w.samples);
    }
}

TEST(StringTest, TextsOfTheStringTable) {
    const std::pair<unsigned, const char*> texts[] = {
        {1, "Start Up"},
        {2, "Could not start timer."},
        {5, "Tintorel"},
        {7, "This is not a tintorel page."},
        {8, "The file %s is missing."},
        {9, "All of the tintorel pages are missing or damaged. The program is unusable."},
    };
    char buffer[512];
    for (const auto& [id, text] : texts) {
        // The returned length leaves out the terminating zero, and the %s of text 8 comes back as
        // it is stored, not filled in.
        EXPECT_EQ(plat::LoadString(plat::GetProgramInstance(), id, buffer, 512), static_cast<int>(std::strlen(text)));
        EXPECT_STREQ(buffer, text);
    }
}

TEST(StringTest, LoadStringTruncatesAndReportsMissingTexts) {
    char buffer[16];
    // The fill makes sure that the terminating zero found after "Tint" was written by LoadString
    // and was not there by chance.
    std::memset(buffer, 'x', sizeof buffer);
    // A size of 5 has room for four characters and the zero; the result counts the characters
    // copied, not the full length of 8.
    EXPECT_EQ(plat::LoadString(plat::GetProgramInstance(), 5, buffer, 5), 4);
    EXPECT_STREQ(buffer, "Tint");
    // Text 3 does not exist. The buffer still holds "Tint" from the call before, so the empty
    // string shows that a failed lookup clears it.
    EXPECT_EQ(plat::LoadString(plat::GetProgramInstance(), 3, buffer, 16), 0);
    EXPECT_STREQ(buffer, "");
    EXPECT_EQ(plat::LoadString(plat::GetProgramInstance(), 5, buffer, 0), 0);
}

TEST(LookupTest, NamesNumbersAndTypesSelectEntries) {
    plat::Instance* hInst = plat::GetProgramInstance();
    const plat::Resource* byName = plat::FindResource(hInst, "TopBottomBorder", plat::RT_BITMAP);
    ASSERT_TRUE(byName);
    // These three lines compare pointers, not contents: different case, a null instance and the
    // "#91" spelling must all lead to the very same entry.
    EXPECT_EQ(plat::FindResource(hInst, "topbottomborder", plat::RT_BITMAP), byName);
    EXPECT_EQ(plat::FindResource(nullptr, "TopBottomBorder", plat::RT_BITMAP), byName);
    EXPECT_EQ(plat::FindResource(hInst, "#91", plat::RT_BITMAP), plat::FindResource(hInst, 91, plat::RT_BITMAP));
    EXPECT_FALSE(plat::FindResource(hInst, "TopBottomBorder", plat::RT_WAVE));
    EXPECT_FALSE(plat::FindResource(hInst, "NoSuchPicture", plat::RT_BITMAP));
    EXPECT_FALSE(plat::FindResource(hInst, 39, plat::RT_WAVE));
    EXPECT_FALSE(plat::FindResource(hInst, 1, nullptr));
    // The lookup calls are chained, so a null from a failed step has to pass through the later
    // ones as null or 0.
    EXPECT_EQ(plat::LockResource(nullptr), nullptr);
    EXPECT_EQ(plat::SizeofResource(hInst, nullptr), 0u);
    const uint8_t* data = static_cast<const uint8_t*>(plat::LockResource(plat::LoadResource(hInst, byName)));
    // Bytes 2 to 5 of a BMP file hold its length, so this shows that the entry is the whole file,
    // file header included.
    EXPECT_EQ(Le32(data + 2), plat::SizeofResource(hInst, byName));
}

// A missing entry records a failure and returns the default surface, leaving hotSpot alone.
// Callers therefore assert the size before they read pixels.
plat::Surface DecodeEntry(const char* name, const char* type, plat::Point& hotSpot) {
    plat::Instance* hInst = plat::GetProgramInstance();
    const plat::Resource* found = plat::FindResource(hInst, name, type);
    plat::Surface out;
    EXPECT_TRUE(found) << name;
    if (!found) return out;
    EXPECT_TRUE(plat::DecodeIconImage(found->data, found->size, out, hotSpot)) << name;
    return out;
}

TEST(IconTest, IconIs32By32WithTransparentCorners) {
    plat::Point hot{5, 5};
    plat::Surface icon = DecodeEntry("TintorelIcon", plat::RT_ICON, hot);
    ASSERT_EQ(icon.Width(), 32);
    ASSERT_EQ(icon.Height(), 32);
    EXPECT_EQ(plat::PixelAlpha(icon.At(0, 0)), 0u);
    EXPECT_EQ(plat::PixelAlpha(icon.At(31, 31)), 0u);
    EXPECT_EQ(plat::PixelAlpha(icon.At(16, 16)), 255u);
    // 8 bits per pixel in the file.
    const plat::Resource* found = plat::FindResource(nullptr, "TintorelIcon", plat::RT_ICON);
    // The image follows the 6-byte file header and one 16-byte directory entry, hence 22; the bits
    // per pixel are at offset 14 of its bitmap header.
    EXPECT_EQ(Le16(found->data + 22 + 14), 8u);
}

TEST(IconTest, CursorPointsWithItsTopLeftPixel) {
    // Starts away from (0, 0), so the hot spot expected below can only come from the decoder.
    plat::Point hot{5, 5};
    plat::Surface cursor = DecodeEntry("EditCursor", plat::RT_CURSOR, hot);
    ASSERT_EQ(cursor.Width(), 32);
    ASSERT_EQ(cursor.Height(), 32);
    EXPECT_EQ(hot, (plat::Point{0, 0}));
    EXPECT_EQ(cursor.At(0, 0), plat::MakePixel(0, 0, 0));
    EXPECT_EQ(plat::PixelAlpha(cursor.At(31, 0)), 0u);
    EXPECT_EQ(plat::PixelAlpha(cursor.At(0, 31)), 0u);
    int white = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) white += cursor.At(x, y) == plat::MakePixel(255, 255, 255);
    EXPECT_GT(white, 40);
    const plat::Resource* found = plat::FindResource(nullptr, "EditCursor", plat::RT_CURSOR);
    EXPECT_EQ(Le16(found->data + 22 + 14), 1u) << "monochrome";
}

}  // namespace

namespace {

// The pictures with words on them. Each language has its own of those whose
// words it writes differently; for the others the English picture serves.
const char* const kWordPictures[] = {
    "Titles",      "CaptionPlate", "QuitBtn",    "QuitBtnDn",   "PrintBtn",     "PrintBtnDn",   "ClearBtn",
    "ClearBtnDn",  "InfoBtn",      "InfoBtnDn",  "OKButtonUp",  "OKButtonDown", "DoneBtnUp",    "DoneBtnDown",
    "AboutUp",     "AboutDown",    "PrintOptUp", "PrintOptDown", "PrintOptions", "EndingScrn",  "QuitBtnUpEnd",
    "QuitBtnDnEnd",
};

// Gives the language's own picture or nullopt; it does not fall back to the English one, which is
// how the tests tell the two apart.
std::optional<BMP_VIEW> BitmapIn(const char* szName, const std::string& szLanguage) {
    const plat::Resource* found = plat::FindResourceEx(nullptr, szName, plat::RT_BITMAP, szLanguage);
    if (!found) return std::nullopt;
    return ReadBmp(found->data, found->size);
}

// Compares nRows rows from nTop on over the width of a. Both pictures must have those rows, and b
// must be at least as wide as a.
bool SamePixels(const BMP_VIEW& a, const BMP_VIEW& b, int nTop, int nRows) {
    for (int y = nTop; y < nTop + nRows; ++y)
        for (int x = 0; x < a.nWidth; ++x)
            if (a.Rgb(x, y) != b.Rgb(x, y)) return false;
    return true;
}

// Splits the list at white space; the {} is a default istream_iterator, which marks the end of the
// input.
std::vector<std::string> Languages() {
    std::istringstream words(TINTOREL_LANGUAGES);
    return {std::istream_iterator<std::string>(words), {}};
}

class LanguagePictureTest : public testing::TestWithParam<std::string> {};

TEST_P(LanguagePictureTest, OwnPicturesHaveTheEnglishSizeAndDepthAndDifferFromIt) {
    const std::string& szLanguage = GetParam();
    int nOwn = 0;
    for (const char* szName : kWordPictures) {
        std::optional<BMP_VIEW> english = BitmapIn(szName, "");
        ASSERT_TRUE(english) << szName;
        std::optional<BMP_VIEW> own = BitmapIn(szName, szLanguage);
        if (!own) continue;
        ++nOwn;
        EXPECT_EQ(own->nWidth, english->nWidth) << szName;
        EXPECT_EQ(own->nHeight, english->nHeight) << szName;
        EXPECT_EQ(own->nBits, english->nBits) << szName;
        EXPECT_EQ(own->dwCompression, 0u) << szName;
        EXPECT_FALSE(SamePixels(*own, *english, 0, english->nHeight)) << szName << " shows the English words";
    }
    // OK and INFO may read as in English; every other word is the language's.
    EXPECT_GE(nOwn, 16);
    EXPECT_TRUE(BitmapIn("Titles", szLanguage));
    EXPECT_FALSE(BitmapIn("OKButtonUp", szLanguage)) << "OK reads the same everywhere, so it is not drawn again";
}

TEST_P(LanguagePictureTest, OnlyPicturesWithWordsHaveALanguage) {
    const std::string& szLanguage = GetParam();
    for (const char* szName : {"TopBottomBorder", "LeftRightBorder", "IntroBackGrd", "IntroScr", "AboutTextFrame",
                               "UpBtn", "DotPattern"})
        EXPECT_FALSE(BitmapIn(szName, szLanguage)) << szName;
    for (int id : {91, 101, 324}) EXPECT_FALSE(plat::FindResourceEx(nullptr, id, plat::RT_BITMAP, szLanguage)) << id;
}

// The catalogue's page titles stand in the rows the page catalogue names, on
// the plate's colour.
TEST_P(LanguagePictureTest, PageTitlesKeepTheirRows) {
    const std::string& szLanguage = GetParam();
    const plat::Resource* found = plat::FindResourceEx(nullptr, "tintorel5", plat::RT_CATALOG, szLanguage);
    ASSERT_TRUE(found);
    auto catalog = plat::MessageCatalog::Parse(found->data, found->size);
    ASSERT_TRUE(catalog);
    std::optional<BMP_VIEW> english = BitmapIn("Titles", ""), own = BitmapIn("Titles", szLanguage);
    ASSERT_TRUE(english && own);
    const std::pair<int, const char*> pages[] = {{1, "KITE"}, {8, "DUCK"}, {11, "EGG"},
                                                 {30, "OWL"}, {31, "OCTOPUS"}, {0, "TULIP"}};
    for (const auto& [nRow, szEnglish] : pages) {
        const char* szTitle = catalog->Find("page title", szEnglish);
        ASSERT_TRUE(szTitle) << szEnglish;
        // Works both ways: a translated title must change its row, and a title spelled as in
        // English must leave the row's pixels untouched. The std::string is needed because
        // comparing two char pointers would compare addresses.
        EXPECT_EQ(SamePixels(*own, *english, 10 * nRow, 10), std::string(szTitle) == szEnglish)
            << "row " << nRow << ", " << szTitle;
    }
    for (int y = 0; y < 510; y += 10) EXPECT_EQ(own->Rgb(0, y), english->Rgb(0, 0)) << "row " << y / 10;
}

// The word on a button: its letters are white (pressed, nearly) inside a dark
// outline. A pixel's share of the white, from how far it lies from the
// outline's colour towards white; 0 off that line (the button's own colours).
double WhiteShare(uint32_t rgb) {
    const double outline[3] = {0x2A, 0x16, 0x08};
    double share[3];
    // For 0x958B84 the shares are 107/213, 117/233 and 124/247, all about 0.50: halfway between
    // outline and white. A pure red gives 1 for red but slightly less than 0 for green, so the
    // next line rejects it.
    for (int i = 0; i < 3; ++i) share[i] = (((rgb >> (16 - 8 * i)) & 0xFF) - outline[i]) / (255 - outline[i]);
    if (std::fabs(share[0] - share[1]) > 0.12 || std::fabs(share[2] - share[1]) > 0.12) return 0;
    // The clamp is needed for pixels darker than the outline, whose share would be negative.
    return std::clamp(share[1], 0.0, 1.0);
}

struct WORD_INK {
    int nLetterHeight = 0;  // the height most letters have, in pixels
    int nLeft = 0, nRight = 0;  // the space beside the word, to the picture's sides
};

// The letters are the pieces of white that touch each other; an accent or a
// dot is a piece much lower than a letter. The letter height is the median
// height of the others, which a tail (Q) or a cedilla does not move.
WORD_INK WordInk(const BMP_VIEW& bmp) {
    const int w = bmp.nWidth, h = bmp.nHeight;
    // 0 means not yet reached; otherwise the number of the piece the pixel belongs to, counted
    // from 1.
    std::vector<int> piece(static_cast<size_t>(w) * h, 0);
    auto White = [&](int x, int y) { return WhiteShare(bmp.Rgb(x, y)) >= 0.5; };
    std::vector<int> heights;
    // The margins start at the full width and shrink with each white pixel found. A picture
    // without white keeps them and a letter height of 0.
    WORD_INK ink{0, w, w};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (!White(x, y) || piece[y * w + x]) continue;
            std::vector<int> open{y * w + x};
            // Pixels are marked when they are put on the stack, not when they are taken off, so
            // none is stacked twice and the fill comes to an end.
            piece[y * w + x] = static_cast<int>(heights.size()) + 1;
            int top = y, bottom = y;
            while (!open.empty()) {
                const int at = open.back(), px = at % w, py = at / w;
                open.pop_back();
                top = std::min(top, py);
                bottom = std::max(bottom, py);
                // Accents and dots count for the margins too, though they are dropped from the
                // heights later.
                ink.nLeft = std::min(ink.nLeft, px);
                ink.nRight = std::min(ink.nRight, w - 1 - px);
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int nx = px + dx, ny = py + dy;
                        // The bounds have to be tested before piece and White are asked, as both
                        // use the coordinates directly. The centre pixel is marked already and
                        // drops out here.
                        if (nx < 0 || ny < 0 || nx >= w || ny >= h || piece[ny * w + nx] || !White(nx, ny)) continue;
                        piece[ny * w + nx] = piece[at];
                        open.push_back(ny * w + nx);
                    }
            }
            heights.push_back(bottom - top + 1);
        }
    // Without a piece there is no tallest one to dereference and no median to index.
    if (heights.empty()) return ink;
    const int nTallest = *std::max_element(heights.begin(), heights.end());
    // Heights 14, 3, 17 and 14 lose the 3, since 6 is less than 17, and the median of 14, 14, 17
    // is 14. The tallest always stays, so the list cannot become empty.
    std::erase_if(heights, [&](int n) { return 2 * n < nTallest; });
    std::sort(heights.begin(), heights.end());
    ink.nLetterHeight = heights[heights.size() / 2];
    return ink;
}

// Every button's word in the language stands at 85 % of the English letter
// height or more, and keeps clear of the button's edge.
TEST_P(LanguagePictureTest, ButtonWordsAreNearlyAsTallAsTheEnglishOnesAndKeepOffTheEdge) {
    const std::string& szLanguage = GetParam();
    for (const char* szName : {"QuitBtn", "PrintBtn", "ClearBtn", "InfoBtn", "OKButtonUp", "DoneBtnUp", "AboutUp",
                               "PrintOptUp", "QuitBtnUpEnd"}) {
        std::optional<BMP_VIEW> english = BitmapIn(szName, ""), own = BitmapIn(szName, szLanguage);
        ASSERT_TRUE(english) << szName;
        if (!own) continue;
        const WORD_INK englishInk = WordInk(*english), ownInk = WordInk(*own);
        // Makes sure that the measurement found real letters in the English picture; with a height
        // of 0 the comparison below would pass for any word.
        ASSERT_GE(englishInk.nLetterHeight, 10) << szName;
        // Against an English height of 12 the limit is 10.2, so 11 pixels pass and 10 do not.
        EXPECT_GE(ownInk.nLetterHeight, 0.85 * englishInk.nLetterHeight)
            << szName << ": " << ownInk.nLetterHeight << " pixels against " << englishInk.nLetterHeight << " in English";
        // The face's rim is 2 pixels in; the letters and their outline stay
        // a few pixels inside it.
        EXPECT_GE(std::min(ownInk.nLeft, ownInk.nRight), 6) << szName << " runs to the button's edge";
    }
}

// The labels of the printing options end no nearer the group's right edge
// than the English ones: each, measured against the widest English label.
TEST_P(LanguagePictureTest, PrintingOptionsLabelsKeepTheEnglishMargin) {
    std::optional<BMP_VIEW> english = BitmapIn("PrintOptions", ""), own = BitmapIn("PrintOptions", GetParam());
    ASSERT_TRUE(english && own);
    // The right end of the dark lettering in label i's row, right of the
    // radio marks and left of the group's frame.
    auto LabelEnd = [](const BMP_VIEW& bmp, int i) {
        int nEnd = -1;
        // The labels stand 34 rows apart: rows 24 to 47, 58 to 81 and 92 to 115.
        for (int y = 24 + 34 * i; y < 48 + 34 * i; ++y)
            for (int x = 40; x < 236; ++x) {
                const uint32_t c = bmp.Rgb(x, y);
                // Dark means that all three channels are below half, so a strong colour with one
                // bright channel does not count.
                if (((c >> 16) & 0xFF) < 0x80 && ((c >> 8) & 0xFF) < 0x80 && (c & 0xFF) < 0x80) nEnd = std::max(nEnd, x);
            }
        return nEnd;
    };
    int nEnglishEnd = -1;
    for (int i = 0; i < 3; ++i) nEnglishEnd = std::max(nEnglishEnd, LabelEnd(*english, i));
    ASSERT_GT(nEnglishEnd, 150);
    for (int i = 0; i < 3; ++i) {
        const int nEnd = LabelEnd(*own, i);
        // The search starts at column 40 and gives -1 when it finds nothing, so a missing label
        // fails here; it would pass the next check.
        EXPECT_GT(nEnd, 60) << "label " << i << " is missing";
        EXPECT_LE(nEnd, nEnglishEnd) << "label " << i << " ends " << 248 - 1 - nEnd << " pixels from the group's edge, "
                                     << "English " << 248 - 1 - nEnglishEnd;
    }
}

INSTANTIATE_TEST_SUITE_P(Pack, LanguagePictureTest, testing::ValuesIn(Languages()),
                         [](const auto& info) { return info.param; });

}  // namespace

namespace {

// Binary mode keeps the bytes as they are on every platform. A file that cannot be opened gives an
// empty vector, not an error, so callers have to notice that by size or comparison.
std::vector<uint8_t> FileBytes(const std::string& szPath) {
    std::ifstream in(szPath, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The pack file the build wrote: the shared entries, which every start reads,
// stored as they are; every entry of a language compressed, and looked up,
// byte for byte what the generators and msgfmt wrote.
TEST(PackStorageTest, KeepsTheEntriesOfALanguageCompressedAndGivesThemBackWhole) {
    const std::string szGen = TINTOREL_GEN_DIR;
    const std::vector<uint8_t> pack = FileBytes(szGen + "/tintorel5.pack");
    ASSERT_GE(pack.size(), plat::pack::kHeaderSize);
    ASSERT_EQ(Le32(pack.data() + 4), plat::pack::kVersion);
    const size_t nCount = Le32(pack.data() + 8);
    // Once the whole entry table is known to fit, the loop below can read every entry without
    // checking again.
    ASSERT_LE(plat::pack::kHeaderSize + nCount * plat::pack::kEntrySize, pack.size());
    size_t nCompressed = 0, nLanguageBytes = 0, nStoredBytes = 0;
    for (size_t i = 0; i < nCount; ++i) {
        const size_t at = plat::pack::kHeaderSize + i * plat::pack::kEntrySize;
        const std::string szName(reinterpret_cast<const char*>(&pack[at + plat::pack::kTypeSize]));
        const std::string szLanguage(
            reinterpret_cast<const char*>(&pack[at + plat::pack::kTypeSize + plat::pack::kNameSize]));
        // The type, name and language fields have fixed widths, with the text ending at a zero
        // byte; the numbers follow. The full size is at offset 8 from here and the stored size at
        // 12.
        const size_t q = at + plat::pack::kTypeSize + plat::pack::kNameSize + plat::pack::kLanguageSize;
        const uint32_t nSize = Le32(pack.data() + q + 8), nStored = Le32(pack.data() + q + 12);
        if (szLanguage.empty()) {
            EXPECT_EQ(nStored, nSize) << szName;
            continue;
        }
        EXPECT_LT(nStored, nSize) << szName << " in " << szLanguage;
        ++nCompressed;
        nLanguageBytes += nSize;
        nStoredBytes += nStored;
    }
    EXPECT_GT(nCompressed, 0u);
    // Holds for the total, not for each entry: 1000 bytes of pictures and catalogues must be
    // stored in fewer than 250.
    EXPECT_LT(nStoredBytes * 4, nLanguageBytes) << "the languages' pictures take a quarter of their size or less";

    // Each language's pictures and catalogue, as the lists name them.
    std::ifstream list(szGen + "/art/bitmaps.list");
    size_t nChecked = 0;
    for (std::string szLine; std::getline(list, szLine);) {
        std::istringstream fields(szLine);
        // Declared inside the loop so that a line with only three fields leaves szLanguage empty
        // instead of keeping the one from the line before.
        std::string szType, szName, szFile, szLanguage;
        fields >> szType >> szName >> szFile >> szLanguage;
        if (szLanguage.empty()) continue;
        const plat::Resource* found = plat::FindResourceEx(nullptr, szName.c_str(), plat::RT_BITMAP, szLanguage);
        ASSERT_TRUE(found) << szName << " in " << szLanguage;
        EXPECT_EQ(std::vector<uint8_t>(found->data, found->data + found->size), FileBytes(szGen + "/art/" + szFile))
            << szFile;
        // The same pointer again means that the second lookup reused the inflated entry, so
        // pointers from an earlier lookup stay comparable.
        EXPECT_EQ(plat::FindResourceEx(nullptr, szName.c_str(), plat::RT_BITMAP, szLanguage), found)
            << "inflated once and kept";
        ++nChecked;
    }
    // If the list could not be opened, the loop would run zero times and check nothing; this turns
    // that into a failure.
    EXPECT_GT(nChecked, 0u);
    for (const std::string& szLanguage : Languages()) {
        const plat::Resource* found = plat::FindResourceEx(nullptr, "tintorel5", plat::RT_CATALOG, szLanguage);
        ASSERT_TRUE(found) << szLanguage;
        EXPECT_EQ(std::vector<uint8_t>(found->data, found->data + found->size),
                  FileBytes(szGen + "/po/" + szLanguage + ".mo"))
            << szLanguage;
    }
}

}  // namespace

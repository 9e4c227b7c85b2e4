// Fonts found through fontconfig and text drawn with them.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/drawing/drawing.h"

namespace plat {
namespace {

// Creates fonts, selects them into a context, draws or measures text and scans the surface for
// ink, meaning pixels that differ from the background. Expected positions come from MeasureText
// and GetTextMetrics on the same context, so those must run while the font under test is selected.
// The fitted-text tests also install a draw observer, which is shared state outside the context
// and is cleared after each draw. Fonts made here are swapped for the system font before they are
// deleted.
constexpr Pixel kWhite = MakePixel(255, 255, 255);

// The size test must come first: with a shorter s the unsigned subtraction would wrap and compare
// would throw.
bool EndsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// The box around every pixel that differs from background.
Rect InkBox(const Surface& s, Pixel background) {
    // Stays empty when nothing was drawn, which callers test with IsEmpty before trusting its
    // edges.
    Rect box;
    for (int y = 0; y < s.Height(); ++y)
        for (int x = 0; x < s.Width(); ++x)
            if (s.At(x, y) != background) box = box.Union({x, y, x + 1, y + 1});
    return box;
}

TEST(Font, ArialAndArialBoldResolveToLiberationSans) {
    struct Case {
        const char* face;
        int weight;
        const char* file;
    } cases[] = {
        {"arial", 0, "/LiberationSans-Regular.ttf"},
        {"arial bold", 0, "/LiberationSans-Bold.ttf"},
        {"Arial Bold", 0, "/LiberationSans-Bold.ttf"},
        {"arial", 700, "/LiberationSans-Bold.ttf"},
    };
    // Bold can come from the face name or from the weight: "arial bold" with weight 0 and "arial"
    // with 700 must reach the same file, and letter case in the name must not matter.
    for (const Case& c : cases) {
        Font* font = CreateFont(-13, c.weight, c.face);
        ASSERT_NE(font, nullptr) << c.face;
        EXPECT_TRUE(EndsWith(FontFileName(font), c.file)) << c.face << " gave " << FontFileName(font);
        DeleteObject(font);
    }
    EXPECT_TRUE(EndsWith(FontFileName(GetSystemFont()), "/LiberationSans-Regular.ttf"));
}

TEST(Font, NegativeHeightIsCharacterHeightPositiveIsCell) {
    Dc* dc = CreateRasterDC(10, 10);
    TextMetrics m;
    // A height of -13 sizes the characters, so the line is taller than 13: ascent 12 plus descent
    // 3 gives 15. A height of 20 is the whole line, ascent and descent included.
    Font* character = CreateFont(-13, 0, "arial");
    SelectObject(dc, character);
    ASSERT_TRUE(GetTextMetrics(dc, &m));
    EXPECT_EQ(m.tmAscent, 12);
    EXPECT_EQ(m.tmDescent, 3);
    EXPECT_EQ(m.tmHeight, 15);
    Font* cell = CreateFont(20, 0, "arial");
    SelectObject(dc, cell);
    ASSERT_TRUE(GetTextMetrics(dc, &m));
    EXPECT_EQ(m.tmHeight, 20);
    EXPECT_EQ(MeasureText(dc, "Hello").y, 20);
    // The context must not be left holding a font that is about to be deleted.
    SelectObject(dc, GetSystemFont());
    DeleteObject(character);
    DeleteObject(cell);
    DeleteDC(dc);
}

TEST(Text, TextOutInksOnlyInsideItsCellInTheTextColour) {
    Dc* dc = CreateRasterDC(120, 40);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, Rgb(0, 0, 255));
    ASSERT_TRUE(TextOut(dc, 10, 8, "Hello, World"));
    const Point size = MeasureText(dc, "Hello, World");
    const Rect ink = InkBox(*TargetSurface(dc), kWhite);
    EXPECT_FALSE(ink.IsEmpty());
    // The union equals the cell just when the ink adds nothing beyond it, so this is a containment
    // test.
    EXPECT_EQ(ink.Union(Rect::FromSize(10, 8, size.x, size.y)), Rect::FromSize(10, 8, size.x, size.y));
    // Containment alone would pass if only the first letter were drawn; the ink must also span
    // most of the measured width.
    EXPECT_GT(ink.Width(), size.x * 3 / 4);
    // The stems of the l's are fully covered.
    int nFullInk = 0;
    for (int y = ink.top; y < ink.bottom; ++y)
        for (int x = ink.left; x < ink.right; ++x) nFullInk += TargetSurface(dc)->At(x, y) == MakePixel(0, 0, 255);
    EXPECT_GT(nFullInk, 10);
    DeleteDC(dc);
}

TEST(Text, OpaqueModeFillsTheCellFirst) {
    Dc* dc = CreateRasterDC(100, 30);
    SetBkColor(dc, Rgb(0, 255, 0));
    SetBkMode(dc, OPAQUE);
    ASSERT_TRUE(TextOut(dc, 5, 5, "ab"));
    const Point size = MeasureText(dc, "ab");
    const Surface* s = TargetSurface(dc);
    // The cell is half-open: its first and last corner pixels take the background colour, while
    // the pixels one step to the right and one step below stay white.
    EXPECT_EQ(s->At(5, 5), MakePixel(0, 255, 0));
    EXPECT_EQ(s->At(5 + size.x - 1, 5 + size.y - 1), MakePixel(0, 255, 0));
    EXPECT_EQ(s->At(5 + size.x, 5), kWhite);
    EXPECT_EQ(s->At(5, 5 + size.y), kWhite);
    DeleteDC(dc);
}

TEST(Text, OnATransparentSurfaceTheAlphaIsPremultiplied) {
    Surface label(80, 24, 0);
    Dc* dc = CreateSurfaceDC(&label, label.Bounds());
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, Rgb(255, 255, 255));
    ASSERT_TRUE(TextOut(dc, 2, 2, "Ok"));
    unsigned maxAlpha = 0;
    int nPartial = 0;
    for (int y = 0; y < 24; ++y) {
        for (int x = 0; x < 80; ++x) {
            Pixel p = label.At(x, y);
            unsigned a = PixelAlpha(p);
            maxAlpha = std::max(maxAlpha, a);
            nPartial += a > 0 && a < 255;
            // White text: every channel equals the alpha.
            ASSERT_EQ(PixelRed(p), a);
            ASSERT_EQ(PixelBlue(p), a);
        }
    }
    // Some pixel must be fully covered and others only partly, otherwise the channel checks above
    // would hold on a blank surface too.
    EXPECT_EQ(maxAlpha, 255u);
    EXPECT_GT(nPartial, 0);
    DeleteDC(dc);
}

TEST(DrawText, CentresHorizontallyAndVerticallyAndClipsToTheRectangle) {
    Dc* dc = CreateRasterDC(200, 60);
    SetBkMode(dc, TRANSPARENT);
    Rect r{20, 10, 180, 50};
    ASSERT_GT(DrawText(dc, "OKAY", &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE), 0);
    const Rect ink = InkBox(*TargetSurface(dc), kWhite);
    ASSERT_FALSE(ink.IsEmpty());
    // Opposite margins are compared with a small tolerance, because letters don't fill their
    // measured cell evenly and an odd remainder can't be split in half.
    EXPECT_NEAR(ink.left - r.left, r.right - ink.right, 2);
    EXPECT_NEAR(ink.top - r.top, r.bottom - ink.bottom, 3);

    // Wipes the first text, so that the next InkBox sees just the clipped line.
    PatBlt(dc, 0, 0, 200, 60, WHITENESS);
    Rect narrow{50, 20, 70, 35};
    DrawText(dc, "A rather long line of text", &narrow, DT_LEFT | DT_SINGLELINE);
    const Rect clipped = InkBox(*TargetSurface(dc), kWhite);
    EXPECT_FALSE(clipped.IsEmpty());
    EXPECT_EQ(clipped.Union(narrow), narrow);
    DeleteDC(dc);
}

TEST(DrawText, CalcRectMeasuresWithoutDrawing) {
    Dc* dc = CreateRasterDC(200, 200);
    TextMetrics m;
    GetTextMetrics(dc, &m);
    // Starts as a 1 x 1 box to show that measuring keeps the top left corner and replaces the
    // right and bottom edges.
    Rect line{10, 10, 11, 11};
    EXPECT_EQ(DrawText(dc, "Hello there", &line, DT_CALCRECT | DT_SINGLELINE), m.tmHeight);
    EXPECT_EQ(line, Rect::FromSize(10, 10, MeasureText(dc, "Hello there").x, m.tmHeight));

    const int wordWidth = MeasureText(dc, "three").x;
    // Twice the width of "three" holds "one two" but not "one two three", so the wrap falls before
    // "three" and the newline adds a third line. The zero height shows that the bottom is a result
    // here, not a limit.
    Rect wrapped{0, 0, wordWidth * 2, 0};
    EXPECT_EQ(DrawText(dc, "one two three\nfour", &wrapped, DT_CALCRECT | DT_WORDBREAK), 3 * m.tmHeight);
    EXPECT_EQ(wrapped.bottom, 3 * m.tmHeight);  // "one two", "three", "four"
    EXPECT_EQ(wrapped.right, MeasureText(dc, "one two").x);
    EXPECT_TRUE(InkBox(*TargetSurface(dc), kWhite).IsEmpty());

    // Drawn, the second line starts one line height down.
    Rect area{0, 0, wordWidth * 2, 200};
    SetBkMode(dc, TRANSPARENT);
    EXPECT_EQ(DrawText(dc, "one two three\nfour", &area, DT_WORDBREAK), 3 * m.tmHeight);
    const Rect ink = InkBox(*TargetSurface(dc), kWhite);
    // Ink below two line heights shows that the third line was really drawn.
    EXPECT_GT(ink.bottom, 2 * m.tmHeight);
    EXPECT_LE(ink.bottom, 3 * m.tmHeight);
    DeleteDC(dc);
}

TEST(Text, BoldIsWiderAndLatin1Renders) {
    Dc* dc = CreateRasterDC(100, 30);
    Font* plain = CreateFont(-16, 0, "arial");
    Font* bold = CreateFont(-16, 0, "arial bold");
    SelectObject(dc, plain);
    const int plainWidth = MeasureText(dc, "Printing Options").x;
    SelectObject(dc, bold);
    EXPECT_GT(MeasureText(dc, "Printing Options").x, plainWidth);
    // UTF-8 and a stray Latin-1 byte give the same character.
    EXPECT_EQ(MeasureText(dc, "\xC3\xA9"), MeasureText(dc, "\xE9"));
    // The equality above would also hold if both strings measured zero.
    EXPECT_GT(MeasureText(dc, "\xC3\xA9").x, 0);
    SetBkMode(dc, TRANSPARENT);
    TextOut(dc, 5, 5, "\xC2\xA9 \xC3\x9C");
    EXPECT_FALSE(InkBox(*TargetSurface(dc), kWhite).IsEmpty());
    SelectObject(dc, GetSystemFont());
    DeleteObject(plain);
    DeleteObject(bold);
    DeleteDC(dc);
}

// What DrawTextFitted draws, as the text observer reports it.
struct FITTED {
    TextDrawRecord record;
    Rect ink;
};

// Draws on a fresh white raster with a 13 pixel bold font. The box is passed by value, so whatever
// DrawTextFitted does to it leaves the caller's box unchanged for comparison.
FITTED DrawFitted(const char* text, Rect r, uint32_t flags) {
    Dc* dc = CreateRasterDC(400, 100);
    Font* font = CreateFont(-13, 0, "arial bold");
    SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    FITTED out;
    // The lambda refers to the local out, so the observer has to be removed before returning; a
    // later draw would otherwise write through a dangling reference. If several records arrive,
    // the last one is kept.
    SetTextDrawObserver([&](const TextDrawRecord& record) { out.record = record; });
    DrawTextFitted(dc, text, &r, flags);
    SetTextDrawObserver(nullptr);
    out.ink = InkBox(*TargetSurface(dc), kWhite);
    SelectObject(dc, GetSystemFont());
    DeleteObject(font);
    DeleteDC(dc);
    return out;
}

TEST(DrawTextFitted, ATextThatFitsIsDrawnExactlyAsDrawTextDrawsIt) {
    Surface drawn[2];
    // Pass 0 draws with DrawText and pass 1 with DrawTextFitted, with font, box and flags the
    // same.
    for (int fitted = 0; fitted < 2; ++fitted) {
        Dc* dc = CreateRasterDC(200, 40);
        Font* font = CreateFont(-13, 0, "arial bold");
        SelectObject(dc, font);
        SetBkMode(dc, TRANSPARENT);
        Rect r{10, 10, 190, 28};
        if (fitted) DrawTextFitted(dc, "Music played by the band", &r, DT_CENTER | DT_WORDBREAK);
        else DrawText(dc, "Music played by the band", &r, DT_CENTER | DT_WORDBREAK);
        // Copies the pixels out, since the context is deleted at the end of each pass.
        drawn[fitted] = *TargetSurface(dc);
        SelectObject(dc, GetSystemFont());
        DeleteObject(font);
        DeleteDC(dc);
    }
    // Two blank surfaces would match as well, so one of them must hold ink.
    EXPECT_FALSE(InkBox(drawn[0], kWhite).IsEmpty());
    int nDiffering = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 200; ++x) nDiffering += drawn[0].At(x, y) != drawn[1].At(x, y);
    EXPECT_EQ(nDiffering, 0);
}

struct FIT_CASE {
    const char* name;
    const char* text;
    Rect box;
    uint32_t flags;
};

// GoogleTest finds this by argument type and prints the case name in place of the raw bytes of the
// struct.
void PrintTo(const FIT_CASE& c, std::ostream* os) { *os << c.name; }

// At 13 pixels each of these is too wide for its box, or wraps into more
// lines than the box holds.
const FIT_CASE kTooLarge[] = {
    {"OneLineTooWide", "Bilder gemalt von den Künstlern des Studios", {10, 10, 250, 28}, DT_CENTER | DT_WORDBREAK},
    {"ButtonFace", "Abbrechen bitte", {20, 20, 100, 50}, DT_CENTER | DT_VCENTER | DT_SINGLELINE},
    {"TwoLinesWhereOneFits", "Une ligne qui passe à la ligne", {0, 0, 180, 20}, DT_LEFT | DT_WORDBREAK},
    {"ThreeLinesInTwo", "one two three four five six seven eight nine", {0, 0, 110, 34}, DT_LEFT | DT_WORDBREAK},
};

class DrawTextFittedTest : public testing::TestWithParam<FIT_CASE> {};

// Checks both what the observer reports and the pixels: the text must arrive whole, in its
// original box, with a smaller line height and no ink outside.
TEST_P(DrawTextFittedTest, StepsTheFontDownUntilTheWholeTextFitsItsBox) {
    const FIT_CASE& c = GetParam();
    FITTED f = DrawFitted(c.text, c.box, c.flags);
    EXPECT_EQ(f.record.text, c.text);
    EXPECT_EQ(f.record.bounds, c.box);
    // 15 is the line height measured above for the 13 pixel size, so anything less means the font
    // was stepped down.
    EXPECT_LT(f.record.lineHeight, 15) << "drawn smaller than its font";
    EXPECT_GE(f.record.extent.left, c.box.left);
    EXPECT_LE(f.record.extent.right, c.box.right);
    // Compares the number of lines drawn with the number the box holds. A 34 pixel box holds two
    // lines of 12 pixels; a box lower than one line still counts as holding one.
    EXPECT_LE(f.record.extent.Height() / f.record.lineHeight, std::max(1, c.box.Height() / f.record.lineHeight));
    ASSERT_FALSE(f.ink.IsEmpty());
    EXPECT_EQ(f.ink.Union(c.box), c.box) << "ink outside the box";
}

// Case names become part of the test names, so they may contain letters and digits but no spaces.
INSTANTIATE_TEST_SUITE_P(Text, DrawTextFittedTest, testing::ValuesIn(kTooLarge),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DrawTextFitted, StopsAtEightPixelsAndTheObserverSeesWhatStaysCutOff) {
    FITTED f = DrawFitted("Unbeschreiblichkeitsgrenzwertüberschreitung", {0, 0, 60, 20}, DT_LEFT | DT_WORDBREAK);
    // This context exists just to measure the 8 pixel bold font, whose line height is the smallest
    // the fitting should reach.
    Dc* dc = CreateRasterDC(10, 10);
    Font* eight = CreateFont(-8, 0, "arial bold");
    SelectObject(dc, eight);
    TextMetrics m;
    GetTextMetrics(dc, &m);
    SelectObject(dc, GetSystemFont());
    DeleteObject(eight);
    DeleteDC(dc);
    EXPECT_EQ(f.record.lineHeight, m.tmHeight);
    // The box starts at 0 and ends at 60, so a larger right edge shows that the extent covers the
    // whole word and not just its visible part.
    EXPECT_GT(f.record.extent.right, 60) << "the word is wider than the box even so";
}

}  // namespace
}  // namespace plat

// Fonts found through fontconfig and text drawn with them.

#include <gtest/gtest.h>

#include <string>

#include "platform/drawing/drawing.h"

namespace plat {
namespace {

constexpr Pixel kWhite = MakePixel(255, 255, 255);

bool EndsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// The box around every pixel that differs from background.
Rect InkBox(const Surface& s, Pixel background) {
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
    EXPECT_EQ(ink.Union(Rect::FromSize(10, 8, size.x, size.y)), Rect::FromSize(10, 8, size.x, size.y));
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
    EXPECT_NEAR(ink.left - r.left, r.right - ink.right, 2);
    EXPECT_NEAR(ink.top - r.top, r.bottom - ink.bottom, 3);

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
    Rect line{10, 10, 11, 11};
    EXPECT_EQ(DrawText(dc, "Hello there", &line, DT_CALCRECT | DT_SINGLELINE), m.tmHeight);
    EXPECT_EQ(line, Rect::FromSize(10, 10, MeasureText(dc, "Hello there").x, m.tmHeight));

    const int wordWidth = MeasureText(dc, "three").x;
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
    EXPECT_GT(MeasureText(dc, "\xC3\xA9").x, 0);
    SetBkMode(dc, TRANSPARENT);
    TextOut(dc, 5, 5, "\xC2\xA9 \xC3\x9C");
    EXPECT_FALSE(InkBox(*TargetSurface(dc), kWhite).IsEmpty());
    SelectObject(dc, GetSystemFont());
    DeleteObject(plain);
    DeleteObject(bold);
    DeleteDC(dc);
}

}  // namespace
}  // namespace plat

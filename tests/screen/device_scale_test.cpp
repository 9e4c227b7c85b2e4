// Drawing at the display's resolution on a headless display of 2880 x 2160
// (scale 3.6): a message box, whose letters FreeType draws at the device size
// and whose edges lie on device pixels, and the Quit button, a picture drawn
// afresh from its drawing. The measures below tell them from the same screen
// made at 800 x 600 and enlarged, and hold them against letters FreeType sets
// straight from the font at the device size. And the colouring screen at a
// table of scales, its pictures each filling the device pixels of its place.

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/settings.h"
#include "dialogs/dialog_template.h"
#include "page/canvas.h"
#include "page/page_format.h"
#include "platform/drawing/drawing.h"
#include "platform/drawing/icon_image.h"
#include "platform/drawing/load_bitmap.h"
#include "platform/system/resources.h"
#include "scenario.h"
#include "screen/buttons.h"

using namespace plat;

namespace {

constexpr double kScale = 3.6;

double Luma(Pixel p) { return 0.299 * PixelRed(p) + 0.587 * PixelGreen(p) + 0.114 * PixelBlue(p); }

Surface Cut(const Surface& frame, const Rect& r) {
    Surface out(r.Width(), r.Height());
    out.Copy(out.Bounds(), frame, r.left, r.top);
    return out;
}

// How sharp letters are: the 99.5th percentile of the steps between
// neighbouring pixels, as a share of the contrast between the letters and
// their ground. Letters drawn at the device's resolution step in about one
// pixel; enlarged ones ramp over several.
double StepMeasure(const Surface& s) {
    std::vector<double> steps;
    double lo = 255, hi = 0;
    for (int y = 0; y + 1 < s.Height(); ++y)
        for (int x = 0; x + 1 < s.Width(); ++x) {
            const double l = Luma(s.At(x, y));
            lo = std::min(lo, l);
            hi = std::max(hi, l);
            steps.push_back(std::abs(Luma(s.At(x + 1, y)) - l));
            steps.push_back(std::abs(Luma(s.At(x, y + 1)) - l));
        }
    if (steps.empty() || hi <= lo) return 0;
    std::sort(steps.begin(), steps.end());
    return steps[static_cast<size_t>(0.995 * (steps.size() - 1))] / (hi - lo);
}

// The same picture as the 800 x 600 screen stretched to the display shows it:
// made at 1 and enlarged with a smooth filter.
Surface AsIfEnlarged(const Surface& device) {
    return Resampled(Resampled(device, DeviceScale(1 / kScale)), DeviceScale(kScale));
}

// The colouring screen as it first comes up on a 2880 x 2160 output (scale
// 3.6), and the program ended through its closing screen.
Surface ColouringFrameAt36() {
    Scenario s;
    s.CopyData();
    s.Display().SetOutputSize(2880, 2160);
    Surface frame;
    s.Step([&] { s.Display().Press(VK_RETURN, 13); });
    s.Step([&] {
        frame = s.Display().Frame();
        s.Display().RequestClose();
    });
    s.Step([&] { s.Display().Press(VK_RETURN, 13); });
    EXPECT_EQ(s.Run(), 0);
    return frame;
}

// A bitmap of the resources as the 800 x 600 screen showed it, enlarged to
// scale with a smooth filter; empty when there is no such bitmap.
Surface EnlargedBitmap(const char* name, const DeviceScale& scale) {
    Bitmap* bitmap = LoadBitmap(GetProgramInstance(), name);
    if (!bitmap) return {};
    Dc* dc = CreateCompatibleDC(nullptr);
    SelectObject(dc, bitmap);
    Surface enlarged = Resampled(*TargetSurface(dc), scale);
    DeleteDC(dc);
    DeleteObject(bitmap);
    return enlarged;
}

TEST(DeviceScale, AMessageBoxAtScale36HasSharpLettersAndEdgesOnDevicePixels) {
    Scenario s;
    s.CopyData();
    s.Display().SetOutputSize(2880, 2160);
    std::vector<TextDrawRecord> texts;
    Surface frame;
    Rect box;
    s.Step([&] { s.Display().Press(VK_RETURN, 13); });
    s.Step([&] {
        SetTemplateFaultHook([](size_t) { return 1; });
        SetTextDrawObserver([&](const TextDrawRecord& r) { texts.push_back(r); });
        s.Display().RequestClose();
    });
    s.Step([&] {
        frame = s.Display().Frame();
        if (s.OpenBox()) GetWindowRect(s.OpenBox(), &box);
        s.Display().Press(VK_RETURN, 13);
    });
    EXPECT_EQ(s.Run(), 0);
    SetTemplateFaultHook(nullptr);
    SetTextDrawObserver(nullptr);
    ASSERT_EQ(frame.Width(), 2880);
    ASSERT_FALSE(box.IsEmpty()) << "no message box was open";
    const DeviceScale scale(kScale);

    // The message's letters, where the text drawing says they are.
    auto message = std::find_if(texts.begin(), texts.end(),
                                [](const TextDrawRecord& r) { return r.text == "Insufficient memory."; });
    ASSERT_NE(message, texts.end());
    const Rect letters = scale.ToDevice(message->extent.Offset(box.left, box.top));
    const Surface cut = Cut(frame, letters);
    const double sharp = StepMeasure(cut), soft = StepMeasure(AsIfEnlarged(cut));
    EXPECT_GE(sharp, 0.5) << "letters drawn at the device size";
    EXPECT_LT(soft, 0.5) << "the measure does not tell enlarged letters from sharp ones";

    // The box's edge is 2 logical pixels: exactly its device pixels in the
    // edge's colour across the middle row, the face's colour right after.
    const int y = static_cast<int>(scale.Edge((box.top + box.bottom) / 2));
    const int edgeFirst = static_cast<int>(scale.Edge(box.left)), edgeEnd = static_cast<int>(scale.Edge(box.left + 2));
    for (int x = edgeFirst; x < edgeEnd; ++x) EXPECT_EQ(frame.At(x, y), PixelFromColor(Rgb(60, 42, 26))) << x;
    EXPECT_EQ(frame.At(edgeEnd, y), PixelFromColor(Rgb(246, 241, 228)));
    EXPECT_NE(frame.At(edgeFirst - 1, y), PixelFromColor(Rgb(60, 42, 26)));
}

// The file fontconfig gives for a face.
std::string FaceFile(const char* pattern) {
    FcPattern* p = FcNameParse(reinterpret_cast<const FcChar8*>(pattern));
    FcConfigSubstitute(nullptr, p, FcMatchPattern);
    FcDefaultSubstitute(p);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, p, &result);
    FcChar8* file = nullptr;
    std::string path;
    if (match && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) path = reinterpret_cast<char*>(file);
    if (match) FcPatternDestroy(match);
    FcPatternDestroy(p);
    return path;
}

// text in white, set by FreeType at pixelSize straight from the face, on ground.
Surface LettersFromTheFont(const std::string& text, double pixelSize, Pixel ground) {
    Surface out;
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    if (FT_Init_FreeType(&library) != 0) return out;
    if (FT_New_Face(library, FaceFile("Liberation Sans:bold").c_str(), 0, &face) == 0 &&
        FT_Set_Char_Size(face, 0, static_cast<FT_F26Dot6>(pixelSize * 64), 72, 72) == 0) {
        const int ascent = static_cast<int>(face->size->metrics.ascender >> 6);
        const int height = static_cast<int>((face->size->metrics.ascender - face->size->metrics.descender) >> 6);
        out = Surface(static_cast<int>(pixelSize * text.size()) + 8, height + 8, ground);
        int penX = 4;
        for (char c : text) {
            if (FT_Load_Char(face, static_cast<unsigned char>(c), FT_LOAD_RENDER) != 0) continue;
            const FT_Bitmap& b = face->glyph->bitmap;
            for (unsigned row = 0; row < b.rows; ++row)
                for (unsigned col = 0; col < b.width; ++col) {
                    const int x = penX + face->glyph->bitmap_left + static_cast<int>(col);
                    const int y = 4 + ascent - face->glyph->bitmap_top + static_cast<int>(row);
                    if (x < 0 || y < 0 || x >= out.Width() || y >= out.Height()) continue;
                    const unsigned a = b.buffer[row * b.pitch + col];
                    out.Set(x, y, PixelOver(CoveragePixel(Rgb(255, 255, 255), a), out.At(x, y)));
                }
            penX += static_cast<int>(face->glyph->advance.x >> 6);
        }
    }
    if (face) FT_Done_Face(face);
    FT_Done_FreeType(library);
    return out;
}

// The pixels around a button's white letters: the box of its purely white
// pixels, widened by the letters' dark outline.
Rect AroundWhiteLetters(const Surface& button, int outline) {
    Rect box{button.Width(), button.Height(), 0, 0};
    for (int y = 0; y < button.Height(); ++y)
        for (int x = 0; x < button.Width(); ++x)
            if ((button.At(x, y) & 0xFFFFFF) == 0xFFFFFF) {
                box.left = std::min(box.left, x);
                box.top = std::min(box.top, y);
                box.right = std::max(box.right, x + 1);
                box.bottom = std::max(box.bottom, y + 1);
            }
    if (box.IsEmpty()) return box;
    return Rect{box.left - outline, box.top - outline, box.right + outline, box.bottom + outline}.Intersect(
        button.Bounds());
}

// The edit cursor's shape in its 32 units: a crayon, its black outline 1.5
// wide around this outline, its point at (0, 0).
const double kCrayon[][2] = {{0, 0}, {10, 3}, {25, 18}, {18, 25}, {3, 10}};
constexpr double kHalfOutline = 0.75;

double DistanceToSegment(double px, double py, const double* a, const double* b) {
    const double dx = b[0] - a[0], dy = b[1] - a[1];
    const double t = std::clamp(((px - a[0]) * dx + (py - a[1]) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
    return std::hypot(px - a[0] - t * dx, py - a[1] - t * dy);
}

// The pixels of a cursor of pixelsPerUnit whose coverage disagrees with the
// crayon's shape: opaque outside it or clear inside it. Pixels within a
// pixel of its edge and those near its corners (where the outline's mitres
// stand out) count as either.
int PixelsOffTheCrayon(const Surface& cursor, double pixelsPerUnit) {
    int off = 0;
    const int n = static_cast<int>(std::size(kCrayon));
    for (int y = 0; y < cursor.Height(); ++y)
        for (int x = 0; x < cursor.Width(); ++x) {
            const double u = (x + 0.5) / pixelsPerUnit, v = (y + 0.5) / pixelsPerUnit;
            bool inside = false;
            double edge = 1e9, corner = 1e9;
            for (int i = 0, j = n - 1; i < n; j = i++) {
                const double* a = kCrayon[i];
                const double* b = kCrayon[j];
                if ((a[1] > v) != (b[1] > v) && u < (b[0] - a[0]) * (v - a[1]) / (b[1] - a[1]) + a[0]) inside = !inside;
                edge = std::min(edge, DistanceToSegment(u, v, a, b));
                corner = std::min(corner, std::hypot(u - a[0], v - a[1]));
            }
            const double outside = inside ? -edge - kHalfOutline : edge - kHalfOutline;
            if (std::abs(outside) * pixelsPerUnit < 1 || corner < 3) continue;
            const bool opaque = PixelAlpha(cursor.At(x, y)) >= 128;
            if (opaque != (outside < 0)) ++off;
        }
    return off;
}

// How wide a cursor's edges are: its partly covered pixels per device pixel
// of the length of the crayon's outer edge. Drawn at the device's resolution
// an edge is a pixel or so wide.
double EdgePixelsPerOutlinePixel(const Surface& cursor, double pixelsPerUnit) {
    int partial = 0;
    for (int y = 0; y < cursor.Height(); ++y)
        for (int x = 0; x < cursor.Width(); ++x) {
            const unsigned a = PixelAlpha(cursor.At(x, y));
            if (a >= 16 && a <= 239) ++partial;
        }
    double length = 2 * M_PI * kHalfOutline;
    const int n = static_cast<int>(std::size(kCrayon));
    for (int i = 0, j = n - 1; i < n; j = i++)
        length += std::hypot(kCrayon[i][0] - kCrayon[j][0], kCrayon[i][1] - kCrayon[j][1]);
    return partial / (length * pixelsPerUnit);
}

}  // namespace

TEST(DeviceScale, TheEditCursorAtScale36IsItsShapeDrawnAtTheScreensResolution) {
    Scenario s;
    s.CopyData();
    s.Display().SetOutputSize(2880, 2160);
    Surface cursor;
    Point hotSpot{-1, -1};
    s.Step([&] { s.Display().Press(VK_RETURN, 13); });
    s.Step([&] { s.Display().MoveTo({400, 300}); });
    s.Step([&] {
        cursor = s.Display().CursorPicture();
        hotSpot = s.Display().CursorHotSpot();
        s.Display().RequestClose();
    });
    s.Step([&] { s.Display().Press(VK_RETURN, 13); });
    EXPECT_EQ(s.Run(), 0);
    // As much of the screen as its 32 pixels of the 800 x 600 one.
    ASSERT_EQ(cursor.Width(), 115);
    ASSERT_EQ(cursor.Height(), 115);
    EXPECT_EQ(hotSpot.x, 0);
    EXPECT_EQ(hotSpot.y, 0);
    EXPECT_EQ(PixelsOffTheCrayon(cursor, 115 / 32.0), 0);

    EXPECT_LT(EdgePixelsPerOutlinePixel(cursor, 115 / 32.0), 1.5) << "the cursor's edges are soft";

    // The 32 x 32 cursor enlarged has edges several pixels wide: the test tells them.
    const Resource* found = FindResource(GetProgramInstance(), "EditCursor", RT_CURSOR);
    ASSERT_NE(found, nullptr);
    Surface small;
    Point unused;
    ASSERT_TRUE(DecodeIconImage(found->data, found->size, small, unused));
    EXPECT_GT(EdgePixelsPerOutlinePixel(Resampled(small, DeviceScale(kScale)), 115 / 32.0), 1.5);
}

TEST(DeviceScale, TheQuitButtonAtScale36IsLetteredAsSharplyAsTheFontSetAtThatSize) {
    const Surface frame = ColouringFrameAt36();
    ASSERT_EQ(frame.Width(), 2880);
    const DeviceScale scale(kScale);
    // The button stands at (12, 12), 96 x 45; its letters are 21 units high
    // with an outline of 1.6.
    const Surface button = Cut(frame, scale.ToDevice(Rect::FromSize(12, 12, 96, 45)));
    const int outline = static_cast<int>(std::ceil(1.6 * kScale)) + 1;
    const Rect letters = AroundWhiteLetters(button, outline);
    ASSERT_GT(letters.Width(), 40 * kScale) << "no white letters on the Quit button";
    const double drawn = StepMeasure(Cut(button, letters));

    // The same button as the 800 x 600 screen showed it, enlarged.
    const Surface enlarged = EnlargedBitmap("QuitBtn", scale);
    ASSERT_GT(enlarged.Width(), 0) << "no QuitBtn bitmap";
    const double soft = StepMeasure(Cut(enlarged, AroundWhiteLetters(enlarged, outline)));

    const double font = StepMeasure(LettersFromTheFont("QUIT", 21 * kScale, PixelFromColor(Rgb(224, 68, 58))));
    EXPECT_GE(font, 0.5) << "the measure fails even letters set straight from the font";
    EXPECT_GE(drawn, 0.5) << "the Quit button's letters are soft";
    EXPECT_GE(drawn, 0.8 * font) << "the Quit button's letters are softer than the font's own at that size";
    EXPECT_LT(soft, 0.5) << "the measure does not tell enlarged letters from sharp ones";
    RecordProperty("drawn", std::to_string(drawn));
    RecordProperty("enlarged", std::to_string(soft));
    RecordProperty("font", std::to_string(font));
}

namespace {

// The colouring screen's frame with a bank and a colour selected, at the
// scale of an output of that size.
Surface SelectionFrameAt(int width, int height) {
    Scenario s;
    s.CopyData();
    s.Display().SetOutputSize(width, height);
    Surface frame;
    s.Step([&] { s.Display().Press(VK_RETURN, 13); });
    s.Step([&] { s.Display().Click(Centre(aBankButtons[1])); });
    s.Step([&] { s.Display().Click(Centre(aColorButtons[5])); });
    s.Step([&] {
        frame = s.Display().Frame();
        s.Display().RequestClose();
    });
    s.Step([&] { s.Display().Press(VK_RETURN, 13); });
    EXPECT_EQ(s.Run(), 0);
    return frame;
}

// The first run of at least length pure black pixels along a row or a column
// of the frame outside the page: a row or a column a picture left undrawn.
// The frame's own drawing has none so long.
std::string UndrawnLine(const Surface& frame, const Rect& page, int length) {
    auto black = [&](int x, int y) { return (frame.At(x, y) & 0xFFFFFF) == 0 && !page.Contains({x, y}); };
    for (int y = 0; y < frame.Height(); ++y)
        for (int x = 0, run = 0; x < frame.Width(); ++x)
            if ((run = black(x, y) ? run + 1 : 0) >= length)
                return "row " + std::to_string(y) + " to column " + std::to_string(x);
    for (int x = 0; x < frame.Width(); ++x)
        for (int y = 0, run = 0; y < frame.Height(); ++y)
            if ((run = black(x, y) ? run + 1 : 0) >= length)
                return "column " + std::to_string(x) + " to row " + std::to_string(y);
    return "";
}

struct OutputSize {
    int width, height;
};

class PicturesFillTheirPlaces : public testing::TestWithParam<OutputSize> {};

}  // namespace

// A picture copied to a place is drawn for exactly the device pixels the
// place has, also at the scales where an edge falls half way across a pixel
// (7/6, 1.25, 1.5, 1.75, 2.5): the selected look of a button, at the bottom of
// its picture, once lacked its last row there.
TEST_P(PicturesFillTheirPlaces, NoRowOrColumnOfTheFrameIsLeftUndrawn) {
    const OutputSize output = GetParam();
    const Surface frame = SelectionFrameAt(output.width, output.height);
    const DeviceScale scale = DeviceScale::ToFit(800, 600, output.width, output.height);
    ASSERT_EQ(frame.Width(), scale.Edge(800));
    const Rect page = scale.ToDevice(Rect::FromSize(CANVAS_LEFT, CANVAS_TOP, PAGE_WIDTH, PAGE_HEIGHT));
    EXPECT_EQ(UndrawnLine(frame, page, static_cast<int>(std::ceil(20 * scale.Factor()))), "");
}

INSTANTIATE_TEST_SUITE_P(DeviceScale, PicturesFillTheirPlaces,
                         testing::Values(OutputSize{800, 600}, OutputSize{1000, 700}, OutputSize{1000, 750},
                                         OutputSize{1440, 900}, OutputSize{1680, 1050}, OutputSize{2000, 1500},
                                         OutputSize{1366, 768}),
                         [](const testing::TestParamInfo<OutputSize>& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

// The undo button (undo on) at 3.6: its white arrow drawn from its drawing at
// the device's resolution, its edges as sharp as the Quit button's letters,
// where the 44 x 45 bitmap enlarged has them soft.
TEST(DeviceScale, TheUndoButtonAtScale36IsDrawnAtTheScreensResolution) {
    Settings.bUndo = 1;
    const Surface frame = ColouringFrameAt36();
    Settings = SETTINGS{};
    ASSERT_EQ(frame.Width(), 2880);
    const DeviceScale scale(kScale);
    const int outline = static_cast<int>(std::ceil(1.6 * kScale)) + 1;
    const Surface button = Cut(frame, scale.ToDevice(Rect::FromSize(321, 543, 44, 45)));
    const Rect arrow = AroundWhiteLetters(button, outline);
    ASSERT_GT(arrow.Width(), 15 * kScale) << "no white arrow on the undo button";
    const double drawn = StepMeasure(Cut(button, arrow));

    const Surface enlarged = EnlargedBitmap("UndoBtn", scale);
    ASSERT_GT(enlarged.Width(), 0) << "no UndoBtn bitmap";
    const double soft = StepMeasure(Cut(enlarged, AroundWhiteLetters(enlarged, outline)));
    EXPECT_GE(drawn, 0.5) << "the undo button's arrow is soft";
    EXPECT_LT(soft, 0.5) << "the measure does not tell an enlarged arrow from a sharp one";
    RecordProperty("drawn", std::to_string(drawn));
    RecordProperty("enlarged", std::to_string(soft));
}

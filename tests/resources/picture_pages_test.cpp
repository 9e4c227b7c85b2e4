// Pages from the pictures families have, made with the page maker as a parent
// runs it: cartoons in flat colours, an SVG of coloured shapes with no stroke,
// drawings whose lines have gaps, drawings whose lines run to the sheet's edge
// at several proportions. Each page is checked against the regions a child
// sees in the source, labelled here from the source's own colours or shapes:
// each becomes one region of the page, none is joined to another, none is lost.
// Then what the tool says, its preview and the title it keeps with the page.

#include <gtest/gtest.h>

#include <cairo.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "file_text.h"
#include "picture_folder.h"

namespace {

constexpr int kPageW = 660, kPageH = 460;
// A region of the source counts when this much of it (in page pixels) lies
// farther than kCore page pixels from any other colour: lines and the soft
// edges between colours take a few pixels on either side.
constexpr int kLeast = 150;
constexpr double kCore = 4;

uint32_t Le32(const std::string& f, size_t at) {
    return static_cast<uint8_t>(f[at]) | static_cast<uint8_t>(f[at + 1]) << 8 | static_cast<uint8_t>(f[at + 2]) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(f[at + 3])) << 24;
}

// The page's line pixels, top row first; empty when the file is no page.
std::vector<bool> ReadPage(const std::string& path) {
    std::string f = FileText(path);
    const size_t rowBytes = 84;
    if (f.size() < 62 || f.compare(0, 2, "TP") != 0 || Le32(f, 18) != kPageW || Le32(f, 22) != kPageH) return {};
    uint32_t offset = Le32(f, 10);
    if (f.size() < offset + rowBytes * kPageH) return {};
    std::vector<bool> line(kPageW * kPageH);
    for (int row = 0; row < kPageH; ++row)
        for (int x = 0; x < kPageW; ++x)
            line[(kPageH - 1 - row) * kPageW + x] =
                !(static_cast<uint8_t>(f[offset + row * rowBytes + x / 8]) & (0x80 >> (x % 8)));
    return line;
}

struct Picture {
    int w = 0, h = 0;
    std::vector<uint32_t> rgb;  // 0xRRGGBB, top row first
};

Picture ReadPng(const std::string& path) {
    Picture p;
    cairo_surface_t* s = cairo_image_surface_create_from_png(path.c_str());
    if (cairo_surface_status(s) == CAIRO_STATUS_SUCCESS) {
        p.w = cairo_image_surface_get_width(s);
        p.h = cairo_image_surface_get_height(s);
        const unsigned char* data = cairo_image_surface_get_data(s);
        int stride = cairo_image_surface_get_stride(s);
        for (int y = 0; y < p.h; ++y)
            for (int x = 0; x < p.w; ++x)
                p.rgb.push_back(reinterpret_cast<const uint32_t*>(data + y * stride)[x] & 0xFFFFFF);
    }
    cairo_surface_destroy(s);
    return p;
}

// 4-connected areas of one exact value; labels from 1.
template <typename T>
int Label(const std::vector<T>& v, int w, int h, std::vector<int>& label, const T* only = nullptr) {
    label.assign(v.size(), 0);
    int count = 0;
    std::vector<int> stack;
    for (int start = 0; start < w * h; ++start) {
        if (label[start] || (only && v[start] != *only)) continue;
        label[start] = ++count;
        stack.push_back(start);
        while (!stack.empty()) {
            int i = stack.back();
            stack.pop_back();
            int x = i % w, y = i / w;
            const int next[4][2] = {{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}};
            for (const auto& n : next) {
                if (n[0] < 0 || n[1] < 0 || n[0] >= w || n[1] >= h) continue;
                int j = n[1] * w + n[0];
                if (!label[j] && v[j] == v[i]) {
                    label[j] = count;
                    stack.push_back(j);
                }
            }
        }
    }
    return count;
}

// Where the page maker lays a picture of w x h: centred, scaled to fit with its
// proportions kept, or to fill the page when they are within 4 % of the page's.
struct Placement {
    double scale, left, top;
};
Placement Place(int w, int h) {
    double fit = std::min(double(kPageW) / w, double(kPageH) / h), fill = std::max(double(kPageW) / w, double(kPageH) / h);
    double scale = fill <= fit * 1.04 ? fill : fit;
    return {scale, (kPageW - w * scale) / 2, (kPageH - h * scale) / 2};
}

// Each region a child sees in the truth picture (an area of one colour) must
// be one region of the page, and no two the same one.
void ExpectRegionsKept(const std::vector<bool>& page, const Picture& truth) {
    ASSERT_FALSE(page.empty());
    ASSERT_GT(truth.w, 0);
    std::vector<int> source, paper;
    int sources = Label(truth.rgb, truth.w, truth.h, source);
    std::vector<uint8_t> isLine(page.begin(), page.end());
    const uint8_t zero = 0;
    Label(isLine, kPageW, kPageH, paper, &zero);

    // Distance (in source pixels, chessboard) from another colour, by repeated peeling.
    const Placement at = Place(truth.w, truth.h);
    const int reach = static_cast<int>(std::ceil(kCore / at.scale));
    std::vector<int> depth(source.size(), 0);
    std::vector<int> frontier;
    for (int y = 0; y < truth.h; ++y)
        for (int x = 0; x < truth.w; ++x) {
            int i = y * truth.w + x;
            // The sheet's own edge is no edge between colours.
            bool between = (x > 0 && source[i - 1] != source[i]) || (x + 1 < truth.w && source[i + 1] != source[i]) ||
                           (y > 0 && source[i - truth.w] != source[i]) ||
                           (y + 1 < truth.h && source[i + truth.w] != source[i]);
            if (between) {
                depth[i] = 1;
                frontier.push_back(i);
            }
        }
    for (int d = 2; d <= reach && !frontier.empty(); ++d) {
        std::vector<int> next;
        for (int i : frontier) {
            int x = i % truth.w, y = i / truth.w;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    int nx = x + dx, ny = y + dy;
                    if (nx < 0 || ny < 0 || nx >= truth.w || ny >= truth.h) continue;
                    int j = ny * truth.w + nx;
                    if (!depth[j]) {
                        depth[j] = d;
                        next.push_back(j);
                    }
                }
        }
        frontier.swap(next);
    }

    // The page region under each core pixel of each source region.
    std::vector<std::map<int, int>> under(sources + 1);
    std::vector<int> core(sources + 1, 0);
    for (int y = 0; y < truth.h; ++y)
        for (int x = 0; x < truth.w; ++x) {
            int i = y * truth.w + x;
            if (depth[i] && depth[i] <= reach) continue;
            int px = static_cast<int>(at.left + (x + 0.5) * at.scale), py = static_cast<int>(at.top + (y + 0.5) * at.scale);
            if (px < 0 || py < 0 || px >= kPageW || py >= kPageH) continue;
            ++core[source[i]];
            ++under[source[i]][paper[py * kPageW + px]];
        }
    std::map<int, int> owner;  // page region: the source region it is
    int checked = 0;
    for (int s = 1; s <= sources; ++s) {
        if (core[s] * at.scale * at.scale < kLeast) continue;
        ++checked;
        auto most = std::max_element(under[s].begin(), under[s].end(),
                                     [](const auto& a, const auto& b) { return a.second < b.second; });
        int x = 0, y = 0;
        for (size_t i = 0; i < source.size(); ++i)
            if (source[i] == s) {
                x = static_cast<int>(i % truth.w), y = static_cast<int>(i / truth.w);
                break;
            }
        char colour[8];
        snprintf(colour, sizeof colour, "%06X", truth.rgb[y * truth.w + x]);
        std::string what = std::string("the area of colour #") + colour + " from source pixel (" + std::to_string(x) +
                           ", " + std::to_string(y) + ")";
        EXPECT_NE(most->first, 0) << what << " became ink";
        EXPECT_GE(most->second, core[s] * 9 / 10) << what << " is cut into several regions";
        if (most->first == 0) continue;
        auto [it, fresh] = owner.emplace(most->first, s);
        EXPECT_TRUE(fresh) << what << " runs together with another area of the source";
    }
    EXPECT_GE(checked, 3) << "the source has regions to compare";
}

// The test's source pictures, made with ImageMagick at twice the page's size
// (or at the proportions named), each beside truth.png: the same picture with
// the regions a child sees as flat colours, lines and all.
const char* const kCartoon =
    "-size 1320x920 xc:'#8fd3ff' -fill '#4caf50' -draw 'rectangle 0,600 1320,920' "
    "-fill '#ffd54f' -draw 'circle 1100,180 1100,80' "
    "-fill '#8d6e63' -stroke black -strokewidth 8 -draw 'polygon 270,300 500,140 730,300' "
    "-fill '#e53935' -draw 'rectangle 300,300 700,660' -stroke none "
    // A dark window wider than any line, and a dark blue door: areas to colour.
    "-fill black -draw 'rectangle 360,360 500,470' -fill '#283593' -draw 'rectangle 560,470 650,660' "
    "-fill '#ffffff' -draw 'ellipse 900,420 120,60 0,360'";

// An icon: a light plate with a dark outline and a dark band across it.
const char* const kIcon =
    "-size 512x512 xc:white -fill '#eeeeee' -stroke '#333333' -strokewidth 8 "
    "-draw 'roundrectangle 40,40 472,472 40,40' -stroke none -fill '#222222' -draw 'rectangle 44,170 468,290' "
    "-fill '#ffcc00' -draw 'circle 256,390 256,340'";

// Shapes filled in colour, with no stroke: a sky of two blues, grass, a sun, a
// black bird with a white eye and an orange beak. {sky} is the sky's fill.
const char* const kShapes =
    "<svg xmlns='http://www.w3.org/2000/svg' width='800' height='560'>"
    "<defs><linearGradient id='sky' x2='0' y2='1'><stop offset='0' stop-color='#5fa8e8'/>"
    "<stop offset='1' stop-color='#d8eefc'/></linearGradient></defs>"
    "<rect width='800' height='560' fill='{sky}'/><rect y='400' width='800' height='160' fill='{grass}'/>"
    "<circle cx='660' cy='110' r='70' fill='{sun}'/><ellipse cx='300' cy='300' rx='170' ry='80' fill='{bird}'/>"
    "<circle cx='420' cy='250' r='18' fill='{eye}'/><polygon points='470,260 560,280 470,300' fill='{beak}'/></svg>";

// A drawing of a horizon with a house, a tree and a sun, lines 8 pixels wide,
// each line broken once by {gap} pixels (the source without the breaks is the truth).
const char* const kLines =
    "-size 1320x920 xc:white -stroke black -strokewidth 8 -fill none -draw 'line 0,500 1320,500' "
    "-draw 'rectangle 200,250 500,500' -draw 'line 350,250 350,500' -draw 'circle 1000,220 1000,110' "
    "-draw 'polygon 700,500 800,300 900,500'";
const char* const kBreaks =
    "-stroke none -fill white -draw 'rectangle {l1},480 {r1},520' -draw 'rectangle 180,{t2} 220,{b2}' "
    "-draw 'rectangle {l1},90 {r1},130' -draw 'rectangle 735,{t4} 765,{b4}'";

// Hills and a sun, the ground line and the hill line drawn to the sheet's
// left and right edges, on a sheet of {w} x {h}.
const char* const kToTheEdge =
    "-size {w}x{h} xc:white -stroke black -strokewidth 5 -fill none -draw 'line 0,{g} {w},{g}' "
    "-draw 'bezier 0,{h1} {x1},{h2} {x2},{h2} {w},{h1}' -draw 'circle {sx},{sy} {sr},{sy}'";

std::string Shapes(bool truth) {
    const char* names[] = {"{sky}", "{grass}", "{sun}", "{bird}", "{eye}", "{beak}"};
    const char* colours[] = {"url(#sky)", "#55b04f", "#ffd700", "#111111", "#ffffff", "#ff8c00"};
    // In the truth each shape has a colour of its own, drawn without softened edges.
    const char* flat[] = {"#0000a0", "#00a000", "#a00000", "#a0a000", "#00a0a0", "#a000a0"};
    std::string svg = kShapes;
    for (int i = 0; i < 6; ++i) svg = Replace(svg, names[i], truth ? flat[i] : colours[i]);
    if (truth) svg = Replace(svg, "<svg ", "<svg shape-rendering='crispEdges' ");
    return svg;
}

std::string Broken(int gap) {
    int h = gap / 2, rest = gap - h;
    std::string breaks = kBreaks;
    breaks = Replace(breaks, "{l1}", std::to_string(660 - h)), breaks = Replace(breaks, "{r1}", std::to_string(660 + rest));
    breaks = Replace(breaks, "{t2}", std::to_string(380 - h)), breaks = Replace(breaks, "{b2}", std::to_string(380 + rest));
    breaks = Replace(breaks, "{t4}", std::to_string(400 - h)), breaks = Replace(breaks, "{b4}", std::to_string(400 + rest));
    // ImageMagick's rectangles take both corners: one pixel less gives the gap.
    return std::string(kLines) + " " + breaks;
}

std::string Edge(int w, int h) {
    std::string s = kToTheEdge;
    const std::pair<const char*, int> values[] = {{"{w}", w},           {"{h}", h},          {"{g}", h * 2 / 3},
                                                  {"{h1}", h * 2 / 3 - h / 10}, {"{h2}", h / 2}, {"{x1}", w / 3},
                                                  {"{x2}", w * 2 / 3},  {"{sx}", w / 4},     {"{sy}", h / 4},
                                                  {"{sr}", w / 4 + std::min(w, h) / 10}};
    for (const auto& [name, value] : values) s = Replace(s, name, std::to_string(value));
    return s;
}

struct PICTURE_CASE {
    const char* szName;
    std::string szMake;  // shell commands run in the case's folder; {im} is ImageMagick
    const char* szPicture;
    const char* szWarns = "";    // a warning the tool gives on stderr, "" for none
    bool bReachesSides = false;  // the page's ground line runs to both of the page's sides
};
void PrintTo(const PICTURE_CASE& c, std::ostream* os) { *os << c.szName; }

std::vector<PICTURE_CASE> Cases() {
    std::vector<PICTURE_CASE> cases = {
        {"FlatCartoonPng", std::string("{im} ") + kCartoon + " cartoon.png && cp cartoon.png truth.png", "cartoon.png"},
        {"FlatCartoonJpeg", std::string("{im} ") + kCartoon + " truth.png && {im} truth.png -quality 75 cartoon.jpg",
         "cartoon.jpg"},
        {"IconWithDarkBand", std::string("{im} ") + kIcon + " icon.png && cp icon.png truth.png", "icon.png"},
        {"SvgOfFilledShapes",
         "printf '%s' \"" + Shapes(false) + "\" > shapes.svg && printf '%s' \"" + Shapes(true) +
             "\" > truth.svg && {im} truth.svg truth.png",
         "shapes.svg"},
    };
    for (int gap : {2, 8, 15})
        cases.push_back({gap == 2 ? "LinesWithGapsOf2" : gap == 8 ? "LinesWithGapsOf8" : "LinesWithGapsOf15",
                         "{im} " + Broken(gap) + " drawing.png && {im} " + std::string(kLines) + " truth.png",
                         "drawing.png"});
    const struct {
        const char* name;
        int w, h;
        bool sides;
    } sheets[] = {{"ToTheEdgeAtThePagesProportions", 1320, 920, true},
                  {"ToTheEdgeNearlyThePagesProportions", 1280, 920, true},
                  {"ToTheEdgeSquare", 900, 900, false},
                  {"ToTheEdgeUpright", 600, 1000, false},
                  {"ToTheEdgeWide", 1400, 500, true}};
    for (const auto& s : sheets)
        cases.push_back({s.name, "{im} " + Edge(s.w, s.h) + " sheet.png && cp sheet.png truth.png", "sheet.png", "",
                         s.sides});
    // An SVG of black lines, taken as drawn, is closed at its edge all the same.
    cases.push_back({"SvgToTheEdgeSquare",
                     "printf '%s' \"<svg xmlns='http://www.w3.org/2000/svg' width='600' height='600'>"
                     "<rect width='600' height='600' fill='white'/><g fill='none' stroke='black' stroke-width='5'>"
                     "<path d='M0 400 H600 M0 330 C200 250 400 250 600 330'/><circle cx='150' cy='150' r='60'/>"
                     "</g></svg>\" > sheet.svg && {im} sheet.svg truth.png",
                     "sheet.svg"});
    return cases;
}

// The page maker run on a case's pictures, what it says kept.
class PictureFolder : public PictureFolderTest {
protected:
    // Runs the page maker; its stdout and stderr are kept.
    int Tool(const std::string& args) {
        return Shell(std::string("'") + TINTOREL_PAGE_TOOL + "' " + args + " >stdout.txt 2>stderr.txt");
    }
    std::string Out() { return FileText(dir_ + "/stdout.txt"); }
    std::string Err() { return FileText(dir_ + "/stderr.txt"); }
};

class PicturePagesTest : public PictureFolder, public testing::WithParamInterface<PICTURE_CASE> {};

TEST_P(PicturePagesTest, EveryRegionOfThePictureIsOneRegionOfThePage) {
    const PICTURE_CASE& c = GetParam();
    ASSERT_EQ(Shell(c.szMake), 0) << c.szMake;
    EXPECT_EQ(Tool(std::string(c.szPicture) + " page.tpg"), 0) << Err();
    EXPECT_NE(Out().find("page.tpg written"), std::string::npos) << Out();
    EXPECT_EQ(Err(), "");
    std::vector<bool> page = ReadPage(dir_ + "/page.tpg");
    ExpectRegionsKept(page, ReadPng(dir_ + "/truth.png"));
    if (c.bReachesSides && !page.empty()) {
        // The ground line two thirds down meets the page's own edges.
        bool left = false, right = false;
        for (int y = kPageH / 2; y < kPageH; ++y) {
            left = left || page[y * kPageW];
            right = right || page[y * kPageW + kPageW - 1];
        }
        EXPECT_TRUE(left && right) << "the picture fills the page to its sides";
    }
}

INSTANTIATE_TEST_SUITE_P(Pictures, PicturePagesTest, testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.szName); });

// Cartoons no one here drew, ImageMagick's own: a wizard in a dark blue robe
// and hat, shaded, and its logo in flat colours. Their dark parts become
// regions, never patches of ink: no square of ink wider than a few lines.
TEST_F(PictureFolder, RealCartoonsHaveNoPatchesOfInk) {
    for (const char* picture : {"wizard:", "logo:"}) {
        ASSERT_EQ(Shell("{im} " + std::string(picture) + " cartoon.png"), 0);
        EXPECT_EQ(Tool("--force cartoon.png page.tpg"), 0) << picture << ": " << Err();
        std::vector<bool> page = ReadPage(dir_ + "/page.tpg");
        ASSERT_FALSE(page.empty()) << picture;
        constexpr int kPatch = 20;
        // Ink runs along each row, then down each column.
        std::vector<int> across(page.size(), 0), patch(page.size(), 0);
        int widest = 0;
        for (int y = 0; y < kPageH; ++y)
            for (int x = 0; x < kPageW; ++x) {
                int i = y * kPageW + x;
                across[i] = page[i] ? (x ? across[i - 1] : 0) + 1 : 0;
                patch[i] = across[i] >= kPatch ? (y ? patch[i - kPageW] : 0) + 1 : 0;
                widest = std::max(widest, patch[i]);
            }
        EXPECT_LT(widest, kPatch) << picture << ": a " << kPatch << " x " << kPatch << " square of solid ink";
        std::vector<uint8_t> isLine(page.begin(), page.end());
        std::vector<int> label;
        const uint8_t zero = 0;
        EXPECT_GE(Label(isLine, kPageW, kPageH, label, &zero), 15) << picture << ": regions to colour";
    }
}

// A gap wider than the tool closes is left open, and the parent is told so in
// one line; the page is written all the same.
TEST_F(PictureFolder, AGapTooWideToCloseIsToldInOneLine) {
    ASSERT_EQ(Shell("{im} " + Broken(60) + " drawing.png"), 0);
    EXPECT_EQ(Tool("drawing.png page.tpg"), 0);
    std::string err = Err();
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_NE(err.find("one region runs across most of the page through a gap"), std::string::npos) << err;
    EXPECT_NE(err.find("page.tpg"), std::string::npos) << err;
    EXPECT_NE(Out().find("page.tpg written"), std::string::npos);
}

// Regions too small for a child to hit are counted and the smallest told, with
// the hint; the count is the test's own of regions under 11 x 11 pixels.
TEST_F(PictureFolder, TinyRegionsAreToldWithTheHint) {
    // A frame with a row of small boxes along its top: each box's inside is
    // about 9 x 9 page pixels, too small for a child's click.
    std::string boxes;
    for (int i = 0; i < 6; ++i)
        boxes += " -draw 'rectangle " + std::to_string(100 + 60 * i) + ",100 " + std::to_string(112 + 60 * i) + ",112'";
    ASSERT_EQ(Shell("{im} -size 660x460 xc:white -stroke black -strokewidth 3 -fill none "
                    "-draw 'rectangle 40,40 620,420'" + boxes + " boxes.png"),
              0);
    EXPECT_EQ(Tool("boxes.png page.tpg"), 0) << Err();
    std::vector<bool> page = ReadPage(dir_ + "/page.tpg");
    ASSERT_FALSE(page.empty());
    std::vector<uint8_t> isLine(page.begin(), page.end());
    std::vector<int> label;
    const uint8_t zero = 0;
    int regions = Label(isLine, kPageW, kPageH, label, &zero);
    std::vector<int> size(regions + 1, 0);
    for (int l : label) ++size[l];
    int tiny = 0, smallest = kPageW * kPageH;
    for (int r = 1; r <= regions; ++r) {
        tiny += size[r] < 120;
        smallest = std::min(smallest, size[r]);
    }
    ASSERT_EQ(tiny, 6);
    std::string side = std::to_string(static_cast<int>(std::lround(std::sqrt(smallest))));
    EXPECT_EQ(Out(), "tintorel-page: page.tpg written; regions to colour: " + std::to_string(regions) +
                         ", of them tiny: 6 (the smallest about " + side + " x " + side +
                         " pixels), hard for a child to hit; draw with thicker lines, further apart\n");
}

// The preview shows the page's lines in black and each region in a light
// tint of its own, the same all over the region.
TEST_F(PictureFolder, PreviewTintsEachRegionItsOwnLightColour) {
    ASSERT_EQ(Shell("{im} " + Broken(8) + " drawing.png"), 0);
    EXPECT_EQ(Tool("--preview page.png drawing.png page.tpg"), 0) << Err();
    std::vector<bool> page = ReadPage(dir_ + "/page.tpg");
    Picture preview = ReadPng(dir_ + "/page.png");
    ASSERT_FALSE(page.empty());
    ASSERT_EQ(preview.w, kPageW);
    ASSERT_EQ(preview.h, kPageH);
    std::vector<uint8_t> isLine(page.begin(), page.end());
    std::vector<int> label;
    const uint8_t zero = 0;
    int regions = Label(isLine, kPageW, kPageH, label, &zero);
    std::map<int, uint32_t> tint;
    for (size_t i = 0; i < page.size(); ++i) {
        uint32_t p = preview.rgb[i];
        if (page[i]) {
            ASSERT_EQ(p, 0u) << "a line pixel shown as " << std::hex << p;
            continue;
        }
        auto [it, fresh] = tint.emplace(label[i], p);
        ASSERT_EQ(it->second, p) << "region " << label[i] << " has two colours";
        ASSERT_GE(std::min({p >> 16, (p >> 8) & 0xFF, p & 0xFF}), 140u) << "a tint too dark to be light";
    }
    std::set<uint32_t> colours;
    for (const auto& [region, p] : tint) colours.insert(p);
    EXPECT_EQ(static_cast<int>(colours.size()), regions) << "two regions share a tint";
    // Nothing else is written beside the page when no preview is asked for.
    EXPECT_EQ(Tool("--force drawing.png other.tpg"), 0);
    EXPECT_NE(access((dir_ + "/other.png").c_str(), F_OK), 0);
}

// The title given is kept in the title file beside the page, in capitals, one
// line for every language given; a page made again without one loses it, and
// a title that cannot be shown is refused before anything is written.
TEST_F(PictureFolder, TitleIsKeptBesideThePageInEveryLanguageGiven) {
    ASSERT_EQ(Shell("{im} " + std::string(kLines) + " drawing.png"), 0);
    EXPECT_EQ(Tool("--title 'Big elephant' --title de:Elefant --title=pt_BR:elefante drawing.png kite.tpg"), 0)
        << Err();
    std::string title = FileText(dir_ + "/kite.title");
    EXPECT_NE(title.find("\nTitle=BIG ELEPHANT\n"), std::string::npos) << title;
    EXPECT_NE(title.find("\nTitle[de]=ELEFANT\n"), std::string::npos) << title;
    EXPECT_NE(title.find("\nTitle[pt_BR]=ELEFANTE\n"), std::string::npos) << title;

    EXPECT_EQ(Tool("--force drawing.png kite.tpg"), 0) << Err();
    EXPECT_NE(access((dir_ + "/kite.title").c_str(), F_OK), 0) << "the old title went with the old page";

    const struct {
        const char* title;
        const char* says;
    } refused[] = {{"xx:KATZE", "no language xx"},
                   {"'TWENTY ONE LETTERS AB'", "too long"},
                   {"de:", "not one line"},
                   {"'  '", "not one line"}};
    for (const auto& r : refused) {
        EXPECT_EQ(Tool(std::string("--title ") + r.title + " drawing.png new.tpg"), 2) << r.title;
        std::string err = Err();
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        EXPECT_NE(err.find(r.says), std::string::npos) << err;
        EXPECT_NE(access((dir_ + "/new.tpg").c_str(), F_OK), 0);
        EXPECT_NE(access((dir_ + "/new.title").c_str(), F_OK), 0);
    }
}

}  // namespace

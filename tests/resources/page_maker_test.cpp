// The page maker run as a parent runs it: real pictures made with ImageMagick
// (a drawing in every format it reads, a scan, photographs, wrong files) and
// the page file it writes read back here and checked on its own terms; files
// made to exhaust it, and drawings that name other files.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "file_text.h"
#include "picture_folder.h"
#include "required_part.h"
#include "resources/picture_bombs.h"
#include "resources/tool_run.h"

// Beside the struct, where the test's printer looks for it.
void PrintTo(const PICTURE_BOMB& c, std::ostream* os) { *os << c.szName; }

namespace {

constexpr int kPageWidth = 660, kPageHeight = 460;

// A drawing of closed shapes on 800 x 560: outside, square, the part the square
// shares with the circle, circle, the part the circle shares with the ellipse,
// ellipse, triangle. Seven regions; a break in a line or a lost line changes that.
// The triangle's top line has a break two pixels wide, which the page must
// close; the small ring's hole is too small to colour and must be filled.
const char* const kDrawing =
    "-size 800x560 xc:white -stroke black -fill none -strokewidth {width} -draw 'circle 400,300 400,130' "
    "-draw 'rectangle 80,80 300,260' -draw 'polygon 560,80 760,80 660,260' -draw 'ellipse 200,430 140,70 0,360' "
    "-draw 'line 400,300 400,470' -draw 'circle 700,450 705,450' -fill white -stroke none "
    "-draw 'rectangle 660,70 661,90'";

// Sky, sun, hills of grass, a house with a window, the grain and softness of a camera.
const char* const kPhoto =
    "-size 800x600 gradient:'#4a7fd0-#cfe3f7' -fill '#f7d64a' -stroke none -draw 'circle 620,120 620,60' "
    "\\( -seed 4 -size 800x600 plasma:green-darkgreen \\) \\( -size 800x600 xc:black -fill white "
    "-draw 'polygon 0,330 200,280 420,340 640,290 800,320 800,600 0,600' \\) -compose over -composite "
    "-fill '#b5452c' -draw 'rectangle 250,300 420,440' -fill '#6b3a2a' -draw 'polygon 240,300 335,220 430,300' "
    "-fill '#ffe9a0' -draw 'rectangle 280,330 320,370' -blur 0x1.5 -seed 6 -attenuate 0.4 +noise Gaussian -quality 90";

enum class Page { kNone, kMade };

struct TOOL_CASE {
    const char* szName;
    const char* szMake;  // shell command run in the case's folder; {im} is ImageMagick, {drawing} the drawing
    const char* szArgs;  // arguments of tintorel-page, run in the same folder
    int nStatus;
    Page page;
    int nRegions;                // closed regions of 400 pixels or more on the page, every region that size
    double dInkLow, dInkHigh;    // part of the page that is line
    const char* szSays;          // words the message must hold, "" when all goes well
    const char* szNames;         // the file the message must name
    bool bUnprivileged = false;  // run as a user who may not write everywhere
    int nPaperBeside = 0;        // columns at each side of the page that must be plain paper
    int nSolidBlack = 300;       // line pixels allowed deep inside black (a tenth of a percent of the page)
    int nMode = 0;               // the page file's mode afterwards, where it matters
};

const TOOL_CASE kCases[] = {
    {"DrawingPng", "{im} {drawing} drawing.png", "drawing.png page.tpg", 0, Page::kMade, 7, 0.02, 0.08, "", ""},
    {"DrawingJpeg", "{im} {drawing} -quality 80 drawing.jpg", "drawing.jpg page.tpg", 0, Page::kMade, 7, 0.02, 0.08,
     "", ""},
    {"DrawingGif", "{im} {drawing} drawing.gif", "drawing.gif page.tpg", 0, Page::kMade, 7, 0.02, 0.08, "", ""},
    {"DrawingBmp", "{im} {drawing} drawing.bmp", "drawing.bmp page.tpg", 0, Page::kMade, 7, 0.02, 0.08, "", ""},
    {"DrawingTiff", "{im} {drawing} drawing.tiff", "drawing.tiff page.tpg", 0, Page::kMade, 7, 0.02, 0.08, "", ""},
    {"DrawingWebp", "{im} {drawing} -quality 70 drawing.webp", "drawing.webp page.tpg", 0, Page::kMade, 7, 0.02,
     0.08, "", ""},
    {"DrawingSvg",
     "printf \"<svg xmlns='http://www.w3.org/2000/svg' width='330' height='230'><rect x='20' y='20' width='290' "
     "height='190' fill='none' stroke='black' stroke-width='2'/><circle cx='165' cy='115' r='60' fill='none' "
     "stroke='black' stroke-width='2'/></svg>\" > box.svg",
     "box.svg page.tpg", 0, Page::kMade, 3, 0.01, 0.06, "", ""},
    // Twice the size, ink grey, paper cream, the light falling off towards the
    // corners to half, grain, soft edges, a few dots of dust, as a scanner gives.
    {"ScannedGreyDrawing",
     "{im} {drawing} -fill black -stroke none -draw 'circle 150,200 151,201' -draw 'circle 480,380 481,380' "
     "-draw 'circle 650,500 651,501' -resize 200% -blur 0x1.5 +level-colors '#3c3a38,#e6e2d8' "
     "\\( -size 1600x1120 radial-gradient:white-'#8a8a8a' \\) -compose multiply -composite "
     "-seed 3 -attenuate 0.5 +noise Gaussian -colorspace Gray -quality 85 scan.jpg",
     "scan.jpg page.tpg", 0, Page::kMade, 7, 0.02, 0.08, "", ""},
    // A scan of a drawing with a black disc, a filled shape that is not dark
    // paper: it keeps its edge as a line, and its inside is one more region.
    {"ScannedDrawingWithFilledShape",
     "{im} {drawing} -fill black -draw 'circle 190,170 190,125' -resize 200% -blur 0x1.5 "
     "+level-colors '#3c3a38,#e6e2d8' \\( -size 1600x1120 radial-gradient:white-'#8a8a8a' \\) -compose multiply "
     "-composite -seed 5 -attenuate 0.5 +noise Gaussian -colorspace Gray -quality 85 filled.jpg",
     "filled.jpg page.tpg", 0, Page::kMade, 8, 0.02, 0.08, "", ""},
    // Drawn in pencil: light grey lines, a threshold fixed for black ink misses them.
    {"PencilDrawing", "{im} {drawing} +level-colors '#8c8c8c,#f4f4f4' -seed 2 -attenuate 0.3 +noise Gaussian pencil.png",
     "pencil.png page.tpg", 0, Page::kMade, 7, 0.02, 0.08, "", ""},
    // Drawn large with a fine pen: made small to fit, the lines are hairs.
    {"LargeDrawingWithFineLines", "{im} {thin} -resize 300% big.png", "big.png page.tpg", 0, Page::kMade, 7, 0.015,
     0.08, "", ""},
    // Standing upright: it fits the page's height, centred, plain paper beside it.
    // A sheet scanned upright in a frame: 1136 x 1616 becomes 323 x 460, with
    // paper at each side that stays plain though the frame runs along the
    // picture's edges. The drawing's regions, the one inside the frame, the two beside.
    {"UprightFramedScan",
     "{im} {drawing} -rotate 90 -bordercolor black -border 4 -resize 200% -blur 0x1.5 "
     "+level-colors '#3c3a38,#e6e2d8' \\( -size 1136x1616 radial-gradient:white-'#8a8a8a' \\) -compose multiply "
     "-composite -seed 8 -attenuate 0.5 +noise Gaussian -colorspace Gray -quality 85 tall.jpg",
     "tall.jpg page.tpg", 0, Page::kMade, 9, 0.01, 0.08, "", "", false, 160},
    {"ColourPlasma", "{im} -seed 5 -size 660x460 plasma: plasma.jpg", "plasma.jpg page.tpg", 1, Page::kNone, 0, 0, 0,
     "photograph", "plasma.jpg"},
    {"GreyPlasma", "{im} -seed 9 -size 800x600 plasma:fractal -blur 0x2 -colorspace Gray cloud.png",
     "cloud.png page.tpg", 1, Page::kNone, 0, 0, 0, "photograph", "cloud.png"},
    {"ColourGradient", "{im} -size 660x460 gradient:navy-gold sky.png", "sky.png page.tpg", 1, Page::kNone, 0, 0, 0,
     "photograph", "sky.png"},
    {"GreyGradient", "{im} -size 460x660 gradient:white-black fade.png", "fade.png page.tpg", 1, Page::kNone, 0, 0, 0,
     "photograph", "fade.png"},
    {"LandscapePhoto", "{im} {photo} holiday.jpg", "holiday.jpg page.tpg", 1, Page::kNone, 0, 0, 0, "photograph",
     "holiday.jpg"},
    // Too bright: no dark part, but all the greys of a photograph.
    {"OverexposedPhoto", "{im} {photo} -level -50%,100% bright.jpg", "bright.jpg page.tpg", 1, Page::kNone, 0, 0, 0,
     "photograph", "bright.jpg"},
    {"BlankSheet", "{im} -size 800x560 xc:white blank.png", "blank.png page.tpg", 1, Page::kNone, 0, 0, 0,
     "no dark lines", "blank.png"},
    {"MissingPicture", "true", "drawing.png page.tpg", 1, Page::kNone, 0, 0, 0, "no file", "drawing.png"},
    {"TextNamedPng", "echo 'shopping: milk, bread' > list.png", "list.png page.tpg", 1, Page::kNone, 0, 0, 0,
     "not a picture", "list.png"},
    {"CutShortPng", "{im} {drawing} whole.png && head -c 3000 whole.png > cut.png", "cut.png page.tpg", 1, Page::kNone,
     0, 0, 0, "damaged or incomplete", "cut.png"},
    {"BrokenSvg", "printf '<svg><unclosed' > bad.svg", "bad.svg page.tpg", 1, Page::kNone, 0, 0, 0,
     "damaged or incomplete", "bad.svg"},
    {"FolderAsPicture", "mkdir pictures", "pictures page.tpg", 1, Page::kNone, 0, 0, 0, "is a folder", "pictures"},
    {"PageNotEndingInTpg", "{im} {drawing} drawing.png", "drawing.png out.png", 1, Page::kNone, 0, 0, 0,
     "must end in .tpg", "out.png"},
    {"PageInMissingFolder", "{im} {drawing} drawing.png", "drawing.png nowhere/page.tpg", 1, Page::kNone, 0, 0, 0,
     "folder does not exist", "nowhere/page.tpg"},
    {"PageInLockedFolder", "{im} {drawing} drawing.png && mkdir locked && chmod 555 locked",
     "drawing.png locked/page.tpg", 1, Page::kNone, 0, 0, 0, "no permission", "locked/page.tpg", true},
    {"ExistingPageKept", "{im} {drawing} drawing.png && echo 'keep me' > page.tpg", "drawing.png page.tpg", 1,
     Page::kNone, 0, 0, 0, "already exists; use --force", "page.tpg"},
    {"ExistingPageReplacedWithForce", "{im} {drawing} drawing.png && echo 'keep me' > page.tpg",
     "--force drawing.png page.tpg", 0, Page::kMade, 7, 0.02, 0.08, "", ""},
    // A page made read-only is replaced only with --force, and stays read-only.
    {"ReadOnlyPageReplacedWithForce",
     "{im} {drawing} drawing.png && echo 'keep me' > page.tpg && chmod 444 page.tpg", "--force drawing.png page.tpg",
     0, Page::kMade, 7, 0.02, 0.08, "", "", false, 0, 300, 0444},
    {"PageNameALinkToNothing", "{im} {drawing} drawing.png && ln -s gone/kite.tpg page.tpg", "drawing.png page.tpg",
     1, Page::kNone, 0, 0, 0, "link to a file that does not exist", "page.tpg"},
    {"PictureNameStartingWithDash", "{im} {drawing} drawing.png && mv drawing.png ./-drawing.png",
     "-- -drawing.png page.tpg", 0, Page::kMade, 7, 0.02, 0.08, "", ""},
    {"UnknownOption", "true", "--colour drawing.png page.tpg", 2, Page::kNone, 0, 0, 0, "no option", "--colour"},
    {"NothingGiven", "true", "", 2, Page::kNone, 0, 0, 0, "give a picture and a page name", ""},
};

void PrintTo(const TOOL_CASE& c, std::ostream* os) { *os << c.szName; }

// Words of the libraries and the system that a parent should never be shown.
const char* const kJargon[] = {"memory", "gerror", "errno", "fatal", "libpng", "pixbuf", "gdk", "cairo", "rsvg",
                               "status", "null", "header", "chunk", "stream", "decod", "failed", "error", "0x"};

// The tool's message: one line that holds the words and names the file, in
// words a parent knows.
void ExpectPlainLine(const std::string& err, const std::string& says, const std::string& names) {
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << "one line: " << err;
    EXPECT_NE(err.find(says), std::string::npos) << err;
    EXPECT_NE(err.find(names), std::string::npos) << "the message names the file: " << err;
    std::string lower = err;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char ch) { return std::tolower(ch); });
    for (const char* word : kJargon) EXPECT_EQ(lower.find(word), std::string::npos) << word << " in: " << err;
}

uint32_t Le(const std::string& f, size_t at, int bytes) {
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = v << 8 | static_cast<uint8_t>(f[at + i]);
    return v;
}

// A one-bit page read back: true for a line pixel, top row first.
bool ReadPage(const std::string& file, std::vector<bool>& line, std::string& why) {
    const size_t rowBytes = 84, pixelBytes = rowBytes * kPageHeight;
    if (file.size() < 62 || file.compare(0, 2, "TP") != 0) return why = "no TP signature", false;
    uint32_t offset = Le(file, 10, 4);
    if (Le(file, 2, 4) != file.size()) return why = "bfSize is not the file size", false;
    if (Le(file, 6, 2) != 0) return why = "page-clear flag set", false;
    if (Le(file, 14, 4) != 40 || Le(file, 18, 4) != kPageWidth || Le(file, 22, 4) != kPageHeight)
        return why = "not a 660 x 460 bitmap header", false;
    if (Le(file, 26, 2) != 1 || Le(file, 28, 2) != 1 || Le(file, 30, 4) != 0)
        return why = "not one plane of one bit, uncompressed", false;
    if (offset < 54 || file.size() - offset != pixelBytes) return why = "pixel data not 84 bytes a row", false;
    line.assign(kPageWidth * kPageHeight, false);
    for (int row = 0; row < kPageHeight; ++row)
        for (int x = 0; x < kPageWidth; ++x) {
            uint8_t byte = static_cast<uint8_t>(file[offset + row * rowBytes + x / 8]);
            line[(kPageHeight - 1 - row) * kPageWidth + x] = !(byte & (0x80 >> (x % 8)));
        }
    return true;
}

// Sizes of the connected areas of line (8 neighbours, as a stroke) or of paper
// (4 neighbours, as the fill spreads).
std::vector<int> AreaSizes(const std::vector<bool>& line, bool ofLine) {
    std::vector<int> sizes, stack;
    std::vector<bool> seen(line.size(), false);
    for (int start = 0; start < kPageWidth * kPageHeight; ++start) {
        if (line[start] != ofLine || seen[start]) continue;
        int size = 0;
        seen[start] = true;
        stack.push_back(start);
        while (!stack.empty()) {
            int i = stack.back();
            stack.pop_back();
            ++size;
            int x = i % kPageWidth, y = i / kPageWidth;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    if ((dx == 0 && dy == 0) || (!ofLine && dx != 0 && dy != 0)) continue;
                    int nx = x + dx, ny = y + dy;
                    if (nx < 0 || ny < 0 || nx >= kPageWidth || ny >= kPageHeight) continue;
                    int j = ny * kPageWidth + nx;
                    if (line[j] == ofLine && !seen[j]) {
                        seen[j] = true;
                        stack.push_back(j);
                    }
                }
        }
        sizes.push_back(size);
    }
    return sizes;
}

class PageMakerTest : public PictureFolderTest, public testing::WithParamInterface<TOOL_CASE> {};

TEST_P(PageMakerTest, MakesAPageOrSaysPlainlyWhyNot) {
    const TOOL_CASE& c = GetParam();
    std::string make = Replace(c.szMake, "{drawing}", Replace(kDrawing, "{width}", "5"));
    make = Replace(make, "{photo}", kPhoto);
    make = Replace(make, "{thin}", Replace(kDrawing, "{width}", "1.7"));
    ASSERT_EQ(Shell(Replace(make, "{im}", im_)), 0) << "making the picture: " << make;

    std::string runner;
    if (c.bUnprivileged && geteuid() == 0) {
        // Root may write anywhere; the tool runs as nobody, who may read the pictures here.
        if (!OnPath("setpriv")) TINTOREL_MISSING_PART() << "setpriv is needed to run the tool as an ordinary user";
        ASSERT_EQ(chmod(dir_.c_str(), 0755), 0);
        runner = "setpriv --reuid=65534 --regid=65534 --clear-groups ";
    }
    std::string before = FileText(dir_ + "/page.tpg");
    int status = Shell(runner + "'" + TINTOREL_PAGE_TOOL + "' " + c.szArgs + " >stdout.txt 2>stderr.txt");
    std::string out = FileText(dir_ + "/stdout.txt"), err = FileText(dir_ + "/stderr.txt");
    EXPECT_EQ(status, c.nStatus) << err;
    if (c.page == Page::kMade) {
        // The parent is told the page and as many regions as the page has.
        EXPECT_EQ(out, "tintorel-page: page.tpg written; regions to colour: " + std::to_string(c.nRegions) + "\n");
    } else {
        EXPECT_EQ(out, "") << "a page not made is told on stderr alone";
    }

    if (*c.szSays) {
        ExpectPlainLine(err, c.szSays, c.szNames);
    } else {
        EXPECT_EQ(err, "");
    }

    std::string written = FileText(dir_ + "/page.tpg");
    if (c.page == Page::kNone) {
        EXPECT_TRUE(written == before) << "a failed run left page.tpg changed, now " << written.size() << " bytes";
        EXPECT_NE(access((dir_ + "/out.png").c_str(), F_OK), 0);
        return;
    }
    std::vector<bool> line;
    std::string why;
    ASSERT_TRUE(ReadPage(written, line, why)) << why;
    if (c.nMode) {
        struct stat st{};
        ASSERT_EQ(stat((dir_ + "/page.tpg").c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, static_cast<mode_t>(c.nMode));
    }

    double ink = static_cast<double>(std::count(line.begin(), line.end(), true)) / line.size();
    EXPECT_GE(ink, c.dInkLow);
    EXPECT_LE(ink, c.dInkHigh);

    // Every region big enough to colour, and exactly the drawing's regions: a
    // broken line joins two, a lost shape or a leftover speck changes the count.
    std::vector<int> regions = AreaSizes(line, false);
    EXPECT_EQ(static_cast<int>(regions.size()), c.nRegions);
    for (int size : regions) EXPECT_GE(size, 400) << "a region too small to colour";

    // No dust: every stroke is a real line.
    for (int size : AreaSizes(line, true)) EXPECT_GE(size, 50) << "a speck of " << size << " pixels";

    // Lines that show: most line pixels have line to the right, below and
    // diagonally, as lines two pixels wide or more do and hair lines do not.
    int solid = 0, inked = 0;
    for (int y = 0; y + 1 < kPageHeight; ++y)
        for (int x = 0; x + 1 < kPageWidth; ++x) {
            int i = y * kPageWidth + x;
            if (!line[i]) continue;
            ++inked;
            solid += line[i + 1] && line[i + kPageWidth] && line[i + kPageWidth + 1];
        }
    EXPECT_GT(solid, inked * 4 / 10) << solid << " of " << inked << " line pixels in solid line";

    // No blots: hardly any line pixel lies deep inside black.
    int deep = 0;
    for (int y = 3; y < kPageHeight - 3; ++y)
        for (int x = 3; x < kPageWidth - 3; ++x) {
            bool all = true;
            for (int dy = -3; dy <= 3 && all; ++dy)
                for (int dx = -3; dx <= 3 && all; ++dx) all = line[(y + dy) * kPageWidth + x + dx];
            deep += all;
        }
    EXPECT_LE(deep, c.nSolidBlack);

    for (int y = 0; y < kPageHeight; ++y)
        for (int x = 0; x < c.nPaperBeside; ++x) {
            ASSERT_FALSE(line[y * kPageWidth + x]) << "left of the picture at " << x << "," << y;
            ASSERT_FALSE(line[y * kPageWidth + kPageWidth - 1 - x]) << "right of the picture at " << x << "," << y;
        }
}

INSTANTIATE_TEST_SUITE_P(Pictures, PageMakerTest, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.szName); });

// Held to a few hundred megabytes of data; ended by the test if still at work after this long.
constexpr rlim_t kTestMemory = rlim_t{640} << 20;
constexpr int kTestSeconds = 30;

TOOL_RUN RunPageMaker(const std::string& dir, const std::vector<std::string>& args) {
    // Two threads for the SVG library, to leave the machine to the other tests;
    // the tool's own time limit is on the clock, so it ends as soon either way.
    return RunTool(TINTOREL_PAGE_TOOL, dir, args, kTestMemory, kTestSeconds, {"RAYON_NUM_THREADS=2"});
}

class PictureBombTest : public PictureFolderTest, public testing::WithParamInterface<PICTURE_BOMB> {};

TEST_P(PictureBombTest, EndsSoonWithinAFewHundredMegabytesAndSaysWhy) {
    const PICTURE_BOMB& c = GetParam();
    ASSERT_TRUE(c.pfnMake(dir_ + "/" + c.szFile, im_)) << "making " << c.szFile;
    TOOL_RUN run = RunPageMaker(dir_, {c.szFile, "page.tpg"});
    EXPECT_TRUE(run.bEndedItself) << "still at work after " << kTestSeconds << " s";
    EXPECT_EQ(run.nStatus, 1) << run.szErr;
    EXPECT_LT(run.nPeakKB, static_cast<long>(kTestMemory >> 10));
    ExpectPlainLine(run.szErr, c.szSays, c.szFile);
    EXPECT_NE(run.szErr.find(c.szAlso), std::string::npos) << run.szErr;
    EXPECT_NE(access((dir_ + "/page.tpg").c_str(), F_OK), 0);
}

INSTANTIATE_TEST_SUITE_P(Bombs, PictureBombTest, testing::ValuesIn(kPictureBombs),
                         [](const auto& info) { return std::string(info.param.szName); });

// An SVG that names other files: a picture beside it, one in a folder below, one
// by its full path, a text included. The page is the one its own shapes make.
struct REFERENCE_CASE {
    const char* szName;
    const char* szElement;  // added to a plain drawing; {dir} is the case's folder
};

const REFERENCE_CASE kReferences[] = {
    {"PictureBeside", "<image x='100' y='100' width='200' height='200' xlink:href='ring.png'/>"},
    {"PictureInAFolderBelow", "<image x='100' y='100' width='200' height='200' href='private/ring.png'/>"},
    {"PictureByItsFullPath", "<image x='100' y='100' width='200' height='200' href='file://{dir}/ring.png'/>"},
    {"IncludedText", "<text x='60' y='200' font-size='40'><xi:include href='private/notes.txt' parse='text'/></text>"},
};

void PrintTo(const REFERENCE_CASE& c, std::ostream* os) { *os << c.szName; }

class SvgReferenceTest : public PictureFolderTest, public testing::WithParamInterface<REFERENCE_CASE> {};

TEST_P(SvgReferenceTest, DrawsNothingFromAnotherFile) {
    const REFERENCE_CASE& c = GetParam();
    // The files it names would each add shapes to the page: a ring, lines of text.
    ASSERT_EQ(Shell("mkdir private && " + im_ +
                    " -size 200x200 xc:white -fill none -stroke black -strokewidth 8 -draw 'circle 100,100 100,20' "
                    "ring.png && cp ring.png private/ && echo 'PIN 4711 PASSWORD hunter2' > private/notes.txt"),
              0);
    const std::string start =
        "<svg xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink' "
        "xmlns:xi='http://www.w3.org/2001/XInclude' width='660' height='460'>"
        "<rect x='20' y='20' width='620' height='420' fill='none' stroke='black' stroke-width='4'/>";
    std::ofstream(dir_ + "/plain.svg") << start << "</svg>\n";
    std::ofstream(dir_ + "/naming.svg") << start << Replace(c.szElement, "{dir}", dir_) << "</svg>\n";

    TOOL_RUN plain = RunPageMaker(dir_, {"plain.svg", "plain.tpg"});
    ASSERT_EQ(plain.nStatus, 0) << plain.szErr;
    TOOL_RUN naming = RunPageMaker(dir_, {"naming.svg", "naming.tpg"});
    EXPECT_EQ(naming.nStatus, 0) << naming.szErr;
    EXPECT_EQ(naming.szErr, "");
    EXPECT_TRUE(FileText(dir_ + "/naming.tpg") == FileText(dir_ + "/plain.tpg"))
        << "the page shows what another file holds";
}

INSTANTIATE_TEST_SUITE_P(Svg, SvgReferenceTest, testing::ValuesIn(kReferences),
                         [](const auto& info) { return std::string(info.param.szName); });

TEST(PageMakerHelpTest, HelpAndVersionAnswerOnStdout) {
    std::string dir = testing::TempDir();
    std::string out = dir + "/page_maker_help.txt";
    for (const char* option : {"--help", "-h"}) {
        ASSERT_EQ(std::system((std::string("'") + TINTOREL_PAGE_TOOL + "' " + option + " >'" + out + "' 2>&1").c_str()),
                  0);
        std::string help = FileText(out);
        for (const char* words : {"Usage: tintorel-page", "660 x 460", "scaled to fit", "keeping its proportions",
                                  "--force", "--version", "--title", "--preview", "JPEG", "WebP", "SVG", ".tpg",
                                  "photograph"})
            EXPECT_NE(help.find(words), std::string::npos) << words << " missing from " << option;
    }
    ASSERT_EQ(std::system((std::string("'") + TINTOREL_PAGE_TOOL + "' --version >'" + out + "' 2>&1").c_str()), 0);
    std::string version = FileText(out);
    EXPECT_EQ(version.rfind("tintorel-page ", 0), 0u) << version;
    EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(version[14]))) << version;
    EXPECT_EQ(std::count(version.begin(), version.end(), '\n'), 1);
}

struct LANGUAGE_CASE {
    const char* szLang;     // LANG for the run; the locale need not be generated
    const char* szMissing;  // what the tool says of a missing drawing.png
    const char* szUsage;    // how its help begins
};

const LANGUAGE_CASE kLanguages[] = {
    {"de_DE.UTF-8", "tintorel-page: Die Datei drawing.png gibt es nicht\n", "Aufruf: tintorel-page"},
    {"es_ES.UTF-8", "tintorel-page: no existe el archivo drawing.png\n", "Uso: tintorel-page"},
    {"fr_FR.UTF-8", "tintorel-page: le fichier drawing.png n'existe pas\n", "Utilisation\u00a0: tintorel-page"},
    {"it_IT.UTF-8", "tintorel-page: il file drawing.png non esiste\n", "Uso: tintorel-page"},
    {"nl_NL.UTF-8", "tintorel-page: het bestand drawing.png bestaat niet\n", "Gebruik: tintorel-page"},
    {"pl_PL.UTF-8", "tintorel-page: nie ma pliku drawing.png\n", "Użycie: tintorel-page"},
    {"pt_BR.UTF-8", "tintorel-page: o arquivo drawing.png não existe\n", "Uso: tintorel-page"},
    {"sv_SE.UTF-8", "tintorel-page: filen drawing.png finns inte\n", "Användning: tintorel-page"},
};

void PrintTo(const LANGUAGE_CASE& c, std::ostream* os) { *os << c.szLang; }

class PageMakerLanguageTest : public testing::TestWithParam<LANGUAGE_CASE> {};

// The tool speaks the language of its environment, as the program does; a
// name with a "%" in it is shown as it is.
TEST_P(PageMakerLanguageTest, SpeaksTheLanguageOfItsEnvironment) {
    const LANGUAGE_CASE& c = GetParam();
    const std::string dir = testing::TempDir() + "/page_maker_" + c.szLang, out = dir + "/said.txt";
    std::system(("mkdir -p '" + dir + "'").c_str());
    const std::string run = std::string("cd '") + dir + "' && LC_ALL= LC_MESSAGES= LANGUAGE= LANG=" + c.szLang + " '" +
                            TINTOREL_PAGE_TOOL + "' ";
    std::system(("rm -f '" + dir + "/drawing.png'").c_str());
    std::system((run + "drawing.png page.tpg 2>'" + out + "'").c_str());
    EXPECT_EQ(FileText(out), c.szMissing);
    ASSERT_EQ(std::system((run + "--help >'" + out + "'").c_str()), 0);
    EXPECT_EQ(FileText(out).rfind(c.szUsage, 0), 0u) << FileText(out);
    std::system((run + "'%s%d.png' page.tpg 2>'" + out + "'").c_str());
    EXPECT_NE(FileText(out).find(" %s%d.png"), std::string::npos) << FileText(out);
}

INSTANTIATE_TEST_SUITE_P(Languages, PageMakerLanguageTest, testing::ValuesIn(kLanguages),
                         [](const auto& info) { return std::string(info.param.szLang).substr(0, 5); });

}  // namespace

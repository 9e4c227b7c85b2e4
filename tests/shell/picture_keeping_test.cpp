// The pictures a parent keeps: a child colours the kite in the whole program
// on the headless display; then each coloured page, and only those, is a PNG
// at twice the page's size whose regions show exactly the colour the page
// holds there, from the built-in colour table, with smooth lines between
// them that blend the line colour with the colours beside them and nothing
// else, a second keeping never writes over the first, and a folder that is missing
// or cannot be written to says so plainly, through the start script too.

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "page/canvas.h"
#include "page/default_colors.h"
#include "page/page_export.h"
#include "platform/drawing/png_file.h"
#include "robustness_support.h"
#include "scenario.h"

namespace fs = std::filesystem;
using namespace plat;
using namespace robust;

namespace {

constexpr uint8_t kFirstColour = 29;
const std::string kDate = "2027-01-02";

// Whether p lies between the colours a and b: a * t + b * (1 - t) for some t,
// give or take the rounding of a blend.
bool BlendOf(Pixel p, const DEFAULT_COLOR& a, const DEFAULT_COLOR& b) {
    const int pa[3] = {int(PixelRed(p)), int(PixelGreen(p)), int(PixelBlue(p))};
    const int ca[3] = {a.red, a.green, a.blue}, cb[3] = {b.red, b.green, b.blue};
    int k = 0;
    for (int i = 1; i < 3; ++i)
        if (std::abs(ca[i] - cb[i]) > std::abs(ca[k] - cb[k])) k = i;
    if (ca[k] == cb[k]) return pa[0] == ca[0] && pa[1] == ca[1] && pa[2] == ca[2];
    const double t = double(pa[k] - cb[k]) / (ca[k] - cb[k]);
    if (t < -0.01 || t > 1.01) return false;
    for (int i = 0; i < 3; ++i)
        if (std::abs(pa[i] - (ca[i] * t + cb[i] * (1 - t))) > 2) return false;
    return true;
}

// Runs a shell command, its output into *out and *err; returns its exit status.
int Shell(const std::string& command, std::string* out, std::string* err, const std::string& dir) {
    const std::string o = dir + "/.out", e = dir + "/.err";
    const int status = std::system((command + " >'" + o + "' 2>'" + e + "'").c_str());
    const std::vector<uint8_t> outBytes = ReadBytes(o), errBytes = ReadBytes(e);
    *out = std::string(outBytes.begin(), outBytes.end());
    *err = std::string(errBytes.begin(), errBytes.end());
    fs::remove(o);
    fs::remove(e);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class KeptPictures : public testing::Test {
protected:
    // A child fills the kite's sky; Quit saves it. The other pages are only
    // there, and the duck is shown and saved unchanged.
    void SetUp() override {
        s_.CopyData();
        mask_ = LineMask(ReadBytes(s_.PathOf("kite.tpg")));
        ASSERT_FALSE(mask_.empty());
        s_.Step([&] { s_.Display().Press(VK_RETURN, 13); });
        s_.Step([&] { s_.Display().Click({CANVAS_LEFT + 10, CANVAS_TOP + 10}); });
        s_.Step([&] { s_.Display().Press(VK_DOWN); });
        s_.Step([&] { s_.Display().Type('q'); });
        s_.Step([&] { s_.Display().Press(VK_RETURN, 13); });
        ASSERT_EQ(s_.Run(), 0);
        out_ = s_.PathOf("pictures");
        fs::create_directory(out_);
    }

    Scenario s_;
    std::vector<uint8_t> mask_;
    std::string out_;
};

TEST_F(KeptPictures, EachColouredPageExactlyAtTwiceItsSizeAndNothingWrittenOver) {
    const PICTURES_KEPT first = KeepColouredPages(out_, Scenario::DataDir(), kDate);
    EXPECT_EQ(first.problem, "");
    ASSERT_EQ(first.written, std::vector<std::string>{out_ + "/Kite " + kDate + ".png"}) << "only the coloured kite";

    Surface picture;
    ASSERT_TRUE(ReadPngFile(first.written[0], picture));
    ASSERT_EQ(picture.Width(), 2 * PAGE_WIDTH);
    ASSERT_EQ(picture.Height(), 2 * PAGE_HEIGHT);
    const std::vector<uint8_t> expected = PixelsAfterFills(mask_, {{10, 10, kFirstColour}});
    const auto IndexAt = [&](int x, int y) {
        x = std::clamp(x, 0, PAGE_WIDTH - 1);
        y = std::clamp(y, 0, PAGE_HEIGHT - 1);
        return expected[CanvasIndex(x, y)];
    };
    const DEFAULT_COLOR& ink = DefaultColors[0];
    constexpr int kBy = 2;
    long wrongInRegions = 0, notABlend = 0, smooth = 0;
    for (int y = 0; y < picture.Height(); ++y)
        for (int x = 0; x < picture.Width(); ++x) {
            const int px = x / 2, py = y / 2;
            const DEFAULT_COLOR& own = DefaultColors[IndexAt(px, py)];
            const Pixel p = picture.At(x, y);
            // A curve smooths the lines' steps, so it may run into the
            // pixels beside a line and, at a bend, one further.
            bool nearLine = false;
            for (int dy = -kBy; dy <= kBy; ++dy)
                for (int dx = -kBy; dx <= kBy; ++dx) nearLine |= IndexAt(px + dx, py + dy) == 0;
            if (!nearLine) {
                wrongInRegions += p != MakePixel(own.red, own.green, own.blue);
                continue;
            }
            // By a line: the line colour over one of the colours beside it.
            bool blend = false;
            for (int dy = -kBy; dy <= kBy && !blend; ++dy)
                for (int dx = -kBy; dx <= kBy && !blend; ++dx)
                    blend = BlendOf(p, ink, DefaultColors[IndexAt(px + dx, py + dy)]);
            notABlend += !blend;
            smooth += p != MakePixel(own.red, own.green, own.blue) && p != MakePixel(ink.red, ink.green, ink.blue);
        }
    EXPECT_EQ(wrongInRegions, 0) << "region pixels not in the page's colour";
    EXPECT_EQ(notABlend, 0) << "pixels by a line that are no blend of the line and a colour beside it";
    EXPECT_GT(smooth, 2000) << "the lines are drawn as the page's square pixels, not as smooth curves";

    const std::vector<uint8_t> kept = ReadBytes(first.written[0]);
    const PICTURES_KEPT second = KeepColouredPages(out_, Scenario::DataDir(), kDate);
    EXPECT_EQ(second.written, std::vector<std::string>{out_ + "/Kite " + kDate + " 2.png"});
    EXPECT_TRUE(ReadBytes(first.written[0]) == kept) << "the first picture was written over";
    EXPECT_EQ(std::distance(fs::directory_iterator(out_), fs::directory_iterator()), 2);
}

TEST_F(KeptPictures, AMissingOrUnwritableFolderSaysSoPlainly) {
    const PICTURES_KEPT missing = KeepColouredPages(out_ + "/nowhere", Scenario::DataDir(), kDate);
    EXPECT_TRUE(missing.written.empty());
    EXPECT_EQ(missing.problem, "cannot keep the pictures in " + out_ + "/nowhere: there is no such folder.");

    // Through the start script and the real program: the picture, then the
    // same folder made read-only for an ordinary user.
    const auto Script = [&](const std::string& program, const std::string& data, const std::string& start) {
        return "env -i HOME='" + s_.Dir() + "' PATH=/usr/bin:/bin TINTOREL_PROGRAM='" + program + "' TINTOREL_DATA='" +
               data + "' TINTOREL_HOME='" + s_.Dir() + "' '" + start + "'";
    };
    const std::string script = Script(TINTOREL_PROGRAM, Scenario::DataDir(), TINTOREL_START_SCRIPT);
    std::string out, err;
    EXPECT_EQ(Shell(script + " --export '" + out_ + "'", &out, &err, s_.Dir()), 0) << err;
    ASSERT_EQ(out.rfind(out_ + "/Kite ", 0), 0u) << out << err;
    EXPECT_EQ(err, "");
    EXPECT_EQ(Shell(script + " --export '" + out_ + "/nowhere'", &out, &err, s_.Dir()), 1);
    EXPECT_EQ(err, "tintorel5: cannot keep the pictures in " + out_ + "/nowhere: there is no such folder.\n");
    EXPECT_EQ(out, "");

    if (geteuid() != 0 || std::system("command -v setpriv >/dev/null") != 0) return;
    // The ordinary user runs copies of the program, the script and the pages,
    // since the build's own folders may be closed to others.
    const fs::path tools = fs::path(s_.Dir()) / "tools";
    fs::create_directories(tools / "data");
    fs::copy_file(TINTOREL_PROGRAM, tools / "tintorel5");
    fs::copy_file(TINTOREL_START_SCRIPT, tools / "tintorel5-start");
    fs::copy(Scenario::DataDir(), tools / "data", fs::copy_options::recursive);
    for (const auto& entry : fs::recursive_directory_iterator(tools))
        fs::permissions(entry.path(), fs::perms::others_read | fs::perms::group_read, fs::perm_options::add);
    for (const fs::path& p : {tools, tools / "data", tools / "tintorel5", tools / "tintorel5-start"})
        fs::permissions(p, fs::perms::others_exec | fs::perms::group_exec, fs::perm_options::add);
    fs::permissions(s_.Dir(), fs::perms::all);
    fs::permissions(out_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                              fs::perms::others_read | fs::perms::others_exec);
    const int nBefore = static_cast<int>(std::distance(fs::directory_iterator(out_), fs::directory_iterator()));
    const std::string nobodyScript =
        Script((tools / "tintorel5").string(), (tools / "data").string(), (tools / "tintorel5-start").string());
    EXPECT_EQ(Shell("setpriv --reuid=65534 --regid=65534 --clear-groups " + nobodyScript + " --export '" + out_ + "'",
                    &out, &err, "/tmp"),
              1);
    EXPECT_EQ(err, "tintorel5: cannot keep the pictures in " + out_ + ": the folder cannot be written to.\n");
    EXPECT_EQ(std::distance(fs::directory_iterator(out_), fs::directory_iterator()), nBefore) << "nothing left behind";
}

}  // namespace

// The pictures a parent keeps: a child colours the kite in the whole program
// on the headless display; then each coloured page, and only those, is a PNG
// at twice the page's size whose every pixel shows the colour the page holds
// there, from the built-in colour table (and the line colour on the lines),
// a second keeping never writes over the first, and a folder that is missing
// or cannot be written to says so plainly, through the start script too.

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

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
        s_.Step([&] { s_.Display().Click({70 + 10, 70 + 10}); });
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
    long wrong = 0;
    for (int y = 0; y < picture.Height(); ++y)
        for (int x = 0; x < picture.Width(); ++x) {
            const DEFAULT_COLOR& c = DefaultColors[expected[CanvasIndex(x / 2, y / 2)]];
            wrong += picture.At(x, y) != MakePixel(c.red, c.green, c.blue);
        }
    EXPECT_EQ(wrong, 0) << "pixels not in the page's colour";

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
    const std::string script = "env -i HOME='" + s_.Dir() + "' PATH=/usr/bin:/bin TINTOREL_PROGRAM='" + TINTOREL_PROGRAM +
                               "' TINTOREL_DATA='" + Scenario::DataDir() + "' TINTOREL_HOME='" + s_.Dir() + "' '" +
                               TINTOREL_START_SCRIPT + "'";
    std::string out, err;
    EXPECT_EQ(Shell(script + " --export '" + out_ + "'", &out, &err, s_.Dir()), 0) << err;
    ASSERT_EQ(out.rfind(out_ + "/Kite ", 0), 0u) << out << err;
    EXPECT_EQ(err, "");
    EXPECT_EQ(Shell(script + " --export '" + out_ + "/nowhere'", &out, &err, s_.Dir()), 1);
    EXPECT_EQ(err, "tintorel5: cannot keep the pictures in " + out_ + "/nowhere: there is no such folder.\n");
    EXPECT_EQ(out, "");

    if (geteuid() != 0 || std::system("command -v setpriv >/dev/null") != 0) return;
    fs::permissions(s_.Dir(), fs::perms::all);
    fs::permissions(out_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                              fs::perms::others_read | fs::perms::others_exec);
    const int nBefore = static_cast<int>(std::distance(fs::directory_iterator(out_), fs::directory_iterator()));
    EXPECT_EQ(Shell("setpriv --reuid=65534 --regid=65534 --clear-groups " + script + " --export '" + out_ + "'", &out,
                    &err, "/tmp"),
              1);
    EXPECT_EQ(err, "tintorel5: cannot keep the pictures in " + out_ + ": the folder cannot be written to.\n");
    EXPECT_EQ(std::distance(fs::directory_iterator(out_), fs::directory_iterator()), nBefore) << "nothing left behind";
}

}  // namespace

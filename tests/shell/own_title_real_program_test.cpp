// A page of the family's own with the title the page maker gave it, on the
// real screen (a private Xvfb): the plate under the page shows that title, in
// the language the program speaks, in the program's lettering; a page without
// one shows its title picture as before.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "page/canvas.h"
#include "platform/window/backend.h"
#include "real_program_fixture.h"
#include "shell_command.h"

namespace fs = std::filesystem;

namespace {

// The flat middle of the plate in the frame's bottom band, and the title strip
// in it that a title picture covers, from its fifth row.
constexpr int kStripX = 330, kStripY = 556, kStripW = 140, kStripH = 20;
constexpr int kPictureRow = 5, kPictureH = 10;
constexpr uint32_t kPlate = 0xF6EBCF;

struct Strip {
    std::vector<uint32_t> px;  // kStripW x kStripH, 0xRRGGBB
    bool operator==(const Strip&) const = default;
    // The columns holding lettering: pixels clearly darker than the plate.
    int InkFrom() const { return Edge(true); }
    int InkTo() const { return Edge(false); }
    int Edge(bool first) const {
        for (int i = 0; i < kStripW; ++i) {
            int x = first ? i : kStripW - 1 - i;
            for (int y = 0; y < kStripH; ++y) {
                uint32_t p = px[y * kStripW + x];
                if (((p >> 8) & 0xFF) + 60 < ((kPlate >> 8) & 0xFF)) return x;
            }
        }
        return -1;
    }
};

// Row r of the build's titles picture, as the screen shows it, on the plate.
Strip TitleRow(int r) {
    Strip s;
    s.px.assign(kStripW * kStripH, kPlate);
    std::string ppm = testing::TempDir() + "/title_row.ppm";
    std::string command = "convert '" TINTOREL_BINARY_DIR "/resources/gen/art/Titles.bmp' -crop " +
                          std::to_string(kStripW) + "x" + std::to_string(kPictureH) + "+0+" + std::to_string(r * 10) +
                          " +repage -depth 8 ppm:'" + ppm + "'";
    if (ShellStatus(command) != 0) return s;
    std::ifstream in(ppm, std::ios::binary);
    std::string magic;
    int w = 0, h = 0, max = 0;
    in >> magic >> w >> h >> max;
    in.get();
    if (magic != "P6" || w != kStripW || h != kPictureH) return {};
    for (int i = 0; i < w * h; ++i) {
        unsigned char rgb[3];
        in.read(reinterpret_cast<char*>(rgb), 3);
        s.px[(kPictureRow + i / w) * kStripW + i % w] = uint32_t{rgb[0]} << 16 | uint32_t{rgb[1]} << 8 | rgb[2];
    }
    return s;
}

class OwnTitle : public FreshStartTest {
protected:
    int Run(const std::string& command) { return ShellStatus(command, work_); }

    // The colouring screen's title strip of a copy started with these
    // variables, once Enter has left the intro; the copy is then ended.
    Strip TitleShown(const std::string& variables, const std::string& log) {
        Strip strip;
        std::vector<std::string> argv = {"/bin/sh", "-c",
                                         "cd '" + work_ + "' && " + variables + " exec '" TINTOREL_PROGRAM "'"};
        if (!program_.Start(argv, Display(), PathFor(log)) || WaitForIntro(20000).empty()) return strip;
        Xdotool({"key", "Return"});
        ScreenImage screen;
        // The colouring screen is up once the frame's bottom band is wood.
        for (int waited = 0; waited < 15000; waited += 100) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            screen = Capture();
            if (screen.width == plat::kScreenWidth && screen.At(kStripX, kStripY) == kPlate &&
                screen.At(kStripX + kStripW - 1, kStripY + kStripH - 1) == kPlate)
                break;
        }
        // Enough for every paint to have landed.
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        screen = Capture();
        if (screen.width == plat::kScreenWidth)
            for (int y = 0; y < kStripH; ++y)
                for (int x = 0; x < kStripW; ++x) strip.px.push_back(screen.At(kStripX + x, kStripY + y));
        program_.Stop();
        return strip;
    }
};

TEST_F(OwnTitle, ThePlateShowsThePagesTitleInTheLanguageSpokenAndTheOriginalWithoutOne) {
    Strip original = TitleShown("LC_ALL=C", "original.log");
    ASSERT_EQ(original.px.size(), size_t{kStripW * kStripH});
    EXPECT_EQ(original, TitleRow(1)) << "kite's page shows its own title picture";

    ASSERT_EQ(Run("convert -size " + std::to_string(PAGE_WIDTH) + "x" + std::to_string(PAGE_HEIGHT) +
                  " xc:white -stroke black -strokewidth 6 -fill none "
                  "-draw 'ellipse 330,250 200,120 0,360' -draw 'circle 200,170 200,120' elephant.png"),
              0);
    ASSERT_EQ(Run("'" TINTOREL_PAGE_TOOL "' --force --title 'big elephant' --title de:Elefant elephant.png kite.tpg "
                  ">/dev/null"),
              0);

    Strip english = TitleShown("LC_ALL=C", "english.log");
    Strip german = TitleShown("LC_ALL= LC_MESSAGES= LANGUAGE= LANG=de_DE.UTF-8", "german.log");
    ASSERT_EQ(english.px.size(), size_t{kStripW * kStripH});
    ASSERT_EQ(german.px.size(), size_t{kStripW * kStripH});
    EXPECT_NE(english, original) << "the title picture gave way to the page's own title";
    EXPECT_NE(german, english) << "German has a title of its own";
    // Lettered on the plate, centred, the longer title the wider.
    for (const Strip* s : {&english, &german}) {
        EXPECT_EQ(s->px[0], kPlate);
        EXPECT_EQ(s->px[kStripW - 1], kPlate);
        ASSERT_GE(s->InkFrom(), 0) << "no lettering on the plate";
        EXPECT_LE(std::abs(s->InkFrom() - (kStripW - 1 - s->InkTo())), 2) << "the title is centred";
    }
    EXPECT_GT(english.InkTo() - english.InkFrom(), german.InkTo() - german.InkFrom() + 20)
        << "BIG ELEPHANT is lettered wider than ELEFANT";

    // Made again without a title, the page goes back to the title picture.
    ASSERT_EQ(Run("'" TINTOREL_PAGE_TOOL "' --force elephant.png kite.tpg >/dev/null"), 0);
    EXPECT_EQ(TitleShown("LC_ALL=C", "again.log"), original);
}

}  // namespace

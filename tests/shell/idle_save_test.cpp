// The idle save, through the whole program on the headless display with a
// test clock: a fill or a wipe reaches the page file once the main loop has
// had no key or click for 3 s, once per change, never from inside a dialog,
// never for an untouched page, and a save that fails waits silently for the
// next change. The page file is checked against a labelling of the fills made
// from the line drawing alone.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "robustness_support.h"
#include "scenario.h"

namespace fs = std::filesystem;
using namespace plat;
using namespace robust;

namespace {

constexpr uint8_t kFirstColour = 29;

enum class Act {
    FillTheSky,        // the big region round the top-left corner
    FillASecondRegion,
    ClickALine,        // changes nothing
    Clear,
    Quiet,             // ms pass with nothing happening
    TypeAKey,          // a key that does nothing
    OpenInfo,
    CloseInfo,
    BlockTheSave,      // a directory stands where the save makes its new file
    UnblockTheSave,
    ExpectUnsaved,     // the page file is still the one that came with the program
    ExpectSaved,       // it holds the page as it is now
    ExpectNotRewritten // not written again since the last ExpectSaved
};

struct Stage {
    Act act;
    int ms = 0;
};

struct IdleCase {
    const char* name;
    std::vector<Stage> stages;
};

void PrintTo(const IdleCase& c, std::ostream* os) { *os << c.name; }

class IdleSaveTest : public testing::TestWithParam<IdleCase> {
protected:
    static size_t At(int x, int y) { return CanvasIndex(x, y); }

    // A page point off the lines whose region the sky does not hold.
    static Point SecondRegion(const std::vector<uint8_t>& mask, const std::vector<uint8_t>& sky) {
        for (int y = PAGE_HEIGHT / 2; y < PAGE_HEIGHT; ++y)
            for (int x = PAGE_WIDTH / 2; x < PAGE_WIDTH; ++x)
                if (!mask[At(x, y)] && sky[At(x, y)] != kFirstColour && RegionOf(mask, x, y).size() > 1)
                    return {x, y};
        return {-1, -1};
    }
    static Point ALine(const std::vector<uint8_t>& mask) {
        for (int y = 0; y < PAGE_HEIGHT; ++y)
            for (int x = 0; x < PAGE_WIDTH; ++x)
                if (mask[At(x, y)]) return {x, y};
        return {-1, -1};
    }
};

TEST_P(IdleSaveTest, PageReachesItsFileOncePerChangeWhenTheMainLoopRests) {
    Scenario s;
    s.CopyData();
    const std::string kite = s.PathOf("kite.tpg");
    const std::vector<uint8_t> original = ReadBytes(kite);
    const std::vector<uint8_t> mask = LineMask(original);
    ASSERT_FALSE(mask.empty());
    const PageFill sky{10, 10, kFirstColour};
    ASSERT_FALSE(mask[At(sky.x, sky.y)]);
    const Point second = SecondRegion(mask, PixelsAfterFills(mask, {sky}));
    const Point line = ALine(mask);
    ASSERT_GE(second.x, 0);

    std::vector<PageFill> fills;  // since the last Clear
    struct stat lastSaved {};
    auto clickPage = [&](Point p) { s.Display().Click({70 + p.x, 70 + p.y}); };

    s.Step([&] { s.Display().Press(VK_RETURN, 13); });
    for (const Stage& stage : GetParam().stages) {
        s.Step([&, stage] {
            switch (stage.act) {
                case Act::FillTheSky:
                    fills.push_back(sky);
                    clickPage({sky.x, sky.y});
                    break;
                case Act::FillASecondRegion:
                    fills.push_back({second.x, second.y, kFirstColour});
                    clickPage(second);
                    break;
                case Act::ClickALine: clickPage(line); break;
                case Act::Clear:
                    fills.clear();
                    s.Display().Type('c');
                    break;
                case Act::Quiet: s.Clock().AdvanceMs(static_cast<uint64_t>(stage.ms)); break;
                case Act::TypeAKey: s.Display().Type('x'); break;
                case Act::OpenInfo: s.Display().Type('i'); break;
                case Act::CloseInfo: s.Display().Press(VK_ESCAPE, 27); break;
                case Act::BlockTheSave: fs::create_directory(kite + ".new"); break;
                case Act::UnblockTheSave: fs::remove(kite + ".new"); break;
                case Act::ExpectUnsaved: EXPECT_TRUE(ReadBytes(kite) == original) << "saved too early"; break;
                case Act::ExpectSaved:
                    EXPECT_TRUE(SavedPixels(ReadBytes(kite)) == PixelsAfterFills(mask, fills))
                        << "the page file does not hold the page";
                    stat(kite.c_str(), &lastSaved);
                    break;
                case Act::ExpectNotRewritten: {
                    struct stat now {};
                    stat(kite.c_str(), &now);
                    EXPECT_EQ(now.st_ino, lastSaved.st_ino) << "saved again without a change";
                    EXPECT_EQ(now.st_mtim.tv_nsec, lastSaved.st_mtim.tv_nsec);
                    break;
                }
            }
        });
    }
    s.Step([&] { s.Display().Type('q'); });
    s.Step([&] { s.Display().Press(VK_RETURN, 13); });
    EXPECT_EQ(s.Run(), 0);
    EXPECT_TRUE(s.BoxTexts().empty()) << "an idle save shows nothing, not even when it fails";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, IdleSaveTest,
    testing::Values(
        IdleCase{"SavedOnceAfterThreeQuietSeconds",
                 {{Act::FillTheSky}, {Act::Quiet, 2900}, {Act::ExpectUnsaved}, {Act::Quiet, 200}, {Act::ExpectSaved},
                  {Act::Quiet, 20000}, {Act::ExpectNotRewritten}}},
        IdleCase{"AKeyHoldsTheSaveOff",
                 {{Act::FillTheSky}, {Act::Quiet, 2000}, {Act::TypeAKey}, {Act::Quiet, 2000}, {Act::ExpectUnsaved},
                  {Act::Quiet, 1100}, {Act::ExpectSaved}}},
        IdleCase{"AnUntouchedPageIsNeverWritten", {{Act::ClickALine}, {Act::Quiet, 10000}, {Act::ExpectUnsaved}}},
        IdleCase{"NotWhileADialogIsOpen",
                 {{Act::FillTheSky}, {Act::OpenInfo}, {Act::Quiet, 5000}, {Act::ExpectUnsaved}, {Act::CloseInfo},
                  {Act::Quiet, 3100}, {Act::ExpectSaved}}},
        IdleCase{"AWipeIsAChangeToo",
                 {{Act::FillTheSky}, {Act::Quiet, 3100}, {Act::ExpectSaved}, {Act::Clear}, {Act::Quiet, 3100},
                  {Act::ExpectSaved}}},
        IdleCase{"AFailedSaveWaitsForTheNextChange",
                 {{Act::BlockTheSave}, {Act::FillTheSky}, {Act::Quiet, 3100}, {Act::UnblockTheSave},
                  {Act::Quiet, 10000}, {Act::ExpectUnsaved}, {Act::FillASecondRegion}, {Act::Quiet, 3100},
                  {Act::ExpectSaved}}}),
    [](const testing::TestParamInfo<IdleCase>& info) { return std::string(info.param.name); });

}  // namespace

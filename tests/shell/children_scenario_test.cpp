// Two children sharing the program, through the whole program on the
// headless display: each chooses their picture (by a click, by the keys),
// colours a page, and Quit brings the pictures back; each child's folder then
// holds exactly that child's colouring, the other's and the folder of pages'
// own pages untouched.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/children.h"
#include "core/screen_state.h"
#include "core/settings.h"
#include "page/canvas.h"
#include "page/page_catalogue.h"
#include "robustness_support.h"
#include "scenario.h"
#include "screen/buttons.h"
#include "screen/picker_screen.h"

namespace fs = std::filesystem;
using namespace plat;
using namespace robust;

namespace {

constexpr uint8_t kFirstColour = 29;

class Children : public testing::Test {
protected:
    void SetUp() override {
        setenv("TINTOREL_ORIGINALS", Scenario::DataDir().c_str(), 1);
        Settings.aszChildren = {"Ana", "Zoë ../Li"};
        Settings.bQuitToPicker = 1;
    }
    void TearDown() override {
        unsetenv("TINTOREL_ORIGINALS");
        Settings = SETTINGS{};
    }
};

Point Middle(const Rect& r) { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

TEST_F(Children, EachColoursTheirOwnRingAndQuitBringsThePicturesBack) {
    Scenario s;
    s.CopyData();
    const std::vector<uint8_t> original = ReadBytes(s.PathOf("kite.tpg"));
    const std::vector<uint8_t> mask = LineMask(original);
    ASSERT_FALSE(mask.empty());
    const PageFill sky{10, 10, kFirstColour};
    std::vector<int> states;
    auto note = [&] { states.push_back(nScreenState); };

    // Ana by a click on her picture.
    s.Step([&] {
        note();
        s.Display().Click(Middle(PickerTile(0, 2)));
    });
    s.Step([&] {
        note();
        s.Display().Press(VK_RETURN, 13);
    });
    s.Step([&] { s.Display().Click({CANVAS_LEFT + sky.x, CANVAS_TOP + sky.y}); });
    s.Step([&] { s.Display().Type('q'); });
    // The second child by the keys: the right arrow, then Enter.
    s.Step([&] {
        note();
        s.Display().Press(VK_RIGHT);
    });
    s.Step([&] { s.Display().Press(VK_RETURN, 13); });
    s.Step([&] {
        note();
        s.Display().Press(VK_RETURN, 13);
    });
    s.Step([&] { s.Display().Click(Centre(aColorButtons[4])); });
    s.Step([&] { s.Display().Click(Centre(aCommandButtons[ID_DOWN - ID_QUIT])); });
    // The move has ended before the click: the duck is in front.
    s.Step([&] { s.Clock().AdvanceMs(300); });
    s.Step([&] {
        EXPECT_EQ(iCurPage, 1);
        s.Display().Click({CANVAS_LEFT + sky.x, CANVAS_TOP + sky.y});
    });
    s.Step([&] { s.Display().Type('q'); });
    s.Step([&] {
        note();
        s.Display().RequestClose();
    });
    s.Step([&] { s.Display().Press(VK_RETURN, 13); });
    EXPECT_EQ(s.Run(), 0);
    EXPECT_EQ(s.Display().StepsLeft(), 0u);
    EXPECT_TRUE(s.BoxTexts().empty()) << testing::PrintToString(s.BoxTexts());
    EXPECT_EQ(states, (std::vector<int>{SCREEN_PICKER, SCREEN_INTRO, SCREEN_PICKER, SCREEN_INTRO, SCREEN_PICKER}));

    const fs::path ana = fs::path(s.Dir()) / "children/Ana";
    const fs::path zoe = fs::path(s.Dir()) / "children" / ChildFolderName("Zoë ../Li");
    for (const fs::path& folder : {ana, zoe}) {
        for (const char* page : PageFiles) EXPECT_TRUE(fs::is_regular_file(folder / page)) << folder / page;
        EXPECT_TRUE(fs::is_regular_file(folder / "tintorel5.mid")) << folder;
    }
    EXPECT_EQ(std::distance(fs::directory_iterator(fs::path(s.Dir()) / "children"), fs::directory_iterator()), 2)
        << "one folder a child, and nothing beside them";
    // Ana coloured her kite's sky; the second child the duck's, in colour 5.
    EXPECT_TRUE(SavedPixels(ReadBytes((ana / "kite.tpg").string())) == PixelsAfterFills(mask, {sky}));
    const std::vector<uint8_t> duck = ReadBytes(s.PathOf("duck.tpg"));
    EXPECT_TRUE(ReadBytes((ana / "duck.tpg").string()) == duck) << "Ana's duck was never shown";
    EXPECT_TRUE(SavedPixels(ReadBytes((zoe / "duck.tpg").string())) ==
                PixelsAfterFills(LineMask(duck), {{sky.x, sky.y, static_cast<uint8_t>(kFirstColour + 4)}}));
    EXPECT_TRUE(SavedPixels(ReadBytes((zoe / "kite.tpg").string())) == PixelsAfterFills(mask, {}))
        << "the second child's kite is only shown";
    EXPECT_TRUE(ReadBytes(s.PathOf("kite.tpg")) == original) << "the folder of pages' own kite is untouched";
}

}  // namespace

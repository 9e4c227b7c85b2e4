// The screens at the display's own resolution: the whole program on a
// headless display of another size than 800 x 600.

#include <gtest/gtest.h>

#include <cstdlib>

#include "png_file.h"
#include "scenario.h"

using namespace plat;

namespace {

struct Frames {
    Surface intro, coloring, quitBox;
};

Frames RunAt(int width, int height) {
    Scenario s;
    s.CopyData();
    s.Display().SetOutputSize(width, height);
    Frames f;
    s.Step([&] {
        f.intro = s.Display().Frame();
        s.Display().Press(VK_RETURN, 13);
    });
    s.Step([&] {
        f.coloring = s.Display().Frame();
        s.Display().Type('q');
    });
    s.Step([&] {
        f.quitBox = s.Display().Frame();
        s.Display().Press(VK_RETURN, 13);
    });
    EXPECT_EQ(s.Run(), 0);
    return f;
}

TEST(DeviceScale, Look) {
    Frames f = RunAt(2880, 2160);
    WritePng(f.intro, "/tmp/present/intro36.png");
    WritePng(f.coloring, "/tmp/present/coloring36.png");
    WritePng(f.quitBox, "/tmp/present/quit36.png");
}

}  // namespace

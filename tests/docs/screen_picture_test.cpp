// The picture the README opens with is the program as this build shows it:
// the one in docs/ has the same pixels as the one the build just made from
// the headless run.

#include <gtest/gtest.h>

#include "platform/drawing/png_file.h"
#include "platform/window/backend.h"

namespace {

TEST(ScreenPicture, TheReadmesPictureIsTheProgramAsItIsNow) {
    plat::Surface made, kept;
    ASSERT_TRUE(plat::ReadPngFile(TINTOREL_SCREEN_PICTURE, made)) << "the build made no picture";
    ASSERT_TRUE(plat::ReadPngFile(TINTOREL_KEPT_PICTURE, kept)) << "docs/screen.png is missing";
    ASSERT_EQ(made.Width(), plat::kScreenWidth);
    ASSERT_EQ(made.Height(), plat::kScreenHeight);
    ASSERT_EQ(kept.Width(), made.Width());
    ASSERT_EQ(kept.Height(), made.Height());
    long differ = 0;
    for (int y = 0; y < made.Height(); ++y)
        for (int x = 0; x < made.Width(); ++x) differ += made.At(x, y) != kept.At(x, y);
    EXPECT_EQ(differ, 0) << "docs/screen.png is out of date: build the tintorel5-update-screen-picture target";
}

}  // namespace

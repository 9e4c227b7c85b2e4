// A fill and a wipe on a display at scale 3.6 show, frame by frame, exactly
// the pictures they show at 800 x 600: the page stays on its own pixels, and
// each of its pixels becomes the device pixels its logical unit covers.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "page/canvas.h"
#include "page_test_support.h"
#include "platform/drawing/device_scale.h"
#include "scenario.h"
#include "screen/buttons.h"

using namespace plat;
using page_test::kPictureArea;

namespace {

// The picture area of a device frame read back in logical pixels: the device
// pixel at the middle of each logical pixel's device pixels, after checking
// that all of that logical pixel's device pixels agree.
struct LogicalPicture {
    Surface picture{800, 600};
    long nMixed = 0;  // logical pixels whose device pixels differ
};

LogicalPicture ReadBack(const Surface& frame, DeviceScale scale) {
    LogicalPicture out;
    for (int y = kPictureArea.top; y < kPictureArea.bottom; ++y)
        for (int x = kPictureArea.left; x < kPictureArea.right; ++x) {
            const Rect d = scale.ToDevice({x, y, x + 1, y + 1});
            const Pixel first = frame.At(d.left, d.top);
            for (int py = d.top; py < d.bottom; ++py)
                for (int px = d.left; px < d.right; ++px) out.nMixed += frame.At(px, py) != first;
            out.picture.Set(x, y, first);
        }
    return out;
}

// The distinct pictures of the page area presented while a blank-page fill,
// a fill in nested diamonds and a wipe run, at the given output size.
std::vector<uint64_t> PicturesShown(int width, int height, long* nMixed) {
    Scenario s;
    s.CopyData();
    page_test::WriteFile(s.PathOf("kite.tpg"), page_test::OneBitPageFile([](int x, int y) {
        return (std::abs(x - 330) + std::abs(y - 230)) % 37 != 0 && x != 500;
    }));
    s.Display().SetOutputSize(width, height);
    const DeviceScale scale = DeviceScale::ToFit(800, 600, width, height);
    std::vector<uint64_t> pictures;
    bool bRecording = false;
    s.Display().SetPresentObserver([&](const Surface& frame) {
        if (!bRecording) return;
        const LogicalPicture back = ReadBack(frame, scale);
        *nMixed += back.nMixed;
        const uint64_t h = page_test::PictureHash(back.picture, kPictureArea);
        if (pictures.empty() || pictures.back() != h) pictures.push_back(h);
    });
    s.Step([&] { s.Display().Press(VK_RETURN, 13); });
    s.Step([&] {
        bRecording = true;
        s.Display().Click({kPictureArea.left + 331, kPictureArea.top + 230});
    });
    s.Step([&] { s.Display().Click({kPictureArea.left + 20, kPictureArea.top + 20}); });
    s.Step([&] { s.Display().Click(Centre(aCommandButtons[2])); });
    s.Step([&] {
        bRecording = false;
        s.Display().Type('q');
    });
    s.Step([&] { s.Display().Press(VK_RETURN, 13); });
    EXPECT_EQ(s.Run(), 0);
    EXPECT_EQ(s.Display().StepsLeft(), 0u);
    return pictures;
}

// The program runs once per process: the run at 800 x 600 is made in a
// child, which hands its pictures back through a pipe.
std::vector<uint64_t> PicturesShownInAChild(int width, int height, long* nMixed) {
    int fds[2];
    if (pipe(fds) != 0) return {};
    const pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        long mixed = 0;
        const std::vector<uint64_t> pictures = PicturesShown(width, height, &mixed);
        const bool ok = !testing::Test::HasFailure();
        auto put = [&](const void* p, size_t n) { return write(fds[1], p, n) == static_cast<ssize_t>(n); };
        const size_t n = ok ? pictures.size() : 0;
        put(&mixed, sizeof mixed);
        put(&n, sizeof n);
        if (n) put(pictures.data(), n * sizeof(uint64_t));
        _exit(ok ? 0 : 1);
    }
    close(fds[1]);
    size_t n = 0;
    std::vector<uint64_t> pictures;
    FILE* in = fdopen(fds[0], "rb");
    if (in && fread(nMixed, sizeof *nMixed, 1, in) == 1 && fread(&n, sizeof n, 1, in) == 1) {
        pictures.resize(n);
        if (fread(pictures.data(), sizeof(uint64_t), n, in) != n) pictures.clear();
    }
    if (in) fclose(in);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the run at " << width << " x " << height << " failed";
    return pictures;
}

TEST(ScaledFrames, AFillAndAWipeAtScale36ShowTheLogicalFramesPixelSets) {
    long nMixedOne = 0, nMixed = 0;
    const std::vector<uint64_t> logical = PicturesShownInAChild(800, 600, &nMixedOne);
    const std::vector<uint64_t> scaled = PicturesShown(2880, 2160, &nMixed);
    ASSERT_GT(logical.size(), 10u) << "the fills and the wipe showed too few frames to compare";
    EXPECT_EQ(nMixed, 0) << "device pixels of one page pixel differ";
    EXPECT_EQ(scaled, logical);
}

}  // namespace

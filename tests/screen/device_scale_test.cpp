// The platform's own drawing at the display's resolution: a message box on a
// headless display of 2880 x 2160 (scale 3.6). Its letters are drawn by
// FreeType at the device size and its edges at device pixels, which the
// measures below tell from the same screen made at 800 x 600 and enlarged.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "dialogs/dialog_template.h"
#include "platform/drawing/drawing.h"
#include "scenario.h"

using namespace plat;

namespace {

constexpr double kScale = 3.6;

double Luma(Pixel p) { return 0.299 * PixelRed(p) + 0.587 * PixelGreen(p) + 0.114 * PixelBlue(p); }

Surface Cut(const Surface& frame, const Rect& r) {
    Surface out(r.Width(), r.Height());
    out.Copy(out.Bounds(), frame, r.left, r.top);
    return out;
}

// How sharp letters are: the 99.5th percentile of the steps between
// neighbouring pixels, as a share of the contrast between the letters and
// their ground. Letters drawn at the device's resolution step in about one
// pixel; enlarged ones ramp over several.
double StepMeasure(const Surface& s) {
    std::vector<double> steps;
    double lo = 255, hi = 0;
    for (int y = 0; y + 1 < s.Height(); ++y)
        for (int x = 0; x + 1 < s.Width(); ++x) {
            const double l = Luma(s.At(x, y));
            lo = std::min(lo, l);
            hi = std::max(hi, l);
            steps.push_back(std::abs(Luma(s.At(x + 1, y)) - l));
            steps.push_back(std::abs(Luma(s.At(x, y + 1)) - l));
        }
    if (steps.empty() || hi <= lo) return 0;
    std::sort(steps.begin(), steps.end());
    return steps[static_cast<size_t>(0.995 * (steps.size() - 1))] / (hi - lo);
}

// The same picture as the 800 x 600 screen stretched to the display shows it:
// made at 1 and enlarged with a smooth filter.
Surface AsIfEnlarged(const Surface& device) {
    return Resampled(Resampled(device, DeviceScale(1 / kScale)), DeviceScale(kScale));
}

TEST(DeviceScale, AMessageBoxAtScale36HasSharpLettersAndEdgesOnDevicePixels) {
    Scenario s;
    s.CopyData();
    s.Display().SetOutputSize(2880, 2160);
    std::vector<TextDrawRecord> texts;
    Surface frame;
    Rect box;
    s.Step([&] { s.Display().Press(VK_RETURN, 13); });
    s.Step([&] {
        SetTemplateFaultHook([](size_t) { return 1; });
        SetTextDrawObserver([&](const TextDrawRecord& r) { texts.push_back(r); });
        s.Display().RequestClose();
    });
    s.Step([&] {
        frame = s.Display().Frame();
        if (s.OpenBox()) GetWindowRect(s.OpenBox(), &box);
        s.Display().Press(VK_RETURN, 13);
    });
    EXPECT_EQ(s.Run(), 0);
    SetTemplateFaultHook(nullptr);
    SetTextDrawObserver(nullptr);
    ASSERT_EQ(frame.Width(), 2880);
    ASSERT_FALSE(box.IsEmpty()) << "no message box was open";
    const DeviceScale scale(kScale);

    // The message's letters, where the text drawing says they are.
    auto message = std::find_if(texts.begin(), texts.end(),
                                [](const TextDrawRecord& r) { return r.text == "Insufficient memory."; });
    ASSERT_NE(message, texts.end());
    const Rect letters = scale.ToDevice(message->extent.Offset(box.left, box.top));
    const Surface cut = Cut(frame, letters);
    const double sharp = StepMeasure(cut), soft = StepMeasure(AsIfEnlarged(cut));
    EXPECT_GE(sharp, 0.5) << "letters drawn at the device size";
    EXPECT_LT(soft, 0.5) << "the measure does not tell enlarged letters from sharp ones";

    // The box's edge is 2 logical pixels: exactly its device pixels in the
    // edge's colour across the middle row, the face's colour right after.
    const int y = static_cast<int>(scale.Edge((box.top + box.bottom) / 2));
    const int edgeFirst = static_cast<int>(scale.Edge(box.left)), edgeEnd = static_cast<int>(scale.Edge(box.left + 2));
    for (int x = edgeFirst; x < edgeEnd; ++x) EXPECT_EQ(frame.At(x, y), PixelFromColor(Rgb(60, 42, 26))) << x;
    EXPECT_EQ(frame.At(edgeEnd, y), PixelFromColor(Rgb(246, 241, 228)));
    EXPECT_NE(frame.At(edgeFirst - 1, y), PixelFromColor(Rgb(60, 42, 26)));
}

}  // namespace

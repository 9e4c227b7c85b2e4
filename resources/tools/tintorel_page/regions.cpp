/*
 * Numbers the connected areas of one pixel value by flood fill, and flips areas that are too small
 * to the other value. The public functions differ in the value and connectivity they pass on:
 * paper is 0 without diagonals, line is 1 with them.
 */
#include "tools/tintorel_page/regions.h"

#include <cstddef>

namespace tpage {

namespace {

int Label(const LineMap& lines, uint8_t value, bool diagonals, std::vector<int>& label) {
    label.assign(lines.size(), 0);
    int count = 0;
    std::vector<int> stack;
    for (int start = 0; start < kWidth * kHeight; ++start) {
        if (lines[start] != value || label[start]) continue;
        // Pixels are labelled when pushed, not when popped, so none enters the stack twice.
        label[start] = ++count;
        stack.push_back(start);
        while (!stack.empty()) {
            int i = stack.back();
            stack.pop_back();
            int x = i % kWidth, y = i / kWidth;
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    // The equality holds for the centre and the four diagonals; the second test
                    // lets the diagonals back in when asked for. The centre is skipped either way.
                    if ((dx == 0) == (dy == 0) && !(diagonals && dx && dy)) continue;
                    int nx = x + dx, ny = y + dy;
                    // Without the test on nx, a step off the right edge would land on the next
                    // row.
                    if (nx < 0 || nx >= kWidth || ny < 0 || ny >= kHeight) continue;
                    int j = ny * kWidth + nx;
                    if (lines[j] == value && !label[j]) {
                        label[j] = count;
                        stack.push_back(j);
                    }
                }
            }
        }
    }
    return count;
}

void FlipSmall(LineMap& lines, uint8_t value, bool diagonals, int minPixels) {
    std::vector<int> label;
    int count = Label(lines, value, diagonals, label);
    // Slot 0 collects the pixels of the other value, so labels 1..count index directly.
    std::vector<int> size(count + 1, 0);
    for (int l : label) ++size[l];
    for (size_t i = 0; i < lines.size(); ++i)
        if (label[i] && size[label[i]] < minPixels) lines[i] = !value;
}

}  // namespace

int LabelRegions(const LineMap& lines, std::vector<int>& label) { return Label(lines, 0, false, label); }

int LabelStrokes(const LineMap& lines, std::vector<int>& label) { return Label(lines, 1, true, label); }

void FillSpecks(LineMap& lines, int minPixels) { FlipSmall(lines, 0, false, minPixels); }

void RemoveInkSpecks(LineMap& lines, int minPixels) { FlipSmall(lines, 1, true, minPixels); }

}  // namespace tpage

#include "tools/tintorel_page/page_summary.h"

#include <algorithm>

#include "tools/tintorel_page/regions.h"

namespace tpage {

namespace {

// One region runs across most of the page when it takes this part of the
// picture and an open gap joins it to a part of itself this large, that
// closing the gap would set apart.
constexpr double kMostOfPage = 0.3;
constexpr double kSetApart = 0.03;

}  // namespace

Summary Summarise(const LineMap& lines, const std::vector<Join>& openGaps, const PagePicture& picture) {
    std::vector<int> label;
    Summary summary;
    summary.regions = LabelRegions(lines, label);
    std::vector<int> size(summary.regions + 1, 0);
    for (int l : label) ++size[l];
    int largest = 0;
    for (int r = 1; r <= summary.regions; ++r) {
        if (size[r] < kTinyRegion) ++summary.tiny;
        if (!summary.smallest || size[r] < summary.smallest) summary.smallest = size[r];
        if (size[r] > size[largest]) largest = r;
    }
    const double area = std::max(1, (picture.right - picture.left) * (picture.bottom - picture.top));
    if (openGaps.empty() || !largest || size[largest] < kMostOfPage * area) return summary;

    // The largest region with every open gap drawn shut: does it fall apart?
    LineMap shut = lines;
    double width = 2;
    for (const Join& gap : openGaps) DrawJoin(shut, gap, width);
    std::vector<int> after;
    int count = LabelRegions(shut, after);
    std::vector<int> parts(count + 1, 0);
    for (size_t i = 0; i < label.size(); ++i)
        if (label[i] == largest) ++parts[after[i]];
    int large = 0;
    for (int p = 1; p <= count; ++p) large += parts[p] >= kSetApart * area;
    summary.runsTogether = large >= 2;
    return summary;
}

}  // namespace tpage

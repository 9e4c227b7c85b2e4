#pragma once
// Connected areas of a line map: the paper regions a fill spreads through
// (4-connected, as the fill spreads) and the line strokes (8-connected, as a
// stroke is seen).

#include <vector>

#include "tools/tintorel_page/page_file.h"

namespace tpage {

// Labels the 4-connected paper areas: label[i] is 0 on lines, else 1..count.
int LabelRegions(const LineMap& lines, std::vector<int>& label);

// Labels the 8-connected line areas: label[i] is 0 on paper, else 1..count.
int LabelStrokes(const LineMap& lines, std::vector<int>& label);

// Paper areas smaller than minPixels (specks between lines that nearly touch)
// become line: too small to click, they would only look like dirt after a fill.
void FillSpecks(LineMap& lines, int minPixels);

// Line areas smaller than minPixels (dust and noise of a scan) become paper.
void RemoveInkSpecks(LineMap& lines, int minPixels);

}  // namespace tpage

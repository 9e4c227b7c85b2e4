#include "tools/tintorel_page/page_maker.h"

#include <algorithm>

#include "tools/tintorel_page/colour_picture.h"
#include "tools/tintorel_page/line_art.h"

namespace tpage {

namespace {

bool HasAnyLine(const LineMap& lines) { return std::find(lines.begin(), lines.end(), 1) != lines.end(); }

MadePage Page(LineMap lines, std::vector<Join> openGaps = {}) {
    if (!HasAnyLine(lines)) return {};
    return {Made::kPage, std::move(lines), std::move(openGaps)};
}

}  // namespace

MadePage MakePage(const PagePicture& picture) {
    Tones tones = MeasureTones(picture);
    Colours colours = MeasureColours(picture);
    std::vector<Join> openGaps;
    // A drawing of dark lines on light paper is taken as it is; an SVG drawn
    // so, exactly as drawn, which keeps the built pages as they are.
    bool lineDrawing = LooksLikeDrawing(tones) && !HasColour(colours);
    if (picture.vector) {
        if (lineDrawing && HasLines(tones) && !HasWideDarkAreas(picture))
            return Page(TraceDrawing(picture, openGaps));
        // An SVG is drawn, never a photograph: its shapes give the lines.
        return Page(TraceShapes(picture));
    }
    if (lineDrawing) {
        if (!HasLines(tones)) return {};
        LineMap lines = TraceDrawing(picture, openGaps);
        return Page(std::move(lines), std::move(openGaps));
    }
    if (LooksLikeFlatColour(colours)) return Page(TraceColourAreas(picture));
    // A drawing in coloured pen, or a colouring page scanned in colour.
    if (LooksLikeDrawing(tones) && HasLines(tones)) {
        LineMap lines = TraceDrawing(picture, openGaps);
        return Page(std::move(lines), std::move(openGaps));
    }
    return {Made::kPhoto, {}, {}};
}

}  // namespace tpage

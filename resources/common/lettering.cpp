#include "common/lettering.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <stdexcept>

namespace resgen {

namespace {

constexpr const char* kFace = "Liberation Sans";
constexpr const char* kNarrowFace = "Liberation Sans Narrow";

bool HasFamily(const char* family) {
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family));
    if (!pattern) return false;
    FcPatternAddInteger(pattern, FC_WEIGHT, FC_WEIGHT_BOLD);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcChar8* found = nullptr;
    bool same = match && FcPatternGetString(match, FC_FAMILY, 0, &found) == FcResultMatch &&
                std::string(reinterpret_cast<const char*>(found)) == family;
    if (match) FcPatternDestroy(match);
    FcPatternDestroy(pattern);
    return same;
}

}  // namespace

void RequireFaces() {
    for (const char* family : {kFace, kNarrowFace})
        if (!HasFamily(family)) throw std::runtime_error(std::string("the face ") + family + " is not installed");
}

void SelectFont(cairo_t* cr, double size, bool bold, bool narrow) {
    cairo_select_font_face(cr, narrow ? kNarrowFace : kFace, CAIRO_FONT_SLANT_NORMAL,
                           bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, size);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_SLIGHT);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_ON);
    cairo_set_font_options(cr, options);
    cairo_font_options_destroy(options);
}

double TextWidth(cairo_t* cr, const std::string& text) {
    cairo_text_extents_t e;
    cairo_text_extents(cr, text.c_str(), &e);
    return e.x_advance;
}

void MoveToCentred(cairo_t* cr, const std::string& text, double cx, double cy) {
    cairo_text_extents_t e;
    cairo_text_extents(cr, text.c_str(), &e);
    // Centre on the capital height, so lower-case tails do not lift the line.
    cairo_text_extents_t caps;
    cairo_text_extents(cr, "H", &caps);
    cairo_move_to(cr, cx - e.x_advance / 2, cy - caps.y_bearing / 2);
}

Fit FitText(cairo_t* cr, const std::vector<std::string>& texts, double maxSize, double width, bool bold) {
    auto AllFit = [&](double size, bool narrow) {
        SelectFont(cr, size, bold, narrow);
        return std::all_of(texts.begin(), texts.end(), [&](const std::string& t) { return TextWidth(cr, t) <= width; });
    };
    for (double size = maxSize; size >= maxSize * 0.75; size -= 0.5)
        if (AllFit(size, false)) return {size, false};
    for (double size = maxSize; size >= maxSize * 0.5; size -= 0.5)
        if (AllFit(size, true)) return {size, true};
    std::string names;
    for (const std::string& t : texts) names += " \"" + t + "\"";
    throw std::runtime_error("too wide for " + std::to_string(static_cast<int>(width)) + " pixels:" + names +
                             "; a shorter wording is needed");
}

double LetterHeight(cairo_t* cr) {
    cairo_text_extents_t caps;
    cairo_text_extents(cr, "H", &caps);
    return caps.height;
}

Fit FitButtonWord(cairo_t* cr, const std::string& word, const std::string& english, double maxSize, double width,
                  double wholeWidth) {
    const Fit englishFit = FitText(cr, {english}, maxSize, width);
    if (word == english) return englishFit;
    SelectFont(cr, englishFit.size, true, englishFit.narrow);
    const double englishHeight = LetterHeight(cr), least = kLeastLetterHeight * englishHeight;
    // In the usual place at the largest size that fits: the ordinary cut
    // while it keeps near the English height, as English is set, and the
    // narrow cut only where it does not.
    for (bool narrow : {false, true})
        for (double size = maxSize; size >= maxSize * 0.5; size -= 0.5) {
            SelectFont(cr, size, true, narrow);
            if (TextWidth(cr, word) > width) continue;
            if (LetterHeight(cr) >= least) return {size, narrow};
            break;
        }
    // On the whole face, no larger than it takes to reach the least height,
    // so that the word stands as far from the face's edge as it can.
    for (bool narrow : {false, true})
        for (double size = maxSize * 0.5; size <= maxSize; size += 0.5) {
            SelectFont(cr, size, true, narrow);
            if (LetterHeight(cr) < least) continue;
            if (TextWidth(cr, word) <= wholeWidth) return {size, narrow};
            break;
        }
    throw std::runtime_error("\"" + word + "\" (\"" + english + "\") fits a button of " +
                             std::to_string(static_cast<int>(wholeWidth)) + " pixels only with letters under " +
                             std::to_string(static_cast<int>(kLeastLetterHeight * 100)) +
                             " % of the English height; a shorter wording is needed");
}

std::vector<std::string> Characters(const std::string& text) {
    std::vector<std::string> out;
    for (size_t i = 0; i < text.size();) {
        size_t n = 1;
        while (i + n < text.size() && (static_cast<unsigned char>(text[i + n]) & 0xC0) == 0x80) ++n;
        out.push_back(text.substr(i, n));
        i += n;
    }
    return out;
}

void OutlinedText(cairo_t* cr, const std::string& text, double cx, double cy, double size, uint32_t fill,
                  uint32_t outline, double outlineWidth, bool narrow) {
    cairo_save(cr);
    SelectFont(cr, size, true, narrow);
    MoveToCentred(cr, text, cx, cy);
    cairo_text_path(cr, text.c_str());
    SetRgb(cr, outline);
    cairo_set_line_width(cr, outlineWidth * 2);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke_preserve(cr);
    SetRgb(cr, fill);
    cairo_fill(cr);
    cairo_restore(cr);
}

}  // namespace resgen

#include "common/lettering.h"

#include <cairo-ft.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <stdexcept>

namespace resgen {

namespace {

constexpr const char* kFace = "Liberation Sans";
constexpr const char* kNarrowFace = "Liberation Sans Narrow";

// Fontconfig answers a request for an absent family with the closest face it has, so a match
// proves nothing by itself; the family name found has to equal the one asked for.
bool HasFamily(const char* family) {
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family));
    if (!pattern) return false;
    FcPatternAddInteger(pattern, FC_WEIGHT, FC_WEIGHT_BOLD);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcChar8* found = nullptr;
    // found points into match, so it is compared before match is destroyed.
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

namespace {

// The two cuts read from their files, with the FreeType faces cairo draws them from.
class FaceFiles {
public:
    ~FaceFiles() {
        for (cairo_font_face_t* face : cairo_) cairo_font_face_destroy(face);
        // cairo may still hold its own references to the faces; each lets its
        // FreeType face go through the destroy hook below.
        if (library_) FT_Done_FreeType(library_);
    }
    bool Open(const std::string& bold, const std::string& narrowBold) {
        if (!library_ && FT_Init_FreeType(&library_) != 0) return false;
        const std::string paths[2] = {bold, narrowBold};
        cairo_font_face_t* opened[2] = {nullptr, nullptr};
        for (int i = 0; i < 2; ++i) {
            FT_Face face = nullptr;
            if (FT_New_Face(library_, paths[i].c_str(), 0, &face) != 0) {
                if (opened[0]) cairo_font_face_destroy(opened[0]);
                return false;
            }
            opened[i] = cairo_ft_font_face_create_for_ft_face(face, 0);
            static const cairo_user_data_key_t kKey{};
            cairo_font_face_set_user_data(opened[i], &kKey, face,
                                          [](void* f) { FT_Done_Face(static_cast<FT_Face>(f)); });
        }
        for (int i = 0; i < 2; ++i) {
            if (cairo_[i]) cairo_font_face_destroy(cairo_[i]);
            cairo_[i] = opened[i];
        }
        return true;
    }
    cairo_font_face_t* Face(bool narrow) const { return cairo_[narrow ? 1 : 0]; }

private:
    FT_Library library_ = nullptr;
    cairo_font_face_t* cairo_[2] = {nullptr, nullptr};
};

FaceFiles& Files() {
    static FaceFiles files;
    return files;
}

bool AtScaleOne(cairo_t* cr) {
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    return m.xx == 1 && m.yy == 1 && m.xy == 0 && m.yx == 0;
}

// A context at scale 1 that texts are measured and laid out on, in the font
// of the context they are drawn on. At scale 1 that is the context itself:
// fontconfig resolves a face by name once, at the first size and options it
// is asked for, so measuring elsewhere could change the face the bitmaps are
// lettered in.
cairo_t* MeasureLike(cairo_t* cr) {
    if (AtScaleOne(cr)) return cr;
    static cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
    static cairo_t* measure = cairo_create(surface);
    cairo_set_font_face(measure, cairo_get_font_face(cr));
    cairo_matrix_t font;
    cairo_get_font_matrix(cr, &font);
    cairo_set_font_matrix(measure, &font);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_get_font_options(cr, options);
    cairo_set_font_options(measure, options);
    cairo_font_options_destroy(options);
    return measure;
}

// The glyphs of text from the current point of cr, placed as at scale 1.
struct Glyphs {
    cairo_glyph_t* glyphs = nullptr;
    int count = 0;
    ~Glyphs() { cairo_glyph_free(glyphs); }
};

void LayOut(cairo_t* cr, const std::string& text, Glyphs* out) {
    double x = 0, y = 0;
    if (cairo_has_current_point(cr)) cairo_get_current_point(cr, &x, &y);
    cairo_scaled_font_t* font = cairo_get_scaled_font(MeasureLike(cr));
    if (cairo_scaled_font_text_to_glyphs(font, x, y, text.c_str(), static_cast<int>(text.size()), &out->glyphs,
                                         &out->count, nullptr, nullptr, nullptr) != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error("cannot lay out \"" + text + "\"");
}

}  // namespace

bool UseFaceFiles(const std::string& bold, const std::string& narrowBold) {
    return Files().Open(bold, narrowBold);
}

void SelectFont(cairo_t* cr, double size, bool bold, bool narrow) {
    if (cairo_font_face_t* face = bold ? Files().Face(narrow) : nullptr) {
        cairo_set_font_face(cr, face);
    } else {
        cairo_select_font_face(cr, narrow ? kNarrowFace : kFace, CAIRO_FONT_SLANT_NORMAL,
                               bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    }
    cairo_set_font_size(cr, size);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_SLIGHT);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_ON);
    cairo_set_font_options(cr, options);
    cairo_font_options_destroy(options);
}

cairo_text_extents_t TextExtents(cairo_t* cr, const std::string& text) {
    cairo_text_extents_t e;
    cairo_text_extents(MeasureLike(cr), text.c_str(), &e);
    return e;
}

double TextWidth(cairo_t* cr, const std::string& text) { return TextExtents(cr, text).x_advance; }

void MoveToCentred(cairo_t* cr, const std::string& text, double cx, double cy) {
    const cairo_text_extents_t e = TextExtents(cr, text);
    // Centre on the capital height, so lower-case tails do not lift the line.
    const cairo_text_extents_t caps = TextExtents(cr, "H");
    cairo_move_to(cr, cx - e.x_advance / 2, cy - caps.y_bearing / 2);
}

void ShowText(cairo_t* cr, const std::string& text) {
    if (AtScaleOne(cr)) return cairo_show_text(cr, text.c_str());
    Glyphs g;
    LayOut(cr, text, &g);
    cairo_show_glyphs(cr, g.glyphs, g.count);
}

void TextPath(cairo_t* cr, const std::string& text) {
    if (AtScaleOne(cr)) return cairo_text_path(cr, text.c_str());
    Glyphs g;
    LayOut(cr, text, &g);
    cairo_glyph_path(cr, g.glyphs, g.count);
}

Fit FitText(cairo_t* cr, const std::vector<std::string>& texts, double maxSize, double width, bool bold) {
    auto AllFit = [&](double size, bool narrow) {
        SelectFont(cr, size, bold, narrow);
        return std::all_of(texts.begin(), texts.end(), [&](const std::string& t) { return TextWidth(cr, t) <= width; });
    };
    // With maxSize 12 the ordinary cut is tried from 12 down to 9, then the narrow one from 12
    // again down to 6. The narrow result can therefore be larger than the last ordinary size
    // tried.
    for (double size = maxSize; size >= maxSize * 0.75; size -= 0.5)
        if (AllFit(size, false)) return {size, false};
    for (double size = maxSize; size >= maxSize * 0.5; size -= 0.5)
        if (AllFit(size, true)) return {size, true};
    std::string names;
    for (const std::string& t : texts) names += " \"" + t + "\"";
    throw std::runtime_error("too wide for " + std::to_string(static_cast<int>(width)) + " pixels:" + names +
                             "; a shorter wording is needed");
}

double LetterHeight(cairo_t* cr) { return TextExtents(cr, "H").height; }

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
    // Bytes of the form 10xxxxxx continue a character, so they are joined to the byte before: C3
    // A9 becomes one string of two bytes. A separate combining mark stays a string of its own.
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
    TextPath(cr, text);
    SetRgb(cr, outline);
    cairo_set_line_width(cr, outlineWidth * 2);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke_preserve(cr);
    SetRgb(cr, fill);
    cairo_fill(cr);
    cairo_restore(cr);
}

}  // namespace resgen

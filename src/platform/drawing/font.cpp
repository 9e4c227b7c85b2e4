/*
 * Turns a requested height, weight and face name into an open FreeType face, and renders its
 * glyphs as they are asked for. LoadFont settles family and weight and finds the file; OpenFont
 * then opens it, picks the pixel size and works out the cell. CreateFont hands the result to the
 * registry, which owns it until DeleteObject, while the system font is held apart and loaded once.
 * Glyphs stay cached in their Font, so they go when it does.
 */
#include "platform/drawing/font_internal.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cctype>
#include <cmath>

#include "platform/drawing/drawing_internal.h"
#include "platform/drawing/font_file_internal.h"

namespace plat {

namespace {

// The size of a font created with height 0, and of the system font.
constexpr int kDefaultCharHeight = 13;
constexpr int kMaxEmPixels = 2000;
constexpr long kFontWeightBold = 700;

// "arial bold" names the bold weight of "arial".
void SplitFaceName(const char* faceName, std::string* family, bool* bBold) {
    std::string name = faceName ? faceName : "";
    const std::string suffix = " bold";
    auto lower = [](std::string s) {
        for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return s;
    };
    // The name must be longer than the suffix, so " bold" alone stays a family name. The flag is
    // only ever set here, which keeps a bold weight already asked for.
    if (name.size() > suffix.size() && lower(name.substr(name.size() - suffix.size())) == suffix) {
        name.resize(name.size() - suffix.size());
        *bBold = true;
    }
    *family = name.empty() ? "sans-serif" : name;
}

// The cell of a TrueType face, in font units: the Windows ascent and descent
// when the face has them, else the horizontal header's.
void CellUnits(FT_Face face, double* ascent, double* descent) {
    auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    // The header's descender is negative below the baseline, so the fallback negates it to match
    // usWinDescent.
    if (os2 && os2->usWinAscent + os2->usWinDescent > 0) {
        *ascent = os2->usWinAscent;
        *descent = os2->usWinDescent;
    } else {
        *ascent = face->ascender;
        *descent = -face->descender;
    }
}

}  // namespace

FreeTypeLibrary::~FreeTypeLibrary() {
    if (library_) FT_Done_FreeType(library_);
}

FT_LibraryRec_* FreeTypeLibrary::Get() {
    // A failure is remembered, so FreeType is not started again on each call.
    if (!library_ && !bFailed_) bFailed_ = FT_Init_FreeType(&library_) != 0;
    return library_;
}

void FaceCloser::operator()(FT_FaceRec_* face) const { FT_Done_Face(face); }

const Glyph& Font::GlyphFor(char32_t c) {
    if (auto it = glyphs.find(c); it != glyphs.end()) return it->second;
    // The entry is made before rendering, so a glyph that fails stays cached as an empty one with
    // no advance. References into an unordered_map survive later insertions, so callers may keep
    // the result while the font lives.
    Glyph& glyph = glyphs[c];
    FT_Face f = face.get();
    // A character the face lacks already loads glyph 0; the second call covers one whose own
    // outline fails to load.
    if (FT_Load_Char(f, c, FT_LOAD_RENDER) != 0 && FT_Load_Glyph(f, 0, FT_LOAD_RENDER) != 0) return glyph;
    const FT_GlyphSlot slot = f->glyph;
    const FT_Bitmap& b = slot->bitmap;
    // The advance is in 64ths of a pixel, rounded to the nearest: 480 (7.5 pixels) becomes 512 >>
    // 6 = 8.
    glyph.advance = static_cast<int>((slot->advance.x + 32) >> 6);
    glyph.left = slot->bitmap_left;
    glyph.top = slot->bitmap_top;
    // Any other pixel format keeps its advance and placement but has no coverage.
    if (b.pixel_mode != FT_PIXEL_MODE_GRAY && b.pixel_mode != FT_PIXEL_MODE_MONO) return glyph;
    glyph.width = static_cast<int>(b.width);
    glyph.height = static_cast<int>(b.rows);
    glyph.coverage.resize(static_cast<size_t>(glyph.width) * glyph.height);
    for (int y = 0; y < glyph.height; ++y) {
        const unsigned char* row = b.buffer + static_cast<ptrdiff_t>(y) * b.pitch;
        uint8_t* out = glyph.coverage.data() + static_cast<size_t>(y) * glyph.width;
        // Mono rows pack eight pixels to a byte, leftmost in the high bit: x = 10 tests 0x20 in
        // byte 1.
        for (int x = 0; x < glyph.width; ++x) {
            if (b.pixel_mode == FT_PIXEL_MODE_GRAY)
                out[x] = static_cast<uint8_t>(b.num_grays == 256 ? row[x] : row[x] * 255 / (b.num_grays - 1));
            else
                out[x] = (row[x >> 3] & (0x80 >> (x & 7))) ? 255 : 0;
        }
    }
    return glyph;
}

namespace {

// Opens the face in file at the size height asks for: a negative height is the
// character height, which is FreeType's pixel size (the em square); a positive
// one is the cell height, ascent plus descent.
std::unique_ptr<Font> OpenFont(FreeTypeLibrary& library, const FaceFile& file, int height) {
    if (!library.Get()) return nullptr;
    FT_Face raw = nullptr;
    if (FT_New_Face(library.Get(), file.path.c_str(), file.index, &raw) != 0) return nullptr;
    auto font = std::make_unique<Font>();
    // Owned from here on, so every early return below closes the face.
    font->face.reset(raw);
    font->file = file.path;
    font->faceIndex = file.index;
    double unitsAscent = 0, unitsDescent = 0;
    CellUnits(raw, &unitsAscent, &unitsDescent);
    // Also keeps the divisors below from being zero.
    if (!FT_IS_SCALABLE(raw) || raw->units_per_EM == 0 || unitsAscent + unitsDescent <= 0) return nullptr;
    const double upem = raw->units_per_EM;
    const double cellPerEm = (unitsAscent + unitsDescent) / upem;
    long long em = kDefaultCharHeight;
    // Widened before negating, since the lowest int has no positive counterpart.
    if (height < 0) em = -static_cast<long long>(height);
    // With ascent 900, descent 300 and 1000 units per em, the cell is 1.2 em, so height 24 gives
    // em 20.
    if (height > 0) em = std::llround(height / cellPerEm);
    font->emPixels = static_cast<int>(std::clamp<long long>(em, 1, kMaxEmPixels));
    if (FT_Set_Pixel_Sizes(raw, 0, font->emPixels) != 0) return nullptr;
    // The descent takes the remainder, so the cell is exactly the height asked for: 24 splits into
    // 18 and 6. Otherwise both parts follow the em size really used, rounded up so that neither is
    // cut short.
    if (height > 0 && height <= kMaxEmPixels) {
        font->ascent = static_cast<int>(std::lround(height * unitsAscent / (unitsAscent + unitsDescent)));
        font->descent = height - font->ascent;
    } else {
        font->ascent = static_cast<int>(std::ceil(unitsAscent * font->emPixels / upem));
        font->descent = static_cast<int>(std::ceil(unitsDescent * font->emPixels / upem));
    }
    return font;
}

}  // namespace

std::unique_ptr<Font> LoadFont(FreeTypeLibrary& library, int height, int weight, const char* faceName) {
    std::string family;
    bool bBold = weight >= kFontWeightBold;
    SplitFaceName(faceName, &family, &bBold);
    FaceFile file;
    if (!library.Get() || !FindFaceFile(family, bBold, &file)) return nullptr;
    return OpenFont(library, file, height);
}

std::unique_ptr<Font> LoadFontAtSize(FreeTypeLibrary& library, const Font& font, int emPixels) {
    // Negated so that OpenFont reads it as a character height; 0 would give the default size.
    return OpenFont(library, FaceFile{font.file, font.faceIndex}, -emPixels);
}

Font* CreateFont(int height, int weight, const char* faceName) {
    DrawingRegistry& r = Registry();
    std::unique_ptr<Font> font = LoadFont(r.freeType, height, weight, faceName);
    return font ? r.fonts.Add(std::move(font)) : nullptr;
}

bool DeleteObject(Font* font) {
    DrawingRegistry& r = Registry();
    // Membership is tested before the font is read, as it may be stale. A font still selected into
    // a context is kept, since that context points to it.
    if (!r.fonts.Contains(font) || font->nSelections > 0) return false;
    r.fonts.Remove(font);
    return true;
}

Font* GetSystemFont() {
    DrawingRegistry& r = Registry();
    if (!r.bSystemFontTried) {
        // Set before loading, so a failed load is not repeated and later calls return null.
        r.bSystemFontTried = true;
        r.systemFont = LoadFont(r.freeType, -kDefaultCharHeight, 0, "Liberation Sans");
    }
    return r.systemFont.get();
}

const char* FontFileName(Font* font) {
    DrawingRegistry& r = Registry();
    // The returned text belongs to the font and goes with it.
    if (font && (font == r.systemFont.get() || r.fonts.Contains(font))) return font->file.c_str();
    return nullptr;
}

}  // namespace plat

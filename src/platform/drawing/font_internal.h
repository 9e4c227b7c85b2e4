#pragma once
// A loaded font: one FreeType face at one pixel size, with its rendered glyphs
// kept for reuse. Only the drawing layer's own files include this header; the
// rest of the program sees Font only as a handle.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

struct FT_LibraryRec_;
struct FT_FaceRec_;

namespace plat {

// The FreeType library, opened on first use and closed with its owner.
class FreeTypeLibrary {
public:
    FreeTypeLibrary() = default;
    FreeTypeLibrary(const FreeTypeLibrary&) = delete;
    FreeTypeLibrary& operator=(const FreeTypeLibrary&) = delete;
    ~FreeTypeLibrary();
    FT_LibraryRec_* Get();

private:
    FT_LibraryRec_* library_ = nullptr;
    bool bFailed_ = false;
};

// One glyph's anti-aliased coverage (0-255 per pixel, rows top-down), placed
// relative to the pen position on the baseline.
struct Glyph {
    int width = 0;
    int height = 0;
    int left = 0;     // from the pen position to the first column
    int top = 0;      // from the baseline up to the first row
    int advance = 0;  // whole pixels to the next pen position
    std::vector<uint8_t> coverage;
};

struct FaceCloser {
    void operator()(FT_FaceRec_* face) const;
};

struct Font {
    std::string file;     // the font file the face was found in
    int faceIndex = 0;    // the face within that file
    int emPixels = 0;     // FreeType pixel size: the character height
    int ascent = 0;       // cell above the baseline
    int descent = 0;      // cell below the baseline
    int nSelections = 0;  // contexts it is selected into
    std::unique_ptr<FT_FaceRec_, FaceCloser> face;
    std::unordered_map<char32_t, Glyph> glyphs;

    int Height() const { return ascent + descent; }
    // The glyph of code point c, rendered on first use.
    const Glyph& GlyphFor(char32_t c);
};

// Finds the face (FindFaceFile) and opens it at the size the height asks
// for (see CreateFont in drawing.h). Null when nothing can be loaded.
std::unique_ptr<Font> LoadFont(FreeTypeLibrary& library, int height, int weight, const char* faceName);
// The face of font again, at character height emPixels. Null when it cannot be opened.
std::unique_ptr<Font> LoadFontAtSize(FreeTypeLibrary& library, const Font& font, int emPixels);

}  // namespace plat

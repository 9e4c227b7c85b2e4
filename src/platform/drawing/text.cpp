#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/drawing/drawing_internal.h"
#include "platform/drawing/font_internal.h"

namespace plat {

namespace {

// UTF-8 to code points. A byte that does not start a valid sequence stands for
// itself as a Latin-1 character, so 8-bit texts still show.
std::u32string DecodeUtf8(const char* text) {
    std::u32string out;
    const auto* s = reinterpret_cast<const unsigned char*>(text);
    while (*s) {
        unsigned c = *s;
        int nMore = c >= 0xF0 && c < 0xF5 ? 3 : c >= 0xE0 ? 2 : c >= 0xC2 && c < 0xE0 ? 1 : 0;
        // The chain above gives 2 for bytes from 0xF5 up, which start no sequence.
        if (c >= 0xF5) nMore = 0;
        char32_t cp = nMore == 3 ? c & 0x07 : nMore == 2 ? c & 0x0F : c & 0x1F;
        bool bValid = nMore > 0;
        // Stops at the first byte that is not a continuation. The terminating zero is such a byte,
        // so a cut-off sequence is not read past its end.
        for (int i = 1; bValid && i <= nMore; ++i) {
            if ((s[i] & 0xC0) != 0x80)
                bValid = false;
            else
                cp = (cp << 6) | (s[i] & 0x3F);
        }
        // Rejects overlong forms, surrogates and values above 0x10FFFF. The bytes E2 82 AC pass as
        // 0x20AC.
        if (bValid && ((nMore == 2 && cp < 0x800) || (nMore == 3 && (cp < 0x10000 || cp > 0x10FFFF)) ||
                       (cp >= 0xD800 && cp < 0xE000)))
            bValid = false;
        if (bValid) {
            out.push_back(cp);
            s += nMore + 1;
        } else {
            // Plain ASCII comes this way too. Only one byte is used up, so the bytes after a bad
            // start are each tried afresh.
            out.push_back(c);
            ++s;
        }
    }
    return out;
}

int RunWidth(Font* font, const std::u32string& run) {
    int width = 0;
    for (char32_t c : run) width += font->GlyphFor(c).advance;
    return width;
}

// The face of font at character height emPixels, opened once and kept.
Font* FontAtSize(const Font& font, int emPixels) {
    DrawingRegistry& r = Registry();
    std::unique_ptr<Font>& kept = r.fittedFonts[{font.file, font.faceIndex, emPixels}];
    if (!kept) kept = LoadFontAtSize(r.freeType, font, emPixels);
    return kept.get();
}

// The glyphs text in font is drawn with on dc: the same face rendered at the
// context's scale, so that letters are made at the device's own resolution.
Font* DeviceFace(const Dc* dc, Font* font) {
    if (dc->scale.IsOne()) return font;
    const int em = std::max(1, static_cast<int>(std::lround(font->emPixels * dc->scale.Factor())));
    Font* face = FontAtSize(*font, em);
    return face ? face : font;
}

// Draws one line whose cell starts at logical (x, y) of dc, inside clip. The
// line is laid out in font's own (logical) advances; each glyph is drawn from
// the device face at the device position of its logical pen position.
void DrawRun(Dc* dc, Font* font, const std::u32string& run, long long x, long long y, const Rect& clip) {
    if (dc->bkMode == OPAQUE) {
        Rect box = ClippedDeviceRect(dc, x, y, RunWidth(font, run), font->Height());
        dc->target->Fill(box.Intersect(clip), PixelFromColor(dc->bkColor));
        NoteDrawn(dc, box.Intersect(clip));
    }
    Font* face = DeviceFace(dc, font);
    const long long baseline = DeviceY(dc, y + font->ascent);
    long long pen = x;
    for (char32_t c : run) {
        const Glyph& g = face->GlyphFor(c);
        const long long gx = DeviceX(dc, pen) + g.left, gy = baseline - g.top;
        pen += face == font ? g.advance : font->GlyphFor(c).advance;
        if (gx >= clip.right || gy >= clip.bottom || gx + g.width <= clip.left || gy + g.height <= clip.top) continue;
        const int xFirst = static_cast<int>(std::max<long long>(gx, clip.left));
        const int xEnd = static_cast<int>(std::min<long long>(gx + g.width, clip.right));
        const int yFirst = static_cast<int>(std::max<long long>(gy, clip.top));
        const int yEnd = static_cast<int>(std::min<long long>(gy + g.height, clip.bottom));
        NoteDrawn(dc, {xFirst, yFirst, xEnd, yEnd});
        for (int py = yFirst; py < yEnd; ++py) {
            const uint8_t* cov = g.coverage.data() + static_cast<size_t>(py - gy) * g.width;
            Pixel* row = dc->target->Row(py);
            for (int px = xFirst; px < xEnd; ++px)
                if (unsigned a = cov[px - gx]) row[px] = PixelOver(CoveragePixel(dc->textColor, a), row[px]);
        }
    }
}

// Greedy wrapping at spaces: a line takes words while they fit in width; a
// word wider than width gets a line of its own.
void WrapParagraph(Font* font, const std::u32string& paragraph, long long width, std::vector<std::u32string>* lines) {
    std::u32string line;
    size_t i = 0;
    // The bound includes size() so that a trailing space yields one last empty word and is kept in
    // the line.
    while (i <= paragraph.size()) {
        size_t end = paragraph.find(U' ', i);
        if (end == std::u32string::npos) end = paragraph.size();
        std::u32string word = paragraph.substr(i, end - i);
        std::u32string candidate = line.empty() ? word : line + U' ' + word;
        if (!line.empty() && RunWidth(font, candidate) > width) {
            lines->push_back(line);
            line = word;
        } else {
            line = candidate;
        }
        i = end + 1;
    }
    lines->push_back(line);
}

std::vector<std::u32string> LayOut(Font* font, const std::u32string& text, long long width, uint32_t flags) {
    std::vector<std::u32string> lines;
    // A single line turns breaks into spaces and drops carriage returns, so "a\r\nb" becomes "a
    // b".
    if (flags & DT_SINGLELINE) {
        std::u32string line;
        for (char32_t c : text)
            if (c != U'\r') line.push_back(c == U'\n' ? U' ' : c);
        lines.push_back(line);
        return lines;
    }
    size_t start = 0;
    // Also runs when start equals the size: text ending in a line break gets a final empty line,
    // and "a\n" counts as two.
    while (start <= text.size()) {
        size_t end = text.find(U'\n', start);
        if (end == std::u32string::npos) end = text.size();
        std::u32string paragraph = text.substr(start, end - start);
        if (!paragraph.empty() && paragraph.back() == U'\r') paragraph.pop_back();
        if (flags & DT_WORDBREAK)
            WrapParagraph(font, paragraph, width, &lines);
        else
            lines.push_back(paragraph);
        start = end + 1;
    }
    return lines;
}

// The smallest character height a text is stepped down to when it must fit.
constexpr int kSmallestFittedPixels = 8;

std::function<void(const TextDrawRecord&)> gObserver;

// A box 50 high holds 3 lines of 16. A box lower than one line still counts as holding one, and
// the inner max keeps a zero line height from dividing.
long long LinesHeld(const Rect& r, int lineHeight) {
    return std::max(1LL, (static_cast<long long>(r.bottom) - r.top) / std::max(1, lineHeight));
}

int WidestLine(Font* font, const std::vector<std::u32string>& lines) {
    int width = 0;
    for (const std::u32string& line : lines) width = std::max(width, RunWidth(font, line));
    return width;
}

// Whether text in font fits r: no line wider than r, and no more lines than r
// holds (a box lower than two lines holds one, whose descenders may touch
// its edge).
bool Fits(Font* font, const std::u32string& text, const Rect& r, uint32_t flags) {
    const std::vector<std::u32string> lines = LayOut(font, text, static_cast<long long>(r.right) - r.left, flags);
    return WidestLine(font, lines) <= static_cast<long long>(r.right) - r.left &&
           static_cast<long long>(lines.size()) <= LinesHeld(r, font->Height());
}

int DrawDecoded(Dc* dc, Font* font, const char* text, const std::u32string& decoded, Rect* r, uint32_t flags) {
    if (decoded.empty()) {
        if (flags & DT_CALCRECT) *r = {r->left, r->top, r->left, r->top};
        return 0;
    }
    const std::vector<std::u32string> lines = LayOut(font, decoded, static_cast<long long>(r->right) - r->left, flags);
    const int lineHeight = font->Height();
    const int height = lineHeight * static_cast<int>(lines.size());
    if (flags & DT_CALCRECT) {
        r->right = SaturateInt(static_cast<long long>(r->left) + WidestLine(font, lines));
        r->bottom = SaturateInt(static_cast<long long>(r->top) + height);
        return height;
    }
    long long top = r->top;
    const bool bVCenter = (flags & DT_VCENTER) && (flags & DT_SINGLELINE);
    if (bVCenter) top += (static_cast<long long>(r->bottom) - r->top - height) / 2;
    const Rect clip = ClippedDeviceRect(dc, r->left, r->top, static_cast<long long>(r->right) - r->left,
                                        static_cast<long long>(r->bottom) - r->top);
    long long extentLeft = r->left, extentRight = r->left;
    for (size_t i = 0; i < lines.size(); ++i) {
        long long left = r->left;
        const int width = RunWidth(font, lines[i]);
        if (flags & DT_CENTER) left += (static_cast<long long>(r->right) - r->left - width) / 2;
        if (i == 0 || left < extentLeft) extentLeft = left;
        if (i == 0 || left + width > extentRight) extentRight = left + width;
        if (!clip.IsEmpty())
            DrawRun(dc, font, lines[i], left, top + lineHeight * static_cast<long long>(i), clip);
    }
    if (gObserver)
        gObserver({text, *r,
                   Rect{SaturateInt(extentLeft), SaturateInt(top), SaturateInt(extentRight), SaturateInt(top + height)},
                   lineHeight});
    return bVCenter ? SaturateInt(top - r->top + height) : height;
}

}  // namespace

void SetTextDrawObserver(std::function<void(const TextDrawRecord&)> observer) { gObserver = std::move(observer); }

bool TextOut(Dc* dc, int x, int y, const char* text) {
    if (!IsLiveDc(dc) || !SelectedFont(dc) || !text) return false;
    DrawRun(dc, SelectedFont(dc), DecodeUtf8(text), x, y, DrawableClip(dc));
    return true;
}

// Adds up the advances as one line: breaks are not interpreted, and the height is that of a single
// line.
Point MeasureText(Dc* dc, const char* text) {
    if (!IsLiveDc(dc) || !SelectedFont(dc) || !text) return {};
    return {RunWidth(SelectedFont(dc), DecodeUtf8(text)), SelectedFont(dc)->Height()};
}

bool GetTextMetrics(Dc* dc, TextMetrics* metrics) {
    Font* font = IsLiveDc(dc) ? SelectedFont(dc) : nullptr;
    if (!font || !metrics) return false;
    metrics->tmHeight = font->Height();
    metrics->tmAscent = font->ascent;
    metrics->tmDescent = font->descent;
    return true;
}

// The rectangle is changed only under DT_CALCRECT; otherwise it is the box that wraps and clips
// the text.
int DrawText(Dc* dc, const char* text, Rect* r, uint32_t flags) {
    Font* font = IsLiveDc(dc) ? SelectedFont(dc) : nullptr;
    if (!font || !text || !r) return 0;
    return DrawDecoded(dc, font, text, DecodeUtf8(text), r, flags);
}

int DrawTextFitted(Dc* dc, const char* text, Rect* r, uint32_t flags) {
    Font* font = IsLiveDc(dc) ? SelectedFont(dc) : nullptr;
    if (!font || !text || !r) return 0;
    flags &= ~uint32_t{DT_CALCRECT};
    const std::u32string decoded = DecodeUtf8(text);
    if (Fits(font, decoded, *r, flags)) return DrawDecoded(dc, font, text, decoded, r, flags);
    // One pixel smaller at a time, the face kept, until the text fits.
    Font* smaller = nullptr;
    for (int em = font->emPixels - 1; em >= kSmallestFittedPixels; --em) {
        Font* next = FontAtSize(*font, em);
        if (!next) break;
        smaller = next;
        if (Fits(smaller, decoded, *r, flags)) break;
    }
    return DrawDecoded(dc, smaller ? smaller : font, text, decoded, r, flags);
}

}  // namespace plat

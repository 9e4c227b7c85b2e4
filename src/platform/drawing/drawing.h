#pragma once
// Device contexts and drawing objects.
//
// A device context (Dc) is a target surface plus an origin and a clip
// rectangle, and the objects selected into it: a bitmap (memory contexts only),
// a font, a pen and a brush, a text colour and a background mode. Every drawing
// call clips to the target, so no caller can write outside a surface.
//
// Kinds of context:
//  - window contexts (GetDC, BeginPaint in window.h) draw on a window's surface;
//  - memory contexts (CreateCompatibleDC) draw on the bitmap selected into them
//    and start with a 1 x 1 stock bitmap, as the program's drawing code expects;
//  - raster contexts (CreateRasterDC) own a large surface of their own; the
//    printer's page is one.
//
// Bitmaps are 32-bit surfaces. A bitmap that is selected into a context cannot
// be deleted: DeleteObject fails, which the frame drawing checks for; the same
// holds for a selected font. Deleting a context leaves its bitmap alive.
// Every created object is counted, so tests can prove that nothing leaks.
// Handles are checked on every call: a deleted or foreign one makes it fail.
// A new context has the black pen, the white brush, the system font, black
// text and an opaque white background.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/drawing/device_scale.h"
#include "platform/drawing/geometry.h"
#include "platform/drawing/surface.h"
#include "platform/system/owner.h"

namespace plat {

struct Dc;
struct Bitmap;
struct Font;
struct Pen;
struct Brush;
class Damage;

// Raster operations, with the values the program's tables use.
enum RasterOp : uint32_t {
    SRCCOPY = 0x00CC0020,
    BLACKNESS = 0x00000042,
    WHITENESS = 0x00FF0062,
};

// How the colour table of an indexed image is read.
enum DibUsage : uint32_t { DIB_RGB_COLORS = 0 };

// Background mode for text.
enum BkMode : int { TRANSPARENT = 1, OPAQUE = 2 };

// Capabilities reported by GetDeviceCaps.
enum DeviceCap : int { HORZRES = 8, VERTRES = 10 };

// Stock objects.
enum StockObject : int { WHITE_BRUSH = 0, BLACK_BRUSH = 4, NULL_BRUSH = 5, WHITE_PEN = 6, BLACK_PEN = 7, NULL_PEN = 8 };

// An indexed device-independent image description: a 40-byte header followed
// by 256 colour entries, laid out exactly like the page file's info block.
#pragma pack(push, 1)
struct DibHeader {
    uint32_t biSize;
    int32_t biWidth;
    int32_t biHeight;  // positive: rows stored bottom-up
    uint16_t biPlanes;
    uint16_t biBitCount;
    uint32_t biCompression;
    uint32_t biSizeImage;
    int32_t biXPelsPerMeter;
    int32_t biYPelsPerMeter;
    uint32_t biClrUsed;
    uint32_t biClrImportant;
};
struct DibColor {
    uint8_t rgbBlue;
    uint8_t rgbGreen;
    uint8_t rgbRed;
    uint8_t rgbReserved;
};
struct DibInfo {
    DibHeader bmiHeader;
    DibColor bmiColors[256];
};
#pragma pack(pop)
static_assert(sizeof(DibHeader) == 40);
static_assert(sizeof(DibInfo) == 1064);

// --- contexts ---------------------------------------------------------------

// A memory context compatible with reference (which may be null: the screen).
Dc* CreateCompatibleDC(Dc* reference);
// A context that owns a white surface of width x height pixels (a printer page).
Dc* CreateRasterDC(int width, int height);
bool DeleteDC(Dc* dc);
struct DcDeleter {
    void operator()(Dc* dc) const { DeleteDC(dc); }
};
using OwnedDc = Owner<Dc, DcDeleter>;
// A context on a surface owned by someone else (a window), drawing only inside
// clip. The window manager makes these for GetDC and BeginPaint.
Dc* CreateSurfaceDC(Surface* target, const Rect& clip);
// The same with logical (0, 0) at origin of the target, for drawing a child
// window inside its parent's surface.
Dc* CreateSurfaceDC(Surface* target, const Rect& clip, Point origin);
// From now on every drawing call on dc marks in damage what it changes, its
// target placed at offset in damage's area. Drawing straight on the surface
// that TargetSurface gives is not marked.
void SetDamage(Dc* dc, Damage* damage, Point offset);
// From now on the context's logical units are drawn at scale, laid on the
// screen's device grid as if logical (0, 0) stood at grid (a window's place):
// a window's context on its device-sized surface. Memory contexts take the
// scale of the bitmap selected into them; others start at 1.
void SetDeviceMapping(Dc* dc, DeviceScale scale, Point grid);
DeviceScale ScaleOf(Dc* dc);
// In logical units: the target's size divided by the scale.
int GetDeviceCaps(Dc* dc, DeviceCap cap);
// The surface the context draws on, and its clip in that surface (cut to the
// surface as it is now).
Surface* TargetSurface(Dc* dc);
Rect ClipRect(Dc* dc);

// --- bitmaps ----------------------------------------------------------------

// A bitmap of width x height logical units at the scale of reference (1 for
// null), so that what is composed in it keeps the window's resolution.
Bitmap* CreateCompatibleBitmap(Dc* reference, int width, int height);
// A bitmap that takes over the given pixels (used by image decoding).
Bitmap* CreateBitmapFromSurface(Surface&& pixels, int bitsPerPixel);
// The same for pixels made at scale for a picture of width x height logical units.
Bitmap* CreateScaledBitmap(Surface&& pixels, DeviceScale scale, int width, int height, int bitsPerPixel);
// Decodes a Windows bitmap image held in memory (with or without its 14-byte
// file header; 1, 4, 8 or 24 bits per pixel, bottom-up or top-down,
// uncompressed) into a new bitmap.
// Null when the data is not such an image. Counts as one decode.
Bitmap* DecodeBitmapImage(const uint8_t* data, size_t size);
struct BitmapInfo {
    int bmWidth = 0;  // logical units
    int bmHeight = 0;
    int bmBitsPixel = 0;  // depth of the image it came from (8 or 24), 32 when created
};
bool GetObject(Bitmap* bitmap, BitmapInfo* info);
const Surface* BitmapSurface(Bitmap* bitmap);
bool DeleteObject(Bitmap* bitmap);
struct BitmapDeleter {
    void operator()(Bitmap* bitmap) const { DeleteObject(bitmap); }
};
using OwnedBitmap = Owner<Bitmap, BitmapDeleter>;

// --- pens, brushes, fonts ---------------------------------------------------

Pen* GetStockPen(StockObject which);
Brush* GetStockBrush(StockObject which);
// The colour a brush paints with; false for the null brush (paint nothing), as
// window code needs when a dialog answers a colour message with a brush.
bool GetBrushColor(Brush* brush, ColorRef* color);

// A font of the given character height in pixels (a negative value, as the
// program's height table holds it, matches the character height, which is the
// em size; a positive one the cell height, ascent plus descent; 0 means 13
// pixels character height) from the face of that family (Liberation Sans, and
// "arial" for it, from its known folders, any other through fontconfig). A
// face name ending in " bold" asks for the bold weight of the family before it. Weight 700 or more
// asks for bold too. Returns null when no face can be loaded.
Font* CreateFont(int height, int weight, const char* faceName);
bool DeleteObject(Font* font);
// The font used where none has been selected: the system font, 8 x 16 base units
// (Liberation Sans, 13 pixels character height). It is never deleted.
Font* GetSystemFont();
// The file the font was loaded from.
const char* FontFileName(Font* font);

Bitmap* SelectObject(Dc* dc, Bitmap* bitmap);
Font* SelectObject(Dc* dc, Font* font);
Pen* SelectObject(Dc* dc, Pen* pen);
Brush* SelectObject(Dc* dc, Brush* brush);

int SetBkMode(Dc* dc, int mode);
ColorRef SetTextColor(Dc* dc, ColorRef color);
ColorRef SetBkColor(Dc* dc, ColorRef color);

// --- drawing ----------------------------------------------------------------

// Copies use SRCCOPY (BLACKNESS and WHITENESS need no source). Only pixels
// inside the source surface are read; the destination pixels they would cover
// keep their colour. Sizes must be positive (no mirroring).
bool BitBlt(Dc* dst, int x, int y, int w, int h, Dc* src, int sx, int sy, uint32_t rop);
// Nearest neighbour: destination offset i takes source offset (i * sw) / w
// (rows alike), so an enlargement by a whole factor repeats pixels exactly.
bool StretchBlt(Dc* dst, int x, int y, int w, int h, Dc* src, int sx, int sy, int sw, int sh, uint32_t rop);
// A picture made at scale 1 resampled (filtered, premultiplied) to scale.
Surface Resampled(const Surface& picture, DeviceScale scale);
// Draws a picture of picture's size in logical units "over" the target at
// (x, y), resampled to the context's scale.
bool DrawOver(Dc* dc, int x, int y, const Surface& picture);
// The same for a picture of w x h logical units already made at the context's scale.
bool DrawOverScaled(Dc* dc, int x, int y, int w, int h, const Surface& scaled);
// WHITENESS or BLACKNESS; a negative width or height extends left or up.
bool PatBlt(Dc* dc, int x, int y, int w, int h, uint32_t rop);
// Fills the polygon with the selected brush and outlines it with the selected pen.
// The fill (even-odd) takes the pixels whose centres are inside; the outline is
// one pixel wide and includes both end points of every edge, so a rectangle
// from (0, 0) to (w, h) drawn with both covers (w + 1) x (h + 1) pixels.
bool Polygon(Dc* dc, const Point* points, int count);
// The same with corners between logical pixels, each put on the device pixel
// corner nearest to it (a whole logical position on the layout's grid), so
// that a curve drawn as many short edges is as smooth as the device allows.
bool Polygon(Dc* dc, const PointF* points, int count);
bool FillRect(Dc* dc, const Rect& r, ColorRef color);
// A frame thickness pixels wide inside r.
bool FrameRect(Dc* dc, const Rect& r, ColorRef color, int thickness);
// The ellipse inscribed in r, a ring of thickness pixels in outline round the
// fill, anti-aliased and drawn "over" the target (soft alpha on transparent
// surfaces).
bool Ellipse(Dc* dc, const Rect& r, ColorRef fill, ColorRef outline, int thickness);

// Shows an 8-bit indexed image (bits laid out as info describes: rows of
// biWidth bytes rounded up to 4, bottom-up for a positive biHeight) with its own
// colour table, stretched from the source rectangle to the destination
// rectangle. Source coordinates count from the bottom-left of the image, as
// device-independent images do (a top-down image, negative biHeight, counts
// from the top). Nearest neighbour like StretchBlt; 1:1 is a plain table
// lookup. Only image pixels are read, and when biSizeImage is set only the
// rows it holds. Returns the number of destination rows drawn (0 also when
// nothing was visible), 0 on bad input: null bits or info, a header size other
// than 40, a bit count other than 8, compression, sizes that are not positive.
int StretchDIBits(Dc* dc, int xDst, int yDst, int wDst, int hDst, int xSrc, int ySrc, int wSrc, int hSrc,
                  const void* bits, const DibInfo* info, uint32_t usage, uint32_t rop);
// Copies part of an 8-bit indexed image 1:1. startScan and numScans say which
// rows of the image bits holds (counted from the bottom); ySrc counts from the
// bottom too. Rows of the source rectangle that bits does not hold are not
// drawn. Returns the number of rows drawn, 0 on bad input as StretchDIBits.
int SetDIBitsToDevice(Dc* dc, int xDst, int yDst, int w, int h, int xSrc, int ySrc, unsigned startScan,
                      unsigned numScans, const void* bits, const DibInfo* info, uint32_t usage);
// Copies several parts of one 8-bit indexed image 1:1, its colour table read
// once: each part, a rectangle of image pixels counted from the image's
// top-left corner whatever its row order, goes to (x + left, y + top). Returns
// the number of rows drawn, 0 on bad input as StretchDIBits.
int DrawDibParts(Dc* dc, int x, int y, const void* bits, const DibInfo* info, const std::vector<Rect>& parts);

// Text, UTF-8 (a byte that starts no valid sequence is taken as Latin-1), in
// the selected font and text colour, anti-aliased and drawn "over" the target.
// With OPAQUE the cell of each line is filled with the background colour
// first. Lines are the font's cell height apart; "&" has no special meaning.
enum DrawTextFlags : uint32_t {
    DT_LEFT = 0x0,
    DT_CENTER = 0x1,
    DT_VCENTER = 0x4,
    DT_WORDBREAK = 0x10,
    DT_SINGLELINE = 0x20,
    DT_CALCRECT = 0x400,
};
// Draws text in r, clipped to r. DT_WORDBREAK wraps at spaces to r's width (a
// longer word keeps a line of its own); '\n' breaks lines unless DT_SINGLELINE.
// DT_VCENTER centres a single line vertically. With DT_CALCRECT only measures:
// r's right and bottom are set to bound the text. Returns the height of the
// text (with DT_VCENTER, from r's top to the bottom of the text).
int DrawText(Dc* dc, const char* text, Rect* r, uint32_t flags);
// DrawText for a box that must show the whole text: when it does not fit r in
// the selected font (a line wider than r, or more lines than r holds; a box
// lower than two lines holds one), it is drawn in the largest smaller size of
// the same face at which it fits, down to 8 pixels.
int DrawTextFitted(Dc* dc, const char* text, Rect* r, uint32_t flags);
// Tests watch what text drawing does: every DrawText or DrawTextFitted that
// draws reports its text, the rectangle it was given, the box its lines take
// (in the same coordinates) and the distance between its lines.
struct TextDrawRecord {
    std::string text;
    Rect bounds;
    Rect extent;
    int lineHeight;
};
void SetTextDrawObserver(std::function<void(const TextDrawRecord&)> observer);
// (x, y) is the top-left corner of the text's cell.
bool TextOut(Dc* dc, int x, int y, const char* text);
// Width and height of one line of text in the selected font.
Point MeasureText(Dc* dc, const char* text);
// The selected font's cell: height = ascent + descent, the distance between lines.
struct TextMetrics {
    int tmHeight = 0;
    int tmAscent = 0;
    int tmDescent = 0;
};
bool GetTextMetrics(Dc* dc, TextMetrics* metrics);

// Live object counts, for tests that check nothing is left behind. Stock
// objects and the system font are not counted.
struct ObjectCounts {
    int dcs = 0;
    int bitmaps = 0;
    int fonts = 0;
    friend bool operator==(const ObjectCounts&, const ObjectCounts&) = default;
};
ObjectCounts LiveObjects();

}  // namespace plat

#include "resources/picture_bombs.h"

#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

namespace {

using Bytes = std::vector<uint8_t>;

bool Write(const std::string& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

bool WriteText(const std::string& path, const std::string& text) {
    return Write(path, Bytes(text.begin(), text.end()));
}

void Be32(Bytes& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}
void Le16(Bytes& out, uint32_t v) {
    out.push_back(v & 0xFF);
    out.push_back((v >> 8) & 0xFF);
}
void Le32(Bytes& out, uint32_t v) {
    Le16(out, v & 0xFFFF);
    Le16(out, v >> 16);
}

// A small JPEG made by ImageMagick, its frame header then set to claim width x height.
bool JpegClaiming(const std::string& path, const std::string& im, int width, int height) {
    if (std::system((im + " -size 16x16 xc:white -quality 50 '" + path + "'").c_str()) != 0) return false;
    std::ifstream in(path, std::ios::binary);
    Bytes jpeg{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    for (size_t at = 2; at + 9 < jpeg.size(); at += 2 + (jpeg[at + 2] << 8 | jpeg[at + 3])) {
        if (jpeg[at] != 0xFF) return false;
        if (jpeg[at + 1] >= 0xC0 && jpeg[at + 1] <= 0xC2) {  // a frame header: precision, height, width
            jpeg[at + 5] = static_cast<uint8_t>(height >> 8);
            jpeg[at + 6] = height & 0xFF;
            jpeg[at + 7] = static_cast<uint8_t>(width >> 8);
            jpeg[at + 8] = width & 0xFF;
            return Write(path, jpeg);
        }
    }
    return false;
}

void PngChunk(Bytes& png, const char* type, const Bytes& data) {
    Be32(png, static_cast<uint32_t>(data.size()));
    size_t start = png.size();
    png.insert(png.end(), type, type + 4);
    png.insert(png.end(), data.begin(), data.end());
    Be32(png, static_cast<uint32_t>(crc32(0, png.data() + start, static_cast<uInt>(png.size() - start))));
}

// A whole, valid PNG of white, one bit a pixel: a few kilobytes that decode to
// a picture of width x height.
bool WhitePng(const std::string& path, uint32_t width, uint32_t height) {
    Bytes header;
    Be32(header, width);
    Be32(header, height);
    header.insert(header.end(), {1, 0, 0, 0, 0});  // one bit of grey, no interlacing
    Bytes row(1 + (width + 7) / 8, 0xFF), data(1 << 16);
    row[0] = 0;  // no filter
    Bytes compressed;
    z_stream z{};
    deflateInit(&z, Z_BEST_COMPRESSION);
    for (uint32_t y = 0; y <= height; ++y) {
        z.next_in = y < height ? row.data() : nullptr;
        z.avail_in = y < height ? static_cast<uInt>(row.size()) : 0;
        int flush = y < height ? Z_NO_FLUSH : Z_FINISH;
        do {
            z.next_out = data.data();
            z.avail_out = static_cast<uInt>(data.size());
            deflate(&z, flush);
            compressed.insert(compressed.end(), data.data(), data.data() + data.size() - z.avail_out);
        } while (z.avail_out == 0);
    }
    deflateEnd(&z);
    Bytes png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    PngChunk(png, "IHDR", header);
    PngChunk(png, "IDAT", compressed);
    PngChunk(png, "IEND", {});
    return Write(path, png);
}

// A lossless WebP of one colour: every prefix code has a single symbol, so its
// pixels take no bits at all and a few bytes stand for width x height of them.
bool OneColourWebp(const std::string& path, uint32_t width, uint32_t height) {
    std::vector<int> bits;
    auto put = [&bits](uint32_t value, int count) {
        for (int i = 0; i < count; ++i) bits.push_back((value >> i) & 1);
    };
    put(0x2F, 8);
    put(width - 1, 14);
    put(height - 1, 14);
    put(0, 1);  // no alpha
    put(0, 3);  // version 0
    put(0, 1);  // no transform
    put(0, 1);  // no colour cache
    put(0, 1);  // no meta prefix codes
    for (int code = 0; code < 5; ++code) {  // green, red, blue, alpha, distance: symbol 0 alone
        put(1, 1);  // a simple code
        put(0, 1);  // of one symbol
        put(0, 1);  // one bit wide
        put(0, 1);  // the symbol 0
    }
    Bytes payload((bits.size() + 7) / 8 + 1, 0);  // padded to an even length
    for (size_t i = 0; i < bits.size(); ++i) payload[i / 8] |= static_cast<uint8_t>(bits[i] << (i % 8));
    if (payload.size() % 2) payload.push_back(0);
    Bytes webp{'R', 'I', 'F', 'F'};
    Le32(webp, static_cast<uint32_t>(4 + 8 + payload.size()));
    webp.insert(webp.end(), {'W', 'E', 'B', 'P', 'V', 'P', '8', 'L'});
    Le32(webp, static_cast<uint32_t>(payload.size()));
    webp.insert(webp.end(), payload.begin(), payload.end());
    return Write(path, webp);
}

// A TIFF header claiming a picture of width x height, one bit a pixel, whose
// pixels are cut short after sixteen bytes.
bool TiffClaiming(const std::string& path, uint32_t width, uint32_t height) {
    struct Entry {
        uint16_t tag, type;
        uint32_t value;
    };
    const Entry entries[] = {{256, 4, width}, {257, 4, height}, {258, 3, 1},  {259, 3, 1},  {262, 3, 1},
                             {273, 4, 0},     {277, 3, 1},      {278, 4, height}, {279, 4, 16}, {284, 3, 1}};
    const uint32_t count = sizeof entries / sizeof entries[0], pixelsAt = 8 + 2 + count * 12 + 4;
    Bytes tiff{'I', 'I', 42, 0};
    Le32(tiff, 8);
    Le16(tiff, count);
    for (const Entry& e : entries) {
        Le16(tiff, e.tag);
        Le16(tiff, e.type);
        Le32(tiff, 1);
        Le32(tiff, e.tag == 273 ? pixelsAt : e.value);
    }
    Le32(tiff, 0);
    tiff.resize(tiff.size() + 16, 0);
    return Write(path, tiff);
}

const char* const kSvgStart =
    "<svg xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink' width='660' height='460'>";

// 512 squares, each blurred four times over a filter region twenty times its size.
std::string BlurSvg() {
    std::string svg = std::string(kSvgStart) + "<filter id='b' x='-10' y='-10' width='20' height='20'>";
    for (int i = 0; i < 4; ++i) svg += "<feGaussianBlur stdDeviation='300'/>";
    svg += "</filter><g id='g'>";
    for (int i = 0; i < 8; ++i)
        svg += "<rect x='" + std::to_string(10 + 80 * i) + "' y='10' width='60' height='60' filter='url(#b)'/>";
    svg += "</g><g id='h'>";
    for (int i = 0; i < 8; ++i) svg += "<use xlink:href='#g'/>";
    svg += "</g>";
    for (int i = 0; i < 8; ++i) svg += "<use xlink:href='#h'/>";
    return svg + "</svg>\n";
}

// A dashed circle used 8 times in each of five nested groups: 32,768 circles of
// about 2,500 dashes each.
std::string NestedUseSvg() {
    std::string svg = std::string(kSvgStart) +
                      "<defs><circle id='u0' cx='330' cy='230' r='200' fill='none' stroke='black' "
                      "stroke-dasharray='0.5'/>";
    for (int level = 1; level <= 5; ++level) {
        svg += "<g id='u" + std::to_string(level) + "'>";
        for (int i = 0; i < 8; ++i) svg += "<use xlink:href='#u" + std::to_string(level - 1) + "'/>";
        svg += "</g>";
    }
    return svg + "</defs><use xlink:href='#u5'/></svg>\n";
}

std::string ManyRectsSvg(int count) {
    std::string svg = kSvgStart;
    for (int i = 0; i < count; ++i)
        svg += "<rect x='" + std::to_string(i % 650) + "' y='" + std::to_string(i / 650 % 450) +
               "' width='3' height='3' fill='none' stroke='black'/>";
    return svg + "</svg>\n";
}

}  // namespace

const std::vector<PICTURE_BOMB> kPictureBombs = {
    {"JpegClaiming65000Square", "huge.jpg", "too large", "65000 x 65000",
     [](const std::string& path, const std::string& im) { return JpegClaiming(path, im, 65000, 65000); }},
    {"WholePngOf20000Square", "huge.png", "too large", "20000 x 20000",
     [](const std::string& path, const std::string&) { return WhitePng(path, 20000, 20000); }},
    {"WebpClaiming16383Square", "huge.webp", "too large", "16383 x 16383",
     [](const std::string& path, const std::string&) { return OneColourWebp(path, 16383, 16383); }},
    {"TiffClaiming60000Square", "huge.tiff", "too large", "60000 x 60000",
     [](const std::string& path, const std::string&) { return TiffClaiming(path, 60000, 60000); }},
    // A small picture followed by a hundred megabytes of nothing (a sparse file).
    {"FileOver100MB", "heavy.png", "too large", "100 MB",
     [](const std::string& path, const std::string&) {
         return WhitePng(path, 64, 64) && truncate(path.c_str(), 101'000'000) == 0;
     }},
    {"SvgOfLargeBlurs", "blur.svg", "too complicated", "",
     [](const std::string& path, const std::string&) { return WriteText(path, BlurSvg()); }},
    {"SvgOfNestedUses", "uses.svg", "too complicated", "",
     [](const std::string& path, const std::string&) { return WriteText(path, NestedUseSvg()); }},
    {"SvgOf300000Rectangles", "rects.svg", "too complicated", "",
     [](const std::string& path, const std::string&) { return WriteText(path, ManyRectsSvg(300000)); }},
    {"Fifo", "fifo.png", "a device, a pipe", "",
     [](const std::string& path, const std::string&) { return mkfifo(path.c_str(), 0644) == 0; }},
    {"LinkToDevZero", "zero.svg", "a device, a pipe", "",
     [](const std::string& path, const std::string&) { return symlink("/dev/zero", path.c_str()) == 0; }},
};

/*
 * Turns an image into the bytes of a bitmap file in memory and writes them out at the end. The
 * 24-bit writer copies the pixels as they are; the 8-bit writer first calls Quantize, which keeps
 * every colour if the table has room and otherwise merges them by a median cut. Both start with
 * PutHeaders, whose offsets and sizes must agree with the table and rows appended after it. A file
 * that cannot be created or fully written ends in an exception.
 */
#include "common/dib_writer.h"
#include "common/little_endian.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <stdexcept>

namespace resgen {

namespace {

// A distinct colour and the number of pixels that have it.
struct WeightedColor {
    uint32_t rgb;
    uint64_t count;
};

// Channel 0 is red, 1 green and 2 blue: for 0x8A5CC9, channel 1 shifts by 8 and gives 0x5C.
int Channel(uint32_t rgb, int c) { return (rgb >> (16 - 8 * c)) & 0xFF; }

// A box of the median cut: a run of colours, and the channel it spreads most on.
struct Box {
    // A half-open range of the colour vector that all boxes share.
    size_t begin;
    size_t end;
    // Gives the widest range of values among the three channels. On a tie the earlier channel
    // stays. best starts at -1 so that a box of one colour, with spread 0, still sets channel.
    int Spread(const std::vector<WeightedColor>& colors, int* channel) const {
        int best = -1;
        for (int c = 0; c < 3; ++c) {
            int lo = 255, hi = 0;
            for (size_t i = begin; i < end; ++i) {
                lo = std::min(lo, Channel(colors[i].rgb, c));
                hi = std::max(hi, Channel(colors[i].rgb, c));
            }
            if (hi - lo > best) {
                best = hi - lo;
                *channel = c;
            }
        }
        return best;
    }
};

// The mean weighted by pixel counts, rounded to nearest by adding half the total. One pixel of 10
// and three of 21 give (73 + 2) / 4 = 18. The box must not be empty, or the division fails.
uint32_t MeanColor(const std::vector<WeightedColor>& colors, const Box& box) {
    uint64_t sum[3] = {0, 0, 0}, total = 0;
    for (size_t i = box.begin; i < box.end; ++i) {
        for (int c = 0; c < 3; ++c) sum[c] += Channel(colors[i].rgb, c) * colors[i].count;
        total += colors[i].count;
    }
    uint32_t rgb = 0;
    for (int c = 0; c < 3; ++c) rgb = (rgb << 8) | static_cast<uint32_t>((sum[c] + total / 2) / total);
    return rgb;
}

// Takes the colours by value because it reorders them. The boxes always cover the whole vector
// without overlapping.
std::vector<uint32_t> MedianCut(std::vector<WeightedColor> colors, size_t wanted) {
    std::vector<Box> boxes{{0, colors.size()}};
    while (boxes.size() < wanted) {
        // Split the box with the widest spread, weighted by how much of the picture it covers.
        size_t pick = boxes.size();
        double score = 0;
        int channel = 0;
        for (size_t b = 0; b < boxes.size(); ++b) {
            // A single colour cannot be split.
            if (boxes[b].end - boxes[b].begin < 2) continue;
            int c = 0;
            int spread = boxes[b].Spread(colors, &c);
            uint64_t weight = 0;
            for (size_t i = boxes[b].begin; i < boxes[b].end; ++i) weight += colors[i].count;
            // The root softens the weight, so that a large flat area does not take all the splits:
            // spread 40 over 100 pixels scores 400 and beats spread 10 over 900 pixels, which
            // scores 300.
            double s = spread * std::sqrt(static_cast<double>(weight));
            if (spread > 0 && s > score) {
                score = s;
                pick = b;
                channel = c;
            }
        }
        // No box can be split further, so the palette stays smaller than wanted.
        if (pick == boxes.size()) break;
        Box box = boxes[pick];
        // Only this box's range is sorted, which leaves the other boxes valid. Equal channel
        // values are ordered by the whole colour, so the result does not depend on the sort.
        std::sort(colors.begin() + box.begin, colors.begin() + box.end, [channel](const auto& a, const auto& b) {
            int ca = Channel(a.rgb, channel), cb = Channel(b.rgb, channel);
            return ca != cb ? ca < cb : a.rgb < b.rgb;
        });
        uint64_t weight = 0, half = 0;
        for (size_t i = box.begin; i < box.end; ++i) weight += colors[i].count;
        size_t split = box.begin + 1;
        // Cuts where half the pixels are reached. Stopping before the last colour keeps both parts
        // non-empty: counts 1, 1, 6 never reach half in the loop, and the split falls before the
        // 6.
        for (size_t i = box.begin; i < box.end - 1; ++i) {
            half += colors[i].count;
            split = i + 1;
            if (half * 2 >= weight) break;
        }
        boxes[pick] = {box.begin, split};
        boxes.push_back({split, box.end});
    }
    std::vector<uint32_t> palette;
    for (const Box& b : boxes) palette.push_back(MeanColor(colors, b));
    return palette;
}

// Squared distance; the root is not needed, since distances are only compared.
int Distance(uint32_t a, uint32_t b) {
    int d = 0;
    for (int c = 0; c < 3; ++c) {
        int x = Channel(a, c) - Channel(b, c);
        d += x * x;
    }
    return d;
}

}  // namespace

void WriteFileBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) throw std::runtime_error("cannot create " + path);
    size_t written = std::fwrite(bytes.data(), 1, bytes.size(), f);
    // Closing comes first in the test, so the file is closed even after a short write. Its result
    // counts because buffered bytes may fail only then.
    if (std::fclose(f) != 0 || written != bytes.size()) throw std::runtime_error("cannot write " + path);
}

IndexedImage Quantize(Image& image, const std::vector<uint32_t>& reserved) {
    // An ordered map, so the same picture always gives the same table.
    std::map<uint32_t, uint64_t> histogram;
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x) ++histogram[image.Rgb(x, y)];

    IndexedImage out;
    // Reserved colours go in first and unmerged; repeats take no second entry.
    for (uint32_t c : reserved)
        if (std::find(out.palette.begin(), out.palette.end(), c) == out.palette.end()) out.palette.push_back(c);
    std::vector<WeightedColor> others;
    for (auto [rgb, count] : histogram)
        if (std::find(out.palette.begin(), out.palette.end(), rgb) == out.palette.end()) others.push_back({rgb, count});
    size_t room = 256 - out.palette.size();
    if (others.size() <= room) {
        for (const auto& w : others) out.palette.push_back(w.rgb);
    } else {
        for (uint32_t c : MedianCut(others, room)) out.palette.push_back(c);
    }

    // Worked out once for each distinct colour, not for each pixel. A colour that is in the table
    // has distance 0 and maps to itself; on a tie the earlier entry wins, so reserved colours go
    // before merged ones.
    std::map<uint32_t, uint8_t> nearest;
    for (auto [rgb, count] : histogram) {
        (void)count;
        size_t best = 0;
        for (size_t i = 1; i < out.palette.size(); ++i)
            if (Distance(rgb, out.palette[i]) < Distance(rgb, out.palette[best])) best = i;
        nearest[rgb] = static_cast<uint8_t>(best);
    }
    out.indices.reserve(static_cast<size_t>(image.Width()) * image.Height());
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x) out.indices.push_back(nearest[image.Rgb(x, y)]);
    return out;
}

namespace {

void PutHeaders(std::vector<uint8_t>& out, int width, int height, int bits, uint32_t colors, uint32_t imageSize) {
    // The pixels follow the 14-byte file header, the 40-byte info header and four bytes per table
    // entry: 54 without a table, 1078 with 256 colours.
    uint32_t offBits = 14 + 40 + colors * 4;
    out.push_back('B');
    out.push_back('M');
    PutLe32(out, offBits + imageSize);
    PutLe32(out, 0);
    PutLe32(out, offBits);
    PutLe32(out, 40);
    PutLe32(out, width);
    // A positive height means rows stored bottom-up, which is why both writers loop from h - 1
    // down to 0.
    PutLe32(out, height);
    PutLe16(out, 1);
    PutLe16(out, bits);
    PutLe32(out, 0);
    PutLe32(out, imageSize);
    PutLe32(out, 2835);
    PutLe32(out, 2835);
    PutLe32(out, colors);
    PutLe32(out, 0);
}

}  // namespace

void WriteBmp24(const std::string& path, Image& image) {
    int w = image.Width(), h = image.Height();
    // Rounded up to a multiple of four: 5 pixels take 15 bytes and are stored in 16.
    uint32_t stride = (w * 3 + 3) / 4 * 4;
    std::vector<uint8_t> out;
    PutHeaders(out, w, h, 24, 0, stride * h);
    for (int y = h - 1; y >= 0; --y) {
        size_t start = out.size();
        for (int x = 0; x < w; ++x) {
            uint32_t rgb = image.Rgb(x, y);
            // The file wants blue first, then green and red.
            out.push_back(rgb & 0xFF);
            out.push_back((rgb >> 8) & 0xFF);
            out.push_back((rgb >> 16) & 0xFF);
        }
        out.resize(start + stride, 0);
    }
    WriteFileBytes(path, out);
}

void WriteBmp8(const std::string& path, Image& image, const std::vector<uint32_t>& reserved) {
    IndexedImage indexed = Quantize(image, reserved);
    int w = image.Width(), h = image.Height();
    uint32_t stride = (w + 3) / 4 * 4;
    std::vector<uint8_t> out;
    // A full table of 256 entries, so that every reader finds the colours where it looks.
    indexed.palette.resize(256, 0);
    PutHeaders(out, w, h, 8, 256, stride * h);
    for (uint32_t c : indexed.palette) {
        out.push_back(c & 0xFF);
        out.push_back((c >> 8) & 0xFF);
        out.push_back((c >> 16) & 0xFF);
        out.push_back(0);
    }
    for (int y = h - 1; y >= 0; --y) {
        size_t start = out.size();
        out.insert(out.end(), indexed.indices.begin() + static_cast<size_t>(y) * w,
                   indexed.indices.begin() + static_cast<size_t>(y + 1) * w);
        // Fills the row with zeros up to the stride.
        out.resize(start + stride, 0);
    }
    WriteFileBytes(path, out);
}

}  // namespace resgen

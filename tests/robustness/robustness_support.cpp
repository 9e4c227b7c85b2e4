/*
 * Works out from page files and their line drawing alone what a canvas should hold, so that tests
 * can compare the program's pixels with an independent answer. ReadBytes supplies the file to
 * LineMask or SavedPixels, which return an empty vector when its header or size does not fit. The
 * mask then drives CanvasFault, RegionOf and PixelsAfterFills, which index it bottom row first.
 * Separately, a print device accepts jobs without output and counts those that end.
 */
#include "robustness_support.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace robust {
namespace {

constexpr size_t kPixels = size_t{PAGE_WIDTH} * PAGE_HEIGHT;
constexpr size_t kSavedHeader = 14 + 40 + 1024;

// Does no bounds check, so callers test the file size first. The top byte is widened before its
// shift because 128 or more shifted by 24 does not fit an int.
uint32_t U32(const std::vector<uint8_t>& b, size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (uint32_t{b[at + 3]} << 24);
}
uint16_t U16(const std::vector<uint8_t>& b, size_t at) { return static_cast<uint16_t>(b[at] | (b[at + 1] << 8)); }

class AcceptingDevice final : public plat::PrintDevice {
public:
    explicit AcceptingDevice(int* nEnded) : nEnded_(nEnded) {}
    int PageWidth() const override { return 170; }
    int PageHeight() const override { return 220; }
    // The pump's answer is the result, here and in EndPage, so a false from it reaches the caller.
    bool StartDocument(const std::string&, const plat::JobPump& pump) override { return pump(); }
    bool StartPage() override { return true; }
    bool EndPage(const plat::Surface&, const plat::JobPump& pump) override { return pump(); }
    bool EndDocument(const plat::JobPump&) override {
        ++*nEnded_;
        return true;
    }
    void Abandon() override {}

private:
    // Points into the AcceptingPrintSystem that opened the device, which must outlive it. Abandon
    // leaves the count alone.
    int* nEnded_;
};

}  // namespace

std::vector<uint8_t> ReadBytes(const std::string& path) {
    if (!std::filesystem::is_regular_file(path)) return {};
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::vector<uint8_t> LineMask(const std::vector<uint8_t>& f) {
    if (f.size() < 62 || f[0] != 'T' || f[1] != 'P' || U16(f, 28) != 1 || U32(f, 18) != PAGE_WIDTH ||
        U32(f, 22) != PAGE_HEIGHT)
        return {};
    // Rows are padded to whole four-byte units: 660 pixels need 83 bytes and take 84.
    const size_t nRowBytes = (PAGE_WIDTH + 31) / 32 * 4;
    const size_t nOff = U32(f, 10);
    if (nOff + nRowBytes * PAGE_HEIGHT > f.size()) return {};
    std::vector<uint8_t> mask(kPixels);
    for (size_t row = 0; row < PAGE_HEIGHT; ++row)
        for (size_t x = 0; x < PAGE_WIDTH; ++x) {
            uint8_t bits = f[nOff + row * nRowBytes + x / 8];
            // The leftmost pixel is the highest bit and a clear bit is a line, so x = 10 reads
            // byte 1 shifted right by 5.
            mask[row * PAGE_WIDTH + x] = ((bits >> (7 - x % 8)) & 1) ? 0 : 1;
        }
    return mask;
}

std::string CanvasFault(const uint8_t* p, const std::vector<uint8_t>& mask) {
    for (size_t i = 0; i < kPixels; ++i) {
        // Needs a mask of kPixels entries; an empty one from LineMask must be caught by the
        // caller.
        bool bBad = p[i] > 225 || (p[i] == 0) != (mask[i] == 1);
        if (!bBad) continue;
        int x = static_cast<int>(i % PAGE_WIDTH), y = PAGE_HEIGHT - 1 - static_cast<int>(i / PAGE_WIDTH);
        return "pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") holds " + std::to_string(p[i]) +
               (mask[i] ? " on a line" : " off the lines");
    }
    return {};
}

std::vector<uint8_t> SavedPixels(const std::vector<uint8_t>& f) {
    if (f.size() != kSavedHeader + kPixels || f[0] != 'T' || f[1] != 'P' || U32(f, 2) != f.size() ||
        U32(f, 10) != kSavedHeader || U16(f, 28) != 8 || U32(f, 34) != kPixels)
        return {};
    return std::vector<uint8_t>(f.begin() + kSavedHeader, f.end());
}

std::vector<std::pair<int, int>> RegionOf(const std::vector<uint8_t>& lineMask, int x, int y) {
    if (lineMask[CanvasIndex(x, y)]) return {};
    std::vector<bool> seen(kPixels);
    std::vector<std::pair<int, int>> region{{x, y}};
    seen[CanvasIndex(x, y)] = true;
    // The result doubles as the breadth-first queue, which gives the nearest-first order. The
    // point is copied out because push_back may move the storage.
    for (size_t next = 0; next < region.size(); ++next) {
        const auto [px, py] = region[next];
        for (const auto& [nx, ny] : {std::pair{px, py - 1}, {px, py + 1}, {px - 1, py}, {px + 1, py}}) {
            if (nx < 0 || ny < 0 || nx >= PAGE_WIDTH || ny >= PAGE_HEIGHT) continue;
            const size_t i = CanvasIndex(nx, ny);
            if (lineMask[i] || seen[i]) continue;
            // Marked when queued, not when visited, so a point reached from two neighbours is
            // added once.
            seen[i] = true;
            region.push_back({nx, ny});
        }
    }
    return region;
}

std::vector<uint8_t> PixelsAfterFills(const std::vector<uint8_t>& mask, const std::vector<PageFill>& fills) {
    std::vector<uint8_t> pixels(kPixels);
    for (size_t i = 0; i < kPixels; ++i) pixels[i] = mask[i] ? 0 : 225;
    for (const PageFill& fill : fills) {
        // Searches the mask rather than the pixels, so earlier colours never bound a later fill
        // and the last fill of a region wins.
        const std::vector<std::pair<int, int>> region = RegionOf(mask, fill.x, fill.y);
        if (region.size() < 2) continue;
        for (const auto& [x, y] : region) pixels[CanvasIndex(x, y)] = fill.colour;
    }
    return pixels;
}

std::unique_ptr<plat::PrintDevice> AcceptingPrintSystem::Open(const std::string&) {
    return std::make_unique<AcceptingDevice>(&nJobsEnded);
}

}  // namespace robust

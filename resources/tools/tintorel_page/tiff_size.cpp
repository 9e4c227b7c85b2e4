/*
 * Walks the entries of a TIFF's first directory and picks out the width and height. ReadTiffSize
 * takes byte order and layout from the header, then does its further reads through TiffBytes,
 * which fails rather than run past the bytes.
 */
#include "tools/tintorel_page/tiff_size.h"

namespace tpage {

namespace {

constexpr uint16_t kImageWidth = 256, kImageLength = 257;
constexpr uint16_t kShort = 3, kLong = 4, kLong8 = 16;

// Reads the header's numbers in the file's own byte order, refusing to read past its end.
class TiffBytes {
public:
    explicit TiffBytes(const std::vector<uint8_t>& bytes) : bytes_(bytes) {}
    bool bigEndian = false;
    bool Get(uint64_t at, int size, uint64_t& value) const {
        if (at > bytes_.size() || bytes_.size() - at < static_cast<uint64_t>(size)) return false;
        value = 0;
        // Big-endian 01 00: byte 1 goes in at shift 0 and byte 0 at shift 8, giving 256.
        for (int i = 0; i < size; ++i) value |= uint64_t{bytes_[at + (bigEndian ? size - 1 - i : i)]} << (8 * i);
        return true;
    }

private:
    const std::vector<uint8_t>& bytes_;
};

}  // namespace

bool ReadTiffSize(const std::vector<uint8_t>& bytes, uint64_t& width, uint64_t& height) {
    if (bytes.size() < 8 || bytes[0] != bytes[1] || (bytes[0] != 'I' && bytes[0] != 'M')) return false;
    TiffBytes in(bytes);
    in.bigEndian = bytes[0] == 'M';
    uint64_t version = 0, first = 0, count = 0;
    in.Get(2, 2, version);
    // The classic layout, and BigTIFF's with offsets and counts of eight bytes.
    bool big = version == 43;
    if (version != 42 && !big) return false;
    // An entry is tag, type, count and value: 2+2+4+4 = 12 bytes, or 2+2+8+8 = 20.
    const int offsetSize = big ? 8 : 4, countSize = big ? 8 : 2, entrySize = big ? 20 : 12;
    if (!in.Get(big ? 8 : 4, offsetSize, first) || !in.Get(first, countSize, count)) return false;
    width = height = 0;
    for (uint64_t i = 0; i < count; ++i) {
        uint64_t at = first + countSize + i * entrySize, tag = 0, type = 0, value = 0;
        // Ends the loop at the end of the bytes, however large a count the file claims.
        if (!in.Get(at, 2, tag) || !in.Get(at + 2, 2, type)) break;
        int size = type == kShort ? 2 : type == kLong ? 4 : type == kLong8 ? 8 : 0;
        // A short fills only the first bytes of its value field, so just its own size is read.
        if (size == 0 || !in.Get(at + 4 + offsetSize, size, value)) continue;
        if (tag == kImageWidth) width = value;
        if (tag == kImageLength) height = value;
    }
    return width > 0 && height > 0;
}

}  // namespace tpage

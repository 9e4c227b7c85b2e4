#include "tools/tintorel_page/png_end.h"

#include <cstring>

namespace tpage {

bool HasPngEnd(const std::vector<uint8_t>& bytes) {
    // After the eight bytes of the signature, each chunk: its data's length
    // (four bytes, most significant first), its type, the data, a checksum.
    constexpr size_t kSignature = 8, kFrame = 12;
    size_t at = kSignature;
    while (bytes.size() >= kFrame && at <= bytes.size() - kFrame) {
        uint64_t length = uint64_t{bytes[at]} << 24 | bytes[at + 1] << 16 | bytes[at + 2] << 8 | bytes[at + 3];
        if (std::memcmp(&bytes[at + 4], "IEND", 4) == 0) return true;
        if (length > bytes.size() - at - kFrame) return false;
        at += kFrame + length;
    }
    return false;
}

}  // namespace tpage

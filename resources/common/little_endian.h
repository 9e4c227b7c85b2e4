#pragma once
// Numbers appended to a file's bytes in little-endian order, as the bitmap,
// icon, wave and pack files the generators write all store them.

#include <cstdint>
#include <vector>

namespace resgen {

inline void PutLe16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(v & 0xFF);
    out.push_back((v >> 8) & 0xFF);
}

inline void PutLe32(std::vector<uint8_t>& out, uint32_t v) {
    PutLe16(out, v & 0xFFFF);
    PutLe16(out, v >> 16);
}

}  // namespace resgen

#pragma once
// Layout of the resource pack that the build links into the program. All
// numbers are little-endian.
//
//   header:  "TPAK", version (u32), entry count (u32)
//   entries: count records of kEntrySize bytes:
//            type (8 bytes, zero-padded), name (28 bytes, zero-padded, empty
//            for a numbered entry), number (i32, -1 for a named entry),
//            offset of the data from the pack start (u32), size (u32)
//   data:    the entries' bytes, each starting on a 4-byte boundary

#include <cstddef>
#include <cstdint>

namespace plat::pack {

inline constexpr char kMagic[4] = {'T', 'P', 'A', 'K'};
inline constexpr uint32_t kVersion = 1;
inline constexpr size_t kHeaderSize = 12;
inline constexpr size_t kTypeSize = 8;
inline constexpr size_t kNameSize = 28;
inline constexpr size_t kEntrySize = kTypeSize + kNameSize + 12;

}  // namespace plat::pack

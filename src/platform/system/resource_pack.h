#pragma once
// Layout of the resource pack that the build links into the program. All
// numbers are little-endian.
//
//   header:  "TPAK", version (u32), entry count (u32)
//   entries: count records of kEntrySize bytes:
//            type (8 bytes, zero-padded), name (28 bytes, zero-padded, empty
//            for a numbered entry), language (8 bytes, zero-padded, empty for
//            the entry every language shares), number (i32, -1 for a named
//            entry), offset of the data from the pack start (u32), size (u32),
//            stored size (u32)
//   data:    the entries' bytes, each starting on a 4-byte boundary
//
// An entry whose stored size is less than its size is kept compressed (zlib's
// format) and is inflated the first time it is looked up. The packer
// compresses the entries of a language, which every language multiplies; the
// shared ones, which every start reads, are stored as they are.

#include <cstddef>
#include <cstdint>

namespace plat::pack {

inline constexpr char kMagic[4] = {'T', 'P', 'A', 'K'};
inline constexpr uint32_t kVersion = 3;
inline constexpr size_t kHeaderSize = 12;
inline constexpr size_t kTypeSize = 8;
inline constexpr size_t kNameSize = 28;
inline constexpr size_t kLanguageSize = 8;
inline constexpr size_t kEntrySize = kTypeSize + kNameSize + kLanguageSize + 16;

}  // namespace plat::pack

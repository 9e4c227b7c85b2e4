#pragma once
// Message catalogues made in the tests: the bytes of a .mo file holding the
// messages given, in either byte order.

#include <cstdint>
#include <string>
#include <vector>

struct MO_ENTRY {
    std::string original;  // "context\4msgid" or "msgid", "\0" before a plural
    std::string translation;
};

// Header, the table of originals, the table of translations, the strings.
inline std::vector<uint8_t> MoFile(std::vector<MO_ENTRY> entries, bool bigEndian = false) {
    entries.insert(entries.begin(), {"", "Content-Type: text/plain; charset=UTF-8\n"});
    std::vector<uint8_t> out;
    auto word = [&](size_t at, uint32_t v) {
        if (out.size() < at + 4) out.resize(at + 4);
        for (int i = 0; i < 4; ++i) out[at + (bigEndian ? 3 - i : i)] = static_cast<uint8_t>(v >> (8 * i));
    };
    const uint32_t n = static_cast<uint32_t>(entries.size());
    word(0, 0x950412DE);
    word(4, 0);
    word(8, n);
    word(12, 28);
    word(16, 28 + 8 * n);
    word(20, 0);
    word(24, 0);
    out.resize(28 + 16 * n);
    for (uint32_t table = 0; table < 2; ++table)
        for (uint32_t i = 0; i < n; ++i) {
            const std::string& s = table == 0 ? entries[i].original : entries[i].translation;
            word(28 + table * 8 * n + 8 * i, static_cast<uint32_t>(s.size()));
            word(28 + table * 8 * n + 8 * i + 4, static_cast<uint32_t>(out.size()));
            out.insert(out.end(), s.begin(), s.end());
            out.push_back(0);
        }
    return out;
}

#pragma once
// UTF-8, the program's text everywhere: writing a code point, and cutting a
// text short without splitting a character.

#include <cstddef>
#include <string>
#include <string_view>

namespace plat {

// Appends code point code to out as UTF-8.
inline void AppendUtf8(std::string& out, char32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// The length of the longest start of text that has at most nMax bytes and
// ends before a whole character (continuation bytes are 10xxxxxx).
inline size_t Utf8Prefix(std::string_view text, size_t nMax) {
    if (text.size() <= nMax) return text.size();
    while (nMax > 0 && (static_cast<unsigned char>(text[nMax]) & 0xC0) == 0x80) --nMax;
    return nMax;
}

}  // namespace plat

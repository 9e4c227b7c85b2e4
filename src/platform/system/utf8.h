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

// Whether text is whole UTF-8: every character in its shortest form, no
// surrogate, nothing past U+10FFFF, nothing cut off.
inline bool IsWholeUtf8(std::string_view text) {
    for (size_t i = 0; i < text.size();) {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        size_t n = 0;
        char32_t code = 0;
        if (lead < 0x80) {
            ++i;
            continue;
        } else if ((lead & 0xE0) == 0xC0) {
            n = 1;
            code = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            n = 2;
            code = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            n = 3;
            code = lead & 0x07;
        } else {
            return false;
        }
        if (i + n >= text.size()) return false;
        for (size_t k = 1; k <= n; ++k) {
            const unsigned char c = static_cast<unsigned char>(text[i + k]);
            if ((c & 0xC0) != 0x80) return false;
            code = (code << 6) | (c & 0x3F);
        }
        const char32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
        if (code < kLeast[n] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
        i += n + 1;
    }
    return true;
}

}  // namespace plat

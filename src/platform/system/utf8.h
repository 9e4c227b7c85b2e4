#pragma once
// UTF-8, the program's text everywhere: writing a code point, cutting a text
// short without splitting a character, and telling a character from bytes
// that make none.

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

// The length of the UTF-8 character that text starts with (in its shortest
// form, no surrogate, at most U+10FFFF); 0 when it starts with none.
inline size_t Utf8CharacterLength(std::string_view text) {
    if (text.empty()) return 0;
    const auto Byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = Byte(0);
    if (lead < 0x80) return 1;
    size_t n = 0;
    unsigned char low = 0x80, high = 0xBF;  // the second byte's bounds
    if (lead >= 0xC2 && lead <= 0xDF) {
        n = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        n = 3;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        n = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    if (text.size() < n || Byte(1) < low || Byte(1) > high) return 0;
    for (size_t i = 2; i < n; ++i)
        if ((Byte(i) & 0xC0) != 0x80) return 0;
    return n;
}

// Whether text is whole UTF-8: every character in its shortest form, no
// surrogate, nothing past U+10FFFF, nothing cut off.
inline bool IsWholeUtf8(std::string_view text) {
    for (size_t i = 0; i < text.size();) {
        const size_t n = Utf8CharacterLength(text.substr(i));
        if (n == 0) return false;
        i += n;
    }
    return true;
}

}  // namespace plat

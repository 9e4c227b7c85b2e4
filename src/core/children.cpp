/*
 * Checks children's names and turns them into folder paths, byte by byte. ChildFolderName checks
 * nothing itself: an empty name gives an empty folder name.
 */
#include "core/children.h"

#include <algorithm>

#include "platform/system/utf8.h"

namespace {

constexpr size_t kLongestName = 40;

bool IsPlainAscii(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

}  // namespace

bool ChildNameFits(std::string_view name) {
    if (!plat::IsWholeUtf8(name)) return false;
    if (std::any_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; }))
        return false;
    const auto characters = std::count_if(name.begin(), name.end(), [](char c) {
        // UTF-8 continuation bytes look like 10xxxxxx, so counting the others counts characters:
        // "Chloé" has six bytes but five characters.
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    });
    return static_cast<size_t>(characters) <= kLongestName;
}

std::string ChildFolderName(std::string_view name) {
    constexpr char kHex[] = "0123456789ABCDEF";
    std::string folder;
    for (char ch : name) {
        const unsigned char c = static_cast<unsigned char>(ch);
        if (IsPlainAscii(c) || c >= 0x80) {
            folder += ch;
        } else {
            // The percent sign is escaped too, which keeps names apart: "A b" gives "A%20b", while
            // "A%20b" gives "A%2520b".
            folder += '%';
            folder += kHex[c >> 4];
            folder += kHex[c & 0xF];
        }
    }
    return folder;
}

std::string ChildFolderPath(std::string_view name) { return std::string(CHILDREN_FOLDER) + "/" + ChildFolderName(name); }

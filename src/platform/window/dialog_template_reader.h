#pragma once
// Reads an in-memory dialog template: a DLGTEMPLATE header followed by its
// DLGITEMTEMPLATE entries, with the Win32 byte layout. Every field is
// little-endian; strings are zero-terminated UTF-16 (or 0xFFFF and a 16-bit
// ordinal); each entry starts on a 4-byte boundary from the template's start.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace plat {

struct DialogItemDesc {
    uint32_t style = 0;
    uint32_t exStyle = 0;
    int x = 0;
    int y = 0;
    int cx = 0;
    int cy = 0;
    int id = 0;
    std::string className;  // predefined class ordinals become "button", "static", ...
    std::string text;       // an ordinal text becomes "#n"
};

struct DialogDesc {
    uint32_t style = 0;
    uint32_t exStyle = 0;
    int x = 0;
    int y = 0;
    int cx = 0;
    int cy = 0;
    std::string menu;
    std::string className;
    std::string title;
    // Only with DS_SETFONT.
    int pointSize = 0;
    std::string faceName;
    std::vector<DialogItemDesc> items;
};

// Null template: nothing.
std::optional<DialogDesc> ReadDialogTemplate(const uint8_t* lpTemplate);

}  // namespace plat

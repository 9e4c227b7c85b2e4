#pragma once
// Every bitmap of the program by its resource name: its size, the kind of
// its file, and the drawing that makes it at any scale.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "art/artwork.h"
#include "common/image.h"

namespace art {

struct Picture {
    std::string name;
    int width = 0;  // logical units
    int height = 0;
    int bits = 8;        // of its bitmap file: 8 (with a colour table) or 24
    bool words = false;  // it carries words, and is drawn again for each language
    // Colours the file's table must hold exactly (a swatch's own colour).
    std::vector<uint32_t> reserved;
    std::function<void(resgen::Image&)> draw;
    // The ground whose origin the picture's own falls on, if it is cut from
    // one there (the panel for the intro's panel, the frame for its top band).
    const Ground* cutFrom = nullptr;
};

// In the order the bitmap list has them.
const std::vector<Picture>& Pictures();
// Null when name (as the resources spell it, in any case) is none of them.
const Picture* FindPicture(const std::string& name);

}  // namespace art

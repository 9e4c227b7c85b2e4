#pragma once
// Children sharing the program: each child's ring of pages lies in a folder of
// its own, children/NAME/ inside the folder of pages, made from the name so
// that any name stays inside it and two names never share one.

#include <string>
#include <string_view>

inline constexpr const char* CHILDREN_FOLDER = "children";

// A name a child can have: whole UTF-8, no control characters, at most 40
// characters (it stands under a picture).
bool ChildNameFits(std::string_view name);

// The folder's own name for a child's name: letters and digits of ASCII and
// every character beyond ASCII stay as they are; any other byte (a space, a
// slash, a dot, a percent sign) is written %XX in hexadecimal. So no name
// makes "." or "..", none reaches outside, and different names give different
// folders.
std::string ChildFolderName(std::string_view name);

// children/FOLDER, relative to the folder of pages.
std::string ChildFolderPath(std::string_view name);

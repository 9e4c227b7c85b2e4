#pragma once
// Files made to exhaust a picture reader, each small and written when the test
// runs: pictures that claim more pixels than a computer holds, drawings that
// take minutes to draw or more memory than a computer has, and names that are
// no files at all. The page tests and the page maker's benchmark share them.

#include <string>
#include <vector>

struct PICTURE_BOMB {
    const char* szName;
    const char* szFile;   // the file made in the folder, given to the page maker
    const char* szSays;   // words the page maker's message must hold
    const char* szAlso;   // and further words, "" for none
    // Makes the file at path; im is the ImageMagick command (magick or convert),
    // which makes the small JPEG the JPEG bomb starts from. False when it could not.
    bool (*pfnMake)(const std::string& path, const std::string& im);
};

extern const std::vector<PICTURE_BOMB> kPictureBombs;

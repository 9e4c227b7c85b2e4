#pragma once
// Where a font family's face lives on this machine. Only the drawing layer's
// own files include this header.

#include <string>
#include <vector>

namespace plat {

struct FaceFile {
    std::string path;
    int index = 0;  // the face within the file
};

// The folders searched, in order, for the faces the program knows by name:
// where Debian's fonts-liberation2 and fonts-liberation put them, then where
// other systems and a user's own installation do.
const std::vector<std::string>& KnownFontFolders();

// The file of a family at regular or bold weight. Liberation Sans, and "arial",
// which stands for it, is looked for in folders first, so that the program's
// own fonts need no fontconfig set-up (which reads every configuration file
// and font cache of the system); any other family, or Liberation Sans where
// none of the folders has it, is asked of fontconfig, whose aliases give
// metric-compatible substitutes. False when nothing is found.
bool FindFaceFile(const std::string& family, bool bBold, FaceFile* file,
                  const std::vector<std::string>& folders = KnownFontFolders());

}  // namespace plat

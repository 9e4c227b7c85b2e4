#pragma once
// A picture file opened for reading. Only a regular file is read: a pipe would
// wait for a writer for ever and a device would never end, so both are refused
// before anything is read from them, and a file larger than the limit is not
// read at all.

#include <cstdint>
#include <string>
#include <vector>

#include "tools/tintorel_page/picture_reader.h"

namespace tpage {

class PictureFile {
public:
    PictureFile() = default;
    ~PictureFile();
    PictureFile(const PictureFile&) = delete;
    PictureFile& operator=(const PictureFile&) = delete;

    ReadResult Open(const std::string& path);
    // The whole file, read from its start.
    ReadResult ReadAll(std::vector<uint8_t>& bytes) const;

private:
    int fd_ = -1;
};

}  // namespace tpage

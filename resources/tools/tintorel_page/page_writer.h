#pragma once
// Writes the page file. Without force a page is made only where there is no
// file, so a page is never replaced by accident. With force the new page is
// written beside the old one and then put in its place, so a failed write
// leaves the old page; it takes the old page's mode (a page made read-only
// stays read-only) and, where it may, its owner.

#include <cstdint>
#include <string>
#include <vector>

namespace tpage {

enum class WriteResult {
    kWritten,
    kFree,          // nothing is there yet
    kExists,
    kDanglingLink,  // a symbolic link to a file that is not there
    kNoFolder,
    kNoPermission,
    kDiskFull,
    kFailed,
};

// Whether a page may be made at path without force: kFree, kExists or kDanglingLink.
WriteResult PageSpace(const std::string& path);

WriteResult WritePage(const std::string& path, const std::vector<uint8_t>& page, bool force);

}  // namespace tpage

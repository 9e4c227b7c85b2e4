/*
 * Puts the bytes of a page on disk and turns system errors into a WriteResult. WritePage opens
 * either the path itself or, with force, a temporary file beside it, fills it through WriteAll,
 * and renames the temporary one over the path only after it was written and closed without error.
 */
#include "tools/tintorel_page/page_writer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace tpage {

namespace {

WriteResult Problem(int error, const std::string& path) {
    switch (error) {
        // The exclusive open fails alike for a file and for a link, so the path is looked at again
        // to tell them apart.
        case EEXIST: return PageSpace(path) == WriteResult::kDanglingLink ? WriteResult::kDanglingLink
                                                                          : WriteResult::kExists;
        case ENOENT:
        case ENOTDIR: return WriteResult::kNoFolder;
        case EACCES:
        case EPERM:
        case EROFS: return WriteResult::kNoPermission;
        case ENOSPC:
        case EDQUOT: return WriteResult::kDiskFull;
        default: return WriteResult::kFailed;
    }
}

bool WriteAll(int fd, const std::vector<uint8_t>& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A write of nothing sets no errno, so one is chosen for Problem to read.
            if (n == 0) errno = ENOSPC;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

// The new page replacing an old one takes its mode and, where allowed, its owner;
// a new page has the mode the user's umask gives new files.
void SetMode(int fd, const std::string& path) {
    struct stat old{};
    if (stat(path.c_str(), &old) == 0) {
        // Only root, or the owner itself, may give the page to its owner; else it is the user's.
        [[maybe_unused]] bool owned = fchown(fd, old.st_uid, old.st_gid) == 0;
        fchmod(fd, old.st_mode & 0777);
        return;
    }
    // The umask can be read only by setting it, so it is put back at once; 022 gives mode 0644.
    mode_t mask = umask(0);
    umask(mask);
    fchmod(fd, 0666 & ~mask);
}

}  // namespace

WriteResult PageSpace(const std::string& path) {
    struct stat st{};
    if (lstat(path.c_str(), &st) != 0) return WriteResult::kFree;
    if (S_ISLNK(st.st_mode) && stat(path.c_str(), &st) != 0 && errno == ENOENT) return WriteResult::kDanglingLink;
    return WriteResult::kExists;
}

WriteResult WritePage(const std::string& path, const std::vector<uint8_t>& page, bool force) {
    std::string target = force ? path + ".XXXXXX" : path;
    // O_EXCL makes the check and the creation one step, so a file appearing meanwhile is not
    // overwritten.
    int fd = force ? mkstemp(target.data()) : open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) return Problem(errno, path);
    // mkstemp makes the file readable and writable by its owner alone.
    if (force) SetMode(fd, path);
    bool written = WriteAll(fd, page);
    // Saved now, since close may change errno.
    int error = errno;
    // Some file systems report a failed write only at close.
    if (close(fd) != 0 && written) {
        written = false;
        error = errno;
    }
    if (written && force && rename(target.c_str(), path.c_str()) != 0) {
        written = false;
        error = errno;
    }
    if (!written) {
        // The target was made by this call, so removing it cannot take away an older page.
        unlink(target.c_str());
        return Problem(error, path);
    }
    return WriteResult::kWritten;
}

}  // namespace tpage

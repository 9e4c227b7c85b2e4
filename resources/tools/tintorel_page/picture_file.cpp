#include "tools/tintorel_page/picture_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "tools/tintorel_page/picture_limits.h"

namespace tpage {

namespace {

ReadResult OpenProblem(int error) {
    return error == EACCES || error == EPERM ? ReadResult::kNoPermission : ReadResult::kNotFound;
}

ReadResult Kind(const struct stat& st) {
    if (S_ISDIR(st.st_mode)) return ReadResult::kIsFolder;
    if (!S_ISREG(st.st_mode)) return ReadResult::kNotAFile;
    if (st.st_size > kMaxPictureFileBytes) return ReadResult::kFileTooLarge;
    return ReadResult::kRead;
}

}  // namespace

PictureFile::~PictureFile() {
    if (fd_ >= 0) close(fd_);
}

ReadResult PictureFile::Open(const std::string& path) {
    // Looked at before it is opened, since opening some devices does something;
    // and again once open, in case the name was given to another file meanwhile.
    struct stat st{};
    if (stat(path.c_str(), &st) != 0) return OpenProblem(errno);
    ReadResult kind = Kind(st);
    if (kind != ReadResult::kRead) return kind;
    fd_ = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd_ < 0) return OpenProblem(errno);
    if (fstat(fd_, &st) != 0) return ReadResult::kDamaged;
    return Kind(st);
}

ReadResult PictureFile::ReadAll(std::vector<uint8_t>& bytes) const {
    struct stat st{};
    if (fstat(fd_, &st) != 0) return ReadResult::kDamaged;
    ReadResult kind = Kind(st);
    if (kind != ReadResult::kRead) return kind;
    // One byte more than its size, to see a file that grew meanwhile.
    constexpr size_t kMost = static_cast<size_t>(kMaxPictureFileBytes);
    bytes.resize(static_cast<size_t>(st.st_size) + 1);
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = pread(fd_, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return ReadResult::kDamaged;
        if (n == 0) break;
        done += static_cast<size_t>(n);
        if (done > kMost) return ReadResult::kFileTooLarge;
        if (done == bytes.size()) bytes.resize(std::min(bytes.size() * 2, kMost + 1));
    }
    bytes.resize(done);
    return ReadResult::kRead;
}

}  // namespace tpage

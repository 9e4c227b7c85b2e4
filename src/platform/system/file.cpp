/*
 * Holds one descriptor in fd_, where -1 means closed, and lets only regular files into it. Open
 * sets it and the other calls check it first, so they fail or return nothing on a closed file.
 * Read and Write carry on from the descriptor's own position, which Seek moves.
 */
#include "platform/system/file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace plat {

File& File::operator=(File&& other) noexcept {
    // Without this check, assigning a file to itself would close its descriptor.
    if (this != &other) {
        Close();
        fd_ = other.fd_;
        other.fd_ = -1;
    }
    return *this;
}

bool File::Open(const std::string& name, Mode mode) {
    // The earlier file is closed even when the new open then fails.
    Close();
    int flags = O_CLOEXEC | O_NONBLOCK;
    switch (mode) {
        case Mode::Read: flags |= O_RDONLY; break;
        case Mode::ReadWrite: flags |= O_RDWR; break;
        case Mode::Create: flags |= O_WRONLY | O_CREAT | O_TRUNC; break;
    }
    int fd = ::open(name.c_str(), flags, 0644);
    if (fd < 0) {
        // With O_NONBLOCK, opening a FIFO for writing fails with ENXIO when nobody reads it.
        failure_ = errno == ENOENT || errno == ENOTDIR ? Failure::Missing
                   : errno == EISDIR || errno == ENXIO ? Failure::NotAFile
                                                       : Failure::Refused;
        return false;
    }
    struct stat st {};
    // A folder opened for reading gets past open and is turned away here.
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        failure_ = Failure::NotAFile;
        return false;
    }
    failure_ = Failure::None;
    // Regular files never block; clear the flag that kept a FIFO from hanging the open.
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    fd_ = fd;
    return true;
}

void File::Close() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

size_t File::Read(void* buffer, size_t size) {
    if (fd_ < 0) return 0;
    size_t done = 0;
    auto* out = static_cast<uint8_t*>(buffer);
    while (done < size) {
        ssize_t n = ::read(fd_, out + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        // An error after some bytes still returns those bytes, so a short count can mean the end
        // or a failure.
        if (n <= 0) break;
        done += static_cast<size_t>(n);
    }
    return done;
}

bool File::Write(const void* buffer, size_t size) {
    if (fd_ < 0) return false;
    size_t done = 0;
    const auto* in = static_cast<const uint8_t*>(buffer);
    while (done < size) {
        ssize_t n = ::write(fd_, in + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        // Part of the data may already be in the file when this returns false.
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

bool File::Seek(int64_t offset) { return fd_ >= 0 && ::lseek(fd_, offset, SEEK_SET) == offset; }

int64_t File::Size() const {
    struct stat st {};
    if (fd_ < 0 || fstat(fd_, &st) != 0) return -1;
    return st.st_size;
}

bool File::Sync() { return fd_ >= 0 && ::fsync(fd_) == 0; }

}  // namespace plat

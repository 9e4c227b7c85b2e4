#include "platform/system/replace_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <vector>

namespace plat {
namespace {

namespace fs = std::filesystem;

class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return fd_; }
    // Some file systems report a late write error only here.
    bool Close() {
        int fd = fd_;
        fd_ = -1;
        return fd < 0 || ::close(fd) == 0;
    }

private:
    int fd_;
};

// Where a chain of symbolic links ends; the name itself when it is no link. A
// loop is left for the open to report.
std::string LinkTarget(const std::string& name) {
    fs::path path = name;
    for (int i = 0; i < 40; ++i) {
        std::error_code ec;
        if (!fs::is_symlink(fs::symlink_status(path, ec)) || ec) break;
        fs::path link = fs::read_symlink(path, ec);
        if (ec) break;
        path = link.is_absolute() ? link : path.parent_path() / link;
    }
    return path.string();
}

// Every byte of size at offset at, through pread or pwrite, as far as the
// system lets each call go.
template <typename Byte, typename Io>
bool AllAt(Io io, int fd, Byte* bytes, size_t size, off_t at) {
    while (size > 0) {
        ssize_t n = io(fd, bytes, size, at);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes += n;
        size -= static_cast<size_t>(n);
        at += n;
    }
    return true;
}

bool WriteAt(int fd, const void* data, size_t size, off_t at) {
    return AllAt(::pwrite, fd, static_cast<const uint8_t*>(data), size, at);
}

bool ReadAt(int fd, void* data, size_t size, off_t at) {
    return AllAt(::pread, fd, static_cast<uint8_t*>(data), size, at);
}

bool WriteParts(int fd, std::span<const FilePart> parts) {
    off_t at = 0;
    for (const FilePart& part : parts) {
        if (!WriteAt(fd, part.data, part.size, at)) return false;
        at += static_cast<off_t>(part.size);
    }
    return true;
}

off_t TotalSize(std::span<const FilePart> parts) {
    off_t total = 0;
    for (const FilePart& part : parts) total += static_cast<off_t>(part.size);
    return total;
}

void SyncDirectoryOf(const std::string& path) {
    const fs::path dir = fs::path(path).parent_path();
    Descriptor fd(::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.Get() >= 0) ::fsync(fd.Get());
}

enum class Outcome { Replaced, Failed, WriteInPlace };

// The new contents in a new file beside target, which is then renamed over it,
// so that a crash leaves either the old file or the new one.
Outcome ReplaceByRename(const std::string& target, const struct stat* old, std::span<const FilePart> parts) {
    const std::string temp = target + ".new";
    // O_NOFOLLOW and O_NONBLOCK: a link or a FIFO left in the temporary
    // file's place is neither written through nor waited on.
    Descriptor fd(::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC,
                         old ? 0600 : 0644));
    if (fd.Get() < 0) return old && (errno == EACCES || errno == EPERM) ? Outcome::WriteInPlace : Outcome::Failed;
    struct stat made {};
    if (::fstat(fd.Get(), &made) != 0 || !S_ISREG(made.st_mode)) return Outcome::Failed;
    if (old) {
        if ((made.st_uid != old->st_uid || made.st_gid != old->st_gid) &&
            ::fchown(fd.Get(), old->st_uid, old->st_gid) != 0) {
            ::unlink(temp.c_str());
            return Outcome::WriteInPlace;
        }
        // After the owner: a change of owner clears the set-id bits.
        if (::fchmod(fd.Get(), old->st_mode & 07777) != 0) {
            ::unlink(temp.c_str());
            return Outcome::Failed;
        }
    }
    bool ok = WriteParts(fd.Get(), parts) && ::fsync(fd.Get()) == 0;
    ok = fd.Close() && ok;
    if (!ok || ::rename(temp.c_str(), target.c_str()) != 0) {
        ::unlink(temp.c_str());
        return Outcome::Failed;
    }
    SyncDirectoryOf(target);
    return Outcome::Replaced;
}

// Writes the file over where it is. Its room is reserved before anything is
// written, so a full disk leaves it untouched; a write that fails all the same
// puts the old bytes back.
bool ReplaceInPlace(const std::string& target, std::span<const FilePart> parts) {
    Descriptor fd(::open(target.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat st {};
    if (fd.Get() < 0 || ::fstat(fd.Get(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    const off_t newSize = TotalSize(parts);
    if (::fallocate(fd.Get(), FALLOC_FL_KEEP_SIZE, 0, newSize) != 0 && errno != EOPNOTSUPP && errno != ENOSYS)
        return false;
    std::vector<uint8_t> overwritten(static_cast<size_t>(std::min(st.st_size, newSize)));
    if (!ReadAt(fd.Get(), overwritten.data(), overwritten.size(), 0)) return false;
    if (!WriteParts(fd.Get(), parts) || ::fsync(fd.Get()) != 0) {
        WriteAt(fd.Get(), overwritten.data(), overwritten.size(), 0);
        (void)!::ftruncate(fd.Get(), st.st_size);
        ::fsync(fd.Get());
        return false;
    }
    // Only now is an old, longer file cut to the new length: if that fails,
    // the new contents are whole all the same, followed by old bytes.
    if (st.st_size > newSize && ::ftruncate(fd.Get(), newSize) == 0) ::fsync(fd.Get());
    return fd.Close();
}

}  // namespace

bool ReplaceFileContents(const std::string& name, std::span<const FilePart> parts) {
    const std::string target = LinkTarget(name);
    struct stat old {};
    const bool exists = ::stat(target.c_str(), &old) == 0;
    if (!exists && errno != ENOENT) return false;
    if (exists) {
        if (!S_ISREG(old.st_mode)) return false;
        // A file made read-only is kept as it is.
        Descriptor probe(::open(target.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC));
        if (probe.Get() < 0) return false;
    }
    const Outcome outcome =
        exists && old.st_nlink > 1 ? Outcome::WriteInPlace : ReplaceByRename(target, exists ? &old : nullptr, parts);
    if (outcome == Outcome::WriteInPlace) return ReplaceInPlace(target, parts);
    return outcome == Outcome::Replaced;
}

}  // namespace plat

/*
 * Puts the file layer's disk changes through one gate: each changing call first asks MayChange,
 * which spends one from the count in InjectedFaults, and only then reaches the system call. Opens
 * that neither create nor empty a file, reads and folder syncs leave the count alone. Whole reads
 * and writes share the loop in WholeAt.
 */
#include "platform/system/disk_changes_internal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>

#include "platform/system/faults.h"

namespace plat::disk {
namespace {

// Whether one more change may go to the disk.
bool MayChange() {
    int& left = InjectedFaults().diskChangesLeft;
    if (left < 0) return true;
    // The count stays at 0, so every later change is refused too: with 2 left, two changes pass
    // and the third onwards fail.
    if (left == 0) {
        errno = EIO;
        return false;
    }
    --left;
    return true;
}

// Moves all size bytes at offset at through pread or pwrite, either of which
// may move fewer than asked or be interrupted.
template <typename Byte, typename Call>
bool WholeAt(Call call, int fd, Byte* bytes, size_t size, off_t at) {
    while (size > 0) {
        ssize_t n = call(fd, bytes, size, at);
        if (n < 0 && errno == EINTR) continue;
        // For pread, 0 means the file ended before size bytes were read, so a short file counts as
        // a failure.
        if (n <= 0) return false;
        bytes += n;
        size -= static_cast<size_t>(n);
        at += n;
    }
    return true;
}

bool WriteAllAt(int fd, const uint8_t* bytes, size_t size, off_t at) { return WholeAt(::pwrite, fd, bytes, size, at); }

}  // namespace

int Open(const char* path, int flags, mode_t mode) {
    if ((flags & (O_CREAT | O_TRUNC)) && !MayChange()) return -1;
    return ::open(path, flags, mode);
}

bool WriteAt(int fd, const void* data, size_t size, off_t at) {
    const auto* bytes = static_cast<const uint8_t*>(data);
    if (!MayChange()) {
        if (InjectedFaults().tearStoppedWrite) {
            // Cleared first, so only one write is torn; a refused write of 5 bytes puts down 2.
            InjectedFaults().tearStoppedWrite = false;
            WriteAllAt(fd, bytes, size / 2, at);
        }
        // Set again because the half write may have changed errno.
        errno = EIO;
        return false;
    }
    return WriteAllAt(fd, bytes, size, at);
}

// A change the system itself then fails has still used up one of the count.
bool Truncate(int fd, off_t size) { return MayChange() && ::ftruncate(fd, size) == 0; }

bool Rename(const char* from, const char* to) { return MayChange() && ::rename(from, to) == 0; }

bool Remove(const char* path) { return MayChange() && ::unlink(path) == 0; }

bool MakeFolder(const char* path, mode_t mode) { return MayChange() && ::mkdir(path, mode) == 0; }

bool ChangeOwner(int fd, uid_t uid, gid_t gid) { return MayChange() && ::fchown(fd, uid, gid) == 0; }

bool ChangeMode(int fd, mode_t mode) { return MayChange() && ::fchmod(fd, mode) == 0; }

bool ReadAt(int fd, void* data, size_t size, off_t at) {
    return WholeAt(::pread, fd, static_cast<uint8_t*>(data), size, at);
}

void SyncFolder(const char* folder) {
    Descriptor fd(::open(folder[0] ? folder : ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.Get() >= 0) ::fsync(fd.Get());
}

}  // namespace plat::disk

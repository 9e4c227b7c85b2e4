#pragma once
// The file layer's own calls on the disk. Every change it makes there goes
// through these, so that a test can stop them all after a given number, as
// if the program had been killed at that moment (Faults::diskChangesLeft).
// Each behaves as the system call it stands for, errno included; a refused
// one fails with EIO.

#include <sys/types.h>
#include <unistd.h>

#include <cstddef>

namespace plat::disk {

// An open file descriptor, closed with its owner.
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

// open(2); counts as a change only when flags create or empty the file.
int Open(const char* path, int flags, mode_t mode = 0);
// All size bytes at offset at, as far as the system lets each pwrite go.
bool WriteAt(int fd, const void* data, size_t size, off_t at);
bool Truncate(int fd, off_t size);
bool Rename(const char* from, const char* to);
bool Remove(const char* path);
bool MakeFolder(const char* path, mode_t mode);
bool ChangeOwner(int fd, uid_t uid, gid_t gid);
bool ChangeMode(int fd, mode_t mode);

// Every byte of size at offset at, or false.
bool ReadAt(int fd, void* data, size_t size, off_t at);
// Makes what was done in folder (new names, renames, removals) last.
void SyncFolder(const char* folder);

}  // namespace plat::disk

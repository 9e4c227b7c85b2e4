#pragma once
// Byte-exact file input and output on plain POSIX files. Names are used
// exactly as passed, relative to the current directory.

#include <cstddef>
#include <cstdint>
#include <string>

namespace plat {

class File {
public:
    enum class Mode {
        Read,       // existing file, reading
        ReadWrite,  // existing file, reading and writing
        Create,     // create, or empty an existing file, for writing
    };

    File() = default;
    ~File() { Close(); }
    File(File&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    File& operator=(File&& other) noexcept;
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    // Opens only regular files: a directory, a FIFO or a device is refused, so
    // that no read can block or misbehave. The open itself never waits.
    bool Open(const std::string& name, Mode mode);
    enum class Failure {
        None,
        Missing,   // no such file, or a folder on the way to it is missing
        NotAFile,  // a folder, a FIFO, a device, a socket
        Refused,   // no permission, a loop of links, ...
    };
    // Why the last Open failed.
    Failure OpenFailure() const { return failure_; }
    void Close();
    bool IsOpen() const { return fd_ >= 0; }

    // Reads up to size bytes; returns how many were read (0 at the end or on error).
    size_t Read(void* buffer, size_t size);
    // Writes all size bytes; false on any failure.
    bool Write(const void* buffer, size_t size);
    bool Seek(int64_t offset);
    int64_t Size() const;
    // Forces the data to the disk.
    bool Sync();

private:
    int fd_ = -1;
    Failure failure_ = Failure::None;
};

}  // namespace plat

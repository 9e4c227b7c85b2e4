#include "platform/system/in_place_copy_internal.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

#include "platform/system/disk_changes_internal.h"

namespace plat {
namespace {

namespace fs = std::filesystem;

std::string& Folder() {
    static std::string folder;
    return folder;
}

#pragma pack(push, 1)
// The copy's layout: these 52 bytes, the file's path, then the old bytes.
struct CopyHeader {
    char magic[8];
    uint64_t device;
    uint64_t inode;
    uint64_t oldSize;
    uint64_t newSize;
    uint64_t newHash;
    uint32_t pathBytes;
};
#pragma pack(pop)
static_assert(sizeof(CopyHeader) == 52);

constexpr char kMagic[8] = {'I', 'N', 'P', 'L', 'A', 'C', 'E', '1'};
constexpr uint32_t kLongestPath = 4096;

// FNV-1a, 64 bits: enough to tell a whole new file from a cut-off one.
class Hash {
public:
    void Add(const void* data, size_t size) {
        const auto* bytes = static_cast<const uint8_t*>(data);
        for (size_t i = 0; i < size; ++i) value_ = (value_ ^ bytes[i]) * 0x100000001b3ULL;
    }
    uint64_t Value() const { return value_; }

private:
    uint64_t value_ = 0xcbf29ce484222325ULL;
};

// The file's full path, links and ".." resolved, so that every name of the
// same file finds the same copy.
std::string FullPath(const std::string& target) {
    std::error_code ec;
    fs::path full = fs::weakly_canonical(fs::absolute(target, ec), ec);
    return ec ? std::string() : full.string();
}

std::string CopyName(const std::string& fullPath) {
    Hash hash;
    hash.Add(fullPath.data(), fullPath.size());
    char name[40];
    std::snprintf(name, sizeof name, "/in-place-%016llx", static_cast<unsigned long long>(hash.Value()));
    return Folder() + name;
}

// The folder and those above it that are missing, for the user alone.
bool MakeFolder(const std::string& folder) {
    struct stat st {};
    if (::stat(folder.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
    const fs::path parent = fs::path(folder).parent_path();
    if (parent != folder && !parent.empty() && !MakeFolder(parent.string())) return false;
    return disk::MakeFolder(folder.c_str(), 0700) || errno == EEXIST;
}

struct Copy {
    CopyHeader header{};
    std::vector<uint8_t> old;
};

// The copy for fullPath, when there is a whole one made for it.
bool ReadCopy(const std::string& name, const std::string& fullPath, Copy& copy) {
    disk::Descriptor fd(::open(name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat st {};
    if (fd.Get() < 0 || ::fstat(fd.Get(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    CopyHeader& h = copy.header;
    if (!disk::ReadAt(fd.Get(), &h, sizeof h, 0) || std::memcmp(h.magic, kMagic, sizeof kMagic) != 0 ||
        h.pathBytes != fullPath.size() || h.pathBytes > kLongestPath)
        return false;
    const uint64_t oldBytes = std::min(h.oldSize, h.newSize);
    if (static_cast<uint64_t>(st.st_size) != sizeof h + h.pathBytes + oldBytes) return false;
    std::string path(h.pathBytes, '\0');
    if (!disk::ReadAt(fd.Get(), path.data(), path.size(), sizeof h) || path != fullPath) return false;
    copy.old.resize(static_cast<size_t>(oldBytes));
    return disk::ReadAt(fd.Get(), copy.old.data(), copy.old.size(), static_cast<off_t>(sizeof h + h.pathBytes));
}

// Whether the file's first newSize bytes are the new contents; a file left
// longer (it was to be cut short last) is then cut to them.
bool HoldsTheNewContents(int fd, const struct stat& st, const CopyHeader& h) {
    if (static_cast<uint64_t>(st.st_size) < h.newSize) return false;
    std::vector<uint8_t> bytes(static_cast<size_t>(h.newSize));
    if (!disk::ReadAt(fd, bytes.data(), bytes.size(), 0)) return false;
    Hash hash;
    hash.Add(bytes.data(), bytes.size());
    if (hash.Value() != h.newHash) return false;
    if (static_cast<uint64_t>(st.st_size) > h.newSize) {
        if (!disk::Truncate(fd, static_cast<off_t>(h.newSize))) return false;
        ::fsync(fd);
    }
    return true;
}

}  // namespace

void SetInPlaceCopyFolder(const std::string& folder) { Folder() = folder; }

namespace in_place {

bool Keep(const std::string& target, const struct stat& st, std::span<const uint8_t> old,
          std::span<const FilePart> parts) {
    const std::string fullPath = FullPath(target);
    if (Folder().empty() || fullPath.empty() || fullPath.size() > kLongestPath || !MakeFolder(Folder())) return false;
    CopyHeader h{};
    std::memcpy(h.magic, kMagic, sizeof kMagic);
    h.device = st.st_dev;
    h.inode = st.st_ino;
    h.oldSize = static_cast<uint64_t>(st.st_size);
    Hash hash;
    for (const FilePart& part : parts) {
        hash.Add(part.data, part.size);
        h.newSize += part.size;
    }
    h.newHash = hash.Value();
    h.pathBytes = static_cast<uint32_t>(fullPath.size());
    if (old.size() != std::min(h.oldSize, h.newSize)) return false;

    std::vector<uint8_t> bytes(sizeof h + fullPath.size() + old.size());
    std::memcpy(bytes.data(), &h, sizeof h);
    std::memcpy(bytes.data() + sizeof h, fullPath.data(), fullPath.size());
    std::copy(old.begin(), old.end(), bytes.begin() + static_cast<ptrdiff_t>(sizeof h + fullPath.size()));

    // Made whole beside its place and renamed into it, so that a copy found
    // under its name is always whole.
    const std::string name = CopyName(fullPath);
    const std::string temp = name + ".new";
    disk::Descriptor fd(
        disk::Open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600));
    if (fd.Get() < 0) return false;
    bool ok = disk::WriteAt(fd.Get(), bytes.data(), bytes.size(), 0) && ::fsync(fd.Get()) == 0;
    ok = fd.Close() && ok && disk::Rename(temp.c_str(), name.c_str());
    if (!ok) {
        disk::Remove(temp.c_str());
        return false;
    }
    disk::SyncFolder(Folder().c_str());
    return true;
}

bool Drop(const std::string& target) {
    if (Folder().empty()) return false;
    const std::string fullPath = FullPath(target);
    if (fullPath.empty() || !disk::Remove(CopyName(fullPath).c_str())) return false;
    disk::SyncFolder(Folder().c_str());
    return true;
}

bool Settle(const std::string& target) {
    if (Folder().empty()) return false;
    const std::string fullPath = FullPath(target);
    if (fullPath.empty()) return false;
    const std::string name = CopyName(fullPath);
    struct stat copyStat {};
    // A copy cut off while it was made never took its name, and the file was
    // not touched yet.
    const std::string temp = name + ".new";
    if (::lstat(temp.c_str(), &copyStat) == 0) disk::Remove(temp.c_str());
    if (::lstat(name.c_str(), &copyStat) != 0) return false;  // the usual case: nothing was cut off

    Copy copy;
    if (!ReadCopy(name, fullPath, copy)) {
        // Not a copy made for this file.
        Drop(target);
        return false;
    }
    disk::Descriptor fd(::open(target.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (fd.Get() < 0) {
        // A file that cannot be written now keeps its copy for a later look.
        if (errno == ENOENT) Drop(target);
        return false;
    }
    struct stat st {};
    if (::fstat(fd.Get(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_dev != copy.header.device ||
        st.st_ino != copy.header.inode) {
        // Another file has taken the name since: the copy is not its.
        Drop(target);
        return false;
    }
    if (HoldsTheNewContents(fd.Get(), st, copy.header)) {
        Drop(target);
        return false;
    }
    // The old bytes back and on the disk before the copy goes: cut off here
    // too, the next look puts them back again.
    if (!disk::WriteAt(fd.Get(), copy.old.data(), copy.old.size(), 0) ||
        !disk::Truncate(fd.Get(), static_cast<off_t>(copy.header.oldSize)) || ::fsync(fd.Get()) != 0)
        return false;
    Drop(target);
    return true;
}

}  // namespace in_place
}  // namespace plat

#include "platform/system/replace_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <vector>

#include "platform/system/disk_changes_internal.h"
#include "platform/system/in_place_copy_internal.h"

namespace plat {
namespace {

namespace fs = std::filesystem;

using disk::Descriptor;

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

bool WriteParts(int fd, std::span<const FilePart> parts) {
    off_t at = 0;
    for (const FilePart& part : parts) {
        if (!disk::WriteAt(fd, part.data, part.size, at)) return false;
        at += static_cast<off_t>(part.size);
    }
    return true;
}

off_t TotalSize(std::span<const FilePart> parts) {
    off_t total = 0;
    for (const FilePart& part : parts) total += static_cast<off_t>(part.size);
    return total;
}

void SyncDirectoryOf(const std::string& path) { disk::SyncFolder(fs::path(path).parent_path().c_str()); }

enum class Outcome { Replaced, Failed, WriteInPlace };

// The new contents in a new file beside target, which is then renamed over it,
// so that a crash leaves either the old file or the new one.
Outcome ReplaceByRename(const std::string& target, const struct stat* old, std::span<const FilePart> parts) {
    const std::string temp = target + ".new";
    // O_NOFOLLOW and O_NONBLOCK: a link or a FIFO left in the temporary
    // file's place is neither written through nor waited on.
    Descriptor fd(disk::Open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC,
                             old ? 0600 : 0644));
    if (fd.Get() < 0) return old && (errno == EACCES || errno == EPERM) ? Outcome::WriteInPlace : Outcome::Failed;
    struct stat made {};
    if (::fstat(fd.Get(), &made) != 0 || !S_ISREG(made.st_mode)) return Outcome::Failed;
    if (old) {
        if ((made.st_uid != old->st_uid || made.st_gid != old->st_gid) &&
            !disk::ChangeOwner(fd.Get(), old->st_uid, old->st_gid)) {
            disk::Remove(temp.c_str());
            return Outcome::WriteInPlace;
        }
        // After the owner: a change of owner clears the set-id bits.
        if (!disk::ChangeMode(fd.Get(), old->st_mode & 07777)) {
            disk::Remove(temp.c_str());
            return Outcome::Failed;
        }
    }
    bool ok = WriteParts(fd.Get(), parts) && ::fsync(fd.Get()) == 0;
    ok = fd.Close() && ok;
    if (!ok || !disk::Rename(temp.c_str(), target.c_str())) {
        disk::Remove(temp.c_str());
        return Outcome::Failed;
    }
    SyncDirectoryOf(target);
    return Outcome::Replaced;
}

// Writes the file over where it is. Its room is reserved before anything is
// written, so a full disk leaves it untouched; the bytes it covers are kept
// in a copy on the disk while it is written.
bool ReplaceInPlace(const std::string& target, std::span<const FilePart> parts) {
    Descriptor fd(::open(target.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat st {};
    if (fd.Get() < 0 || ::fstat(fd.Get(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    const off_t newSize = TotalSize(parts);
    if (::fallocate(fd.Get(), FALLOC_FL_KEEP_SIZE, 0, newSize) != 0 && errno != EOPNOTSUPP && errno != ENOSYS)
        return false;
    std::vector<uint8_t> overwritten(static_cast<size_t>(std::min(st.st_size, newSize)));
    if (!disk::ReadAt(fd.Get(), overwritten.data(), overwritten.size(), 0) ||
        !in_place::Keep(target, st, overwritten, parts))
        return false;
    if (!WriteParts(fd.Get(), parts) || ::fsync(fd.Get()) != 0) {
        if (disk::WriteAt(fd.Get(), overwritten.data(), overwritten.size(), 0) &&
            disk::Truncate(fd.Get(), st.st_size) && ::fsync(fd.Get()) == 0)
            in_place::Drop(target);
        return false;
    }
    // Only now is an old, longer file cut to the new length: if that fails,
    // the new contents are whole all the same, followed by old bytes.
    if (st.st_size > newSize && disk::Truncate(fd.Get(), newSize)) ::fsync(fd.Get());
    // A late write error keeps the copy, for the next look to settle.
    if (!fd.Close()) return false;
    in_place::Drop(target);
    return true;
}

}  // namespace

bool ReplaceFileContents(const std::string& name, std::span<const FilePart> parts) {
    const std::string target = LinkTarget(name);
    struct stat old {};
    const bool exists = ::stat(target.c_str(), &old) == 0;
    if (!exists && errno != ENOENT) return false;
    if (exists) {
        // A file made read-only is kept as it is, also for a user whom the
        // system lets write it all the same (root).
        if (!S_ISREG(old.st_mode) || !(old.st_mode & S_IWUSR)) return false;
        Descriptor probe(::open(target.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC));
        if (probe.Get() < 0) return false;
        in_place::Settle(target);
    }
    const Outcome outcome =
        exists && old.st_nlink > 1 ? Outcome::WriteInPlace : ReplaceByRename(target, exists ? &old : nullptr, parts);
    if (outcome == Outcome::WriteInPlace) return ReplaceInPlace(target, parts);
    return outcome == Outcome::Replaced;
}

bool RecoverInterruptedWrite(const std::string& name) { return in_place::Settle(LinkTarget(name)); }

}  // namespace plat

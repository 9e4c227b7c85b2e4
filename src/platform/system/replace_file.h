#pragma once
// Writing a file's whole new contents so that a failure never leaves it half
// written, and so that what the user set up around the file stays as it was.

#include <cstddef>
#include <span>
#include <string>

namespace plat {

struct FilePart {
    const void* data;
    size_t size;
};

// Makes parts, one after the other, the contents of the file name (relative to
// the current directory), creating it when it is missing.
//
// - A symbolic link is followed to its target, and stays a link.
// - The new contents go to a temporary file beside the target, which then
//   takes the target's place with the target's permission bits and owner.
// - Where no file can be made in that directory, or the file's owner or its
//   other names (hard links) could not be kept, the file is written over in
//   place instead: its room is reserved first, so a full disk is found before
//   anything is written, and a copy of the bytes it will cover is put on the
//   disk in the folder SetInPlaceCopyFolder names, then the file is written,
//   then the copy goes. A failed write puts the old bytes back at once; one
//   cut off (the program killed, the power lost) is undone by
//   RecoverInterruptedWrite. Without the folder, or when the copy cannot be
//   made, nothing is written in place.
//
// False when the file was not replaced: it exists but is not a regular file,
// its owner may not write it (by its permission bits, whoever runs the
// program), it may not be written, the disk is full, or any write failed. The
// old contents are then whole.
bool ReplaceFileContents(const std::string& name, std::span<const FilePart> parts);

// The folder for the copies of writes in place; made, for the user alone,
// when one is first needed.
void SetInPlaceCopyFolder(const std::string& folder);

// When a write in place of name was cut off, and its copy is still there:
// the file gets its old bytes back, unless it already holds the whole new
// contents. True when it got them back. Called before the file is read.
bool RecoverInterruptedWrite(const std::string& name);

}  // namespace plat

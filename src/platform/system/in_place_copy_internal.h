#pragma once
// The copy of a file's old bytes that a write in place keeps while it runs.
// It is on the disk before the file is touched and goes once the new contents
// are, so a write cut off in between (the program killed, the power lost)
// leaves it behind; the next look at the file (Settle) then puts the old bytes
// back, unless the file already holds the whole new contents.
//
// The copies lie in one folder of the user's (SetInPlaceCopyFolder), one a
// file, named after the file's full path; each also holds that path, the
// file's identity, and the size and a hash of the new contents.

#include <sys/stat.h>

#include <cstdint>
#include <span>
#include <string>

#include "platform/system/replace_file.h"

namespace plat::in_place {

// Puts the copy of target's old bytes on the disk: old, its first bytes
// (which the new contents, parts, will cover), out of st.st_size in all.
// False when no copy could be made; target is then as it was.
bool Keep(const std::string& target, const struct stat& st, std::span<const uint8_t> old,
          std::span<const FilePart> parts);
// The write in place of target has ended, whole or undone: its copy goes.
bool Drop(const std::string& target);
// Finishes what a write in place of target cut off left: gives the file its
// old bytes back unless it holds the new contents whole. True when it gave
// them back.
bool Settle(const std::string& target);

}  // namespace plat::in_place

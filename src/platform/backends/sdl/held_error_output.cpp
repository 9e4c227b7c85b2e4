/*
 * Points the standard error descriptor at an in-memory file and keeps a duplicate of the original
 * to put back. Release ends the hold in the normal course; GiveBackForLastWords does so through
 * the shared gOriginal, without needing the object.
 */
#include "platform/backends/sdl/held_error_output.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>

namespace plat {
namespace {

// The standard error as it was while some output is held, else -1.
std::atomic<int> gOriginal{-1};

}  // namespace

HeldErrorOutput::HeldErrorOutput() {
    std::fflush(stderr);
    held_ = ::memfd_create("held standard error", MFD_CLOEXEC);
    original_ = held_ < 0 ? -1 : ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
    // On failure both members end up as -1, which makes Release do nothing.
    if (original_ < 0 || ::dup2(held_, STDERR_FILENO) < 0) {
        if (held_ >= 0) ::close(held_);
        if (original_ >= 0) ::close(original_);
        held_ = original_ = -1;
    }
    gOriginal = original_;
}

HeldErrorOutput::~HeldErrorOutput() { Release(true); }

void HeldErrorOutput::Release(bool bWrite) {
    if (held_ < 0) return;
    std::fflush(stderr);
    // Cleared before the descriptor is closed, so GiveBackForLastWords cannot pick up a stale
    // number.
    gOriginal = -1;
    ::dup2(original_, STDERR_FILENO);
    ::close(original_);
    if (bWrite) {
        char buffer[4096];
        ssize_t n;
        // Reads by explicit offset, because the writes left the file's own position at its end.
        for (off_t at = 0; (n = ::pread(held_, buffer, sizeof buffer, at)) > 0; at += n)
            if (::write(STDERR_FILENO, buffer, static_cast<size_t>(n)) != n) break;
    }
    ::close(held_);
    held_ = original_ = -1;
}

void HeldErrorOutput::GiveBackForLastWords() {
    const int original = gOriginal.exchange(-1);
    if (original >= 0) ::dup2(original, STDERR_FILENO);
}

}  // namespace plat

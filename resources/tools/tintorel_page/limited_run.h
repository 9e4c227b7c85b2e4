#pragma once
// Runs a piece of work in a child process that may use only so much time and
// memory, so that a picture made to exhaust the computer ends the child, not
// the tool or the machine. What the work makes comes back through memory shared
// with the child (SharedMemory), which the parent reads once the child is gone.

#include <chrono>
#include <cstddef>
#include <functional>

namespace tpage {

struct RunLimits {
    std::chrono::milliseconds time;
    size_t memoryBytes;  // the child's data: its heap and private mappings
};

enum class RunEnd {
    kFinished,    // the work returned, or ended itself with FinishWork
    kOverTime,    // stopped at the time limit
    kOverMemory,  // aborted, as the libraries do when memory runs out, or killed for memory
    kCrashed,     // ended by another signal
    kNotStarted,  // no child could be made
};

RunEnd RunLimited(const std::function<void()>& work, const RunLimits& limits);

// Ends the work at once from anywhere inside it, as if it had returned. Only
// for the work given to RunLimited, which runs in a child of its own.
[[noreturn]] void FinishWork();

// Memory a child writes and its parent reads after the child has ended; it
// starts as zeros.
class SharedMemory {
public:
    explicit SharedMemory(size_t bytes);
    ~SharedMemory();
    SharedMemory(const SharedMemory&) = delete;
    SharedMemory& operator=(const SharedMemory&) = delete;

    void* data() const { return data_; }  // null when it could not be had

private:
    void* data_ = nullptr;
    size_t bytes_;
};

}  // namespace tpage

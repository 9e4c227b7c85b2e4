#pragma once
// Sole ownership of a handle: the owner releases it, through Deleter, when it
// goes or takes another one. It reads as the plain handle, so code that only
// uses the handle is written as for a plain one; taking a handle is always
// spelt out (Reset).

#include <utility>

namespace plat {

template <typename T, typename Deleter>
class Owner {
public:
    Owner() = default;
    explicit Owner(T* handle) : handle_(handle) {}
    Owner(Owner&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
    Owner& operator=(Owner&& other) noexcept {
        Reset(std::exchange(other.handle_, nullptr));
        return *this;
    }
    ~Owner() { Reset(); }

    operator T*() const { return handle_; }
    T* Get() const { return handle_; }
    void Reset(T* handle = nullptr) {
        if (T* old = std::exchange(handle_, handle)) Deleter{}(old);
    }

private:
    T* handle_ = nullptr;
};

}  // namespace plat

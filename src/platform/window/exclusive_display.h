#pragma once
// Exclusive use of the display at a fixed mode. On a desktop no real mode change
// is made: the program's 800 x 600 frame is shown full screen, scaled with its
// aspect kept. Giving the display back leaves full screen.

#include <memory>

namespace plat {

struct Window;

class ExclusiveDisplay {
public:
    // Null when there is no display to take.
    static std::unique_ptr<ExclusiveDisplay> Create();
    virtual ~ExclusiveDisplay();

    // flags: 17 asks for full-screen, exclusive use.
    bool SetCooperativeLevel(Window* hwnd, unsigned flags);
    // Only 800 x 600 at 32 bits is offered.
    bool SetDisplayMode(int width, int height, int bitsPerPixel);
    void RestoreDisplayMode();

private:
    ExclusiveDisplay() = default;
    Window* hwnd_ = nullptr;
    bool fullscreen_ = false;
};

inline constexpr unsigned DDSCL_FULLSCREEN = 0x1;
inline constexpr unsigned DDSCL_EXCLUSIVE = 0x10;

}  // namespace plat

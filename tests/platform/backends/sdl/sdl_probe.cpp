// Opens the SDL backend full-screen, shows a test pattern and writes every
// input event it receives to stdout, one line each, until Escape or a timeout.
//
//   sdl_probe [--windowed] [--show-first] [--timeout seconds]
//
// Lines: "ready" once the pattern is shown, then for instance
//   MouseDown 100 200
//   KeyDown key=81 ch=113 alt=0 repeat=0
//   FocusGained
// and "exit cursor X Y" (the backend's last pointer position) at the end.
// Exit code 0, or 2 when no display could be opened.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/backends/sdl/sdl_backend.h"
#include "sdl_pattern.h"

namespace {

const char* TypeName(plat::InputEvent::Type type) {
    using T = plat::InputEvent::Type;
    switch (type) {
    case T::MouseMove: return "MouseMove";
    case T::MouseDown: return "MouseDown";
    case T::MouseUp: return "MouseUp";
    case T::KeyDown: return "KeyDown";
    case T::KeyUp: return "KeyUp";
    case T::FocusGained: return "FocusGained";
    case T::FocusLost: return "FocusLost";
    case T::CloseRequested: return "CloseRequested";
    case T::Exposed: return "Exposed";
    }
    return "?";
}

void PrintEvent(const plat::InputEvent& e) {
    using T = plat::InputEvent::Type;
    switch (e.type) {
    case T::MouseMove:
    case T::MouseDown:
    case T::MouseUp: std::printf("%s %d %d\n", TypeName(e.type), e.pos.x, e.pos.y); break;
    case T::KeyDown:
    case T::KeyUp:
        std::printf("%s key=%u ch=%u alt=%d repeat=%d\n", TypeName(e.type), e.key, e.ch, e.alt ? 1 : 0, e.repeat ? 1 : 0);
        break;
    default: std::printf("%s\n", TypeName(e.type)); break;
    }
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    bool fullscreen = true;
    bool showFirst = false;
    int timeoutSeconds = 30;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--windowed") == 0)
            fullscreen = false;
        else if (std::strcmp(argv[i], "--show-first") == 0)
            showFirst = true;
        else if (std::strcmp(argv[i], "--timeout") == 0 && i + 1 < argc)
            timeoutSeconds = std::atoi(argv[++i]);
    }

    plat::SdlBackend backend;
    if (!backend.Open("Tintorel probe")) {
        std::printf("no display\n");
        return 2;
    }
    backend.SetIcon(plat::Surface(32, 32, plat::MakePixel(200, 40, 40)));
    // Every cursor kind once, ending on the program's own picture.
    const plat::Surface cursorPicture = ProbeCursorPicture();
    plat::CursorImage custom{plat::CursorImage::Kind::Custom, 32, 32, {0, 0}, cursorPicture.Data()};
    backend.SetCursor(custom);
    plat::CursorImage system;
    system.kind = plat::CursorImage::Kind::Wait;
    backend.SetCursor(system);
    system.kind = plat::CursorImage::Kind::Arrow;
    backend.SetCursor(system);
    backend.SetCursor(custom);

    // The program's order: full screen while still hidden, then shown, then
    // painted; --show-first turns full screen on in a window already shown.
    if (showFirst) backend.Show();
    if (fullscreen && !backend.EnterFullscreen()) std::printf("fullscreen failed\n");
    if (!showFirst) backend.Show();
    backend.Present(ProbePattern(), {plat::Rect{0, 0, plat::kScreenWidth, plat::kScreenHeight}});
    std::printf("ready\n");
    std::fflush(stdout);

    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
    bool done = false;
    while (!done && std::chrono::steady_clock::now() < end) {
        plat::InputEvent e;
        while (backend.PollEvent(e)) {
            PrintEvent(e);
            if (e.type == plat::InputEvent::Type::KeyDown && e.key == plat::VK_ESCAPE) done = true;
        }
        if (!done) backend.WaitEvent(50);
    }
    const plat::Point p = backend.CursorPos();
    if (fullscreen) backend.LeaveFullscreen();
    backend.Close();
    std::printf("exit cursor %d %d\n", p.x, p.y);
    return 0;
}

// The user-interface thread's message queue: posted messages, input from the
// backend, generated paint and timer messages, and nested modal loops.

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <deque>
#include <mutex>
#include <vector>

#include "platform/system/clock.h"
#include "platform/system/faults.h"
#include "platform/window/window_internal.h"

#include <time.h>

namespace plat {
namespace {

std::mutex gQueueLock;
std::deque<Msg> gPosted;  // guarded by gQueueLock
// How many messages gPosted holds, readable without the lock.
std::atomic<size_t> gPostedCount{0};
bool gQuitPending = false;
int gQuitCode = 0;
bool gAppActive = false;
Point gMousePos;
void (*gIdleHook)() = nullptr;
bool (*gInputHook)(const InputEvent&) = nullptr;
uint64_t gLastPumpMicros = 0;
// Set while the user-interface thread waits for the backend, so that a post
// from another thread wakes it.
std::atomic<bool> gWaiting{false};
// The backend in use, and whether it can be asked for events at every peek.
Backend* gBackend = nullptr;
bool gPollIsCheap = false;
// When a peek last went on to the timers and to a backend that is dear to
// ask. A peek that finds nothing posted and nothing to paint or present
// within kQuietPeekMicros of it answers at once: the fill peeks after every
// pixel, a few nanoseconds apart, while the wipe peeks once a frame and must
// then be told of what came meanwhile. On the system's coarse clock, which
// costs a few nanoseconds to read and moves on every 1 to 4 ms (the kernel's
// tick), still well within a frame.
uint64_t gLastFullPeekMicros = 0;
constexpr uint64_t kQuietPeekMicros = 1000;

struct Timer {
    Window* hwnd;
    uintptr_t id;
    uint32_t period;
    uint32_t due;
};
std::vector<Timer> gTimers;

struct ModalState {
    Window* hwnd;
    bool running;
    int result;
};
std::vector<ModalState*> gModals;

std::unique_ptr<Backend>& BackendSlot() {
    static std::unique_ptr<Backend> backend;
    return backend;
}

uint64_t MicrosOf(clockid_t clock) {
    timespec ts{};
    clock_gettime(clock, &ts);
    return static_cast<uint64_t>(ts.tv_sec) * 1'000'000u + static_cast<uint64_t>(ts.tv_nsec) / 1000u;
}
uint64_t RealMicros() { return MicrosOf(CLOCK_MONOTONIC); }

bool Matches(const Msg& m, Window* filter, uint32_t min, uint32_t max) {
    if (filter && m.hwnd != filter) {
        bool child = false;
        for (Window* w = m.hwnd; w && wm::IsAlive(w); w = w->parent)
            if (w == filter) child = true;
        if (!child) return false;
    }
    if (min == 0 && max == 0) return true;
    return m.message >= min && m.message <= max;
}

void Post(Msg m) {
    {
        std::lock_guard<std::mutex> lock(gQueueLock);
        // Mouse moves to the same window collapse into the latest one.
        if (m.message == WM_MOUSEMOVE && !gPosted.empty() && gPosted.back().message == WM_MOUSEMOVE &&
            gPosted.back().hwnd == m.hwnd) {
            gPosted.back() = m;
            return;
        }
        gPosted.push_back(m);
        gPostedCount.store(gPosted.size());
    }
    // Only another thread can post while the user-interface thread waits.
    if (gWaiting.load())
        if (Backend* backend = CurrentBackend()) backend->Wake();
}

LParam ClientPos(Window* w, Point screen) {
    Point o = wm::ScreenOrigin(w);
    return MakeLParam(static_cast<unsigned>(screen.x - o.x), static_cast<unsigned>(screen.y - o.y));
}

Window* MainTopLevel() {
    auto& tops = wm::TopLevels();
    return tops.empty() ? nullptr : tops.front();
}

void DeliverUnhooked(const InputEvent& e) {
    using T = InputEvent::Type;
    switch (e.type) {
        case T::MouseMove:
        case T::MouseDown:
        case T::MouseUp: {
            gMousePos = e.pos;
            Window* target = GetCapture();
            bool captured = target != nullptr;
            if (!target) target = wm::HitTest(e.pos);
            if (!target || !wm::IsEnabledTree(target)) return;
            uint32_t message = e.type == T::MouseMove ? WM_MOUSEMOVE
                             : e.type == T::MouseDown ? WM_LBUTTONDOWN
                                                      : WM_LBUTTONUP;
            if (!captured && message != WM_LBUTTONUP)
                wm::CallProc(target, WM_SETCURSOR, reinterpret_cast<WParam>(target), MakeLParam(1, message));
            if (!wm::IsAlive(target)) return;
            Msg m;
            m.hwnd = target;
            m.message = message;
            m.wParam = message == WM_LBUTTONDOWN ? 1 : 0;
            m.lParam = ClientPos(target, e.pos);
            m.time = timeGetTime();
            m.pt = e.pos;
            Post(m);
            return;
        }
        case T::KeyDown:
        case T::KeyUp: {
            Window* target = GetFocus();
            if (!target || !wm::IsEnabledTree(target)) return;
            Msg m;
            m.hwnd = target;
            bool down = e.type == T::KeyDown;
            m.message = e.alt ? (down ? WM_SYSKEYDOWN : WM_SYSKEYUP) : (down ? WM_KEYDOWN : WM_KEYUP);
            m.wParam = e.key;
            LParam flags = 1;
            if (e.repeat) flags |= LParam{1} << 30;
            if (!down) flags |= (LParam{1} << 30) | (LParam{1} << 31);
            if (e.alt) flags |= LParam{1} << 29;
            if (e.ctrl) flags |= KEY_CONTROL_HELD;
            m.lParam = flags;
            m.ch = down ? e.ch : 0;
            m.time = timeGetTime();
            m.pt = gMousePos;
            Post(m);
            return;
        }
        case T::FocusGained:
            if (!gAppActive) wm::OnFocusChange(true);
            return;
        case T::FocusLost:
            if (gAppActive) wm::OnFocusChange(false);
            return;
        case T::CloseRequested: {
            Window* main = MainTopLevel();
            if (!main) return;
            Window* target = main;
            // While a modal window keeps the main window disabled, the request
            // goes to the topmost window, which treats it as Cancel.
            if (!main->enabled && !wm::TopLevels().empty()) target = wm::TopLevels().back();
            PostMessage(target, WM_CLOSE, 0, 0);
            return;
        }
        case T::Exposed:
            // The output may have changed size, and the scale with it.
            wm::FollowDisplayScale();
            wm::MarkDirty();
            return;
    }
}

void DeliverInput(const InputEvent& e) {
    if (gInputHook && gInputHook(e)) return;
    DeliverUnhooked(e);
}

bool TakePosted(Msg* msg, Window* filter, uint32_t min, uint32_t max, bool remove) {
    if (gPostedCount.load(std::memory_order_acquire) == 0) return false;
    std::lock_guard<std::mutex> lock(gQueueLock);
    for (auto it = gPosted.begin(); it != gPosted.end();) {
        // A post that came after its window was destroyed (the cursor's
        // refresh at the end of a fill that the closing screen ended) goes
        // nowhere: the window may be freed by now.
        if (it->hwnd && !wm::IsAlive(it->hwnd)) {
            it = gPosted.erase(it);
            gPostedCount.store(gPosted.size(), std::memory_order_release);
            continue;
        }
        if (!Matches(*it, filter, min, max)) {
            ++it;
            continue;
        }
        if (msg) *msg = *it;
        if (remove) {
            gPosted.erase(it);
            gPostedCount.store(gPosted.size(), std::memory_order_release);
        }
        return true;
    }
    return false;
}

bool TakeGenerated(Msg* msg, Window* filter, uint32_t min, uint32_t max, bool remove) {
    auto inRange = [&](uint32_t m) { return (min == 0 && max == 0) || (m >= min && m <= max); };
    if (inRange(WM_PAINT)) {
        if (Window* w = wm::FindWindowToPaint(filter)) {
            if (msg) *msg = Msg{w, WM_PAINT, 0, 0, timeGetTime(), gMousePos, 0};
            return true;
        }
    }
    if (inRange(WM_TIMER) && !gTimers.empty()) {
        uint32_t now = timeGetTime();
        for (Timer& t : gTimers) {
            if (filter && t.hwnd != filter) continue;
            if (static_cast<int32_t>(now - t.due) < 0) continue;
            if (msg) *msg = Msg{t.hwnd, WM_TIMER, t.id, 0, now, gMousePos, 0};
            if (remove) t.due = now + t.period;
            return true;
        }
    }
    return false;
}

bool TakeAny(Msg* msg, Window* filter, uint32_t min, uint32_t max, bool remove) {
    if (TakePosted(msg, filter, min, max, remove)) return true;
    if (gQuitPending && !filter && (min == 0 && max == 0)) {
        if (msg) *msg = Msg{nullptr, WM_QUIT, static_cast<WParam>(gQuitCode), 0, timeGetTime(), gMousePos, 0};
        if (remove) gQuitPending = false;
        return true;
    }
    return TakeGenerated(msg, filter, min, max, remove);
}

// How long the queue may sleep: until the next timer is due, or (-1) until
// something happens.
int MsUntilNextTimer() {
    if (gTimers.empty()) return -1;
    int wait = INT32_MAX;
    uint32_t now = timeGetTime();
    for (const Timer& t : gTimers) {
        int left = static_cast<int32_t>(t.due - now);
        wait = std::min(wait, std::max(left, 0));
    }
    return wait;
}

}  // namespace

void InstallBackend(std::unique_ptr<Backend> backend) {
    gPollIsCheap = backend && backend->PollIsCheap();
    BackendSlot() = std::move(backend);
    gBackend = BackendSlot().get();
    // A new display has shown nothing yet.
    wm::MarkDirty();
}
Backend* CurrentBackend() { return gBackend; }

namespace wm {

bool AppActive() { return gAppActive; }
void SetAppActive(bool active) { gAppActive = active; }
Point LastMousePos() { return gMousePos; }

void OnFocusChange(bool active) {
    gAppActive = active;
    // Coming back, the keyboard goes to the topmost window that can take it.
    if (active && !GetFocus()) {
        auto& tops = TopLevels();
        for (auto it = tops.rbegin(); it != tops.rend(); ++it)
            if ((*it)->visible && (*it)->enabled) {
                SetFocus(*it);
                break;
            }
    }
    std::vector<Window*> tops = TopLevels();
    for (Window* w : tops)
        if (IsAlive(w)) CallProc(w, WM_ACTIVATEAPP, active ? 1 : 0, 0);
}

void PumpBackend(bool force) {
    // The idle hook runs only when the program is about to wait: it costs a
    // system call, and long operations peek after every pixel.
    if (force && gIdleHook) gIdleHook();
    Backend* backend = CurrentBackend();
    if (!backend) return;
    // Asking the display for events costs far more than a queue check; long
    // operations that peek after every pixel do it at most once a millisecond.
    if (!force && !gPollIsCheap) {
        uint64_t now = RealMicros();
        if (now - gLastPumpMicros < 1000) return;
        gLastPumpMicros = now;
    }
    InputEvent e;
    while (backend->PollEvent(e)) DeliverInput(e);
}

void ForgetWindow(Window* hwnd) {
    gTimers.erase(std::remove_if(gTimers.begin(), gTimers.end(), [&](const Timer& t) { return t.hwnd == hwnd; }),
                  gTimers.end());
    std::lock_guard<std::mutex> lock(gQueueLock);
    gPosted.erase(std::remove_if(gPosted.begin(), gPosted.end(), [&](const Msg& m) { return m.hwnd == hwnd; }),
                  gPosted.end());
    gPostedCount.store(gPosted.size(), std::memory_order_release);
}

}  // namespace wm

LResult SendMessage(Window* hwnd, uint32_t message, WParam wParam, LParam lParam) {
    return wm::CallProc(hwnd, message, wParam, lParam);
}

LResult SendDlgItemMessage(Window* dialog, int id, uint32_t message, WParam wParam, LParam lParam) {
    return SendMessage(GetDlgItem(dialog, id), message, wParam, lParam);
}

bool PostMessage(Window* hwnd, uint32_t message, WParam wParam, LParam lParam) {
    Msg m;
    m.hwnd = hwnd;
    m.message = message;
    m.wParam = wParam;
    m.lParam = lParam;
    m.pt = gMousePos;
    Post(m);
    return true;
}

void PostQuitMessage(int exitCode) {
    gQuitPending = true;
    gQuitCode = exitCode;
}

bool PeekMessage(Msg* msg, Window* hwnd, uint32_t min, uint32_t max, uint32_t remove) {
    const uint64_t now = MicrosOf(CLOCK_MONOTONIC_COARSE);
    if (!hwnd && min == 0 && max == 0 && !gQuitPending && !wm::PaintOrPresentPending()) {
        // Input from a backend that costs next to nothing to ask is taken at
        // once; it arrives as posted messages.
        if (gPollIsCheap) {
            static InputEvent e;
            while (gBackend->PollEvent(e)) DeliverInput(e);
        }
        if (gPostedCount.load(std::memory_order_acquire) == 0 && now - gLastFullPeekMicros < kQuietPeekMicros)
            return false;
    }
    gLastFullPeekMicros = now;
    wm::PumpBackend(false);
    if (TakeAny(msg, hwnd, min, max, (remove & PM_REMOVE) != 0)) return true;
    // Nothing waiting: show what has changed meanwhile. A peek for some
    // messages only (dropping the input that piled up) leaves the frame to
    // wait for windows that are still to paint, so that no window is shown
    // before it has drawn itself.
    const bool bFiltered = hwnd || min != 0 || max != 0;
    if (!bFiltered || !wm::FindWindowToPaint(nullptr)) wm::PresentIfDirty();
    return false;
}

bool GetMessage(Msg* msg, Window* hwnd, uint32_t min, uint32_t max) {
    for (;;) {
        wm::FreeDestroyed();
        wm::PumpBackend(true);
        Msg m;
        if (TakeAny(&m, hwnd, min, max, true)) {
            if (msg) *msg = m;
            return m.message != WM_QUIT;
        }
        wm::PresentIfDirty();
        if (Backend* backend = CurrentBackend()) {
            // Blocks, with no polling, until input, a post from another thread
            // or the next timer; a post that came just before is seen here.
            gWaiting.store(true);
            if (gPostedCount.load() == 0) backend->WaitEvent(MsUntilNextTimer());
            gWaiting.store(false);
        }
    }
}

bool TranslateMessage(const Msg* msg) {
    if (!msg || msg->ch == 0) return false;
    if (msg->message == WM_KEYDOWN)
        PostMessage(msg->hwnd, WM_CHAR, msg->ch, msg->lParam);
    else if (msg->message == WM_SYSKEYDOWN)
        PostMessage(msg->hwnd, WM_SYSCHAR, msg->ch, msg->lParam);
    else
        return false;
    return true;
}

LResult DispatchMessage(const Msg* msg) {
    if (!msg || !msg->hwnd) return 0;
    // Input that was queued before its window was disabled is not handed to
    // it: a disabled window gets no input, however late it is looked at.
    bool bInput = (msg->message >= WM_KEYFIRST && msg->message <= WM_KEYLAST) ||
                  (msg->message >= WM_MOUSEFIRST && msg->message <= WM_MOUSELAST);
    if (bInput && !wm::IsEnabledTree(msg->hwnd)) return 0;
    return wm::CallProc(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

uintptr_t SetTimer(Window* hwnd, uintptr_t id, uint32_t elapseMs) {
    if (InjectedFaults().failSetTimer || !wm::IsAlive(hwnd)) return 0;
    KillTimer(hwnd, id);
    uint32_t period = std::max<uint32_t>(elapseMs, 10);
    gTimers.push_back({hwnd, id, period, timeGetTime() + period});
    return id;
}

bool KillTimer(Window* hwnd, uintptr_t id) {
    auto before = gTimers.size();
    gTimers.erase(std::remove_if(gTimers.begin(), gTimers.end(),
                                 [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; }),
                  gTimers.end());
    return gTimers.size() != before;
}

int RunModalLoop(Window* hwnd, bool (*filter)(Window* modal, Msg& msg)) {
    ModalState state{hwnd, true, 0};
    gModals.push_back(&state);
    Msg m;
    while (state.running && wm::IsAlive(hwnd)) {
        if (!GetMessage(&m, nullptr, 0, 0)) {
            // The program is ending: leave the quit for the outer loop.
            PostQuitMessage(static_cast<int>(m.wParam));
            break;
        }
        if (filter && filter(hwnd, m)) continue;
        TranslateMessage(&m);
        DispatchMessage(&m);
    }
    gModals.erase(std::remove(gModals.begin(), gModals.end(), &state), gModals.end());
    return state.result;
}

void EndModal(Window* hwnd, int result) {
    for (ModalState* s : gModals)
        if (s->hwnd == hwnd) {
            s->running = false;
            s->result = result;
        }
}

void SetIdleHook(void (*hook)()) { gIdleHook = hook; }

void SetInputHook(bool (*hook)(const InputEvent& event)) { gInputHook = hook; }

void InjectInput(const InputEvent& event) { DeliverUnhooked(event); }

int MessageLoopDepth() { return wm::ProcDepth(); }

bool GetCursorPos(Point* point) {
    if (!point) return false;
    if (Backend* backend = CurrentBackend()) gMousePos = backend->CursorPos();
    *point = gMousePos;
    return true;
}

}  // namespace plat

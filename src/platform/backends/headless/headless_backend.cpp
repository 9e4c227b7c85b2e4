/*
 * Turns scripted input calls into events on one queue, which PollEvent hands out in the order they
 * were queued. What the program does in return, such as presenting frames or setting the cursor,
 * is kept in members for reading back. Queuing input alone changes no pointer state; that happens
 * when the event is polled.
 */
#include "platform/backends/headless/headless_backend.h"

#include "platform/system/clock.h"

namespace plat {

namespace {

InputEvent MouseEvent(InputEvent::Type type, Point p) {
    InputEvent e;
    e.type = type;
    e.pos = p;
    return e;
}

}  // namespace

void HeadlessBackend::MoveTo(Point p) { Queue(MouseEvent(InputEvent::Type::MouseMove, p)); }
void HeadlessBackend::MouseDown(Point p) { Queue(MouseEvent(InputEvent::Type::MouseDown, p)); }
void HeadlessBackend::MouseUp(Point p) { Queue(MouseEvent(InputEvent::Type::MouseUp, p)); }

void HeadlessBackend::Click(Point p) {
    MoveTo(p);
    MouseDown(p);
    MouseUp(p);
}

void HeadlessBackend::PressWithControl(uint32_t key, uint32_t ch) {
    InputEvent down;
    down.type = InputEvent::Type::KeyDown;
    down.key = key;
    down.ch = ch;
    down.ctrl = true;
    Queue(down);
    // The release keeps the key and ctrl of the press but clears ch, since only the press types a
    // character.
    InputEvent up = down;
    up.type = InputEvent::Type::KeyUp;
    up.ch = 0;
    Queue(up);
}

void HeadlessBackend::Press(uint32_t key, uint32_t ch, bool repeat) {
    InputEvent down;
    down.type = InputEvent::Type::KeyDown;
    down.key = key;
    down.ch = ch;
    down.repeat = repeat;
    Queue(down);
    InputEvent up;
    up.type = InputEvent::Type::KeyUp;
    up.key = key;
    Queue(up);
}

void HeadlessBackend::Type(char c) {
    // Letters share one key code in both cases: 'a' gives key 65 with ch 97, 'A' gives 65 with 65,
    // and '7' passes unchanged.
    uint32_t key = static_cast<uint32_t>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    Press(key, static_cast<unsigned char>(c));
}

void HeadlessBackend::SetFocus(bool gained) {
    InputEvent e;
    e.type = gained ? InputEvent::Type::FocusGained : InputEvent::Type::FocusLost;
    Queue(e);
}

void HeadlessBackend::RequestClose() {
    InputEvent e;
    e.type = InputEvent::Type::CloseRequested;
    Queue(e);
}

bool HeadlessBackend::Open(const char*) {
    if (openFails_) return false;
    opened_ = true;
    return true;
}

bool HeadlessBackend::EnterFullscreen() {
    if (fullscreenFails_) return false;
    fullscreen_ = true;
    return true;
}

void HeadlessBackend::SetOutputSize(int width, int height) {
    scale_ = DeviceScale::ToFit(kScreenWidth, kScreenHeight, width, height);
    const Rect frame = scale_.ToDevice({0, 0, kScreenWidth, kScreenHeight});
    // The new surface drops the old picture, and the Exposed event tells the program to draw
    // again. On 800 x 600 units, an output of 1920 x 1200 gives scale 2 and a frame of 1600 x
    // 1200.
    frame_ = Surface(frame.Width(), frame.Height());
    InputEvent exposed;
    exposed.type = InputEvent::Type::Exposed;
    Queue(exposed);
}

void HeadlessBackend::Present(const Surface& frame, const std::vector<Rect>& changed) {
    // A frame made for another size is dropped whole: it is not counted and the observer is not
    // called.
    if (frame.Width() != frame_.Width() || frame.Height() != frame_.Height()) return;
    for (const Rect& r : changed) frame_.Copy(r, frame, r.left, r.top);
    ++presents_;
    if (presentObserver_) presentObserver_(frame_);
}

void HeadlessBackend::SetCursor(const CursorImage& cursor) {
    cursorKind_ = cursor.kind;
    cursorHotSpot_ = cursor.hotSpot;
    // Cleared first, so a system cursor, or a custom one without pixels, leaves an empty picture.
    cursorPicture_ = Surface();
    if (cursor.kind == CursorImage::Kind::Custom && cursor.pixels && cursor.width > 0 && cursor.height > 0) {
        cursorPicture_ = Surface(cursor.width, cursor.height, 0);
        for (int y = 0; y < cursor.height; ++y)
            for (int x = 0; x < cursor.width; ++x) cursorPicture_.Set(x, y, cursor.pixels[y * cursor.width + x]);
    }
}

bool HeadlessBackend::PollEvent(InputEvent& event) {
    if (events_.empty()) return false;
    event = events_.front();
    events_.pop_front();
    // The position follows the events as they are taken, so CursorPos agrees with the event being
    // handled, not with later ones still queued.
    if (event.type == InputEvent::Type::MouseMove || event.type == InputEvent::Type::MouseDown ||
        event.type == InputEvent::Type::MouseUp)
        pointer_ = event.pos;
    return true;
}

// Nothing wakes it but its own queue, so a wait is short: a message posted
// from another thread is seen within a millisecond.
void HeadlessBackend::WaitEvent(int) {
    if (events_.empty()) Sleep(1);
}

}  // namespace plat

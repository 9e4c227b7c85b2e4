#pragma once
// A main window on a display that records what it is shown, a test clock, the
// canvas blocks and helpers to draw test pages, for the tests of the page and
// painting code.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/app_globals.h"
#include "core/gmem.h"
#include "page/canvas.h"
#include "page/color_table.h"
#include "page/point_queue.h"
#include "platform/system/clock.h"
#include "platform/window/backend.h"
#include "platform/window/window.h"

namespace page_test {

// A display that counts the frames it is shown and lets a test look at the
// program's state at each of them.
class RecordingDisplay final : public plat::Backend {
public:
    bool Open(const char*) override { return true; }
    void Close() override {}
    void Show() override {}
    void Hide() override {}
    void Raise() override {}
    bool IsMinimized() override { return false; }
    void Restore() override {}
    void SetIcon(const plat::Surface&) override {}
    bool EnterFullscreen() override { return true; }
    void LeaveFullscreen() override {}
    void Present(const plat::Surface& frame, const std::vector<plat::Rect>&) override {
        ++nPresents;
        if (onPresent) onPresent(frame);
    }
    void SetCursor(const plat::CursorImage& cursor) override { aCursorKinds.push_back(cursor.kind); }
    plat::Point CursorPos() override { return {400, 300}; }
    bool PollEvent(plat::InputEvent& event) override {
        if (aEvents.empty()) return false;
        event = aEvents.front();
        aEvents.erase(aEvents.begin());
        return true;
    }
    bool PollIsCheap() const override { return true; }
    void WaitEvent(int) override {}

    long nPresents = 0;
    std::function<void(const plat::Surface&)> onPresent;
    std::vector<plat::CursorImage::Kind> aCursorKinds;
    std::vector<plat::InputEvent> aEvents;
};

// What the main window's procedure saw.
struct SEEN_MESSAGE {
    uint32_t message;
    plat::WParam wParam;
};
inline std::vector<SEEN_MESSAGE> aSeen;
inline std::function<void(uint32_t message, plat::WParam wParam)> onMessage;

inline plat::LResult TestMainProc(plat::Window* hWnd, uint32_t message, plat::WParam wParam, plat::LParam lParam) {
    if (message >= plat::WM_KEYFIRST || message == plat::WM_PAINT) aSeen.push_back({message, wParam});
    if (onMessage) onMessage(message, wParam);
    if (message == plat::WM_PAINT) {
        plat::PaintStruct ps;
        plat::BeginPaint(hWnd, &ps);
        plat::EndPaint(hWnd, &ps);
        return 0;
    }
    return plat::DefWindowProc(hWnd, message, wParam, lParam);
}

inline int Count(uint32_t message) {
    int n = 0;
    for (const SEEN_MESSAGE& s : aSeen) n += s.message == message;
    return n;
}

// Sets a canvas-shaped page description: 660 x 460, eight bits, the master
// colours.
inline void SetPageHeader() {
    bmfhPage = {};
    bmfhPage.bfType = 'T' | ('P' << 8);
    bmfhPage.bfOffBits = 1078;
    bmfhPage.bfSize = 1078 + PAGE_BYTES;
    plat::DibHeader& h = bmiPage.bmiHeader;
    h = {};
    h.biSize = 40;
    h.biWidth = PAGE_WIDTH;
    h.biHeight = PAGE_HEIGHT;
    h.biPlanes = 1;
    h.biBitCount = 8;
    h.biSizeImage = PAGE_BYTES;
}

inline uint8_t& At(int x, int y) { return lpDib[(PAGE_HEIGHT - 1 - y) * PAGE_WIDTH + x]; }

// Fills the canvas from a function of (x, y).
inline void DrawCanvas(const std::function<uint8_t(int, int)>& pixel) {
    for (int y = 0; y < PAGE_HEIGHT; ++y)
        for (int x = 0; x < PAGE_WIDTH; ++x) At(x, y) = pixel(x, y);
}

inline std::vector<uint8_t> CanvasCopy() { return std::vector<uint8_t>(lpDib.Get(), lpDib.Get() + PAGE_BYTES); }

// The program's main window on a recording display, a test clock that moves by
// a fixed step at every reading, the three pixel blocks and the colour table.
class PageFixture : public testing::Test {
protected:
    explicit PageFixture(uint64_t stepMicros = 2) : clock_(1'000'000'000, stepMicros) {}

    void SetUp() override {
        plat::SetTimeSource(&clock_);
        auto display = std::make_unique<RecordingDisplay>();
        display_ = display.get();
        plat::InstallBackend(std::move(display));
        static bool bRegistered =
            plat::RegisterClass(plat::WindowClass{0, TestMainProc, nullptr, nullptr, "page test main"});
        ASSERT_TRUE(bRegistered);
        hWndMain = plat::CreateWindowEx(0, "page test main", "Tintorel 5", plat::WS_POPUP, 0, 0, 800, 600, nullptr, 0,
                                        nullptr, nullptr);
        ASSERT_NE(hWndMain, nullptr);
        plat::ShowWindow(hWndMain, plat::SW_SHOW);
        hcurArrow = plat::LoadCursor(nullptr, plat::IDC_ARROW);
        hcurWait = plat::LoadCursor(nullptr, plat::IDC_WAIT);
        hcurCurrent = hcurArrow;
        plat::SetCursor(hcurArrow);
        ASSERT_EQ(AllocPageBlocks(), 1);
        InitColorTable();
        SetPageHeader();
        Drain();
        aSeen.clear();
        display_->nPresents = 0;
        display_->aCursorKinds.clear();
    }
    void TearDown() override {
        onMessage = nullptr;
        display_->onPresent = nullptr;
        SetPointQueueFaultHook(nullptr);
        FreePageBlocks();
        plat::ShutdownWindows();
        hWndMain = nullptr;
        plat::InstallBackend(nullptr);
        plat::SetTimeSource(nullptr);
    }
    // Handles everything that is waiting.
    static void Drain() {
        plat::Msg m;
        while (plat::PeekMessage(&m, nullptr, 0, 0, plat::PM_REMOVE)) {
            plat::TranslateMessage(&m);
            plat::DispatchMessage(&m);
        }
    }

    plat::TestClock clock_;
    RecordingDisplay* display_ = nullptr;
};

// Records every message box as it opens and answers it with Enter.
inline void AnswerMessageBoxes(RecordingDisplay* display, std::vector<plat::MessageBoxRecord>* boxes) {
    plat::SetMessageBoxObserver([display, boxes](const plat::MessageBoxRecord& r) {
        if (r.result != 0) return;
        boxes->push_back(r);
        plat::InputEvent enter;
        enter.type = plat::InputEvent::Type::KeyDown;
        enter.key = plat::VK_RETURN;
        display->aEvents.push_back(enter);
    });
}

// A scratch directory that is the current directory while it lives.
class ScratchDir {
public:
    ScratchDir() {
        old_ = std::filesystem::current_path();
        std::string pattern = (std::filesystem::temp_directory_path() / "tintorel-page-XXXXXX").string();
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back('\0');
        dir_ = mkdtemp(buffer.data());
        std::filesystem::current_path(dir_);
    }
    ~ScratchDir() {
        std::filesystem::current_path(old_);
        std::error_code ec;
        std::filesystem::permissions(dir_, std::filesystem::perms::owner_all, ec);
        std::filesystem::remove_all(dir_, ec);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    const std::filesystem::path& Path() const { return dir_; }

private:
    std::filesystem::path old_;
    std::filesystem::path dir_;
};

// Page files as the artist's tool writes them: one bit a pixel, bottom row
// first, rows of 84 bytes, the leftmost pixel in the top bit.
inline std::vector<uint8_t> OneBitPageFile(const std::function<bool(int x, int y)>& bSet, uint16_t wReserved1 = 0,
                                           uint16_t wReserved2 = 0) {
    const int nRowBytes = 84;
    const uint32_t nOffBits = 14 + 40 + 8;
    std::vector<uint8_t> file(nOffBits + nRowBytes * PAGE_HEIGHT, 0);
    auto Put16 = [&](size_t at, uint16_t v) { std::memcpy(&file[at], &v, 2); };
    auto Put32 = [&](size_t at, uint32_t v) { std::memcpy(&file[at], &v, 4); };
    file[0] = 'T';
    file[1] = 'P';
    Put32(2, static_cast<uint32_t>(file.size()));
    Put16(6, wReserved1);
    Put16(8, wReserved2);
    Put32(10, nOffBits);
    Put32(14, 40);
    Put32(18, PAGE_WIDTH);
    Put32(22, PAGE_HEIGHT);
    Put16(26, 1);
    Put16(28, 1);
    Put32(34, nRowBytes * PAGE_HEIGHT);
    Put32(46, 2);
    // Two colour entries: black, white.
    file[58] = file[59] = file[60] = 255;
    for (int nRow = 0; nRow < PAGE_HEIGHT; ++nRow) {
        uint8_t* row = &file[nOffBits + nRow * nRowBytes];
        for (int x = 0; x < PAGE_WIDTH; ++x)
            if (bSet(x, PAGE_HEIGHT - 1 - nRow)) row[x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
    }
    return file;
}

inline void WriteFile(const std::string& name, const std::vector<uint8_t>& bytes) {
    FILE* f = std::fopen(name.c_str(), "wb");
    ASSERT_NE(f, nullptr) << name;
    ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), f), bytes.size());
    std::fclose(f);
}

inline std::vector<uint8_t> ReadFile(const std::string& name) {
    std::vector<uint8_t> bytes;
    FILE* f = std::fopen(name.c_str(), "rb");
    if (!f) return bytes;
    int c;
    while ((c = std::fgetc(f)) != EOF) bytes.push_back(static_cast<uint8_t>(c));
    std::fclose(f);
    return bytes;
}

inline uint32_t Get32(const std::vector<uint8_t>& b, size_t at) {
    uint32_t v;
    std::memcpy(&v, &b[at], 4);
    return v;
}
inline uint16_t Get16(const std::vector<uint8_t>& b, size_t at) {
    uint16_t v;
    std::memcpy(&v, &b[at], 2);
    return v;
}

// A hash (FNV-1a) of the pixels of frame inside area, to tell pictures apart.
inline uint64_t PictureHash(const plat::Surface& frame, const plat::Rect& area) {
    uint64_t h = 1469598103934665603ull;
    for (int y = area.top; y < area.bottom; ++y) {
        const plat::Pixel* row = frame.Row(y);
        for (int x = area.left; x < area.right; ++x) {
            h ^= row[x];
            h *= 1099511628211ull;
        }
    }
    return h;
}

// The picture area of the colouring screen, where the page lies.
inline constexpr plat::Rect kPictureArea{70, 70, 70 + PAGE_WIDTH, 70 + PAGE_HEIGHT};

}  // namespace page_test

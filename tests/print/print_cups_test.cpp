// Whole print jobs through a private CUPS scheduler: the PDF that reaches the
// printer has one page of the paper's size, and rasterised it shows the
// turned, framed picture where the rendering puts it.

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "core/app_globals.h"
#include "core/screen_state.h"
#include "page/canvas.h"
#include "platform/print/print_system.h"
#include "platform/window/window.h"
#include "print/print_job.h"
#include "file_text.h"
#include "print_test_support.h"
#include "required_part.h"
#include "scripted_display.h"
#include "shell_command.h"

namespace fs = std::filesystem;
using namespace plat;

namespace {

const std::string kScript = std::string(TINTOREL_SOURCE_DIR) + "/tests/print/private_cupsd.sh";

// The queue's paper: A4 as the scheduler gives it (209.90 x 297.04 mm) with the
// generic PDF driver's margins of 6.35 mm at the sides and 12.7 mm at top and
// bottom: a printable area of 2329 x 3208 pixels at 300 dpi.
constexpr int kSheetWidth = 2480;
constexpr int kSheetHeight = 3508;
constexpr int kMarginLeft = 75;
constexpr int kMarginTop = 150;

// A P6 image as a surface.
bool ReadPpm(const std::string& path, Surface& out) {
    std::string data = FileText(path);
    int width = 0, height = 0, maxval = 0, consumed = 0;
    if (std::sscanf(data.c_str(), "P6 %d %d %d%n", &width, &height, &maxval, &consumed) != 3 || maxval != 255)
        return false;
    size_t offset = static_cast<size_t>(consumed) + 1;
    if (data.size() < offset + 3ull * width * height) return false;
    out = Surface(width, height);
    const auto* p = reinterpret_cast<const uint8_t*>(data.data() + offset);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x, p += 3) out.Set(x, y, MakePixel(p[0], p[1], p[2]));
    return true;
}

bool Near(Pixel a, Pixel b) {
    auto d = [](unsigned x, unsigned y) { return x > y ? x - y : y - x; };
    return d(PixelRed(a), PixelRed(b)) <= 2 && d(PixelGreen(a), PixelGreen(b)) <= 2 && d(PixelBlue(a), PixelBlue(b)) <= 2;
}

LResult PlainProc(Window* hWnd, uint32_t message, WParam wParam, LParam lParam) {
    return DefWindowProc(hWnd, message, wParam, lParam);
}

class PrintCupsTest : public ::testing::Test {
protected:
    void SetUp() override {
        char templ[] = "/tmp/tintorel-cups-XXXXXX";
        ASSERT_NE(mkdtemp(templ), nullptr);
        dir = templ;
        auto backend = std::make_unique<ScriptedDisplay>();
        display = backend.get();
        display->SetIdleLimit(20000);
        InstallBackend(std::move(backend));
        RegisterClass(WindowClass{0, PlainProc, nullptr, nullptr, "CUPSMAIN"});
        hWndMain = CreateWindowEx(0, "CUPSMAIN", "main", WS_POPUP | WS_VISIBLE, 0, 0, 800, 600, nullptr, 0, nullptr,
                                  nullptr);
        hcurWait = LoadCursor(nullptr, IDC_WAIT);
        bBusy = 0;
        SetMessageBoxObserver([this](const MessageBoxRecord& r) {
            if (r.result == 0) boxes.push_back(r.text);
        });
    }
    void TearDown() override {
        if (bStarted) RunShell(kScript + " stop " + dir);
        SetMessageBoxObserver(nullptr);
        ShutdownWindows();
        InstallBackend(nullptr);
        hWndMain = nullptr;
        nPrintMode = 0;
        unsetenv("CUPS_SERVER");
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    // Starts the private scheduler; false (and the reason) when it cannot run here.
    bool StartCups(std::string& reason) {
        const ShellRun started = RunShell(kScript + " start " + dir + " " + std::to_string(getpid()));
        if (started.status != 0) {
            reason = started.output;
            return false;
        }
        bStarted = true;
        setenv("CUPS_SERVER", (dir + "/cups.sock").c_str(), 1);
        return true;
    }

    // Prints with Print pressed in the dialog; the result of PrintPage.
    int PrintWithDefaultDestination() {
        display->Press(VK_RETURN);
        return PrintPage(hInst, hWndMain);
    }

    // The document the queue's printer received, as a PDF file; empty when none came.
    std::string ArrivedPdf(const std::string& queue = "tintorel-pdf") {
        const ShellRun waited = RunShell(kScript + " wait " + dir);
        EXPECT_EQ(waited.status, 0) << waited.output;
        std::string data = FileText(dir + "/out/" + queue + ".out");
        // The driver wraps the PDF in printer job language; the PDF is what the page is.
        size_t begin = data.find("%PDF-");
        size_t end = data.rfind("%%EOF");
        if (begin == std::string::npos || end == std::string::npos) return {};
        std::string path = dir + "/arrived.pdf";
        std::ofstream(path, std::ios::binary) << data.substr(begin, end + 5 - begin);
        return path;
    }

    std::string dir;
    bool bStarted = false;
    ScriptedDisplay* display = nullptr;
    std::vector<std::string> boxes;
    TestCanvas canvas;
};

// A coloured page: blocks of colour, a band of uncoloured background and black lines.
void ColourPage(TestCanvas& canvas) {
    for (int y = 0; y < PAGE_HEIGHT; ++y)
        for (int x = 0; x < PAGE_WIDTH; ++x) {
            uint8_t index = static_cast<uint8_t>(((x / 30) + (y / 30) * 5) % 224 + 1);
            if (index == 56) index = 57;
            if (x > 500) index = 225;
            if (x % 110 < 3 || y % 90 < 3) index = 0;
            canvas.Set(x, y, index);
        }
}

struct CupsMode {
    int mode;
    // The framed picture on the printable area, in device pixels.
    int x, y, w, h;
    int border;
};

class PrintCupsModeTest : public PrintCupsTest, public ::testing::WithParamInterface<CupsMode> {};

TEST_P(PrintCupsModeTest, OnePageOfThePapersSizeShowingTheFramedPictureWhereItBelongs) {
    std::string reason;
    if (!StartCups(reason)) TINTOREL_MISSING_PART() << "no private CUPS scheduler here: " << reason;
    const CupsMode& m = GetParam();
    ColourPage(canvas);
    nPrintMode = m.mode;
    EXPECT_EQ(PrintWithDefaultDestination(), 0);
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(bBusy, 0);
    EXPECT_TRUE(IsWindowEnabled(hWndMain));

    std::string pdf = ArrivedPdf();
    ASSERT_FALSE(pdf.empty()) << "no PDF reached the printer";
    const std::string info = RunShell("pdfinfo " + pdf).output;
    int nPages = 0;
    size_t at = info.find("\nPages:");
    if (at != std::string::npos) std::sscanf(info.c_str() + at, "\nPages: %d", &nPages);
    EXPECT_EQ(nPages, 1) << info;
    EXPECT_NE(info.find("Page size:       595 x 842 pts (A4)"), std::string::npos) << info;

    const ShellRun sheetMade = RunShell("pdftoppm -r 300 -singlefile " + pdf + " " + dir + "/sheet");
    ASSERT_EQ(sheetMade.status, 0) << sheetMade.output;
    Surface sheet;
    ASSERT_TRUE(ReadPpm(dir + "/sheet.ppm", sheet));
    EXPECT_NEAR(sheet.Width(), kSheetWidth, 1);
    EXPECT_NEAR(sheet.Height(), kSheetHeight, 1);

    // The frame's corners.
    Box ink = InkBox(sheet);
    EXPECT_NEAR(ink.left, kMarginLeft + m.x, 2);
    EXPECT_NEAR(ink.top, kMarginTop + m.y, 2);
    EXPECT_NEAR(ink.right, kMarginLeft + m.x + m.w, 2);
    EXPECT_NEAR(ink.bottom, kMarginTop + m.y + m.h, 2);

    // Inside, the picture turned upright: every source cell whose neighbours
    // share its colour shows that colour at its centre, the background white.
    FramedPicture picture(m.border);
    long nChecked = 0, nWrong = 0, nWhite = 0;
    std::string first;
    for (int v = 1; v + 1 < picture.Height(); v += 3)
        for (int u = 1; u + 1 < picture.Width(); u += 3) {
            Pixel want = picture.At(u, v);
            bool uniform = true;
            for (int dv = -1; dv <= 1; ++dv)
                for (int du = -1; du <= 1; ++du) uniform = uniform && picture.At(u + du, v + dv) == want;
            if (!uniform) continue;
            int px = kMarginLeft + m.x + static_cast<int>((2LL * u + 1) * m.w / (2LL * picture.Width()));
            int py = kMarginTop + m.y + static_cast<int>((2LL * v + 1) * m.h / (2LL * picture.Height()));
            ++nChecked;
            if (want == MakePixel(255, 255, 255)) ++nWhite;
            if (!Near(sheet.At(px, py), want) && nWrong++ == 0)
                first = "cell (" + std::to_string(u) + ", " + std::to_string(v) + ")";
        }
    EXPECT_GT(nChecked, 20000);
    EXPECT_GT(nWhite, 5000) << "the background did not print white";
    EXPECT_EQ(nWrong, 0) << "first wrong at " << first;
}

INSTANTIATE_TEST_SUITE_P(Modes, PrintCupsModeTest,
                         ::testing::Values(
                             CupsMode{0, 322, 401, 1685, 2406, 4},
                             CupsMode{1, 323, 401, 1683, 2406, 3},
                             CupsMode{2, 232, 272, 1864, 2664, 3}));

TEST_F(PrintCupsTest, AQueueThatSaysNothingOfItsMediaGetsTheLocalesPaper) {
    std::string reason;
    if (!StartCups(reason)) TINTOREL_MISSING_PART() << "no private CUPS scheduler here: " << reason;
    setenv("LC_ALL", "", 1);
    setenv("LC_PAPER", "en_US.UTF-8", 1);
    ColourPage(canvas);
    nPrintMode = 2;
    // The raw queue is the second in the list.
    display->Press(VK_DOWN);
    EXPECT_EQ(PrintWithDefaultDestination(), 0);
    std::string pdf = ArrivedPdf("tintorel-raw");
    ASSERT_FALSE(pdf.empty()) << "no PDF reached the printer";
    const std::string info = RunShell("pdfinfo " + pdf).output;
    EXPECT_NE(info.find("Page size:       612 x 792 pts (letter)"), std::string::npos) << info;
    RunShell("pdftoppm -r 300 -singlefile " + pdf + " " + dir + "/sheet");
    Surface sheet;
    ASSERT_TRUE(ReadPpm(dir + "/sheet.ppm", sheet));
    // Quarter-inch margins leave 2400 x 3150 pixels, where mode 2 enlarges 4 times.
    Box ink = InkBox(sheet);
    EXPECT_NEAR(ink.left, 75 + 268, 2);
    EXPECT_NEAR(ink.top, 75 + 243, 2);
    EXPECT_NEAR(ink.right, 75 + 268 + 1864, 2);
    EXPECT_NEAR(ink.bottom, 75 + 243 + 2664, 2);
}

TEST_F(PrintCupsTest, AQueueThatRefusesJobsEndsTheJobWithNothingPrinted) {
    std::string reason;
    if (!StartCups(reason)) TINTOREL_MISSING_PART() << "no private CUPS scheduler here: " << reason;
    ColourPage(canvas);
    RunShell("cupsreject tintorel-pdf");
    EXPECT_EQ(PrintWithDefaultDestination(), 1);
    EXPECT_EQ(bBusy, 0);
    EXPECT_TRUE(IsWindowEnabled(hWndMain));
    EXPECT_TRUE(boxes.empty()) << "the job's failure is not the user's to answer";
    RunShell(kScript + " wait " + dir);
    EXPECT_FALSE(fs::exists(dir + "/out/tintorel-pdf.out"));
}

TEST_F(PrintCupsTest, AnUnreachableSchedulerMeansNoPrinterAndNoHang) {
    setenv("CUPS_SERVER", (dir + "/nobody-listens.sock").c_str(), 1);
    display->Press(VK_RETURN);
    display->AddStep([this] { display->Press(VK_RETURN); });
    EXPECT_EQ(PrintPage(hInst, hWndMain), 1);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("No printer"), std::string::npos) << boxes[0];
    EXPECT_EQ(bBusy, 0);
    EXPECT_TRUE(IsWindowEnabled(hWndMain));
}

TEST_F(PrintCupsTest, ASchedulerThatNeverAnswersCountsAsNoPrinterWithinSeconds) {
    // A socket that takes connections and never says a word.
    std::string path = dir + "/silent.sock";
    int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
    ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(listen(fd, 8), 0);
    setenv("CUPS_SERVER", path.c_str(), 1);
    display->AddStep([this] { display->Press(VK_RETURN); });
    // The scheduler would keep it waiting for ever; the lookup of the
    // printers gives up after 8 seconds. Waiting as long as a job's request
    // may (30 seconds), or for ever, is the fault; a busy machine adds little
    // to a wait on a socket.
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(PrintPage(hInst, hWndMain), 1);
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_LT(waited, std::chrono::seconds(15));
    close(fd);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("No printer"), std::string::npos) << boxes[0];
    EXPECT_EQ(bBusy, 0);
    EXPECT_TRUE(IsWindowEnabled(hWndMain));
}

}  // namespace

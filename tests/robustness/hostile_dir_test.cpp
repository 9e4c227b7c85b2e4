// The whole program in a working directory that works against it: pages it
// may not write, a directory it may not write, pages that are directories or
// cut short, a huge "printer.dta", a song that is a directory or a FIFO, and
// no pages at all. It must neither crash nor hang, show exactly the messages
// the page files call for, and leave every page it cannot save as it was.

#include <gtest/gtest.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/app_globals.h"
#include "core/screen_state.h"
#include "dialogs/dialog_tables.h"
#include "page/canvas.h"
#include "page/page_catalogue.h"
#include "print/print_job.h"
#include "robustness_support.h"
#include "scenario.h"

namespace fs = std::filesystem;
using namespace plat;
using namespace robust;

namespace {

const std::string kNotAPage = "This is not a tintorel page.";
std::string Missing(const std::string& name) { return "The file " + name + " is missing."; }

// A test that hangs is ended by the alarm instead of by the suite's timeout.
class HostileDir : public testing::Test {
protected:
    void SetUp() override { alarm(120); }
    void TearDown() override { alarm(0); }

    // Permissions do not hold for root, so the tests about them run as nobody.
    // The process stays dumpable, so that the leak checker can still look at it.
    static bool BecomeUnprivileged() {
        if (geteuid() != 0) return true;
        return setgid(65534) == 0 && setuid(65534) == 0 && geteuid() != 0 && prctl(PR_SET_DUMPABLE, 1) == 0;
    }

    // A background pixel of the page, found from its line drawing, in window coordinates.
    static Point BackgroundPoint(const std::vector<uint8_t>& mask) {
        for (int y = 200; y < PAGE_HEIGHT; ++y)
            for (int x = 300; x < PAGE_WIDTH; ++x)
                if (!mask[(PAGE_HEIGHT - 1 - y) * PAGE_WIDTH + x]) return {70 + x, 70 + y};
        return {0, 0};
    }

    static uint8_t CanvasAt(Point window) { return lpDib[PixelOffset(window.x - 70, window.y - 70)]; }

    static void Quit(Scenario& s) {
        s.Step([&] { s.Display().Type('q'); });
        s.Step([&] { s.Display().Press(VK_RETURN, 13); });
    }
    static void Enter(Scenario& s) {
        s.Step([&] { s.Display().Press(VK_RETURN, 13); });
    }

    // Each page file still holds exactly what it held.
    static void ExpectUnchanged(Scenario& s, const std::vector<std::vector<uint8_t>>& before) {
        for (size_t i = 0; i < before.size(); ++i)
            EXPECT_TRUE(ReadBytes(s.PathOf(kPageNames[i])) == before[i]) << kPageNames[i] << " was written";
    }

    static std::vector<std::vector<uint8_t>> Originals(Scenario& s) {
        std::vector<std::vector<uint8_t>> files;
        for (const char* name : kPageNames) files.push_back(ReadBytes(s.PathOf(name)));
        return files;
    }
};

TEST_F(HostileDir, ReadOnlyPagesCanBeColouredButAreNeverWritten) {
    if (!BecomeUnprivileged()) GTEST_SKIP() << "cannot give up root";
    Scenario s;
    s.CopyData();
    auto originals = Originals(s);
    for (const char* name : kPageNames)
        fs::permissions(s.PathOf(name), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    const Point p = BackgroundPoint(LineMask(originals[0]));
    uint8_t before = 0, after = 0;
    int pageAfterMove = -1;
    Enter(s);
    s.Step([&] {
        before = CanvasAt(p);
        s.Display().Click(p);
    });
    s.Step([&] {
        after = CanvasAt(p);
        s.Display().Press(VK_NEXT);
    });
    s.Step([&] {
        pageAfterMove = iCurPage;
        s.Display().Click(p);
    });
    Quit(s);
    EXPECT_EQ(s.Run(), 0);
    EXPECT_EQ(before, 225);
    EXPECT_NE(after, 225) << "a read-only page is coloured all the same";
    EXPECT_EQ(pageAfterMove, 1);
    EXPECT_TRUE(s.BoxTexts().empty());
    ExpectUnchanged(s, originals);
    for (const auto& entry : fs::directory_iterator(s.Dir()))
        EXPECT_NE(entry.path().extension(), ".new") << "left behind: " << entry.path();
}

TEST_F(HostileDir, ReadOnlyDirectoryLosesTheColouringButNoFile) {
    if (!BecomeUnprivileged()) GTEST_SKIP() << "cannot give up root";
    Scenario s;
    s.CopyData();
    auto originals = Originals(s);
    const Point p = BackgroundPoint(LineMask(originals[0]));
    fs::permissions(s.Dir(), fs::perms::owner_read | fs::perms::owner_exec);
    int mode = -1;
    uint8_t coloured = 0, afterReturn = 0;
    Enter(s);
    s.Step([&] {
        mode = nPrintMode;
        s.Display().Click(p);
    });
    s.Step([&] {
        coloured = CanvasAt(p);
        s.Display().Press(VK_NEXT);
    });
    s.Step([&] { s.Display().Press(VK_PRIOR); });
    s.Step([&] {
        afterReturn = CanvasAt(p);
        s.Display().Type('q');
    });
    s.Step([&] {
        fs::permissions(s.Dir(), fs::perms::owner_all);
        s.Display().Press(VK_RETURN, 13);
    });
    EXPECT_EQ(s.Run(), 0);
    EXPECT_EQ(mode, 0);
    EXPECT_NE(coloured, 225);
    EXPECT_EQ(afterReturn, 225) << "a page that could not be saved comes back as its file holds it";
    EXPECT_TRUE(s.BoxTexts().empty());
    ExpectUnchanged(s, originals);
    EXPECT_FALSE(fs::exists(s.PathOf("printer.dta")));
}

TEST_F(HostileDir, PagesThatAreDirectoriesAreMissingAndStayDirectories) {
    Scenario s;
    s.CopyData();
    for (const char* name : {"kite.tpg", "egg.tpg"}) {
        fs::remove(s.PathOf(name));
        fs::create_directory(s.PathOf(name));
        WriteBytes(s.PathOf(name) + "/inside", {1, 2, 3});
    }
    std::vector<int> pages;
    Enter(s);   // intro
    Enter(s);   // kite.tpg
    s.Step([&] {
        pages.push_back(iCurPage);
        s.Display().Press(VK_NEXT);
    });
    Enter(s);   // egg.tpg
    s.Step([&] {
        pages.push_back(iCurPage);
        s.Display().Press(VK_UP);
    });
    Enter(s);   // egg.tpg
    s.Step([&] {
        pages.push_back(iCurPage);
        s.Display().Press(VK_UP);
    });
    Enter(s);   // kite.tpg
    s.Step([&] { pages.push_back(iCurPage); });
    Quit(s);
    EXPECT_EQ(s.Run(), 0);
    EXPECT_EQ(s.BoxTexts(), (std::vector<std::string>{Missing("kite.tpg"), Missing("egg.tpg"), Missing("egg.tpg"),
                                                      Missing("kite.tpg")}));
    EXPECT_EQ(pages, (std::vector<int>{1, 3, 1, 5}));
    for (const char* name : {"kite.tpg", "egg.tpg"}) {
        EXPECT_TRUE(fs::is_directory(s.PathOf(name))) << name;
        EXPECT_EQ(ReadBytes(s.PathOf(name) + "/inside"), (std::vector<uint8_t>{1, 2, 3})) << name;
    }
    EXPECT_EQ(SavedPixels(ReadBytes(s.PathOf("tulip.tpg"))).size(), static_cast<size_t>(PAGE_BYTES))
        << "the page on screen at Quit is saved";
}

// While the first page's message is up, the colouring screen is painted behind
// it; it must take no input until the message has been answered.
TEST_F(HostileDir, ScreenBehindTheFirstPagesMessageTakesNoInput) {
    Scenario s;
    s.CopyData();
    fs::remove(s.PathOf("kite.tpg"));
    bool boxOpen = false, mainEnabled = true, boxStillOpen = false;
    int page = -1;
    Enter(s);
    s.Step([&] {
        boxOpen = s.OpenBox() != nullptr;
        mainEnabled = IsWindowEnabled(hWndMain);
        s.Display().Click({12 + 48, 12 + 22});  // the Quit button
        s.Display().Type('q');
        s.Display().Press(VK_NEXT);
    });
    s.Step([&] {
        boxStillOpen = s.OpenBox() != nullptr;
        s.Display().Press(VK_RETURN, 13);
    });
    s.Step([&] { page = iCurPage; });
    Quit(s);
    EXPECT_EQ(s.Run(), 0);
    EXPECT_TRUE(boxOpen);
    EXPECT_FALSE(mainEnabled);
    EXPECT_TRUE(boxStillOpen) << "Enter still reaches the message";
    EXPECT_EQ(page, 1);
    EXPECT_EQ(s.BoxTexts(), (std::vector<std::string>{Missing("kite.tpg")}));
}

TEST_F(HostileDir, TruncatedPagesAreNotPagesAndAreLeftAsTheyAre) {
    Scenario s;
    s.CopyData();
    auto cut = [&](const char* name, size_t size) {
        std::vector<uint8_t> bytes = ReadBytes(s.PathOf(name));
        bytes.resize(size);
        WriteBytes(s.PathOf(name), bytes);
        return bytes;
    };
    const std::vector<uint8_t> duck = cut("duck.tpg", 20000);  // within the pixels
    const std::vector<uint8_t> owl = cut("owl.tpg", 30);       // within the header
    const std::vector<uint8_t> tulip = cut("tulip.tpg", 0);
    std::vector<int> pages;
    Enter(s);
    s.Step([&] {
        pages.push_back(iCurPage);
        s.Display().Press(VK_NEXT);
    });
    Enter(s);  // duck.tpg
    s.Step([&] {
        pages.push_back(iCurPage);
        s.Display().Press(VK_NEXT);
    });
    Enter(s);  // owl.tpg
    s.Step([&] {
        pages.push_back(iCurPage);
        s.Display().Press(VK_NEXT);
    });
    Enter(s);  // tulip.tpg
    s.Step([&] { pages.push_back(iCurPage); });
    Quit(s);
    EXPECT_EQ(s.Run(), 0);
    EXPECT_EQ(s.BoxTexts(), (std::vector<std::string>{kNotAPage, kNotAPage, kNotAPage}));
    EXPECT_EQ(pages, (std::vector<int>{0, 2, 4, 0}));
    EXPECT_EQ(ReadBytes(s.PathOf("duck.tpg")), duck);
    EXPECT_EQ(ReadBytes(s.PathOf("owl.tpg")), owl);
    EXPECT_EQ(ReadBytes(s.PathOf("tulip.tpg")), tulip);
}

TEST_F(HostileDir, HugePrinterFileIsReadAndWrittenOnlyInItsFirstFourBytes) {
    Scenario s;
    s.CopyData();
    const std::string path = s.PathOf("printer.dta");
    const uintmax_t kHuge = 50u << 20;
    WriteBytes(path, {2, 0, 0, 0, 9, 9});
    fs::resize_file(path, kHuge);
    int modeLoaded = -1, modeSaved = -1;
    uintmax_t sizeAfterSave = 0;
    std::vector<uint8_t> head;
    Enter(s);
    s.Step([&] {
        modeLoaded = nPrintMode;
        s.Display().Type('i');
    });
    s.Step([&] {
        Window* info = GetParent(GetFocus());
        SendMessage(info, WM_COMMAND, IDC_PRINTOPT, 0);
    });
    s.Step([&] {
        Window* options = GetParent(GetFocus());
        SendDlgItemMessage(options, IDC_PRINT_DEFAULT, BM_CLICK, 0, 0);
        s.Display().Press(VK_RETURN, 13);
    });
    s.Step([&] {
        modeSaved = nPrintMode;
        sizeAfterSave = fs::file_size(path);
        head = ReadBytes(path);
        head.resize(6);
        s.Display().Press(VK_ESCAPE, 27);
    });
    Quit(s);
    EXPECT_EQ(s.Run(), 0);
    EXPECT_EQ(modeLoaded, 2);
    EXPECT_EQ(modeSaved, 0);
    EXPECT_EQ(sizeAfterSave, kHuge);
    EXPECT_EQ(head, (std::vector<uint8_t>{0, 0, 0, 0, 9, 9}));
    EXPECT_TRUE(s.BoxTexts().empty());
}

class HostileSong : public HostileDir, public testing::WithParamInterface<const char*> {};

TEST_P(HostileSong, SongThatIsNoFileNeitherHangsNorStopsTheProgram) {
    Scenario s;
    s.CopyData();
    const std::string song = s.PathOf("tintorel5.mid");
    fs::remove(song);
    if (std::string(GetParam()) == "fifo")
        ASSERT_EQ(mkfifo(song.c_str(), 0600), 0);
    else
        fs::create_directory(song);
    int state = -1;
    Enter(s);
    // Losing and regaining the focus stops and reloads the song.
    s.Step([&] { s.Display().SetFocus(false); });
    s.Step([&] { s.Display().SetFocus(true); });
    s.Step([&] { state = nScreenState; });
    Quit(s);
    EXPECT_EQ(s.Run(), 0);
    EXPECT_EQ(state, SCREEN_COLORING);
    EXPECT_TRUE(s.BoxTexts().empty());
    EXPECT_EQ(fs::status(song).type(), std::string(GetParam()) == "fifo" ? fs::file_type::fifo : fs::file_type::directory);
}

INSTANTIATE_TEST_SUITE_P(Kinds, HostileSong, testing::Values("fifo", "directory"));

TEST_F(HostileDir, NoPageAtAllGivesSixMessagesThenTheLastAndEndsWithZero) {
    Scenario s;
    Enter(s);
    for (int i = 0; i < 7; ++i) Enter(s);
    EXPECT_EQ(s.Run(), 0);
    std::vector<std::string> expected;
    for (const char* name : kPageNames) expected.push_back(Missing(name));
    expected.push_back("All of the tintorel pages are missing or damaged. The program is unusable.");
    EXPECT_EQ(s.BoxTexts(), expected);
    for (const MessageBoxRecord& box : s.Boxes()) EXPECT_EQ(box.caption, "Tintorel");
    EXPECT_EQ(s.Display().StepsLeft(), 0u);
    for (const char* name : kPageNames) EXPECT_FALSE(fs::exists(s.PathOf(name))) << name;
}

}  // namespace

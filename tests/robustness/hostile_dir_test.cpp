// The whole program in a working directory that works against it: pages it
// may not write, pages that are directories or cut short, a huge
// "printer.dta", a song that is a directory or a FIFO, and no pages at all. It
// must neither crash nor hang, show exactly the messages the page files call
// for, and leave every page it cannot save as it was. And in one that a parent
// has set up: a page that is a link, pages with their own permissions or
// owner, a directory the program may not write, a full disk; each fill must
// reach the page file, or the old page stay whole, and the set-up stay as it was.

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "core/app_globals.h"
#include "core/screen_state.h"
#include "dialogs/dialog_tables.h"
#include "page/canvas.h"
#include "page/page_catalogue.h"
#include "print/print_job.h"
#include "required_part.h"
#include "robustness_support.h"
#include "scenario.h"
#include "shell/exit_status.h"

namespace fs = std::filesystem;
using namespace plat;
using namespace robust;

namespace {

const std::string kNotAPage = "This is not a tintorel page.";
std::string Missing(const std::string& name) { return "The file " + name + " is missing."; }

constexpr uid_t kNobody = 65534;
constexpr uint8_t kFirstColour = 29;

// Permissions do not hold for root, so the tests about them run as nobody,
// after root has prepared all they need (the checkout may be readable by root
// alone). The saved user id stays root, so that the test can clean up after
// itself, and the process stays dumpable, so that the leak checker can still
// look at it.
class Unprivileged {
public:
    Unprivileged() {
        if (geteuid() != 0) {
            held_ = true;
            return;
        }
        groups_.resize(static_cast<size_t>(std::max(getgroups(0, nullptr), 0)));
        groups_.resize(static_cast<size_t>(std::max(getgroups(static_cast<int>(groups_.size()), groups_.data()), 0)));
        dropped_ = setgroups(0, nullptr) == 0 && setresgid(kNobody, kNobody, 0) == 0 &&
                   setresuid(kNobody, kNobody, 0) == 0;
        held_ = dropped_ && geteuid() == kNobody && prctl(PR_SET_DUMPABLE, 1) == 0;
    }
    ~Unprivileged() {
        if (!dropped_) return;
        if (setresuid(0, 0, 0) != 0 || setresgid(0, 0, 0) != 0 || setgroups(groups_.size(), groups_.data()) != 0)
            ADD_FAILURE() << "could not take root back";
    }
    Unprivileged(const Unprivileged&) = delete;
    Unprivileged& operator=(const Unprivileged&) = delete;
    bool Held() const { return held_; }

private:
    bool held_ = false;
    bool dropped_ = false;
    std::vector<gid_t> groups_;
};

// dir and everything under it made nobody's (when the test runs as root).
void GiveToNobody(const std::string& dir) {
    if (geteuid() != 0) return;
    EXPECT_EQ(lchown(dir.c_str(), kNobody, kNobody), 0);
    for (const auto& entry : fs::recursive_directory_iterator(dir))
        EXPECT_EQ(lchown(entry.path().c_str(), kNobody, kNobody), 0) << entry.path();
}

bool WriteText(const std::string& path, const std::string& text) {
    std::ofstream out(path);
    out << text;
    out.close();
    return static_cast<bool>(out);
}

// Without root, a user namespace of this process alone, with its own ids
// mapped to themselves (as `unshare -Urm` makes one, but without becoming its
// root), gives the right to mount.
bool EnterOwnUserNamespace() {
    const std::string uid = std::to_string(geteuid());
    const std::string gid = std::to_string(getegid());
    return unshare(CLONE_NEWUSER | CLONE_NEWNS) == 0 && WriteText("/proc/self/setgroups", "deny") &&
           WriteText("/proc/self/uid_map", uid + " " + uid + " 1") && WriteText("/proc/self/gid_map", gid + " " + gid + " 1");
}

// The rights the user namespace gave, set aside once the disk is mounted, so
// that permissions hold as they do for any user, and taken up again to
// unmount it.
bool UseCapabilities(bool bOn) {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct caps[_LINUX_CAPABILITY_U32S_3] = {};
    if (syscall(SYS_capget, &header, caps) != 0) return false;
    for (auto& c : caps) c.effective = bOn ? c.permitted : 0;
    return syscall(SYS_capset, &header, caps) == 0;
}

// A small file system of its own in place of the working directory, mounted
// in a mount namespace of this process alone, so that its disk can be filled.
class SmallDisk {
public:
    explicit SmallDisk(const std::string& dir) : dir_(dir), bOwnUserNamespace_(geteuid() != 0) {
        mounted_ = (bOwnUserNamespace_ ? EnterOwnUserNamespace() : unshare(CLONE_NEWNS) == 0) &&
                   mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
                   mount("tintorel-test", dir.c_str(), "tmpfs", 0, "size=1m,mode=0700") == 0 &&
                   (!bOwnUserNamespace_ || UseCapabilities(false));
        // The program works in the new file system, not in the folder beneath it.
        if (mounted_) fs::current_path(dir);
    }
    ~SmallDisk() {
        if (!mounted_) return;
        fs::current_path("/");
        if (bOwnUserNamespace_) UseCapabilities(true);
        umount2(dir_.c_str(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;
    bool Mounted() const { return mounted_; }

    // Fills the disk up but for room far smaller than a saved page.
    void Fill() {
        const std::string filler = dir_ + "/filler";
        int fd = open(filler.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        ASSERT_GE(fd, 0);
        const std::vector<char> block(4096, 'x');
        off_t size = 0;
        while (write(fd, block.data(), block.size()) == static_cast<ssize_t>(block.size())) size += 4096;
        EXPECT_EQ(ftruncate(fd, std::max<off_t>(size - 64 * 1024, 0)), 0);
        close(fd);
    }

    // Root may be refused a mount only by a broken machine; a user may also
    // be refused the user namespace by the kernel's settings.
    bool MustMount() const { return !bOwnUserNamespace_; }

private:
    std::string dir_;
    bool bOwnUserNamespace_;
    bool mounted_ = false;
};

// The temporary files of saves left anywhere under dir.
std::vector<std::string> TemporaryFiles(const std::string& dir) {
    std::vector<std::string> found;
    for (const auto& entry : fs::recursive_directory_iterator(dir))
        if (entry.path().extension() == ".new") found.push_back(entry.path().string());
    return found;
}

// A test that hangs is ended by the alarm instead of by the suite's timeout.
class HostileDir : public testing::Test {
protected:
    void SetUp() override { alarm(120); }
    void TearDown() override { alarm(0); }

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
    Scenario s;
    s.CopyData();
    auto originals = Originals(s);
    GiveToNobody(s.Dir());
    for (const char* name : kPageNames)
        fs::permissions(s.PathOf(name), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    Unprivileged nobody;
    if (!nobody.Held()) GTEST_SKIP() << "cannot give up root";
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
    EXPECT_EQ(TemporaryFiles(s.Dir()), std::vector<std::string>{});
}

// What a parent may have set up around the first page, and what must come of
// a fill on it: the fill in the page file, or the old page whole.
struct ParentSetUp {
    const char* name;
    bool bAsNobody;
    bool bFullDisk;
    bool bSaved;
    // Arranges the working directory (as root); returns the file that holds
    // the first page's pixels, or "" when it cannot be arranged here.
    std::string (*arrange)(Scenario& s);
    // What must still be as the parent left it.
    void (*check)(Scenario& s);
};

std::string KitePage(Scenario& s) { return s.PathOf("kite.tpg"); }
void NothingMore(Scenario&) {}

constexpr fs::perms kReadWrite = fs::perms::owner_read | fs::perms::owner_write;
constexpr fs::perms kGroupReadWrite = fs::perms::group_read | fs::perms::group_write;
constexpr fs::perms kOthersReadWrite = fs::perms::others_read | fs::perms::others_write;
constexpr fs::perms kReadOnlyFolder = fs::perms::owner_read | fs::perms::owner_exec;

const ParentSetUp kParentSetUps[] = {
    {"LinkToAPageInAnotherFolder", false, false, true,
     [](Scenario& s) {
         fs::create_directory(s.PathOf("shelf"));
         fs::rename(s.PathOf("kite.tpg"), s.PathOf("shelf/kite.tpg"));
         fs::create_symlink("shelf/kite.tpg", s.PathOf("kite.tpg"));
         return s.PathOf("shelf/kite.tpg");
     },
     [](Scenario& s) {
         ASSERT_TRUE(fs::is_symlink(s.PathOf("kite.tpg"))) << "the link stays a link";
         EXPECT_EQ(fs::read_symlink(s.PathOf("kite.tpg")), "shelf/kite.tpg");
     }},
    {"PageWithASecondName", false, false, true,
     [](Scenario& s) {
         fs::create_directory(s.PathOf("shelf"));
         fs::create_hard_link(s.PathOf("kite.tpg"), s.PathOf("shelf/kite.tpg"));
         return s.PathOf("shelf/kite.tpg");
     },
     [](Scenario& s) { EXPECT_TRUE(fs::equivalent(s.PathOf("kite.tpg"), s.PathOf("shelf/kite.tpg"))); }},
    {"PageWithItsOwnPermissions", false, false, true,
     [](Scenario& s) {
         umask(022);
         fs::permissions(s.PathOf("kite.tpg"), kReadWrite | kGroupReadWrite);
         return KitePage(s);
     },
     [](Scenario& s) { EXPECT_EQ(fs::status(s.PathOf("kite.tpg")).permissions(), kReadWrite | kGroupReadWrite); }},
    {"WritablePageInAFolderTheProgramMayNotWrite", true, false, true,
     [](Scenario& s) {
         fs::permissions(s.Dir(), kReadOnlyFolder);
         return KitePage(s);
     },
     [](Scenario& s) { EXPECT_FALSE(fs::exists(s.PathOf("printer.dta"))); }},
    {"PageOfAnotherOwnerThatAllMayWrite", true, false, true,
     [](Scenario& s) {
         if (geteuid() != 0) return std::string();
         EXPECT_EQ(lchown(s.PathOf("kite.tpg").c_str(), 0, 0), 0);
         fs::permissions(s.PathOf("kite.tpg"), kReadWrite | kGroupReadWrite | kOthersReadWrite);
         return KitePage(s);
     },
     [](Scenario& s) {
         struct stat st {};
         ASSERT_EQ(stat(s.PathOf("kite.tpg").c_str(), &st), 0);
         EXPECT_EQ(st.st_uid, 0u) << "the page is still its owner's";
         EXPECT_EQ(fs::status(s.PathOf("kite.tpg")).permissions(), kReadWrite | kGroupReadWrite | kOthersReadWrite);
     }},
    {"FullDisk", false, true, false, KitePage, NothingMore},
    {"FullDiskAndAFolderTheProgramMayNotWrite", true, true, false,
     [](Scenario& s) {
         fs::permissions(s.Dir(), kReadOnlyFolder);
         return KitePage(s);
     },
     NothingMore},
};

void PrintTo(const ParentSetUp& c, std::ostream* os) { *os << c.name; }

class ParentSetUpTest : public HostileDir, public testing::WithParamInterface<ParentSetUp> {};

// A fill, a move to the next page and back (the page is saved and loaded
// again), and Quit (saved again).
TEST_P(ParentSetUpTest, FillReachesThePageFileOrTheOldPageStaysWhole) {
    const ParentSetUp& c = GetParam();
    Scenario s;
    std::optional<SmallDisk> disk;
    if (c.bFullDisk) {
        disk.emplace(s.Dir());
        if (!disk->Mounted() && disk->MustMount()) TINTOREL_MISSING_PART() << "root cannot mount a small file system";
        if (!disk->Mounted()) GTEST_SKIP() << "no user namespace here, to mount a small file system in";
    }
    s.CopyData();
    const std::vector<uint8_t> original = ReadBytes(s.PathOf("kite.tpg"));
    const std::vector<uint8_t> mask = LineMask(original);
    ASSERT_FALSE(mask.empty());
    const Point p = BackgroundPoint(mask);
    if (c.bAsNobody) GiveToNobody(s.Dir());
    if (disk) {
        ASSERT_NO_FATAL_FAILURE(disk->Fill());
    }
    const std::string page = c.arrange(s);
    if (page.empty()) GTEST_SKIP() << "needs root to set the page up";
    std::optional<Unprivileged> nobody;
    if (c.bAsNobody && !nobody.emplace().Held()) GTEST_SKIP() << "cannot give up root";

    uint8_t afterReturn = 0;
    Enter(s);
    s.Step([&] { s.Display().Click(p); });
    s.Step([&] { s.Display().Press(VK_NEXT); });
    s.Step([&] { s.Display().Press(VK_PRIOR); });
    s.Step([&] {
        afterReturn = CanvasAt(p);
        s.Display().Type('q');
    });
    s.Step([&] { s.Display().Press(VK_RETURN, 13); });
    EXPECT_EQ(s.Run(), 0);

    EXPECT_TRUE(s.BoxTexts().empty()) << "saving shows nothing";
    if (c.bSaved) {
        EXPECT_TRUE(SavedPixels(ReadBytes(page)) == PixelsAfterFills(mask, {{p.x - 70, p.y - 70, kFirstColour}}))
            << "the page file does not hold the fill";
        EXPECT_EQ(afterReturn, kFirstColour) << "the page comes back from its file coloured";
    } else {
        EXPECT_TRUE(ReadBytes(page) == original) << "the old page is not whole";
        EXPECT_EQ(afterReturn, 225) << "a page that could not be saved comes back as its file holds it";
    }
    EXPECT_EQ(TemporaryFiles(s.Dir()), std::vector<std::string>{});
    std::error_code ec;
    EXPECT_TRUE(fs::is_empty(s.PathOf("state/tintorel5"), ec) || !fs::exists(s.PathOf("state/tintorel5")))
        << "a copy of an old page was left in the state folder";
    c.check(s);
    nobody.reset();
    // Back to a folder the test can clean up.
    fs::permissions(s.Dir(), fs::perms::owner_all, fs::perm_options::add);
}

INSTANTIATE_TEST_SUITE_P(Cases, ParentSetUpTest, testing::ValuesIn(kParentSetUps),
                         [](const testing::TestParamInfo<ParentSetUp>& info) { return info.param.name; });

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

TEST_F(HostileDir, NoPageAtAllGivesSixMessagesThenTheLastAndEndsWithItsStatus) {
    Scenario s;
    Enter(s);
    for (int i = 0; i < 7; ++i) Enter(s);
    testing::internal::CaptureStderr();
    EXPECT_EQ(s.Run(), EXIT_NO_PAGES);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "tintorel5: all of the pages are missing or damaged.\n");
    std::vector<std::string> expected;
    for (const char* name : kPageNames) expected.push_back(Missing(name));
    expected.push_back("All of the tintorel pages are missing or damaged. The program is unusable.");
    EXPECT_EQ(s.BoxTexts(), expected);
    for (const MessageBoxRecord& box : s.Boxes()) EXPECT_EQ(box.caption, "Tintorel");
    EXPECT_EQ(s.Display().StepsLeft(), 0u);
    for (const char* name : kPageNames) EXPECT_FALSE(fs::exists(s.PathOf(name))) << name;
}

}  // namespace

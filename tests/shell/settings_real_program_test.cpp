// A parent's settings in the real program: the answers of --help, --version
// and wrong options; then, on a private Xvfb larger than the frame, the
// window each setting gives, the music and sounds in SDL's disk audio output,
// the messages of a bad settings file, a window closed by the desktop, and no
// print job at a private CUPS scheduler.

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "child_process.h"
#include "desktop_requests.h"
#include "file_text.h"
#include "page/canvas.h"
#include "platform/window/backend.h"
#include "real_program_fixture.h"
#include "required_part.h"
#include "shell_command.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// The paths come from macros set by the build and are kept as plain strings. They pass through
// ShellQuoted wherever they go into a shell command line.
const std::string kProgram = TINTOREL_PROGRAM;
const std::string kStartScript = std::string(TINTOREL_SOURCE_DIR) + "/scripts/tintorel5-start";
const std::string kCupsScript = std::string(TINTOREL_SOURCE_DIR) + "/tests/print/private_cupsd.sh";

// A folder of the test's own, removed with it.
class TempDir {
public:
    // mkdtemp writes the final name over the X's, so the template has to be a writable array. If
    // it fails, path_ stays empty and nothing is thrown; a test that depends on the folder checks
    // Path() itself.
    TempDir() {
        char templ[] = "/tmp/tintorel-settings-XXXXXX";
        if (mkdtemp(templ)) path_ = templ;
    }
    // The error_code overload keeps a failed removal from throwing out of a destructor. An empty
    // path means that no folder was made, so there is nothing to remove.
    ~TempDir() {
        std::error_code ec;
        if (!path_.empty()) fs::remove_all(path_, ec);
    }
    // Two objects with one path would both remove the folder, the first of them while the other
    // still uses it.
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

// The two streams are kept apart so that a test can tell an answer on stdout from a complaint on
// stderr.
struct Answer {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// The start script as the menu runs it, for this build's program and pages,
// keeping the pages in work.
std::string StartScriptCommand(const std::string& work) {
    // Through env the variables hold for this one command and not for the test process. The string
    // ends right after the script's path, so callers append options and redirections to it.
    return "env TINTOREL_PROGRAM=" + ShellQuoted(kProgram) +
           " TINTOREL_DATA=" + ShellQuoted(std::string(TINTOREL_BINARY_DIR) + "/data") +
           " TINTOREL_HOME=" + ShellQuoted(work) + " " + ShellQuoted(kStartScript);
}

// Runs the program with args in dir, with no display at all.
Answer RunWithoutDisplay(const std::vector<std::string>& args, const std::string& dir) {
    // DISPLAY is unset inside the child's shell, which leaves the test's own environment alone.
    // The steps are joined with &&, so the program does not run in the wrong folder when cd fails.
    std::string command =
        "cd " + ShellQuoted(dir) + " && unset DISPLAY WAYLAND_DISPLAY && exec " + ShellQuoted(kProgram);
    for (const std::string& a : args) command += " " + ShellQuoted(a);
    command += " >" + ShellQuoted(dir + "/.out") + " 2>" + ShellQuoted(dir + "/.err");
    Answer answer;
    answer.exitCode = RunCommand({"/bin/sh", "-c", command}, "").exitCode;
    answer.out = FileText(dir + "/.out");
    answer.err = FileText(dir + "/.err");
    // The captured streams lay in the program's working directory. They go away here so that a
    // later check for an empty folder sees just what the program itself left behind.
    fs::remove(dir + "/.out");
    fs::remove(dir + "/.err");
    return answer;
}

// One row of the table below. The exit code and stderr must match in full, stdout by its
// beginning, so that a row need not repeat the whole help text.
struct AnswerCase {
    const char* name;
    std::vector<std::string> args;
    std::string fileText;  // the settings file, when not empty
    int exitCode;
    std::string outStart;  // stdout begins with it ("" : stdout is empty)
    std::string err;
};
// GoogleTest finds this by argument-dependent lookup and shows the row's name in its output;
// without it a struct like this is printed as raw bytes.
void PrintTo(const AnswerCase& c, std::ostream* os) { *os << c.name; }

// The parameterized tests run under the suite name CommandLines/Answers. The plain TEST cases
// named Answers below form a suite of their own and do not use this fixture.
class Answers : public testing::TestWithParam<AnswerCase> {};

TEST_P(Answers, ComeOnTheirStreamWithTheirExitCodeAndNeedNoDisplay) {
    const AnswerCase& c = GetParam();
    TempDir work, config;
    ASSERT_FALSE(work.Path().empty());
    // The child inherits this variable. It stays set in the test process afterwards, so each test
    // of these answers points it at its own fresh folder before running the program.
    setenv("XDG_CONFIG_HOME", config.Path().c_str(), 1);
    if (!c.fileText.empty()) {
        fs::create_directories(config.Path() + "/tintorel5");
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before the program is started.
        std::ofstream(config.Path() + "/tintorel5/settings") << c.fileText;
    }
    const Answer a = RunWithoutDisplay(c.args, work.Path());
    EXPECT_EQ(a.exitCode, c.exitCode);
    // rfind with position 0 tests for a prefix, and an empty prefix matches any text. A row that
    // expects no output therefore needs a comparison of its own.
    if (c.outStart.empty()) {
        EXPECT_EQ(a.out, "");
    } else {
        EXPECT_EQ(a.out.rfind(c.outStart, 0), 0u) << a.out;
    }
    EXPECT_EQ(a.err, c.err);
    // RunWithoutDisplay has already removed its two capture files, so anything found here was put
    // there by the program.
    EXPECT_TRUE(fs::is_empty(work.Path())) << "the program started after all";
}

// This is the whole answer, newline included. The table checks it as a beginning, the start
// script's test as the complete output.
const std::string kVersion = std::string("tintorel5 ") + TINTOREL_VERSION + "\n";

// Two rows pair the command line with a bad settings file: neither --help nor a wrong option may
// add a message about the file. Wrong options give code 2, an empty stdout and one line on stderr.
// GoogleTest builds test names from the name field, so it must be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    CommandLines, Answers,
    testing::Values(
        AnswerCase{"Help", {"--help"}, "", 0, "Usage: tintorel5 [OPTION]...\n", ""},
        AnswerCase{"HelpLeavesABadFileUnmentioned", {"--help"}, "music = loud\n", 0, "Usage: tintorel5", ""},
        AnswerCase{"Version", {"--version"}, "", 0, kVersion, ""},
        AnswerCase{"VersionAfterASetting", {"--no-music", "--version"}, "", 0, kVersion, ""},
        AnswerCase{"UnknownOption", {"--bogus"}, "", 2, "",
                   "tintorel5: there is no option \"--bogus\"; \"tintorel5 --help\" lists the options.\n"},
        AnswerCase{"OnlyTheOptionsMessage", {"--windowed", "kite.tpg"}, "music = loud\n", 2, "",
                   "tintorel5: there is no option \"kite.tpg\"; \"tintorel5 --help\" lists the options.\n"},
        AnswerCase{"AFlagWithAValue", {"--no-music=yes"}, "", 2, "",
                   "tintorel5: there is no option \"--no-music=yes\"; \"tintorel5 --help\" lists the options.\n"}),
    [](const testing::TestParamInfo<AnswerCase>& info) { return std::string(info.param.name); });

TEST(Answers, TheHelpNamesEveryOptionAndTheFileWithItsKeys) {
    TempDir work, config;
    setenv("XDG_CONFIG_HOME", config.Path().c_str(), 1);
    const Answer a = RunWithoutDisplay({"--help"}, work.Path());
    ASSERT_EQ(a.exitCode, 0);
    // The newline and two spaces pin the option to the start of its line, and the space after it
    // ends the word. "--music" is thus not satisfied by a line for "--music-volume" or
    // "--no-music".
    for (const char* option :
         {"--fullscreen", "--windowed", "--music", "--no-music", "--sounds", "--no-sounds", "--print", "--no-print",
          "--help", "--version"})
        EXPECT_NE(a.out.find(std::string("\n  ") + option + " "), std::string::npos) << option;
    for (const char* key : {"display = fullscreen or windowed", "music = on or off", "sounds = on or off",
                            "print = on or off"})
        EXPECT_NE(a.out.find(std::string("\n    ") + key + " "), std::string::npos) << key;
    // The newlines on both sides require the path to stand alone on its line. It must lie under
    // the folder set above, which shows that the help names the file really in use and not a fixed
    // path.
    EXPECT_NE(a.out.find("\n    " + config.Path() + "/tintorel5/settings\n"), std::string::npos) << a.out;
}

TEST(Answers, TheStartScriptHandsOptionsToTheProgram) {
    TempDir work, config;
    setenv("XDG_CONFIG_HOME", config.Path().c_str(), 1);
    const std::string out = work.Path() + "/.out", err = work.Path() + "/.err";
    // The arguments are deliberately left unquoted so that the shell splits "--no-music --version"
    // into two options. Each run truncates both capture files, so a check reads the output of the
    // run just before it.
    auto run = [&](const std::string& args) {
        return RunCommand(
                   {"/bin/sh", "-c",
                    StartScriptCommand(work.Path()) + " " + args + " >" + ShellQuoted(out) + " 2>" + ShellQuoted(err)},
                   "")
            .exitCode;
    };
    EXPECT_EQ(run("--no-music --version"), 0);
    EXPECT_EQ(FileText(out), kVersion);
    EXPECT_EQ(run("--bogus"), 2);
    EXPECT_EQ(FileText(err), "tintorel5: there is no option \"--bogus\"; \"tintorel5 --help\" lists the options.\n");
}

// The real program on a 1280 x 1024 screen, in a working directory of its
// own, with a settings folder of its own and its sound written to a file.
class SettingsOnTheScreen : public RealProgramTest {
protected:
    // A fatal failure or a skip inside StartServer returns from that function alone, so both are
    // checked here before anything relies on the display. The variables are set before a test
    // calls Start, because the program inherits them when it is launched.
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(StartServer(1280, 1024));
        if (IsSkipped()) return;
        work_ = PathFor("work");
        config_ = PathFor("config");
        audio_ = PathFor("audio.raw");
        CopyStartingFiles(work_);
        setenv("XDG_CONFIG_HOME", config_.c_str(), 1);
        // The machine's own system settings are not this test's.
        setenv("XDG_CONFIG_DIRS", PathFor("xdg").c_str(), 1);
        // SDL's disk driver writes the raw samples to the named file instead of playing them. The
        // tests can then measure the sound, and a missing file shows that no audio output was
        // opened.
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", audio_.c_str(), 1);
    }
    std::string SettingsFile() const { return config_ + "/tintorel5/settings"; }
    // The folder must be the one SetUp puts in XDG_CONFIG_DIRS. A system settings file is there
    // just for the cases that write one.
    std::string SystemSettingsFile() const { return PathFor("xdg") + "/tintorel5/settings"; }
    // Call this before Start. It replaces the previous text, and the file is closed by the time it
    // returns.
    void WriteSettings(const std::string& text) {
        fs::create_directories(config_ + "/tintorel5");
        std::ofstream(SettingsFile()) << text;
    }

    // With the start script the page folder travels in TINTOREL_HOME, otherwise it is the working
    // directory. exec puts the command in the shell's place, so program_ waits for, and stops,
    // that process and not a shell around it.
    bool Start(const std::vector<std::string>& args, bool bStartScript = false) {
        std::string command = bStartScript ? "exec " + StartScriptCommand(work_)
                                           : "cd " + ShellQuoted(work_) + " && exec " + ShellQuoted(kProgram);
        for (const std::string& a : args) command += " " + ShellQuoted(a);
        return program_.Start({"/bin/sh", "-c", command}, Display(), PathFor("program.log"));
    }

    // Frame point (x, y) on the screen, with the frame scaled into the window with its aspect kept.
    static std::pair<int, int> OnScreen(const WindowPlace& p, int x, int y) {
        // The smaller ratio makes the frame fit, and what is left over is split evenly between two
        // sides. On 1280 x 1024 the scale is min(1.6, 1.706) = 1.6 and the frame is 960 high, so
        // top is 32. Frame point (304, 300) lands on (487, 512). The added 0.5 aims at the middle
        // of a scaled pixel instead of its edge.
        const double scale = std::min(static_cast<double>(p.width) / plat::kScreenWidth,
                                      static_cast<double>(p.height) / plat::kScreenHeight);
        const double left = p.x + (p.width - plat::kScreenWidth * scale) / 2;
        const double top = p.y + (p.height - plat::kScreenHeight * scale) / 2;
        return {static_cast<int>(left + (x + 0.5) * scale), static_cast<int>(top + (y + 0.5) * scale)};
    }

    void ClickFrame(const std::string& id, int x, int y) {
        // The window's place is asked for at each click, so the click still lands after the window
        // has been moved or resized.
        auto [sx, sy] = OnScreen(PlaceOf(id), x, y);
        Xdotool({"mousemove", std::to_string(sx), std::to_string(sy), "click", "1"});
    }

    // Quits from the colouring screen and checks the exit code.
    void EndFromTheColouringScreen() {
        // This is an EXPECT so that Enter is sent and the program waited for even when the closing
        // screen was not noticed. The program must be on its colouring screen when this is called.
        EXPECT_TRUE(SendAndWaitForNewScreen({"key", "q"})) << "Q brought the closing screen";
        Xdotool({"key", "Return"});
        EXPECT_EQ(program_.Wait(15000), 0) << Log();
    }

    // A file that is not there counts as 0 bytes, as in a run that never opens the audio output.
    size_t AudioBytes() const {
        std::error_code ec;
        auto size = fs::file_size(audio_, ec);
        return ec ? 0 : static_cast<size_t>(size);
    }
    // Whether the sound written between the two byte offsets can be heard.
    bool Audible(size_t from, size_t to) const {
        const std::string bytes = FileText(audio_);
        // Samples are 4-byte floats, so the start is rounded down to a multiple of 4, for example
        // from 10 to 8, to avoid reading across two samples. The end is clipped to what the file
        // holds, and an empty range gives false.
        for (size_t at = from & ~size_t{3}; at + 4 <= std::min(to, bytes.size()); at += 4) {
            float v;
            // Copying the bytes avoids reading a float through a char pointer, which the language
            // does not allow and which may be misaligned.
            std::memcpy(&v, bytes.data() + at, sizeof v);
            // Values up to a thousandth count as silence, so a faint residue is not taken for
            // music.
            if (std::fabs(v) > 1e-3f) return true;
        }
        return false;
    }
    // With a 4-byte float this is 384000 bytes, the length of the stretch searched for a fill's
    // sound.
    static constexpr size_t kBytesPerSecond = 48000 * 2 * sizeof(float);

    // What the program said in its own name.
    std::vector<std::string> Messages() const {
        // Lines that do not begin with the program's name, such as output from a library, are
        // passed over. The order is kept, because the tests compare the whole list.
        std::vector<std::string> lines;
        std::istringstream log(FileText(PathFor("program.log")));
        for (std::string line; std::getline(log, line);)
            if (line.rfind("tintorel5", 0) == 0) lines.push_back(line);
        return lines;
    }
    std::string Log() const { return FileText(PathFor("program.log")); }

    std::string work_;
    std::string config_;
    std::string audio_;
};

enum Expect { NO, YES, UNHEARD };  // UNHEARD: under the music, not to be told apart

// bAudioDevice is separate from music and sounds because an output can be open and still silent,
// as on the intro with music off. The last two fields have defaults so that most rows can leave
// them out.
struct StartCase {
    const char* name;
    std::vector<std::string> args;
    std::string fileText;  // "" : no settings file; "/" : the settings file is a folder
    std::string geometry;
    bool bAudioDevice;  // anything opened the audio output at all
    Expect music;       // heard on the intro
    Expect sounds;      // heard after a fill
    std::vector<std::string> messages;  // "FILE" stands for the settings file
    bool bStartScript = false;          // started as the menu starts it
    std::string systemText = "";        // the system's settings file ("" none); "SYSTEM" stands for it
};
void PrintTo(const StartCase& c, std::ostream* os) { *os << c.name; }

// SettingsOnTheScreen is already a GoogleTest fixture, so the parameter comes from
// WithParamInterface. TestWithParam would bring in a second Test base.
class StartWith : public SettingsOnTheScreen, public testing::WithParamInterface<StartCase> {};

TEST_P(StartWith, TheWindowTheMusicTheSoundsAndTheMessagesOfItsSettings) {
    if (IsSkipped()) return;
    const StartCase& c = GetParam();
    // A folder in the file's place gives a path that exists but cannot be read as a file.
    if (c.fileText == "/") {
        fs::create_directories(SettingsFile());
    } else if (!c.fileText.empty()) {
        WriteSettings(c.fileText);
    }
    if (!c.systemText.empty()) {
        fs::create_directories(fs::path(SystemSettingsFile()).parent_path());
        std::ofstream(SystemSettingsFile()) << c.systemText;
    }
    ASSERT_TRUE(Start(c.args, c.bStartScript));
    const std::string id = WaitForIntro();
    ASSERT_FALSE(id.empty()) << "no intro on the screen\n" << Log();
    EXPECT_EQ(Geometry(id), c.geometry);

    // This gives the intro time to write sound. The size is taken before Enter is sent, so the
    // bytes up to introBytes belong to the intro alone.
    std::this_thread::sleep_for(1500ms);
    const size_t introBytes = AudioBytes();
    ASSERT_TRUE(SendAndWaitForNewScreen({"key", "Return"}));
    // Taken before the click, this offset has the fill's sound after it. Measured later, it could
    // already lie past the beginning of that sound.
    const size_t fillBytes = AudioBytes();
    ClickFrame(id, CANVAS_LEFT + 200, CANVAS_TOP + 300);
    std::this_thread::sleep_for(1000ms);
    // The program has to end before the checks below, so that the sound file and the log are
    // complete when they are read.
    EndFromTheColouringScreen();

    EXPECT_EQ(fs::exists(audio_), c.bAudioDevice);
    if (c.music != UNHEARD) {
        EXPECT_EQ(Audible(0, introBytes), c.music == YES) << "music on the intro";
    }
    if (c.sounds != UNHEARD) {
        EXPECT_EQ(Audible(fillBytes, fillBytes + kBytesPerSecond), c.sounds == YES) << "the fill's sound";
    }
    std::vector<std::string> expected;
    // Each message is copied because the parameter is const. The markers are filled in here since
    // the paths are not known until the fixture has set up its folders.
    for (std::string m : c.messages) {
        if (auto at = m.find("FILE"); at != std::string::npos) m.replace(at, 4, SettingsFile());
        if (auto at = m.find("SYSTEM"); at != std::string::npos) m.replace(at, 6, SystemSettingsFile());
        expected.push_back(m);
    }
    // Comparing the full lists also catches an extra message, a missing one or a changed order.
    EXPECT_EQ(Messages(), expected) << Log();
}

// Geometry is width x height + left + top. SetUp's screen is 1280 x 1024, so the full one starts
// at the corner, while the window's offsets are (1280 - 800) / 2 = 240 and (1024 - 600) / 2 = 212.
const std::string kFull = "1280x1024+0+0";
// An ordinary window of the frame's size, in the middle of the screen.
const std::string kWindow = "800x600+240+212";

// A fill's sound is judged just in the rows without music, since both go into one stream. The
// output stays closed when music and sounds are both off; volume 0 silences the music but leaves
// the sounds. In the row with a bad second line the first line still counts, hence the window. The
// lock row expects two messages, the file's before the option's.
INSTANTIATE_TEST_SUITE_P(
    Settings, StartWith,
    testing::Values(
        StartCase{"Usual", {}, "", kFull, true, YES, UNHEARD, {}},
        StartCase{"WindowedOption", {"--windowed"}, "", kWindow, true, YES, UNHEARD, {}},
        StartCase{"WindowedFile", {}, "display = windowed\n", kWindow, true, YES, UNHEARD, {}},
        StartCase{"ThroughTheStartScript", {"--windowed", "--no-music"}, "", kWindow, true, NO, YES, {}, true},
        StartCase{"TheOptionWinsOverTheFile", {"--fullscreen"}, "display = windowed\n", kFull, true, YES, UNHEARD, {}},
        StartCase{"NoMusicOption", {"--no-music"}, "", kFull, true, NO, YES, {}},
        StartCase{"NoMusicFile", {}, "# quiet, please\nmusic = off\n", kFull, true, NO, YES, {}},
        StartCase{"NoMusicNoSounds", {"--no-music", "--no-sounds"}, "", kFull, false, NO, NO, {}},
        StartCase{"NoSoundsFileMusicOption", {"--music"}, "music = off\nsounds = off\n", kFull, true, YES, UNHEARD, {}},
        StartCase{"ABadLineKeepsTheDefault", {}, "display = windowed\nmusic = loud\n", kWindow, true, YES, UNHEARD,
                  {"tintorel5: FILE, line 2: music can be on or off, not \"loud\"; this line is left out."}},
        StartCase{"AFileThatCannotBeRead", {"--no-music"}, "/", kFull, true, NO, YES,
                  {"tintorel5: cannot read the settings file FILE; the usual settings are used."}},
        // A school's lock: neither the user's file nor the option brings the music back.
        StartCase{"TheSystemFilesLockHolds",
                  {"--music", "--windowed"},
                  "music = on\n",
                  kWindow,
                  true,
                  NO,
                  YES,
                  {"tintorel5: FILE, line 1: music is locked by SYSTEM; this line is left out.",
                   "tintorel5: music is locked by SYSTEM; --music is left out."},
                  true,
                  "music = off\nlock = music\n"},
        StartCase{"MusicAtVolume0", {"--music-volume=0"}, "", kFull, true, NO, YES, {}}),
    [](const testing::TestParamInfo<StartCase>& info) { return std::string(info.param.name); });

TEST_F(SettingsOnTheScreen, AWindowCanBeResizedKeepsTheFramesShapeAndClosesThroughTheClosingScreen) {
    if (IsSkipped()) return;
    ASSERT_TRUE(Start({"--windowed", "--no-music", "--no-sounds"}));
    const std::string id = WaitForIntro();
    ASSERT_FALSE(id.empty()) << Log();
    // The hints tell the window manager what sizes it may give the window. A fixed-size window
    // would state a maximum too, so its absence stands for resizable.
    const std::string hints = RunCommand({"xprop", "-id", id, "WM_NORMAL_HINTS"}, Display()).out;
    EXPECT_NE(hints.find("minimum size: 400 by 300"), std::string::npos) << hints;
    EXPECT_EQ(hints.find("maximum size"), std::string::npos) << "resizable\n" << hints;

    // Taller than the frame's shape: 1000 x 900 shows it 1000 x 750, with
    // black bands above and below. Moved to the corner, so it fits the screen.
    const ScreenImage before = Capture();
    Xdotool({"windowmove", id, "0", "0"});
    Xdotool({"windowsize", id, "1000", "900"});
    ScreenImage after = before;
    // Resizing is asynchronous, so the screen is polled until enough sampled points differ, for at
    // most 5 seconds. A timeout is not reported here; the geometry check below decides.
    for (int waited = 0; waited < 5000 && SampledDifferences(before, after) < 100; waited += 100) {
        std::this_thread::sleep_for(100ms);
        after = Capture();
    }
    after = StillScreen();
    const WindowPlace p = PlaceOf(id);
    ASSERT_EQ(Geometry(id), "1000x900+0+0");
    // The scale is min(1000 / 800, 900 / 600) = 1.25, which makes the frame 750 high and leaves
    // 150 rows, 75 for each band. Rows 70 and 830 lie 5 pixels inside the bands, clear of the
    // frame's edges at 75 and 825.
    for (int x = p.x; x < p.x + p.width; x += 25) {
        EXPECT_EQ(after.At(x, p.y + 70), 0u) << "band above at x " << x;
        EXPECT_EQ(after.At(x, p.y + 830), 0u) << "band below at x " << x;
    }
    // The intro's background fills the frame's corners.
    EXPECT_NE(after.At(p.x + 5, p.y + 80), 0u);
    EXPECT_NE(after.At(p.x + 995, p.y + 820), 0u);

    // The file's time is noted before the page is opened, so that a save during the close shows up
    // as a different time at the end.
    const auto pageBefore = fs::last_write_time(work_ + "/kite.tpg");
    EXPECT_TRUE(SendAndWaitForNewScreen({"key", "Return"}));
    const ScreenImage colouring = Capture();
    // The close request takes the place of the Q key. It must lead to the closing screen and not
    // end the program outright.
    ASSERT_TRUE(RequestCloseLikeTheDesktop(Display(), id));
    ScreenImage closing = colouring;
    for (int waited = 0; waited < 10000 && SampledDifferences(colouring, closing) < 1000; waited += 100) {
        std::this_thread::sleep_for(100ms);
        closing = Capture();
    }
    EXPECT_GT(SampledDifferences(colouring, closing), 1000) << "the closing screen came up";
    // Wait(0) does not wait, and -1 means that the process is still running.
    EXPECT_EQ(program_.Wait(0), -1) << "the program waits on its closing screen";
    Xdotool({"key", "Return"});
    EXPECT_EQ(program_.Wait(15000), 0) << Log();
    EXPECT_NE(fs::last_write_time(work_ + "/kite.tpg"), pageBefore) << "the close saved the page as Quit does";
}

// Printing through a private scheduler.
struct PrintCase {
    // bPrints decides two checks: whether P brings up a window and whether the scheduler produces
    // an output file.
    const char* name;
    std::vector<std::string> args;
    std::string fileText;
    bool bPrints;
};
void PrintTo(const PrintCase& c, std::ostream* os) { *os << c.name; }

class PrintWith : public SettingsOnTheScreen, public testing::WithParamInterface<PrintCase> {
protected:
    void SetUp() override {
        // The base comes first, because it starts the display and selects the disk audio driver
        // that is replaced further down. In the opposite order the dummy driver would be
        // overwritten.
        ASSERT_NO_FATAL_FAILURE(SettingsOnTheScreen::SetUp());
        if (IsSkipped()) return;
        // The scheduler's jobs run as another user: its folder is one of its own.
        char templ[] = "/tmp/tintorel-settings-cups-XXXXXX";
        ASSERT_NE(mkdtemp(templ), nullptr);
        cups_ = templ;
        // The script gets the folder and this process's id. Its stderr is joined to stdout so that
        // r.out can explain why the scheduler did not start.
        CommandResult r = RunCommand(
            {"/bin/sh", "-c",
             ShellQuoted(kCupsScript) + " start " + ShellQuoted(cups_) + " " + std::to_string(getpid()) + " 2>&1"},
            "", 60000);
        if (r.exitCode != 0) TINTOREL_MISSING_PART() << "the private CUPS scheduler cannot start here:\n" << r.out;
        // CUPS takes a path here as a local socket, so the program's jobs go to the private
        // scheduler and not to the machine's printers.
        setenv("CUPS_SERVER", (cups_ + "/cups.sock").c_str(), 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    void TearDown() override {
        // The program goes first, while its scheduler still runs, and the folder goes after the
        // scheduler that uses it. GoogleTest calls TearDown even after a failed SetUp, so cups_
        // may still be empty here.
        program_.Stop();
        if (!cups_.empty()) {
            RunCommand({kCupsScript, "stop", cups_}, "", 30000);
            fs::remove_all(cups_);
        }
        // Later tests in this process would otherwise inherit a path to a socket that is gone.
        unsetenv("CUPS_SERVER");
        SettingsOnTheScreen::TearDown();
    }

    std::string cups_;
};

TEST_P(PrintWith, PrintsOrNotAndThePKeyStillAnswers) {
    if (IsSkipped()) return;
    const PrintCase& c = GetParam();
    if (!c.fileText.empty()) WriteSettings(c.fileText);
    ASSERT_TRUE(Start(c.args));
    ASSERT_FALSE(WaitForIntro().empty()) << Log();
    ASSERT_TRUE(SendAndWaitForNewScreen({"key", "Return"}));
    // With printing the print window comes up over the page; Enter prints.
    EXPECT_EQ(SendAndWaitForNewScreen({"key", "p"}, 1000, 3000), c.bPrints);
    Xdotool({"key", "Return"});
    std::this_thread::sleep_for(1000ms);
    // This also shows that the program still reacts to keys after P, whether or not it printed.
    EndFromTheColouringScreen();
    // Printing goes on after the program has ended, so the script waits for the scheduler before
    // the output file is looked for.
    EXPECT_EQ(RunCommand({kCupsScript, "wait", cups_}, "", 60000).exitCode, 0);
    EXPECT_EQ(fs::exists(cups_ + "/out/tintorel-pdf.out"), c.bPrints);
}

// Printing is turned off once by option and once by file, and the last row shows that the option
// wins over the file.
INSTANTIATE_TEST_SUITE_P(Settings, PrintWith,
                         testing::Values(PrintCase{"Usual", {}, "", true},
                                         PrintCase{"NoPrintOption", {"--no-print"}, "", false},
                                         PrintCase{"NoPrintFile", {}, "print = off\n", false},
                                         PrintCase{"PrintOptionOverTheFile", {"--print"}, "print = off\n", true}),
                         [](const testing::TestParamInfo<PrintCase>& info) { return std::string(info.param.name); });

// Two children in one account, through the start script: the first chooses
// her picture with the mouse, the second his with the arrow key and Enter;
// each colours a page, Quit brings the pictures back each time, and each
// child's folder holds that child's colouring alone.
TEST_F(SettingsOnTheScreen, TwoChildrenEachColourTheirOwnPages) {
    if (IsSkipped()) return;
    // With after-quit set to picker, Q leads back to the pictures and not to the closing screen,
    // which lets one run serve both children.
    WriteSettings("children = Ana, Zoë Li\nafter-quit = picker\n");
    ASSERT_TRUE(Start({"--no-music"}, true));
    const std::string id = WaitForIntro();
    ASSERT_FALSE(id.empty()) << "no window on the screen\n" << Log();
    const ScreenImage picker = StillScreen();
    // Two tiles of 168 x 200 side by side in the middle of the frame.
    ClickFrame(id, 304, 300);
    ASSERT_TRUE(SendAndWaitForNewScreen({"key", "Return"})) << "Ana's intro, then her first page";
    // The second child clicks a different point of the same picture further down. With the same
    // fill in both folders, the comparison of the two files at the end would prove nothing.
    ClickFrame(id, CANVAS_LEFT + 10, CANVAS_TOP + 10);
    std::this_thread::sleep_for(1000ms);
    ASSERT_TRUE(SendAndWaitForNewScreen({"key", "q"})) << "Quit brings the pictures back";
    // No sampled point may differ from the first capture, so the first child's visit must leave no
    // mark on the pictures.
    EXPECT_EQ(SampledDifferences(StillScreen(), picker), 0) << "the pictures as at the start";

    Xdotool({"key", "Right"});
    ASSERT_TRUE(SendAndWaitForNewScreen({"key", "Return"})) << "the second child's intro";
    ASSERT_TRUE(SendAndWaitForNewScreen({"key", "Return"})) << "the second child's first page";
    ClickFrame(id, CANVAS_LEFT + 330, CANVAS_TOP + 450);
    std::this_thread::sleep_for(1000ms);
    ASSERT_TRUE(SendAndWaitForNewScreen({"key", "q"}));
    // From the pictures the program is ended by a desktop close followed by Enter, and it must
    // still exit with 0.
    ASSERT_TRUE(RequestCloseLikeTheDesktop(Display(), id));
    std::this_thread::sleep_for(1000ms);
    Xdotool({"key", "Return"});
    EXPECT_EQ(program_.Wait(15000), 0) << Log();

    // The files are read after the program has ended. The build's data folder supplies the
    // untouched page to compare with.
    const std::string original = FileText(std::string(TINTOREL_BINARY_DIR) + "/data/kite.tpg");
    const std::string ana = FileText(work_ + "/children/Ana/kite.tpg");
    // The space in the second name is written as %20 in the folder's name, while the accented
    // letter stays as it is.
    const std::string zoe = FileText(work_ + "/children/Zoë%20Li/kite.tpg");
    EXPECT_EQ(FileText(work_ + "/kite.tpg"), original) << "the folder of pages' own kite is untouched";
    EXPECT_NE(ana, original) << "Ana's colouring is in her folder";
    EXPECT_NE(zoe, original) << "the second child's is in his";
    EXPECT_NE(ana, zoe) << "each folder holds that child's own colouring";
    EXPECT_EQ(FileText(work_ + "/children/Ana/duck.tpg"), FileText(std::string(TINTOREL_BINARY_DIR) + "/data/duck.tpg"))
        << "the pages a child never saw are the originals";
    // An empty list shows that both settings lines were accepted without complaint.
    EXPECT_EQ(Messages(), std::vector<std::string>{}) << Log();
}

}  // namespace

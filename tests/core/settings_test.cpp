// A parent's settings as the file and the command line give them: tables of
// file texts and of argument lists against the settings and messages they
// make, the help drawn from the key table, and the file's place.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/settings.h"

namespace {

// Fills the four leading members by position, in the order display, music, sounds, print; the
// members after them keep the defaults that SETTINGS gives itself. An expected value made here
// therefore also carries the usual access, scan and dwell that ExpectSame compares. A member added
// ahead of these four would shift every argument.
SETTINGS Make(int bWindowed, int bMusic, int bSounds, int bPrint) { return {bWindowed, bMusic, bSounds, bPrint}; }
// Display 0 is fullscreen, and music, sounds and print are on. Rows that expect a line or an
// option to have no effect compare against this.
const SETTINGS kDefaults = Make(0, 1, 1, 1);

// Compares field by field with EXPECT, so one run reports each field that differs, labelled with
// its setting. The volumes and the language are not compared: a test that touches them has to
// check them itself, as the lock tests do.
void ExpectSame(const SETTINGS& actual, const SETTINGS& expected) {
    EXPECT_EQ(actual.bWindowed, expected.bWindowed) << "display";
    EXPECT_EQ(actual.bMusic, expected.bMusic) << "music";
    EXPECT_EQ(actual.bSounds, expected.bSounds) << "sounds";
    EXPECT_EQ(actual.bPrint, expected.bPrint) << "print";
    EXPECT_EQ(actual.nAccess, expected.nAccess) << "access";
    EXPECT_EQ(actual.nScanMs, expected.nScanMs) << "scan";
    EXPECT_EQ(actual.nDwellMs, expected.nDwellMs) << "dwell";
}

TEST(Settings, TheDefaultsAreTheProgramAsItAlwaysWas) {
    ExpectSame(SETTINGS{}, kDefaults);
    // Settings is a shared object, not a local one, so this check also relies on nothing having
    // changed it earlier in the same process. The other tests here each fill a SETTINGS of their
    // own.
    ExpectSame(Settings, kDefaults);
}

struct FileCase {
    const char* name;
    std::string text;
    SETTINGS expected;
    // In rising order, counted from 1 with blank lines included: the test pairs entry i with
    // message i, so "\nvolume = 3\n" has {2}.
    std::vector<int> badLines;  // the lines that each give one message
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// FileCase. Without it a failing case would be shown as raw bytes instead of its name.
void PrintTo(const FileCase& c, std::ostream* os) { *os << c.name; }

// Adds nothing to the base class; it ties the parameter type to the suite name. The plain TEST
// further down that uses the same name does not clash, because the parameterized cases run under
// the prefix Lines/.
class SettingsFile : public testing::TestWithParam<FileCase> {};

TEST_P(SettingsFile, GivesItsSettingsAndOneMessagePerBadLine) {
    const FileCase& c = GetParam();
    SETTINGS settings;
    std::vector<std::string> problems;
    ReadSettingsText(settings, c.text, "/home/anna/.config/tintorel5/settings", SettingKeys(), problems);
    ExpectSame(settings, c.expected);
    // ASSERT rather than EXPECT, since the loop below indexes both vectors with one counter and
    // would run past the shorter one if the sizes differed.
    ASSERT_EQ(problems.size(), c.badLines.size()) << testing::PrintToString(problems);
    for (size_t i = 0; i < problems.size(); ++i) {
        const std::string where =
            "tintorel5: /home/anna/.config/tintorel5/settings, line " + std::to_string(c.badLines[i]) + ": ";
        // rfind with position 0 can match only at the very start, so this asks whether the message
        // begins with the file and line. The wording after that is left to the test of the
        // messages.
        EXPECT_EQ(problems[i].rfind(where, 0), 0u) << problems[i];
        EXPECT_EQ(problems[i].find('\n'), std::string::npos) << "one line: " << problems[i];
    }
}

INSTANTIATE_TEST_SUITE_P(
    Lines, SettingsFile,
    testing::Values(
        FileCase{"Empty", "", kDefaults, {}},
        FileCase{"Windowed", "display = windowed\n", Make(1, 1, 1, 1), {}},
        FileCase{"EverythingOff", "display = windowed\nmusic = off\nsounds = off\nprint = off\n", Make(1, 0, 0, 0), {}},
        FileCase{"CaseSpacesTabsAndWindowsLineEnds", "  MUSIC\t=Off  \r\nDisplay=WINDOWED\r\n", Make(1, 0, 1, 1), {}},
        FileCase{"NotesBlankLinesAndNoLastNewline", "# for Anna\n\n   \nsounds = off # too loud\nprint=off",
                 Make(0, 1, 0, 0), {}},
        FileCase{"ByteOrderMark", "\xEF\xBB\xBF" "display = windowed\n", Make(1, 1, 1, 1), {}},
        FileCase{"TheLaterLineWins", "music = off\nmusic = on\ndisplay = windowed\ndisplay = fullscreen\n", kDefaults, {}},
        FileCase{"BadValueKeepsTheDefault", "music = loud\n", kDefaults, {1}},
        FileCase{"BadValueChangesNothing", "music = off\nmusic = loud\n", Make(0, 0, 1, 1), {2}},
        FileCase{"NoValue", "sounds =\n", kDefaults, {1}},
        FileCase{"UnknownSetting", "\nvolume = 3\n", kDefaults, {2}},
        FileCase{"NoEqualsSign", "display windowed\n", kDefaults, {1}},
        FileCase{"NoName", "= off\n", kDefaults, {1}},
        FileCase{"OnOffIsNotADisplay", "display = on\n", kDefaults, {1}},
        FileCase{"GoodLinesAroundBadOnesStillCount",
                 "display = windowed\nprint = maybe\nsounds = off\ncolour = red\nmusic = off\n", Make(1, 0, 0, 1),
                 {2, 4}}),
    [](const testing::TestParamInfo<FileCase>& info) { return std::string(info.param.name); });

TEST(SettingsFile, MessagesSayWhatIsWrongInPlainWords) {
    SETTINGS settings;
    std::vector<std::string> problems;
    std::string accents;
    // Two bytes each, so with the x in front the value is 61 bytes long. The expected message
    // keeps the x and 38 bytes, which is nineteen whole letters, and then three dots; cutting one
    // byte later would split the twentieth letter.
    for (int i = 0; i < 30; ++i) accents += "\xC3\xA9";  // é
    // The last value mixes kinds of bad bytes: \xC3 followed by a bracket lacks its second byte,
    // \xFF never occurs in UTF-8, \xC2\x9B is a well-formed control character, and \xE2\x82 is a
    // three-byte character cut short. The literal is split before 2J because the 2 would otherwise
    // join the hex escape. No newline follows, so the end of the text is met in the middle of a
    // character.
    ReadSettingsText(settings,
                     "music = loud\nvolume = 3\nwindowed\nsounds =\nprint = \x1b[31m\nmusic = x" + accents +
                         "\ndisplay = \xC3(\xFF\xC2\x9B" "2J\xE2\x82",
                     "f", SettingKeys(), problems);
    EXPECT_EQ(problems, (std::vector<std::string>{
                            "tintorel5: f, line 1: music can be on or off, not \"loud\"; this line is left out.",
                            "tintorel5: f, line 2: there is no setting called \"volume\"; the settings are display, "
                            "music, sounds, print, language, undo, children, after-quit, child, music-volume, "
                            "sounds-volume, access, scan and dwell. This line is left out.",
                            "tintorel5: f, line 3: \"windowed\" is not a setting; a setting is written as name = "
                            "value, such as music = off. This line is left out.",
                            "tintorel5: f, line 4: sounds needs a value: on or off; this line is left out.",
                            "tintorel5: f, line 5: print can be on or off, not \"?[31m\"; this line is left out.",
                            "tintorel5: f, line 6: music can be on or off, not \"x" + accents.substr(0, 38) +
                                "...\"; this line is left out.",
                            // Bytes that make no character show escaped, a C1
                            // control as a question mark.
                            "tintorel5: f, line 7: display can be fullscreen or windowed, not "
                            "\"\\xC3(\\xFF?2J\\xE2\\x82\"; this line is left out.",
                        }));
}

TEST(SettingsFile, VolumesAreWholeNumbersFrom0To100) {
    // The number is the volume expected, and -1 marks a value that must be refused. Leading zeros
    // are accepted, so 007 gives 7, but a sign, a percent sign, an inner space or an empty value
    // is not.
    const std::pair<const char*, int> cases[] = {{"0", 0},    {"50", 50},  {"100", 100}, {"007", 7},   {"101", -1},
                                                 {"-1", -1},  {"50%", -1}, {"fifty", -1}, {"1000", -1}, {"5 0", -1},
                                                 {"+5", -1},  {"", -1}};
    for (const auto& [value, expected] : cases) {
        SETTINGS settings;
        std::vector<std::string> problems;
        // Each value goes to both volumes in one text, once with spaces round the equals sign and
        // once without, and the second line has no newline. A refused value therefore makes two
        // messages, one per line.
        ReadSettingsText(settings, std::string("music-volume = ") + value + "\nsounds-volume=" + value, "f",
                         SettingKeys(), problems);
        // 100 is the default volume. The row for "100" gives the same number as a refused one, so
        // only the count of messages tells them apart.
        EXPECT_EQ(settings.nMusicVolume, expected < 0 ? 100 : expected) << value;
        EXPECT_EQ(settings.nSoundsVolume, expected < 0 ? 100 : expected) << value;
        EXPECT_EQ(problems.size(), expected < 0 ? 2u : 0u) << value;
    }
}

// How the child points and clicks, and the two times that go with it: a
// file's line or the options give the way and seconds from 0.5 to 5 (with a
// point or a comma); anything else is one message and the usual value.
struct AccessCase {
    const char* name;
    std::string text;                 // the settings file
    std::vector<const char*> args;    // then the command line
    // Times are stored in milliseconds although they are written in seconds: scan = 2.5 is
    // expected as 2500.
    int nAccess, nScanMs, nDwellMs;   // what they give
    std::string problem;              // the one message, if any
};
void PrintTo(const AccessCase& c, std::ostream* os) { *os << c.name; }

class AccessSettings : public testing::TestWithParam<AccessCase> {};

// Runs the file text and then the arguments over one SETTINGS, so that a row can show an option
// replacing what the file gave.
TEST_P(AccessSettings, GiveTheWayAndItsTimesOrOneMessageAndTheUsualValue) {
    const AccessCase& c = GetParam();
    SETTINGS settings;
    std::vector<std::string> problems;
    ReadSettingsText(settings, c.text, "f", SettingKeys(), problems);
    std::string problem;
    const int nResult = ReadOptions(settings, c.args, SettingKeys(), problem);
    // ReadSettingsText adds to a list while ReadOptions fills a single string. Joining them lets
    // one comparison cover both sources and also show that neither said more than expected.
    if (!problem.empty()) problems.push_back(problem);
    // Only trouble on the command line makes the result OPTIONS_BAD. A bad line in the file leaves
    // problem empty, so the result is still OPTIONS_RUN.
    EXPECT_EQ(nResult, problem.empty() ? OPTIONS_RUN : OPTIONS_BAD);
    EXPECT_EQ(settings.nAccess, c.nAccess);
    EXPECT_EQ(settings.nScanMs, c.nScanMs);
    EXPECT_EQ(settings.nDwellMs, c.nDwellMs);
    EXPECT_EQ(problems, c.problem.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.problem});
}

// Both ends of the range are allowed: .5 gives 500 and 5.000 gives 5000, while 0.49 and 5.01 are
// refused. A comma works as a point, so 0,75 gives 750. In OptionsOverTheFile the file says keys
// and 3 seconds, and the options then make it dwell, 1000 and 2000, with values both joined by an
// equals sign and standing apart. NoSuchWay keeps keys from its first line instead of falling back
// to pointer.
INSTANTIATE_TEST_SUITE_P(
    Values, AccessSettings,
    testing::Values(
        AccessCase{"None", "", {}, ACCESS_POINTER, 1500, 1000, ""},
        AccessCase{"Keys", "access = keys\n", {}, ACCESS_KEYS, 1500, 1000, ""},
        AccessCase{"SwitchAndItsStep", "Access = SWITCH\nscan = 2.5\n", {}, ACCESS_SWITCH, 2500, 1000, ""},
        AccessCase{"DwellWithAComma", "access = dwell\ndwell = 0,75\n", {}, ACCESS_DWELL, 1500, 750, ""},
        AccessCase{"TheEnds", "scan = .5\ndwell = 5.000\n", {}, ACCESS_POINTER, 500, 5000, ""},
        AccessCase{"OptionsOverTheFile", "access = keys\nscan = 3\n", {"--access", "dwell", "--dwell=2", "--scan", "1"},
                   ACCESS_DWELL, 1000, 2000, ""},
        AccessCase{"TooShort", "scan = 0.49\n", {}, ACCESS_POINTER, 1500, 1000,
                   "tintorel5: f, line 1: scan can be 0.5 to 5 seconds, not \"0.49\"; this line is left out."},
        AccessCase{"TooLong", "dwell = 5.01\n", {}, ACCESS_POINTER, 1500, 1000,
                   "tintorel5: f, line 1: dwell can be 0.5 to 5 seconds, not \"5.01\"; this line is left out."},
        AccessCase{"NotANumber", "\ndwell = 2s\n", {}, ACCESS_POINTER, 1500, 1000,
                   "tintorel5: f, line 2: dwell can be 0.5 to 5 seconds, not \"2s\"; this line is left out."},
        AccessCase{"TwoPoints", "scan = 1.2.3\n", {}, ACCESS_POINTER, 1500, 1000,
                   "tintorel5: f, line 1: scan can be 0.5 to 5 seconds, not \"1.2.3\"; this line is left out."},
        AccessCase{"NoValue", "access =\n", {}, ACCESS_POINTER, 1500, 1000,
                   "tintorel5: f, line 1: access needs a value: pointer, keys, switch or dwell; this line is left "
                   "out."},
        AccessCase{"NoSuchWay", "access = keys\naccess = mouse\n", {}, ACCESS_KEYS, 1500, 1000,
                   "tintorel5: f, line 2: access can be pointer, keys, switch or dwell, not \"mouse\"; this line is "
                   "left out."},
        AccessCase{"BadOption", "", {"--scan", "10"}, ACCESS_POINTER, 1500, 1000,
                   "tintorel5: --scan can be 0.5 to 5 seconds, not \"10\"."}),
    [](const testing::TestParamInfo<AccessCase>& info) { return std::string(info.param.name); });

struct OptionsCase {
    const char* name;
    std::vector<const char*> args;
    SETTINGS start;  // what the file gave
    int expectedResult;
    // Compared only when expectedResult is not OPTIONS_BAD; in the rows for bad options it is a
    // filler.
    SETTINGS expected;
};
void PrintTo(const OptionsCase& c, std::ostream* os) { *os << c.name; }

class Options : public testing::TestWithParam<OptionsCase> {};

TEST_P(Options, WinOverTheFileLeftToRight) {
    const OptionsCase& c = GetParam();
    // A copy, because the parameter is const and ReadOptions writes into the settings it is given.
    SETTINGS settings = c.start;
    std::string problem;
    EXPECT_EQ(ReadOptions(settings, c.args, SettingKeys(), problem), c.expectedResult);
    // After a bad option only the start of the message is checked. What earlier options had
    // already changed is left open, so no row promises that they are undone.
    if (c.expectedResult == OPTIONS_BAD) {
        EXPECT_EQ(problem.rfind("tintorel5: ", 0), 0u) << problem;
    } else {
        EXPECT_EQ(problem, "");
        ExpectSame(settings, c.expected);
    }
}

// Differs from kDefaults in each of the four fields, so a row that starts here and ends at
// kDefaults shows that the options changed all of them.
const SETTINGS kAllSet = Make(1, 0, 0, 0);

// Reading stops at the first argument that decides the result. --no-music before --help has been
// applied, hence Make(0, 0, 1, 1); --bogus after --version is never looked at, but --bogus before
// --help gives OPTIONS_BAD. Unlike names in the file, option names must match in case. --display
// is unknown because that key has options of its own, --windowed and --fullscreen, in place of a
// value option.
INSTANTIATE_TEST_SUITE_P(
    CommandLines, Options,
    testing::Values(
        OptionsCase{"None", {}, kDefaults, OPTIONS_RUN, kDefaults},
        OptionsCase{"NoneKeepTheFile", {}, kAllSet, OPTIONS_RUN, kAllSet},
        OptionsCase{"Windowed", {"--windowed"}, kDefaults, OPTIONS_RUN, Make(1, 1, 1, 1)},
        OptionsCase{"AllOff", {"--no-music", "--no-sounds", "--no-print"}, kDefaults, OPTIONS_RUN, Make(0, 0, 0, 0)},
        OptionsCase{"BackOnOverTheFile", {"--fullscreen", "--music", "--sounds", "--print"}, kAllSet, OPTIONS_RUN,
                    kDefaults},
        OptionsCase{"TheLastWins", {"--windowed", "--fullscreen", "--no-music", "--music"}, kDefaults, OPTIONS_RUN,
                    kDefaults},
        OptionsCase{"Help", {"--no-music", "--help"}, kDefaults, OPTIONS_HELP, Make(0, 0, 1, 1)},
        OptionsCase{"Version", {"--version", "--bogus"}, kDefaults, OPTIONS_VERSION, kDefaults},
        OptionsCase{"HelpAfterABadOptionIsNotReached", {"--bogus", "--help"}, kDefaults, OPTIONS_BAD, kDefaults},
        OptionsCase{"Unknown", {"--full-screen"}, kDefaults, OPTIONS_BAD, kDefaults},
        OptionsCase{"Short", {"-h"}, kDefaults, OPTIONS_BAD, kDefaults},
        OptionsCase{"NotAnOption", {"windowed"}, kDefaults, OPTIONS_BAD, kDefaults},
        OptionsCase{"Empty", {""}, kDefaults, OPTIONS_BAD, kDefaults},
        OptionsCase{"CaseCounts", {"--Windowed"}, kDefaults, OPTIONS_BAD, kDefaults},
        OptionsCase{"FlagsTakeNoValue", {"--no-music=yes"}, kDefaults, OPTIONS_BAD, kDefaults},
        OptionsCase{"KeysWithOptionsAreNotValueOptions", {"--display", "windowed"}, kDefaults, OPTIONS_BAD,
                    kDefaults}),
    [](const testing::TestParamInfo<OptionsCase>& info) { return std::string(info.param.name); });

TEST(Options, AnUnknownOptionSaysWhereTheOptionsAreListed) {
    SETTINGS settings;
    std::string problem;
    // The good option comes first to show that the message names the argument that failed and not
    // simply the first one.
    const std::vector<const char*> args = {"--windowed", "--quiet"};
    EXPECT_EQ(ReadOptions(settings, args, SettingKeys(), problem), OPTIONS_BAD);
    EXPECT_EQ(problem, "tintorel5: there is no option \"--quiet\"; \"tintorel5 --help\" lists the options.");
}

// A system file read first, then the user's file, then the options: what a
// lock holds never changes, and each attempt says which file holds it.
struct LockCase {
    const char* name;
    std::string systemText, userText;
    std::vector<const char*> args;
    SETTINGS expected;
    // In the order of reading: the system file, the user's file, then the options from left to
    // right.
    std::vector<std::string> expectedMessages;
};
void PrintTo(const LockCase& c, std::ostream* os) { *os << c.name; }

class Locks : public testing::TestWithParam<LockCase> {};

// In these tests the two paths serve as names in the messages; the texts themselves come from the
// case.
constexpr const char* kSystem = "/etc/xdg/tintorel5/settings";
constexpr const char* kUser = "/home/ben/.config/tintorel5/settings";

// Make reaches only the first four members, so the volumes are put on afterwards. The settings are
// taken by value, which leaves a constant such as kDefaults untouched.
SETTINGS WithLevels(SETTINGS settings, int nMusic, int nSounds) {
    settings.nMusicVolume = nMusic;
    settings.nSoundsVolume = nSounds;
    return settings;
}

TEST_P(Locks, HoldWhatTheSystemFileLocked) {
    const LockCase& c = GetParam();
    SETTINGS settings;
    SETTING_LOCKS locks;
    std::vector<std::string> messages;
    // The system file is read with no locks in force and with a place to put those it declares.
    // Its own lines are therefore not held back by them: lock = print followed by print = off
    // still turns print off.
    ReadSettingsText(settings, c.systemText, kSystem, SettingKeys(), messages, {}, &locks);
    // The locks now go in as a rule to obey, and no place is given for new ones. This call has to
    // follow the one above, which fills locks.
    ReadSettingsText(settings, c.userText, kUser, SettingKeys(), messages, locks);
    std::string problem;
    // A locked option is not a bad one: it adds to messages, leaves problem alone, and the result
    // stays OPTIONS_RUN. The program can thus still start with a command line that asks for
    // something locked.
    EXPECT_EQ(ReadOptions(settings, c.args, SettingKeys(), problem, locks, &messages), OPTIONS_RUN) << problem;
    ExpectSame(settings, c.expected);
    // ExpectSame leaves the volumes out, and the volume locks could fail unnoticed without these
    // two checks.
    EXPECT_EQ(settings.nMusicVolume, c.expected.nMusicVolume);
    EXPECT_EQ(settings.nSoundsVolume, c.expected.nSoundsVolume);
    EXPECT_EQ(messages, c.expectedMessages);
}

// Each attempt on a locked key gets its own message, even --no-music when music is already off.
// The name volume locks both volumes, and a locked option still uses up its value: the 80 after
// --music-volume is skipped, not taken for an option, and --windowed behind it works. In "music,
// colour,, Sounds" the empty name is passed over, colour is reported once, and the other two are
// locked whatever their case.
INSTANTIATE_TEST_SUITE_P(
    SystemAndUser, Locks,
    testing::Values(
        LockCase{"WithoutALockTheUserWins", "music = off\nprint = off\n", "music = on\n", {"--print"}, kDefaults, {}},
        LockCase{"ALockedKeyHoldsAgainstTheFileAndTheOptions",
                 "music = off\nlock = music\n",
                 "music = on\n",
                 {"--music", "--no-music", "--music"},
                 Make(0, 0, 1, 1),
                 {"tintorel5: /home/ben/.config/tintorel5/settings, line 1: music is locked by "
                  "/etc/xdg/tintorel5/settings; this line is left out.",
                  "tintorel5: music is locked by /etc/xdg/tintorel5/settings; --music is left out.",
                  "tintorel5: music is locked by /etc/xdg/tintorel5/settings; --no-music is left out.",
                  "tintorel5: music is locked by /etc/xdg/tintorel5/settings; --music is left out."}},
        LockCase{"TheOtherKeysStillChange",
                 "lock = print\nprint = off\n",
                 "display = windowed\nPRINT = on\n",
                 {"--no-music"},
                 Make(1, 0, 1, 0),
                 {"tintorel5: /home/ben/.config/tintorel5/settings, line 2: print is locked by "
                  "/etc/xdg/tintorel5/settings; this line is left out."}},
        LockCase{"ALockedKeyKeepsItsUsualValue", "lock = sounds", "sounds = off\n", {},
                 kDefaults,
                 {"tintorel5: /home/ben/.config/tintorel5/settings, line 1: sounds is locked by "
                  "/etc/xdg/tintorel5/settings; this line is left out."}},
        LockCase{"VolumeLocksBothVolumesAndTheirValuesAreNotOptions",
                 "music-volume = 30\nlock = volume\n",
                 "",
                 {"--music-volume", "80", "--sounds-volume=10", "--windowed"},
                 WithLevels(Make(1, 1, 1, 1), 30, 100),
                 {"tintorel5: music-volume is locked by /etc/xdg/tintorel5/settings; --music-volume is left out.",
                  "tintorel5: sounds-volume is locked by /etc/xdg/tintorel5/settings; --sounds-volume is left out."}},
        LockCase{"ANameThatIsNoSettingLeavesTheOthersLocked",
                 "lock = music, colour,, Sounds\n",
                 "sounds = off\nmusic-volume = 40\n",
                 {},
                 WithLevels(kDefaults, 40, 100),
                 {"tintorel5: /etc/xdg/tintorel5/settings, line 1: there is no setting called \"colour\" to lock; the "
                  "settings are display, music, sounds, print, language, undo, children, after-quit, child, "
                  "music-volume, sounds-volume, access, scan and dwell. The other names of the line are locked.",
                  "tintorel5: /home/ben/.config/tintorel5/settings, line 1: sounds is locked by "
                  "/etc/xdg/tintorel5/settings; this line is left out."}},
        LockCase{"TheUsersFileCannotLock",
                 "",
                 "lock = music\nmusic = off\n",
                 {"--music"},
                 kDefaults,
                 {"tintorel5: /home/ben/.config/tintorel5/settings, line 1: a lock is read only in the system "
                  "settings file; this line is left out."}}),
    [](const testing::TestParamInfo<LockCase>& info) { return std::string(info.param.name); });

// The desktop's language, locked: English named in the file or an option is
// left out.
TEST(Locks, KeepTheLanguageOfTheSystemFile) {
    SETTINGS settings;
    SETTING_LOCKS locks;
    std::vector<std::string> messages;
    ReadSettingsText(settings, "language = desktop\nlock = language\n", kSystem, SettingKeys(), messages, {}, &locks);
    ReadSettingsText(settings, "language = en\n", kUser, SettingKeys(), messages, locks);
    std::string problem;
    const std::vector<const char*> args = {"--language=en"};
    EXPECT_EQ(ReadOptions(settings, args, SettingKeys(), problem, locks, &messages), OPTIONS_RUN);
    EXPECT_EQ(settings.szLanguage, "");
    // One message for the user's line and one for --language=en.
    EXPECT_EQ(messages.size(), 2u) << testing::PrintToString(messages);
}

TEST(SystemSettingsFilePath, IsTheFirstConfigFolderThatHoldsOne) {
    // Static so that the lambda below can use it without a capture; a lambda that captures nothing
    // can be passed as a plain function pointer. It stands for the files that exist.
    static std::vector<std::string> there;
    auto Exists = [](const std::string& path) { return std::find(there.begin(), there.end(), path) != there.end(); };
    struct Case {
        const char* dirs;
        std::vector<std::string> there;
        std::string expected;
    };
    // The order of the folders in dirs decides, not the order of the files that exist: /school
    // wins although it is listed second in there. An unset and an empty list both mean /etc/xdg. A
    // folder that is not absolute is skipped even when the file is found under it, and the result
    // is empty when no folder has one.
    const Case cases[] = {
        {nullptr, {"/etc/xdg/tintorel5/settings"}, "/etc/xdg/tintorel5/settings"},
        {"", {"/etc/xdg/tintorel5/settings"}, "/etc/xdg/tintorel5/settings"},
        {nullptr, {}, ""},
        {"/school:/etc/xdg", {"/etc/xdg/tintorel5/settings", "/school/tintorel5/settings"}, "/school/tintorel5/settings"},
        {"/school:/etc/xdg", {"/etc/xdg/tintorel5/settings"}, "/etc/xdg/tintorel5/settings"},
        {"school:/etc/xdg", {"school/tintorel5/settings", "/etc/xdg/tintorel5/settings"}, "/etc/xdg/tintorel5/settings"},
        {"/school", {"/etc/xdg/tintorel5/settings"}, ""},  // the list named replaces the usual folder
    };
    for (const Case& c : cases) {
        // Has to come before the call, since Exists looks only at the static list.
        there = c.there;
        EXPECT_EQ(SystemSettingsFilePath(c.dirs, Exists), c.expected) << (c.dirs ? c.dirs : "(unset)");
    }
}

// A key that takes any value of its own, the way a language code would be set:
// one row with no options, and --NAME VALUE follows from it.
int StoreTune(SETTINGS& settings, std::string_view value) {
    if (value != "quiet" && value != "loud") return 0;
    settings.bMusic = value == "loud";
    return 1;
}
int StorePrint(SETTINGS& settings, std::string_view value) {
    if (value != "on" && value != "off") return 0;
    settings.bPrint = value == "on";
    return 1;
}
// One row of each kind. tune names no options, so it is set with --tune VALUE and carries its help
// text in the last column. print names two, each with the value it stands for and its own help, so
// its last column is null.
const SETTING_KEY aTuneKeys[] = {
    {"tune", "loud or quiet", "loud", StoreTune, {}, "how the tune plays"},
    {"print", "on or off", "on", StorePrint,
     {{{"--print", "on", "print"}, {"--no-print", "off", "print nothing"}}}, nullptr},
};

struct ValueCase {
    const char* name;
    std::vector<const char*> args;
    int expectedResult;
    // Music starts at 1, so 0 shows that quiet was stored, and 1 in a row with OPTIONS_BAD shows
    // that the refused value left it alone.
    int expectedMusic;
    std::string expectedProblem;
};
void PrintTo(const ValueCase& c, std::ostream* os) { *os << c.name; }

class ValueOption : public testing::TestWithParam<ValueCase> {};

TEST_P(ValueOption, FollowsFromAKeyWithoutOptions) {
    const ValueCase& c = GetParam();
    SETTINGS settings;
    std::string problem;
    EXPECT_EQ(ReadOptions(settings, c.args, aTuneKeys, problem), c.expectedResult);
    EXPECT_EQ(problem, c.expectedProblem);
    EXPECT_EQ(settings.bMusic, c.expectedMusic);
}

// The argument after --tune is taken as its value whatever it looks like, so --no-print is offered
// to the key and refused there, and the message quotes it. An empty value after the equals sign
// counts as missing. In BesideOtherOptions quiet comes first and loud last, which leaves music at
// 1. --tunes shows that the whole name has to match, not just its beginning.
INSTANTIATE_TEST_SUITE_P(
    CommandLines, ValueOption,
    testing::Values(ValueCase{"Apart", {"--tune", "quiet"}, OPTIONS_RUN, 0, ""},
                    ValueCase{"Joined", {"--tune=quiet"}, OPTIONS_RUN, 0, ""},
                    ValueCase{"BesideOtherOptions", {"--tune", "quiet", "--no-print", "--tune=loud"}, OPTIONS_RUN, 1, ""},
                    ValueCase{"Missing", {"--tune"}, OPTIONS_BAD, 1, "tintorel5: --tune needs a value: loud or quiet."},
                    ValueCase{"EmptyJoined", {"--tune="}, OPTIONS_BAD, 1,
                              "tintorel5: --tune needs a value: loud or quiet."},
                    ValueCase{"Wrong", {"--tune", "soft"}, OPTIONS_BAD, 1,
                              "tintorel5: --tune can be loud or quiet, not \"soft\"."},
                    ValueCase{"AnOptionIsNoValue", {"--tune", "--no-print"}, OPTIONS_BAD, 1,
                              "tintorel5: --tune can be loud or quiet, not \"--no-print\"."},
                    ValueCase{"OnlyItsOwnName", {"--tunes", "quiet"}, OPTIONS_BAD, 1,
                              "tintorel5: there is no option \"--tunes\"; \"tintorel5 --help\" lists the options."}),
    [](const testing::TestParamInfo<ValueCase>& info) { return std::string(info.param.name); });

TEST(ValueOption, IsReadFromTheFileAndListedInTheHelp) {
    SETTINGS settings;
    std::vector<std::string> problems;
    ReadSettingsText(settings, "tune = quiet\n", "f", aTuneKeys, problems);
    EXPECT_TRUE(problems.empty());
    EXPECT_EQ(settings.bMusic, 0);
    const std::string help = HelpText(aTuneKeys, "f");
    // The spaces and line ends are part of the search, so this also fixes the layout: two spaces
    // before an option, four before a line of the file.
    EXPECT_NE(help.find("  --tune VALUE  how the tune plays (VALUE: loud or quiet)\n"), std::string::npos) << help;
    EXPECT_NE(help.find("    tune = loud or quiet  (usually loud)\n"), std::string::npos) << help;
}

// Columns as a terminal shows them: UTF-8 continuation bytes take none.
size_t Columns(const std::string& line) {
    size_t n = 0;
    // A continuation byte has 10 as its top two bits, so masking with 0xC0 leaves 0x80. The two
    // bytes C3 A9 of é thus count as one column.
    for (unsigned char c : line) n += (c & 0xC0) != 0x80;
    return n;
}

// Takes its expectations from the key table itself, so a key added there is checked without a
// change here. The option names, the mark on the usual value, the file line and the width are each
// tested against the finished text.
TEST(Help, ListsEveryOptionAndEveryKeyOfTheFileWithItsUsualValue) {
    const std::string help = HelpText(SettingKeys(), "/home/anna/.config/tintorel5/settings");
    EXPECT_EQ(help.rfind("Usage: tintorel5 [OPTION]...\n", 0), 0u);
    EXPECT_NE(help.find("\n    /home/anna/.config/tintorel5/settings\n"), std::string::npos);
    for (const char* option : {"--help", "--version"}) EXPECT_NE(help.find(std::string("  ") + option + " "), std::string::npos);
    for (const SETTING_KEY& key : SettingKeys()) {
        // A key without options of its own is set with --NAME VALUE.
        // A long one has its help on the line below.
        if (!key.aOptions[0].szName) {
            const std::string name = std::string("\n  --") + key.szName + " VALUE";
            EXPECT_TRUE(help.find(name + " ") != std::string::npos || help.find(name + "\n") != std::string::npos)
                << key.szName;
        }
        for (const SETTING_OPTION& option : key.aOptions) {
            if (!key.aOptions[0].szName) break;
            // A key has either no options, shown by a null first name, or a name in each place of
            // its array. A half-filled array stops the test here, before the null could be joined
            // to a string.
            ASSERT_NE(option.szName, nullptr) << key.szName;
            // The newline and spaces in front and the space behind make this match an entry of the
            // list, not a mention in running text or the beginning of a longer option.
            const size_t at = help.find(std::string("\n  ") + option.szName + " ");
            ASSERT_NE(at, std::string::npos) << option.szName;
            // The option's lines: up to the next option or the end of the list.
            const std::string entry = help.substr(at + 1, std::min(help.find("\n  -", at + 1), help.find("\n\n", at + 1)) - at);
            // Checked both ways: the mark must be there for the option whose value is the default
            // and absent for the others.
            EXPECT_EQ(entry.find("(the usual way)") != std::string::npos, std::string(option.szValue) == key.szDefault)
                << entry;
            // Each option stands for a value its key takes.
            SETTINGS settings;
            EXPECT_EQ(key.Store(settings, option.szValue), 1) << option.szName;
        }
        const std::string fileLine = std::string("    ") + key.szName + " = " + key.szValues;
        const size_t at = help.find(fileLine);
        ASSERT_NE(at, std::string::npos) << key.szName;
        // Cut to the one line, so that the default shown for another key cannot satisfy the
        // search.
        EXPECT_NE(help.substr(at, help.find('\n', at) - at).find(std::string("(usually ") + key.szDefault + ")"),
                  std::string::npos);
    }
    size_t start = 0;
    // Measures each line without its newline and moves start just past it. When no newline is
    // left, start equals the size only if the text ended with one, which the check after the loop
    // relies on.
    for (size_t end; (end = help.find('\n', start)) != std::string::npos; start = end + 1)
        EXPECT_LE(Columns(help.substr(start, end - start)), 80u) << help.substr(start, end - start);
    EXPECT_EQ(start, help.size()) << "the help ends with a new line";
}

TEST(Help, WithoutAHomeNamesTheUsualPlace) {
    // An empty path is what SettingsFilePath gives when neither folder is known; the help then
    // shows the place with a tilde.
    EXPECT_NE(HelpText(SettingKeys(), "").find("\n    ~/.config/tintorel5/settings\n"), std::string::npos);
}

// The three pieces are joined by the compiler, so TINTOREL_VERSION has to be a macro for a string
// literal.
TEST(Version, IsTheProjectsVersion) { EXPECT_EQ(VersionText(), "tintorel5 " TINTOREL_VERSION "\n"); }

struct PathCase {
    // Null stands for a variable that is not set, as distinct from one that is set but empty.
    const char* configHome;
    const char* home;
    std::string expected;
};

TEST(SettingsFilePath, FollowsXdgConfigHomeOrTheHomeFolder) {
    // An absolute configHome wins and needs no home. If it is null, empty or relative, the path is
    // built from home with .config added, and with no usable home either the result is empty.
    const PathCase cases[] = {
        {"/cfg", "/home/anna", "/cfg/tintorel5/settings"},
        {nullptr, "/home/anna", "/home/anna/.config/tintorel5/settings"},
        {"", "/home/anna", "/home/anna/.config/tintorel5/settings"},
        {"cfg", "/home/anna", "/home/anna/.config/tintorel5/settings"},  // not absolute: not to be used
        {"/cfg", nullptr, "/cfg/tintorel5/settings"},
        {nullptr, nullptr, ""},
        {nullptr, "", ""},
    };
    for (const PathCase& c : cases)
        EXPECT_EQ(SettingsFilePath(c.configHome, c.home), c.expected)
            << (c.configHome ? c.configHome : "(unset)") << ", " << (c.home ? c.home : "(unset)");
}

}  // namespace

#pragma once
// A parent's settings: the whole screen or a window, music, sound effects,
// printing, the language, and how the child points and clicks. Each starts at its default, the settings file may change it, and
// an option on the command line wins over the file.
//
// Every setting is one row of the key table (settings.cpp): its name in the
// file, the values it takes, and the options that stand for those values. The
// file, the command line and --help all follow from the table, so a new
// setting is one row there and one member here. A row with no options of its
// own is set on the command line as --NAME VALUE or --NAME=VALUE.
//
// A system-wide file (a school's or a parent's, in $XDG_CONFIG_DIRS) is read
// before the user's, and its "lock" line makes keys final: the user's file and
// the options then cannot change them, and each attempt is one message naming
// the lock.
//
// Reading is pure: text and arguments in, settings and the messages for the
// parent out. Only LoadSettings touches the environment, the files and the
// standard streams.

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// How the child points and clicks: the mouse or touch as always, the keys or
// a gamepad, one or two switches that scan, or a pointer that rests.
enum ACCESS_MODE : int { ACCESS_POINTER = 0, ACCESS_KEYS = 1, ACCESS_SWITCH = 2, ACCESS_DWELL = 3 };

struct SETTINGS {
    int bWindowed = 0;  // an ordinary window instead of the whole screen
    int bMusic = 1;
    int bSounds = 1;
    int bPrint = 1;
    std::string szLanguage{};  // a language code; empty: the desktop's language
    int nMusicVolume = 100;  // 0 to 100, as loud as it was made
    int nSoundsVolume = 100;
    int bUndo = 0;  // Backspace and Ctrl+Z take back the last fill or Clear
    // Children sharing the program, each with a ring of pages of their own;
    // none, or two to eight names.
    std::vector<std::string> aszChildren{};
    int bQuitToPicker = 0;    // Quit goes back to the "who is colouring?" screen
    std::string szChild{};    // start straight into this child's pages
    int nAccess = ACCESS_POINTER;
    int nScanMs = 1500;   // switch scanning: how long the highlight stays on a step
    int nDwellMs = 1000;  // dwell: how long the pointer rests before it clicks

    // A part at volume 0 is as good as off: its audio is never opened.
    bool PlaysMusic() const { return bMusic && nMusicVolume > 0; }
    bool PlaysSounds() const { return bSounds && nSoundsVolume > 0; }
};

// This run's settings; the entry point reads them before the program starts.
extern SETTINGS Settings;

// An option without a value that stands for one value of its key.
struct SETTING_OPTION {
    const char* szName = nullptr;  // "--no-music"
    const char* szValue = nullptr;  // "off"
    const char* szHelp = nullptr;
};

struct SETTING_KEY {
    const char* szName;     // as written in the file: "music"
    const char* szValues;   // the values it takes, in words: "on or off" (shown translated)
    const char* szDefault;  // its value when nothing sets it
    // Stores value into settings; 0 when the key does not take that value.
    int (*Store)(SETTINGS& settings, std::string_view value);
    std::array<SETTING_OPTION, 2> aOptions;
    // What --NAME VALUE does, for a key without options of its own.
    const char* szHelp;
    // Why Store refused a value, where there is more to tell than the values
    // in words (a language the program does not have); null for those.
    std::string (*Refusal)(std::string_view value) = nullptr;
};

std::span<const SETTING_KEY> SettingKeys();

// The keys a system file has made final, and that file.
struct SETTING_LOCKS {
    std::vector<std::string> keys;  // key names as in the table
    std::string szFile;

    bool Holds(std::string_view name) const;
};

// $XDG_CONFIG_HOME/tintorel5/settings, or ~/.config/tintorel5/settings when
// that is unset, empty or not an absolute path; "" without either.
std::string SettingsFilePath(const char* szConfigHome, const char* szHome);

// The system file: tintorel5/settings in the first folder of
// $XDG_CONFIG_DIRS (a list split by ":", /etc/xdg when unset or empty) that
// holds one; only absolute folders count. "" when none holds it.
std::string SystemSettingsFilePath(const char* szConfigDirs, bool (*Exists)(const std::string& path));

// Reads a settings file's text: one "name = value" a line, "#" starts a note,
// blank lines and case do not matter, a later line wins. A line that cannot be
// used changes nothing and adds one message to problems, naming szFile and
// the line. A line of a key that locks holds is left out with a message naming
// the lock. With pLocksMade (the system file), "lock = key, key" lines are read
// into it ("volume" stands for every *-volume key); elsewhere a lock line is
// left out with a message.
void ReadSettingsText(SETTINGS& settings, std::string_view text, std::string_view szFile,
                      std::span<const SETTING_KEY> keys, std::vector<std::string>& problems,
                      const SETTING_LOCKS& locks = {}, SETTING_LOCKS* pLocksMade = nullptr);

enum OPTIONS_RESULT : int {
    OPTIONS_RUN = 0,
    OPTIONS_HELP = 1,
    OPTIONS_VERSION = 2,
    OPTIONS_BAD = 3,
};

// Reads the command line (without the program's name) into settings, left to
// right. --help and --version end the reading; the first argument that cannot
// be used ends it with OPTIONS_BAD and its message in problem. An option of a
// locked key changes nothing and adds one message to locked.
int ReadOptions(SETTINGS& settings, std::span<const char* const> args, std::span<const SETTING_KEY> keys,
                std::string& problem, const SETTING_LOCKS& locks = {}, std::vector<std::string>* pLocked = nullptr);

// --help: every option and every key of the file, for a parent.
std::string HelpText(std::span<const SETTING_KEY> keys, std::string_view szFile);
std::string VersionText();

// The entry point's part: reads this run's files and options into Settings,
// puts the language in force (the one they name, else the desktop's), and
// prints the help, the version or what is wrong, in that language. Returns 1 when the
// program is to start, else 0 with its exit code in *pnExitCode.
int LoadSettings(int argc, const char* const* argv, int* pnExitCode);

#include "core/settings.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "core/children.h"
#include "core/language.h"
#include "platform/system/file.h"
#include "platform/system/message_catalog.h"
#include "platform/system/utf8.h"

using plat::FillIn;
using plat::Translatable;
using plat::Translate;
using plat::TranslateIn;

SETTINGS Settings;

namespace {

constexpr std::string_view kProgram = "tintorel5";
// Far beyond any settings file a parent writes; anything longer is not one.
constexpr size_t kLongestFile = 64 * 1024;

std::string_view Trim(std::string_view s);

bool SameWord(std::string_view a, std::string_view b) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) {
               return lower(x) == lower(y);
           });
}

int StoreDisplay(SETTINGS& settings, std::string_view value) {
    if (SameWord(value, "fullscreen")) {
        settings.bWindowed = 0;
    } else if (SameWord(value, "windowed")) {
        settings.bWindowed = 1;
    } else {
        return 0;
    }
    return 1;
}

template <int SETTINGS::*pnFlag>
int StoreOnOff(SETTINGS& settings, std::string_view value) {
    if (SameWord(value, "on")) {
        settings.*pnFlag = 1;
    } else if (SameWord(value, "off")) {
        settings.*pnFlag = 0;
    } else {
        return 0;
    }
    return 1;
}

// A whole number from 0 to 100, written as a parent writes it ("50").
template <int SETTINGS::*pnVolume>
int StoreVolume(SETTINGS& settings, std::string_view value) {
    if (value.empty() || value.size() > 3 || !std::all_of(value.begin(), value.end(), [](char c) {
            return c >= '0' && c <= '9';
        }))
        return 0;
    const int nVolume = std::stoi(std::string(value));
    if (nVolume > 100) return 0;
    settings.*pnVolume = nVolume;
    return 1;
}

// "Ana, Ben, Chloé": two to eight names, any letters, none twice.
int StoreChildren(SETTINGS& settings, std::string_view value) {
    std::vector<std::string> names;
    for (size_t start = 0; start <= value.size();) {
        const size_t end = std::min(value.find(',', start), value.size());
        const std::string_view name = Trim(value.substr(start, end - start));
        start = end + 1;
        if (name.empty() || !ChildNameFits(name)) return 0;
        if (std::find(names.begin(), names.end(), name) != names.end()) return 0;
        names.emplace_back(name);
    }
    if (names.size() < 2 || names.size() > 8) return 0;
    settings.aszChildren = std::move(names);
    return 1;
}

int StoreChild(SETTINGS& settings, std::string_view value) {
    const std::string_view name = Trim(value);
    if (name.empty() || !ChildNameFits(name)) return 0;
    settings.szChild = name;
    return 1;
}

int StoreAfterQuit(SETTINGS& settings, std::string_view value) {
    if (SameWord(value, "picker")) {
        settings.bQuitToPicker = 1;
    } else if (SameWord(value, "close")) {
        settings.bQuitToPicker = 0;
    } else {
        return 0;
    }
    return 1;
}

// A code of a language this build speaks, or "desktop" for the desktop's.
int StoreLanguage(SETTINGS& settings, std::string_view value) {
    if (SameWord(value, "desktop")) {
        settings.szLanguage.clear();
        return 1;
    }
    const std::string szCode = MatchLanguage(std::string(value));
    if (szCode.empty()) return 0;
    settings.szLanguage = szCode;
    return 1;
}

int StoreAccess(SETTINGS& settings, std::string_view value) {
    constexpr std::pair<std::string_view, int> kModes[] = {
        {"pointer", ACCESS_POINTER}, {"keys", ACCESS_KEYS}, {"switch", ACCESS_SWITCH}, {"dwell", ACCESS_DWELL}};
    for (const auto& [name, nMode] : kModes) {
        if (!SameWord(value, name)) continue;
        settings.nAccess = nMode;
        return 1;
    }
    return 0;
}

// Seconds from 0.5 to 5, such as 2, 1.5 or 0,75 (a comma as many languages
// write it), kept in milliseconds.
template <int SETTINGS::*pnMs>
int StoreSeconds(SETTINGS& settings, std::string_view value) {
    constexpr int kFewestMs = 500, kMostMs = 5000;
    const size_t point = value.find_first_of(".,");
    const std::string_view whole = value.substr(0, point);
    const std::string_view fraction = point == std::string_view::npos ? std::string_view() : value.substr(point + 1);
    auto digits = [](std::string_view s) { return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; }); };
    if ((whole.empty() && fraction.empty()) || !digits(whole) || !digits(fraction) ||
        (point != std::string_view::npos && fraction.empty()) || whole.size() > 1)
        return 0;
    int nMs = whole.empty() ? 0 : (whole[0] - '0') * 1000;
    int nPlace = 100;
    for (char c : fraction) {
        nMs += (c - '0') * nPlace;
        nPlace /= 10;
    }
    if (nMs < kFewestMs || nMs > kMostMs || (nMs == kMostMs && fraction.find_first_not_of('0') != std::string_view::npos))
        return 0;
    settings.*pnMs = nMs;
    return 1;
}

// "en, de, es, ...": the languages this build speaks.
std::string LanguageCodes() {
    std::string szList;
    for (const std::string& szCode : AvailableLanguages()) szList += (szList.empty() ? "" : ", ") + szCode;
    return szList;
}

std::string Shown(std::string_view s);

// A code is the usual mistake ("ja", "da"), so the refusal names the languages
// there are rather than what a value looks like.
std::string LanguageRefusal(std::string_view value) {
    return FillIn(Translate("the program has no language \"%s\"; it has %s, or desktop for the desktop's"),
                  {Shown(value), LanguageCodes()});
}

// The settings. A value option's help says what the value is for; the usual
// way of an option is marked from the key's default. The helps and the words
// for the values are shown in the language in force.
const SETTING_KEY aKeys[] = {
    // TRANSLATORS: the values a setting takes, in the help and in messages;
    // the values themselves (fullscreen, windowed, on, off, desktop) are
    // written in the settings file as they are, so keep them.
    {"display", Translatable("fullscreen or windowed"), "fullscreen", StoreDisplay,
     {{{"--fullscreen", "fullscreen", Translatable("fill the whole screen")},
       {"--windowed", "windowed",
        Translatable("show it in an ordinary window instead, 800 × 600 at first;\n"
                     "the window can be made larger or smaller, and closed")}}},
     nullptr},
    {"music", Translatable("on or off"), "on", StoreOnOff<&SETTINGS::bMusic>,
     {{{"--music", "on", Translatable("play the music")}, {"--no-music", "off", Translatable("play no music")}}},
     nullptr},
    {"sounds", Translatable("on or off"), "on", StoreOnOff<&SETTINGS::bSounds>,
     {{{"--sounds", "on", Translatable("make sounds when colouring, clearing and choosing\ncolours")},
       {"--no-sounds", "off", Translatable("make none of those sounds (the music is set apart)")}}},
     nullptr},
    {"print", Translatable("on or off"), "on", StoreOnOff<&SETTINGS::bPrint>,
     {{{"--print", "on", Translatable("let the Print button and the P key print")},
       {"--no-print", "off",
        Translatable("print nothing: the Print button and the P key do not\nopen the print window")}}},
     nullptr},
    {"language", Translatable("desktop or a code"), "desktop", StoreLanguage, {},
     Translatable("speak this language rather than the desktop's\n(the codes are listed below)"), LanguageRefusal},
    {"undo", Translatable("on or off"), "off", StoreOnOff<&SETTINGS::bUndo>,
     {{{"--undo", "on", Translatable("let Backspace and Ctrl+Z take back the last fill or Clear\n(up to ten on a page)")},
       {"--no-undo", "off", Translatable("take nothing back")}}},
     nullptr},
    {"children", Translatable("two to eight names"), "none", StoreChildren, {},
     Translatable("give each child a ring of pages, chosen by a picture;\nthe names are split by commas")},
    // TRANSLATORS: picker and close are written in the settings file as they
    // are; keep them.
    {"after-quit", Translatable("picker or close"), "close", StoreAfterQuit, {},
     Translatable("after Quit with children: close, or show their\npictures again")},
    {"child", Translatable("a name"), "none", StoreChild, {},
     Translatable("start straight into this child's pages")},
    {"music-volume", Translatable("0 to 100"), "100", StoreVolume<&SETTINGS::nMusicVolume>, {},
     Translatable("how loud the music plays: 100 as made, 50 half as loud,\n0 none (as --no-music)")},
    {"sounds-volume", Translatable("0 to 100"), "100", StoreVolume<&SETTINGS::nSoundsVolume>, {},
     Translatable("how loud the sounds are: 100 as made, 50 half as loud,\n0 none (as --no-sounds)")},
    // TRANSLATORS: the words pointer, keys, switch and dwell are written in
    // the settings file as they are, so keep them.
    {"access", Translatable("pointer, keys, switch or dwell"), "pointer", StoreAccess, {},
     Translatable("how the child points and clicks: pointer\n"
                  "(the mouse or touch), keys (arrows, Tab and\n"
                  "Enter, or a gamepad), switch (one or two\n"
                  "switches that scan) or dwell (the pointer\n"
                  "rests to click)")},
    {"scan", Translatable("0.5 to 5 seconds"), "1.5", StoreSeconds<&SETTINGS::nScanMs>, {},
     Translatable("with switch: how long the highlight stays\non each step")},
    {"dwell", Translatable("0.5 to 5 seconds"), "1.0", StoreSeconds<&SETTINGS::nDwellMs>, {},
     Translatable("with dwell: how long the pointer rests\nbefore it clicks")},
};

std::string_view Trim(std::string_view s) {
    constexpr std::string_view kSpace = " \t\r\v\f";
    size_t first = s.find_first_not_of(kSpace);
    if (first == std::string_view::npos) return {};
    return s.substr(first, s.find_last_not_of(kSpace) - first + 1);
}

// A parent's text in a message (the message quotes it): its first 40 bytes
// or so, never half a character, with nothing that could upset a terminal: a
// control character (C0, DEL or C1) shows as "?", a byte that is no part of a
// UTF-8 character as \xHH.
std::string Shown(std::string_view s) {
    constexpr size_t kShown = 40;
    std::string out;
    size_t i = 0;
    while (i < s.size()) {
        const std::string_view rest = s.substr(i);
        const size_t n = plat::Utf8CharacterLength(rest);
        if (i + std::max<size_t>(n, 1) > kShown) break;
        const auto c = static_cast<unsigned char>(rest[0]);
        if (n == 0) {
            constexpr char kHex[] = "0123456789ABCDEF";
            out += std::string("\\x") + kHex[c >> 4] + kHex[c & 0xF];
            i += 1;
            continue;
        }
        const bool bControl = c < 0x20 || c == 0x7F || (c == 0xC2 && static_cast<unsigned char>(rest[1]) < 0xA0);
        out += bControl ? std::string_view("?") : rest.substr(0, n);
        i += n;
    }
    if (i < s.size()) out += "...";
    return out;
}

// The columns a text takes on a terminal: one a character, whatever its bytes.
size_t Columns(std::string_view s) {
    return static_cast<size_t>(
        std::count_if(s.begin(), s.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// "display, music, sounds, print and language"
std::string KeyNames(std::span<const SETTING_KEY> keys) {
    std::string names;
    for (size_t i = 0; i + 1 < keys.size(); ++i) names += std::string(i > 0 ? ", " : "") + keys[i].szName;
    if (names.empty()) return keys.empty() ? "" : keys.back().szName;
    // TRANSLATORS: the last two of a list of names, as in "sounds, print and
    // language"; the first %s is all the names before the last.
    return FillIn(TranslateIn("list", "%s and %s"), {names, keys.back().szName});
}

bool HasOptions(const SETTING_KEY& key) { return key.aOptions[0].szName != nullptr; }

const SETTING_KEY* FindKey(std::span<const SETTING_KEY> keys, std::string_view name) {
    for (const SETTING_KEY& key : keys)
        if (SameWord(name, key.szName)) return &key;
    return nullptr;
}

// "music is locked by /etc/xdg/tintorel5/settings", the start of the message
// for a change the lock holds off.
std::string LockedBy(const SETTING_LOCKS& locks, const char* szKey) {
    return FillIn(Translate("%s is locked by %s"), {szKey, locks.szFile});
}

// The names of a lock line's value into locks; the names that are no key
// each add their own message.
void ReadLockLine(SETTING_LOCKS& locks, std::string_view value, std::span<const SETTING_KEY> keys,
                  const std::string& szFile, const std::string& szLine, std::vector<std::string>& problems) {
    const std::string prefix = std::string(kProgram) + ": ";
    for (size_t start = 0; start <= value.size();) {
        const size_t end = std::min(value.find(',', start), value.size());
        const std::string_view name = Trim(value.substr(start, end - start));
        start = end + 1;
        if (name.empty()) continue;
        bool bFound = false;
        for (const SETTING_KEY& key : keys) {
            const std::string_view keyName = key.szName;
            // "volume" locks every volume at once.
            const bool bGroup = SameWord(name, "volume") && keyName.ends_with("-volume");
            if (!bGroup && !SameWord(name, keyName)) continue;
            bFound = true;
            if (!locks.Holds(keyName)) locks.keys.emplace_back(keyName);
        }
        if (!bFound)
            problems.push_back(prefix + FillIn(Translate("%s, line %d: there is no setting called \"%s\" to lock; the "
                                                         "settings are %s. The other names of the line are locked."),
                                               {szFile, szLine, Shown(name), KeyNames(keys)}));
    }
}

// "music can be on or off, not "loud"" and the like, for a file's line
// (szFile and nLine) or, with szFile null, for the option --NAME.
std::string BadValue(const SETTING_KEY& key, const char* szFile, int nLine, std::string_view value) {
    const char* szValues = Translate(key.szValues);
    const std::string szLine = std::to_string(nLine);
    if (!value.empty() && key.Refusal) {
        const std::string szWhy = key.Refusal(value);
        // TRANSLATORS: an option and why its value is refused.
        if (!szFile) return FillIn(Translate("--%s: %s."), {key.szName, szWhy});
        return FillIn(Translate("%s, line %d: %s; this line is left out."), {szFile, szLine, szWhy});
    }
    if (!szFile) {
        if (value.empty()) return FillIn(Translate("--%s needs a value: %s."), {key.szName, szValues});
        return FillIn(Translate("--%s can be %s, not \"%s\"."), {key.szName, szValues, Shown(value)});
    }
    if (value.empty())
        return FillIn(Translate("%s, line %d: %s needs a value: %s; this line is left out."),
                      {szFile, szLine, key.szName, szValues});
    return FillIn(Translate("%s, line %d: %s can be %s, not \"%s\"; this line is left out."),
                  {szFile, szLine, key.szName, szValues, Shown(value)});
}

// TRANSLATORS: the word for what follows an option that takes a value, in
// the help: "--language VALUE"; in capitals, without spaces.
const char* ValueWord() { return TranslateIn("help", "VALUE"); }

std::string ValueOptionName(const SETTING_KEY& key) { return std::string("--") + key.szName + " " + ValueWord(); }

// Lines of text, the later ones indented to column.
void AddIndented(std::string& out, std::string_view text, size_t column) {
    for (size_t start = 0;;) {
        size_t end = text.find('\n', start);
        out += text.substr(start, end - start);
        out += '\n';
        if (end == std::string_view::npos) return;
        out.append(column, ' ');
        start = end + 1;
    }
}

// The column of names in the help is made for the widest flag and for
// --language VALUE; a longer name has its help start on the line below, so
// that no help line grows.
size_t NameColumns() { return Columns(std::string("--language ") + ValueWord()); }

void AddOption(std::string& out, const std::string& name, const std::string& help, size_t width) {
    out += "  " + name;
    if (Columns(name) > width) {
        out += '\n';
        out.append(width + 4, ' ');
    } else {
        out.append(width - Columns(name) + 2, ' ');
    }
    AddIndented(out, help, width + 4);
}

void ReadSettingsFile(SETTINGS& settings, const std::string& path, std::span<const SETTING_KEY> keys,
                      std::vector<std::string>& problems, const SETTING_LOCKS& locks = {},
                      SETTING_LOCKS* pLocksMade = nullptr) {
    // Only a regular file is read, and no further than a settings file can
    // go: a FIFO or a device in its place must not hold the start up.
    plat::File file;
    const std::string prefix = std::string(kProgram) + ": ";
    const char* szCannot = Translate("cannot read the settings file %s; the usual settings are used.");
    if (!file.Open(path, plat::File::Mode::Read)) {
        // No file is the usual case: nothing was set.
        if (file.OpenFailure() != plat::File::Failure::Missing) problems.push_back(prefix + FillIn(szCannot, {path}));
        return;
    }
    std::string text(kLongestFile + 1, '\0');
    text.resize(file.Read(text.data(), text.size()));
    if (text.size() > kLongestFile) {
        problems.push_back(prefix + FillIn(Translate("cannot read the settings file %s: it is far too long for a "
                                                     "settings file; the usual settings are used."),
                                           {path}));
    } else {
        ReadSettingsText(settings, text, path, keys, problems, locks, pLocksMade);
    }
}

// Whether a system file is there to be read (one that cannot be read still
// counts, so that its message is seen rather than a later folder's file used).
bool SettingsFileThere(const std::string& path) {
    plat::File file;
    return file.Open(path, plat::File::Mode::Read) || file.OpenFailure() != plat::File::Failure::Missing;
}

// The system file, then the user's file with its locks, then the options:
// this run's settings, the messages of both files in problems, those of locked
// options after them. Returns what ReadOptions returns.
int ReadEverything(SETTINGS& settings, const std::string& szSystemFile, const std::string& szFile,
                   std::span<const char* const> args, std::span<const SETTING_KEY> keys,
                   std::vector<std::string>& problems, std::string& problem) {
    SETTING_LOCKS locks;
    if (!szSystemFile.empty()) ReadSettingsFile(settings, szSystemFile, keys, problems, {}, &locks);
    if (!szFile.empty()) ReadSettingsFile(settings, szFile, keys, problems, locks);
    return ReadOptions(settings, args, keys, problem, locks, &problems);
}

}  // namespace

std::span<const SETTING_KEY> SettingKeys() { return aKeys; }

bool SETTING_LOCKS::Holds(std::string_view name) const {
    return std::any_of(keys.begin(), keys.end(), [&](const std::string& key) { return SameWord(key, name); });
}

std::string SystemSettingsFilePath(const char* szConfigDirs, bool (*Exists)(const std::string& path)) {
    const std::string_view dirs = szConfigDirs && szConfigDirs[0] ? szConfigDirs : "/etc/xdg";
    for (size_t start = 0; start < dirs.size();) {
        const size_t end = std::min(dirs.find(':', start), dirs.size());
        const std::string_view dir = dirs.substr(start, end - start);
        start = end + 1;
        if (!dir.starts_with('/')) continue;
        const std::string path = std::string(dir) + "/tintorel5/settings";
        if (Exists(path)) return path;
    }
    return "";
}

std::string SettingsFilePath(const char* szConfigHome, const char* szHome) {
    std::string base;
    if (szConfigHome && szConfigHome[0] == '/') {
        base = szConfigHome;
    } else if (szHome && szHome[0] != '\0') {
        base = std::string(szHome) + "/.config";
    } else {
        return "";
    }
    return base + "/tintorel5/settings";
}

void ReadSettingsText(SETTINGS& settings, std::string_view text, std::string_view szFile,
                      std::span<const SETTING_KEY> keys, std::vector<std::string>& problems,
                      const SETTING_LOCKS& locks, SETTING_LOCKS* pLocksMade) {
    // Some editors start a file with a byte-order mark.
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    const std::string prefix = std::string(kProgram) + ": ", file(szFile);
    int nLine = 0;
    for (size_t start = 0; start < text.size();) {
        size_t end = std::min(text.find('\n', start), text.size());
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        ++nLine;
        line = Trim(line.substr(0, line.find('#')));
        if (line.empty()) continue;
        const std::string szLine = std::to_string(nLine);
        size_t equals = line.find('=');
        std::string_view name = Trim(line.substr(0, equals));
        if (equals == std::string_view::npos || name.empty()) {
            problems.push_back(prefix + FillIn(Translate("%s, line %d: \"%s\" is not a setting; a setting is written "
                                                         "as name = value, such as music = off. This line is left "
                                                         "out."),
                                               {file, szLine, Shown(line)}));
            continue;
        }
        std::string_view value = Trim(line.substr(equals + 1));
        const SETTING_KEY* key = FindKey(keys, name);
        if (SameWord(name, "lock")) {
            if (pLocksMade) {
                ReadLockLine(*pLocksMade, value, keys, file, szLine, problems);
                pLocksMade->szFile = file;
            } else {
                problems.push_back(prefix + FillIn(Translate("%s, line %d: a lock is read only in the system settings "
                                                             "file; this line is left out."),
                                                   {file, szLine}));
            }
        } else if (key && locks.Holds(key->szName)) {
            problems.push_back(prefix + FillIn(Translate("%s, line %d: %s; this line is left out."),
                                               {file, szLine, LockedBy(locks, key->szName)}));
        } else if (!key) {
            problems.push_back(prefix + FillIn(Translate("%s, line %d: there is no setting called \"%s\"; the "
                                                         "settings are %s. This line is left out."),
                                               {file, szLine, Shown(name), KeyNames(keys)}));
        } else if (!key->Store(settings, value)) {
            problems.push_back(prefix + BadValue(*key, file.c_str(), nLine, value));
        }
    }
}

int ReadOptions(SETTINGS& settings, std::span<const char* const> args, std::span<const SETTING_KEY> keys,
                std::string& problem, const SETTING_LOCKS& locks, std::vector<std::string>* pLocked) {
    const std::string prefix = std::string(kProgram) + ": ";
    // An option the lock holds off is left out, and the start goes on.
    auto IsLocked = [&](const SETTING_KEY& key, std::string_view option) {
        if (!locks.Holds(key.szName)) return false;
        if (pLocked)
            pLocked->push_back(prefix + FillIn(Translate("%s; %s is left out."),
                                               {LockedBy(locks, key.szName), Shown(option)}));
        return true;
    };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i] ? args[i] : "";
        if (arg == "--help") return OPTIONS_HELP;
        if (arg == "--version") return OPTIONS_VERSION;
        bool bUsed = false;
        for (const SETTING_KEY& key : keys) {
            for (const SETTING_OPTION& option : key.aOptions) {
                if (bUsed || !option.szName || arg != option.szName) continue;
                bUsed = IsLocked(key, arg) || key.Store(settings, option.szValue) != 0;
            }
            // --NAME VALUE or --NAME=VALUE
            if (bUsed || HasOptions(key) || !arg.starts_with("--")) continue;
            const std::string_view rest = arg.substr(2);
            const size_t equals = rest.find('=');
            if (rest.substr(0, equals) != key.szName) continue;
            std::string_view value;
            if (equals != std::string_view::npos) {
                value = rest.substr(equals + 1);
            } else if (i + 1 < args.size() && args[i + 1]) {
                value = args[++i];
            }
            if (IsLocked(key, arg.substr(0, equals == std::string_view::npos ? arg.size() : equals + 2))) {
                bUsed = true;
                continue;
            }
            if (!key.Store(settings, value)) {
                problem = prefix + BadValue(key, nullptr, 0, value);
                return OPTIONS_BAD;
            }
            bUsed = true;
        }
        if (!bUsed) {
            problem = prefix + FillIn(Translate("there is no option \"%s\"; \"tintorel5 --help\" lists the options."),
                                      {Shown(arg)});
            return OPTIONS_BAD;
        }
    }
    return OPTIONS_RUN;
}

std::string HelpText(std::span<const SETTING_KEY> keys, std::string_view szFile) {
    size_t width = std::string_view("--version").size();
    const size_t nameColumns = NameColumns();
    auto Widen = [&](size_t columns) {
        if (columns <= nameColumns) width = std::max(width, columns);
    };
    for (const SETTING_KEY& key : keys) {
        if (!HasOptions(key)) Widen(Columns(ValueOptionName(key)));
        for (const SETTING_OPTION& option : key.aOptions)
            if (option.szName) Widen(Columns(option.szName));
    }

    std::string out = Translate(
        "Usage: tintorel5 [OPTION]...\n"
        "Tintorel 5, a colouring program for young children. Started without\n"
        "options it fills the whole screen, plays its music and sounds, and can print.\n"
        "\n"
        "Options:\n");
    for (const SETTING_KEY& key : keys) {
        if (!HasOptions(key)) {
            // TRANSLATORS: after the help of an option that takes a value: the
            // word for the value, as in "--language VALUE", and the values.
            const char* szValuesAre = TranslateIn("help", " (%s: %s)");
            AddOption(out, ValueOptionName(key),
                      Translate(key.szHelp) + FillIn(szValuesAre, {ValueWord(), Translate(key.szValues)}), width);
        }
        for (const SETTING_OPTION& option : key.aOptions) {
            if (!option.szName) continue;
            std::string help = Translate(option.szHelp);
            if (std::string_view(option.szValue) == key.szDefault) help += Translate(" (the usual way)");
            AddOption(out, option.szName, help, width);
        }
    }
    AddOption(out, "--help", Translate("show this help and end"), width);
    AddOption(out, "--version", Translate("show the version and end"), width);

    out += Translate("\nSettings file:\n  The same settings can be kept in the file\n");
    out += "    ";
    out += szFile.empty() ? std::string_view("~/.config/tintorel5/settings") : szFile;
    out += "\n";
    out += Translate(
        "  so that they hold every time the program starts. Write one setting a line,\n"
        "  as name = value; a # starts a note. An option given when the program is\n"
        "  started wins over the file.\n\n");
    out += Translate(
        "  A school or a parent can keep settings for every user of the computer in\n"
        "  /etc/xdg/tintorel5/settings, which is read first. Its line\n"
        "  lock = print, music (any of the names below) makes those settings final.\n\n");
    size_t keyWidth = 0;
    for (const SETTING_KEY& key : keys)
        keyWidth = std::max(keyWidth, Columns(key.szName) + 3 + Columns(Translate(key.szValues)));
    for (const SETTING_KEY& key : keys) {
        std::string line = std::string("    ") + key.szName + " = " + Translate(key.szValues);
        line.append(keyWidth + 6 - Columns(line), ' ');
        // TRANSLATORS: %s is the value a setting has when nothing sets it.
        out += line + FillIn(Translate("(usually %s)"), {key.szDefault}) + "\n";
    }
    out += Translate("\n  For example, for a window without music:\n");
    out +=
        "    display = windowed\n"
        "    music = off\n";
    // TRANSLATORS: %s is the list of language codes, such as "en, de, fr".
    return out + FillIn(Translate("\nLanguages: %s (en is English)\n"), {LanguageCodes()});
}

std::string VersionText() { return std::string(kProgram) + " " + TINTOREL_VERSION + "\n"; }

int LoadSettings(int argc, const char* const* argv, int* pnExitCode) {
    const std::span<const SETTING_KEY> keys = SettingKeys();
    const std::string szFile = SettingsFilePath(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
    const std::string szSystemFile = SystemSettingsFilePath(std::getenv("XDG_CONFIG_DIRS"), SettingsFileThere);
    const std::span<const char* const> args(argv + (argc > 0 ? 1 : 0), argc > 0 ? static_cast<size_t>(argc - 1) : 0);
    // The language comes first, so that the help and the messages are in it:
    // the files and the options are read once for it alone.
    {
        SETTINGS first;
        std::vector<std::string> ignored;
        std::string ignoredProblem;
        ReadEverything(first, szSystemFile, szFile, args, keys, ignored, ignoredProblem);
        UseLanguage(first.szLanguage.empty() ? LanguageFromEnvironment(std::getenv) : first.szLanguage);
    }

    SETTINGS settings;
    std::vector<std::string> problems;
    std::string problem;
    const int nResult = ReadEverything(settings, szSystemFile, szFile, args, keys, problems, problem);
    if (nResult == OPTIONS_HELP || nResult == OPTIONS_VERSION) {
        std::fputs((nResult == OPTIONS_HELP ? HelpText(keys, szFile) : VersionText()).c_str(), stdout);
        *pnExitCode = std::fflush(stdout) == 0 ? 0 : 1;
        return 0;
    }
    if (nResult == OPTIONS_BAD) {
        std::fprintf(stderr, "%s\n", problem.c_str());
        *pnExitCode = 2;
        return 0;
    }
    for (const std::string& line : problems) std::fprintf(stderr, "%s\n", line.c_str());
    Settings = settings;
    return 1;
}

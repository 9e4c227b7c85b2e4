#include "core/settings.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <memory>

SETTINGS Settings;

namespace {

constexpr std::string_view kProgram = "tintorel5";
// Far beyond any settings file a parent writes; anything longer is not one.
constexpr size_t kLongestFile = 64 * 1024;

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

// The settings. A value option's help says what the value is for; the usual
// way of an option is marked from the key's default.
const SETTING_KEY aKeys[] = {
    {"display", "fullscreen or windowed", "fullscreen", StoreDisplay,
     {{{"--fullscreen", "fullscreen", "fill the whole screen"},
       {"--windowed", "windowed",
        "show it in an ordinary window instead, 800 × 600 at first;\n"
        "the window can be made larger or smaller, and closed"}}},
     nullptr},
    {"music", "on or off", "on", StoreOnOff<&SETTINGS::bMusic>,
     {{{"--music", "on", "play the music"}, {"--no-music", "off", "play no music"}}}, nullptr},
    {"sounds", "on or off", "on", StoreOnOff<&SETTINGS::bSounds>,
     {{{"--sounds", "on", "make sounds when colouring, clearing and choosing\ncolours"},
       {"--no-sounds", "off", "make none of those sounds (the music is set apart)"}}},
     nullptr},
    {"print", "on or off", "on", StoreOnOff<&SETTINGS::bPrint>,
     {{{"--print", "on", "let the Print button and the P key print"},
       {"--no-print", "off", "print nothing: the Print button and the P key do not\nopen the print window"}}},
     nullptr},
};

std::string_view Trim(std::string_view s) {
    constexpr std::string_view kSpace = " \t\r\v\f";
    size_t first = s.find_first_not_of(kSpace);
    if (first == std::string_view::npos) return {};
    return s.substr(first, s.find_last_not_of(kSpace) - first + 1);
}

// A parent's text in a message: quoted, short, with nothing that could upset a terminal.
std::string Quote(std::string_view s) {
    size_t nShown = std::min<size_t>(s.size(), 40);
    // Never half a character: UTF-8 continuation bytes are 10xxxxxx.
    while (nShown < s.size() && nShown > 0 && (static_cast<unsigned char>(s[nShown]) & 0xC0) == 0x80) --nShown;
    std::string out = "\"";
    for (char c : s.substr(0, nShown)) out += static_cast<unsigned char>(c) < 0x20 || c == 0x7F ? '?' : c;
    if (nShown < s.size()) out += "...";
    return out + "\"";
}

// "display, music, sounds and print"
std::string KeyNames(std::span<const SETTING_KEY> keys) {
    std::string names;
    for (size_t i = 0; i < keys.size(); ++i) {
        if (i > 0) names += i + 1 == keys.size() ? " and " : ", ";
        names += keys[i].szName;
    }
    return names;
}

bool HasOptions(const SETTING_KEY& key) { return key.aOptions[0].szName != nullptr; }

const SETTING_KEY* FindKey(std::span<const SETTING_KEY> keys, std::string_view name) {
    for (const SETTING_KEY& key : keys)
        if (SameWord(name, key.szName)) return &key;
    return nullptr;
}

std::string BadValue(const SETTING_KEY& key, std::string_view prefix, std::string_view value) {
    std::string text = std::string(prefix) + key.szName;
    if (value.empty()) return text + " needs a value: " + key.szValues;
    return text + " can be " + key.szValues + ", not " + Quote(value);
}

std::string ValueOptionName(const SETTING_KEY& key) { return std::string("--") + key.szName + " VALUE"; }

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

void AddOption(std::string& out, const std::string& name, const std::string& help, size_t width) {
    out += "  " + name;
    out.append(width - name.size() + 2, ' ');
    AddIndented(out, help, width + 4);
}

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

void ReadSettingsFile(SETTINGS& settings, const std::string& path, std::span<const SETTING_KEY> keys,
                      std::vector<std::string>& problems) {
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    const int nError = errno;
    const std::string cannot = std::string(kProgram) + ": cannot read the settings file " + path;
    if (!file) {
        // No file is the usual case: nothing was set.
        if (nError != ENOENT && nError != ENOTDIR) problems.push_back(cannot + "; the usual settings are used.");
        return;
    }
    std::string text(kLongestFile + 1, '\0');
    text.resize(std::fread(text.data(), 1, text.size(), file.get()));
    if (std::ferror(file.get())) {
        problems.push_back(cannot + "; the usual settings are used.");
    } else if (text.size() > kLongestFile) {
        problems.push_back(cannot + ": it is far too long for a settings file; the usual settings are used.");
    } else {
        ReadSettingsText(settings, text, path, keys, problems);
    }
}

}  // namespace

std::span<const SETTING_KEY> SettingKeys() { return aKeys; }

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
                      std::span<const SETTING_KEY> keys, std::vector<std::string>& problems) {
    // Some editors start a file with a byte-order mark.
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    int nLine = 0;
    for (size_t start = 0; start < text.size();) {
        size_t end = std::min(text.find('\n', start), text.size());
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        ++nLine;
        line = Trim(line.substr(0, line.find('#')));
        if (line.empty()) continue;
        const std::string where =
            std::string(kProgram) + ": " + std::string(szFile) + ", line " + std::to_string(nLine) + ": ";
        size_t equals = line.find('=');
        std::string_view name = Trim(line.substr(0, equals));
        if (equals == std::string_view::npos || name.empty()) {
            problems.push_back(where + Quote(line) +
                               " is not a setting; a setting is written as name = value, such as music = off. "
                               "This line is left out.");
            continue;
        }
        std::string_view value = Trim(line.substr(equals + 1));
        const SETTING_KEY* key = FindKey(keys, name);
        if (!key) {
            problems.push_back(where + "there is no setting called " + Quote(name) + "; the settings are " +
                               KeyNames(keys) + ". This line is left out.");
        } else if (!key->Store(settings, value)) {
            problems.push_back(BadValue(*key, where, value) + "; this line is left out.");
        }
    }
}

int ReadOptions(SETTINGS& settings, std::span<const char* const> args, std::span<const SETTING_KEY> keys,
                std::string& problem) {
    const std::string prefix = std::string(kProgram) + ": ";
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i] ? args[i] : "";
        if (arg == "--help") return OPTIONS_HELP;
        if (arg == "--version") return OPTIONS_VERSION;
        bool bUsed = false;
        for (const SETTING_KEY& key : keys) {
            for (const SETTING_OPTION& option : key.aOptions) {
                if (!bUsed && option.szName && arg == option.szName) bUsed = key.Store(settings, option.szValue) != 0;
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
            if (!key.Store(settings, value)) {
                problem = BadValue(key, prefix + "--", value) + ".";
                return OPTIONS_BAD;
            }
            bUsed = true;
        }
        if (!bUsed) {
            problem = prefix + "there is no option " + Quote(arg) + "; \"tintorel5 --help\" lists the options.";
            return OPTIONS_BAD;
        }
    }
    return OPTIONS_RUN;
}

std::string HelpText(std::span<const SETTING_KEY> keys, std::string_view szFile) {
    size_t width = std::string_view("--version").size();
    for (const SETTING_KEY& key : keys) {
        if (!HasOptions(key)) width = std::max(width, ValueOptionName(key).size());
        for (const SETTING_OPTION& option : key.aOptions)
            if (option.szName) width = std::max(width, std::string_view(option.szName).size());
    }

    std::string out =
        "Usage: tintorel5 [OPTION]...\n"
        "Tintorel 5, a colouring program for young children. Started without\n"
        "options it fills the whole screen, plays its music and sounds, and can print.\n"
        "\n"
        "Options:\n";
    for (const SETTING_KEY& key : keys) {
        if (!HasOptions(key)) {
            AddOption(out, ValueOptionName(key), std::string(key.szHelp) + " (VALUE: " + key.szValues + ")", width);
        }
        for (const SETTING_OPTION& option : key.aOptions) {
            if (!option.szName) continue;
            std::string help = option.szHelp;
            if (std::string_view(option.szValue) == key.szDefault) help += " (the usual way)";
            AddOption(out, option.szName, help, width);
        }
    }
    AddOption(out, "--help", "show this help and end", width);
    AddOption(out, "--version", "show the version and end", width);

    out += "\nSettings file:\n  The same settings can be kept in the file\n    ";
    out += szFile.empty() ? std::string_view("~/.config/tintorel5/settings") : szFile;
    out +=
        "\n"
        "  so that they hold every time the program starts. Write one setting a line,\n"
        "  as name = value; a # starts a note. An option given when the program is\n"
        "  started wins over the file.\n\n";
    size_t keyWidth = 0;
    for (const SETTING_KEY& key : keys)
        keyWidth = std::max(keyWidth, std::string_view(key.szName).size() + 3 + std::string_view(key.szValues).size());
    for (const SETTING_KEY& key : keys) {
        std::string line = std::string("    ") + key.szName + " = " + key.szValues;
        line.append(keyWidth + 6 - line.size(), ' ');
        out += line + "(usually " + key.szDefault + ")\n";
    }
    out +=
        "\n  For example, for a window without music:\n"
        "    display = windowed\n"
        "    music = off\n";
    return out;
}

std::string VersionText() { return std::string(kProgram) + " " + TINTOREL_VERSION + "\n"; }

int LoadSettings(int argc, const char* const* argv, int* pnExitCode) {
    const std::span<const SETTING_KEY> keys = SettingKeys();
    const std::string szFile = SettingsFilePath(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
    SETTINGS settings;
    std::vector<std::string> problems;
    if (!szFile.empty()) ReadSettingsFile(settings, szFile, keys, problems);

    std::string problem;
    const std::span<const char* const> args(argv + (argc > 0 ? 1 : 0), argc > 0 ? static_cast<size_t>(argc - 1) : 0);
    const int nResult = ReadOptions(settings, args, keys, problem);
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

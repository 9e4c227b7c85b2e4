#include "platform/drawing/font_file_internal.h"

#include <fontconfig/fontconfig.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <map>
#include <memory>

namespace plat {

namespace {

struct PatternCloser {
    void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
using PatternPtr = std::unique_ptr<FcPattern, PatternCloser>;

std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// The families that are Liberation Sans to the program.
bool IsLiberationSans(const std::string& family) {
    const std::string name = Lower(family);
    return name == "liberation sans" || name == "arial";
}

bool FindInFolders(bool bBold, const std::vector<std::string>& folders, FaceFile* file) {
    const char* name = bBold ? "/LiberationSans-Bold.ttf" : "/LiberationSans-Regular.ttf";
    for (const std::string& folder : folders) {
        std::string path = folder + name;
        if (access(path.c_str(), R_OK) == 0) {
            *file = FaceFile{std::move(path), 0};
            return true;
        }
    }
    return false;
}

bool MatchWithFontconfig(const std::string& family, bool bBold, FaceFile* file) {
    static std::map<std::pair<std::string, bool>, FaceFile> cache;
    auto key = std::make_pair(family, bBold);
    if (auto it = cache.find(key); it != cache.end()) {
        *file = it->second;
        return true;
    }
    PatternPtr pattern(FcPatternCreate());
    if (!pattern) return false;
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(pattern.get(), FC_WEIGHT, bBold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern.get(), FC_SLANT, FC_SLANT_ROMAN);
    FcPatternAddBool(pattern.get(), FC_SCALABLE, FcTrue);
    FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    PatternPtr match(FcFontMatch(nullptr, pattern.get(), &result));
    FcChar8* path = nullptr;
    if (!match || FcPatternGetString(match.get(), FC_FILE, 0, &path) != FcResultMatch) return false;
    file->path = reinterpret_cast<const char*>(path);
    if (FcPatternGetInteger(match.get(), FC_INDEX, 0, &file->index) != FcResultMatch) file->index = 0;
    cache.emplace(key, *file);
    return true;
}

}  // namespace

#if defined(__SANITIZE_ADDRESS__)
// fontconfig leaves parts of the configuration it parsed unreachable for the
// life of the process; the leak checker of sanitizer builds is told so here,
// in the program itself, because test programs also run while the build lists
// their tests, where no suppression file is given.
extern "C" __attribute__((used, visibility("default"))) const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}
// A run that used the suppression would say so on stderr, which tests of what
// the program says there read.
extern "C" __attribute__((used, visibility("default"))) const char* __lsan_default_options() {
    return "print_suppressions=0";
}
#endif

const std::vector<std::string>& KnownFontFolders() {
    static const std::vector<std::string> folders = [] {
        std::vector<std::string> list = {
            "/usr/share/fonts/truetype/liberation2",  // Debian, Ubuntu
            "/usr/share/fonts/truetype/liberation",
            "/usr/share/fonts/liberation-sans-fonts",  // Fedora
            "/usr/share/fonts/liberation-sans",
            "/usr/share/fonts/liberation",  // Arch
            "/usr/share/fonts/truetype",  // openSUSE
            "/usr/local/share/fonts",
        };
        const char* dataHome = std::getenv("XDG_DATA_HOME");
        const char* home = std::getenv("HOME");
        if (dataHome && *dataHome) {
            list.push_back(std::string(dataHome) + "/fonts");
        } else if (home && *home) {
            list.push_back(std::string(home) + "/.local/share/fonts");
        }
        if (home && *home) list.push_back(std::string(home) + "/.fonts");
        return list;
    }();
    return folders;
}

bool FindFaceFile(const std::string& family, bool bBold, FaceFile* file, const std::vector<std::string>& folders) {
    if (IsLiberationSans(family) && FindInFolders(bBold, folders, file)) return true;
    return MatchWithFontconfig(family, bBold, file);
}

}  // namespace plat

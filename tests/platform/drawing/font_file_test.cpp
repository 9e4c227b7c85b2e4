// Where the faces are found: the program's own from their known folders
// without fontconfig, anything else (and the program's own when the folders do
// not have them) through fontconfig, which gives the same files.

#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/drawing/font_file_internal.h"

namespace fs = std::filesystem;

namespace plat {
namespace {

// fontconfig's own answer, asked directly.
std::string FontconfigFile(const std::string& family, bool bBold) {
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, bBold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcChar8* path = nullptr;
    std::string file;
    if (match && FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch) file = reinterpret_cast<char*>(path);
    if (match) FcPatternDestroy(match);
    FcPatternDestroy(pattern);
    return file;
}

class FontFileTest : public testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("tintorel-fonts-" + std::to_string(getpid()));
        fs::create_directories(dir_ / "empty");
        fs::create_directories(dir_ / "own");
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path dir_;
};

TEST_F(FontFileTest, TheProgramsFacesComeFromTheirFoldersAndEverythingElseFromFontconfig) {
    const std::string bold = FontconfigFile("Liberation Sans", true);
    ASSERT_FALSE(bold.empty()) << "Liberation Sans is not installed";
    // A folder of a user's own with only the bold face in it.
    const std::string ownBold = (dir_ / "own" / "LiberationSans-Bold.ttf").string();
    fs::copy_file(bold, ownBold);
    const std::vector<std::string> empty = {(dir_ / "empty").string()};
    const std::vector<std::string> own = {(dir_ / "empty").string(), (dir_ / "own").string()};

    struct Case {
        const char* family;
        bool bBold;
        const std::vector<std::string>* folders;  // null: the known folders
        std::string expected;                     // empty: fontconfig's answer
    } cases[] = {
        {"arial", false, nullptr, ""},
        {"Arial", true, nullptr, ""},
        {"Liberation Sans", true, nullptr, ""},
        {"liberation sans", false, nullptr, ""},
        // Not in the folders: fontconfig still finds them where they are.
        {"arial", false, &empty, ""},
        {"arial", true, &empty, ""},
        // The first folder that has the face wins; the other weight is asked of fontconfig.
        {"arial", true, &own, ownBold},
        {"arial", false, &own, ""},
        // Not the program's own: fontconfig's choice whatever the folders hold.
        {"DejaVu Sans", false, &own, ""},
        {"Liberation Serif", true, &own, ""},
    };
    for (const Case& c : cases) {
        const std::string expected = c.expected.empty() ? FontconfigFile(c.family, c.bBold) : c.expected;
        FaceFile file;
        ASSERT_TRUE(FindFaceFile(c.family, c.bBold, &file, c.folders ? *c.folders : KnownFontFolders())) << c.family;
        EXPECT_EQ(file.path, expected) << c.family << (c.bBold ? " bold" : "");
        EXPECT_EQ(file.index, 0) << c.family;
    }
}

// With a fontconfig that knows no font at all, the program's own faces are
// still found: their lookup never sets fontconfig up. A family fontconfig
// would have to find is not.
TEST_F(FontFileTest, TheProgramsFacesNeedNoFontconfig) {
    const std::string config = (dir_ / "fonts.conf").string();
    std::ofstream(config) << "<?xml version=\"1.0\"?>\n<fontconfig></fontconfig>\n";
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // Whatever an earlier test of this process set up is forgotten, so the
        // next use of fontconfig reads the empty configuration.
        FcFini();
        setenv("FONTCONFIG_FILE", config.c_str(), 1);
        FaceFile regular, bold, serif;
        const bool bOwn = FindFaceFile("arial", false, &regular) && FindFaceFile("arial", true, &bold) &&
                          fs::exists(regular.path) && fs::exists(bold.path) && regular.path != bold.path;
        const bool bOther = FindFaceFile("Liberation Serif", false, &serif) && !serif.path.empty();
        _exit((bOwn ? 0 : 1) | (bOther ? 2 : 0));
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status) & 1, 0) << "Liberation Sans was not found without fontconfig";
    EXPECT_EQ(WEXITSTATUS(status) & 2, 0) << "fontconfig found a font in an empty configuration";
}

}  // namespace
}  // namespace plat

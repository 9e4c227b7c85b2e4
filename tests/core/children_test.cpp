// A child's folder from their name: any name stays one folder inside the
// children's folder, and two names never share one.

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "core/children.h"
#include "core/settings.h"

namespace {

// Holds the folder naming to exact results for chosen names, then to properties that must survive
// a set of awkward ones, and last checks which lists of children the settings reader takes. The
// cases share no state: each settings case fills a fresh SETTINGS and its own list of problems.
TEST(ChildFolderName, KeepsLettersAndWritesTheRestSafely) {
    const std::pair<std::string, std::string> cases[] = {
        {"Ana", "Ana"},
        {"Chloé", "Chloé"},
        {"Zoë Li", "Zoë%20Li"},
        {"../Ben", "%2E%2E%2FBen"},
        {".", "%2E"},
        {"..", "%2E%2E"},
        {"a/b", "a%2Fb"},
        {"50%", "50%25"},
        {"ünï ço∂e 😀", "ünï%20ço∂e%20😀"},
    };
    for (const auto& [name, folder] : cases) EXPECT_EQ(ChildFolderName(name), folder) << name;
}

TEST(ChildFolderName, IsOneFolderInsideAndTwoNamesNeverShareOne) {
    // Near misses that a looser encoding would merge: "a b" becomes a%20b, so the name "a%20b"
    // must have its own percent sign written as %25. "Chloe\xCC\x81" looks like "Chloé" but is
    // spelt with a combining accent.
    const std::string names[] = {"Ana", "ana", "a b", "a%20b", "a_b", "a-b", "a.b", "a/b", "a\\b", ".a", "a.",
                                 "..", ".", "...", "Chloé", "Chloe\xCC\x81", "%", "%25", "~", "-x", "a:b", "a*b"};
    std::set<std::string> folders;
    for (const std::string& name : names) {
        const std::string folder = ChildFolderName(name);
        EXPECT_TRUE(folders.insert(folder).second) << name << " shares " << folder;
        EXPECT_EQ(folder.find('/'), std::string::npos) << name;
        EXPECT_NE(folder, ".");
        EXPECT_NE(folder, "..");
        EXPECT_NE(folder.front(), '.') << name << ": a hidden folder";
        // A dot part would vanish in lexically_normal, so equality rules it out. Three parts are
        // pages plus exactly two from ChildFolderPath.
        const std::filesystem::path path = std::filesystem::path("pages") / ChildFolderPath(name);
        EXPECT_EQ(path.lexically_normal(), path) << name;
        EXPECT_EQ(std::distance(path.begin(), path.end()), 3) << name;
    }
}

TEST(Children, TheSettingTakesTwoToEightNamesOfAnyLetters) {
    const std::string long40(40, 'x'), long41(41, 'x');
    const std::pair<std::string, std::vector<std::string>> cases[] = {
        {"Ana, Ben", {"Ana", "Ben"}},
        {" Ana ,Ben , Chloé Marie ", {"Ana", "Ben", "Chloé Marie"}},
        {"1,2,3,4,5,6,7,8", {"1", "2", "3", "4", "5", "6", "7", "8"}},
        {"Ana, " + long40, {"Ana", long40}},
        {"Ana", {}},
        {"1,2,3,4,5,6,7,8,9", {}},
        {"Ana, Ana", {}},
        {"Ana,,Ben", {}},
        {"Ana, Ben,", {}},
        {"Ana, " + long41, {}},
        {"Ana, B\xE9n", {}},  // not UTF-8
        {"Ana, B\x01n", {}},
    };
    for (const auto& [value, names] : cases) {
        SETTINGS settings;
        std::vector<std::string> problems;
        ReadSettingsText(settings, "children = " + value + "\n", "f", SettingKeys(), problems);
        EXPECT_EQ(settings.aszChildren, names) << value;
        // A refused value leaves no names and reports one problem; the empty lists above mark
        // those.
        EXPECT_EQ(problems.size(), names.empty() ? 1u : 0u) << value;
    }
}

}  // namespace

// The start script as a family's desktop and a parent's terminal run it: in a
// real temporary HOME, with the build's original pages, and a stand-in for the
// program that writes down the folder it was started in and its arguments
// (and hands the comparison of two pages to the real program). A stand-in
// `date` fixes the time, so the names of the folders that a reset makes are
// known. The script speaks the language the real program speaks.

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "file_text.h"
#include "shell_command.h"

namespace fs = std::filesystem;

namespace {

const char* const kPages[] = {"kite.tpg", "duck.tpg", "egg.tpg", "owl.tpg", "octopus.tpg", "tulip.tpg"};
const std::string kScript = std::string(TINTOREL_SOURCE_DIR) + "/scripts/tintorel5-start";
const std::string kOriginals = std::string(TINTOREL_BINARY_DIR) + "/data";
const std::string kProgram = std::string(TINTOREL_BINARY_DIR) + "/src/tintorel5";
const char kStamp[] = "2026-01-02-030405";
// A variable's value that leaves it out of the environment.
const std::string kUnset = "\x01unset";

void WriteAll(const fs::path& path, const std::string& text, bool executable = false) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
    if (executable) fs::permissions(path, fs::perms::owner_all, fs::perm_options::add);
}

// A page of the child's: the original with a few pixels of the picture
// changed (a mark of bytes in the middle of its line drawing), as a coloured
// page shows something else.
std::string Coloured(const std::string& page, const std::string& mark) {
    std::string bytes = FileText(kOriginals + "/" + page);
    bytes.replace(20000, mark.size(), mark);
    return bytes;
}

// Copies of the real program that other tests (or people) run for this user
// hold the single-instance name the reset looks for; in a network namespace
// of its own, where such names live, the script sees none of them. The
// suite's lock on the real program keeps them apart where no namespace can
// be made.
std::string Isolated() { return CanUseOwnNetwork() ? "unshare -rn " : ""; }

struct Outcome {
    int exitCode = -1;
    std::string out, err;
    bool started = false;       // the program was started
    std::string startedIn;      // its working folder
    std::string startedWith;    // its arguments, one a line
};

// One temporary HOME with a stand-in program and `date`; also a copy of the
// installed layout (prefix/bin, prefix/share/tintorel5) for the cases that
// call the script where a package puts it.
class StartScriptTest : public testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/tintorel_start_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root_ = pattern;
        home_ = root_ / "home";
        fs::create_directories(home_);
        ASSERT_TRUE(fs::exists(kOriginals + "/kite.tpg")) << "the build made no pages in " << kOriginals;
        const std::string stub = "#!/bin/sh\ncase \"${1:-}\" in --same-picture | --child-folder) exec " +
                                 ShellQuoted(kProgram) +
                                 " \"$@\" ;; esac\npwd > \"$TINTOREL_TEST_RECORD.cwd\"\n"
                                 "printf '%s\\n' \"${TINTOREL_ORIGINALS:-}\" > \"$TINTOREL_TEST_RECORD.originals\"\n"
                                 "for a do printf '%s\\n' \"$a\"; done > \"$TINTOREL_TEST_RECORD.args\"\n";
        WriteAll(root_ / "stub/tintorel5", stub, true);
        WriteAll(root_ / "fakebin/date", std::string("#!/bin/sh\necho ") + kStamp + "\n", true);
        fs::path prefix = root_ / "prefix";
        fs::create_directories(prefix / "bin");
        fs::copy_file(kScript, prefix / "bin/tintorel5-start");
        fs::copy_file(root_ / "stub/tintorel5", prefix / "bin/tintorel5");
        fs::create_directories(prefix / "share/tintorel5");
        for (const char* page : kPages) fs::copy_file(kOriginals + "/" + page, prefix / "share/tintorel5" / page);
        fs::copy_file(kOriginals + "/tintorel5.mid", prefix / "share/tintorel5/tintorel5.mid");
    }
    void TearDown() override { fs::remove_all(root_); }

    fs::path Work() const { return home_ / ".local/share/tintorel5"; }

    // Runs script with args from folder cwd under a clean environment: HOME
    // (unless the variables given say kUnset), a PATH with the stand-in
    // `date` first, and the variables given. Whatever hangs is ended after
    // 30 s, with exit code 124.
    Outcome Run(const std::string& script, const std::vector<std::string>& args,
                std::map<std::string, std::string> env = {}, const fs::path& cwd = {}) {
        env.emplace("HOME", home_.string());
        env.emplace("PATH", (root_ / "fakebin").string() + ":/usr/bin:/bin");
        env.emplace("TINTOREL_TEST_RECORD", (root_ / "record").string());
        fs::remove(root_ / "record.cwd");
        fs::remove(root_ / "record.args");
        std::string command = "cd " + ShellQuoted(cwd.empty() ? root_.string() : cwd.string()) +
                              " && timeout -k 5 30 " + Isolated() + "env -i";
        for (const auto& [name, value] : env)
            if (value != kUnset) command += " " + ShellQuoted(name + "=" + value);
        command += " " + ShellQuoted(script);
        for (const std::string& a : args) command += " " + ShellQuoted(a);
        command += " >" + ShellQuoted((root_ / "out").string()) + " 2>" + ShellQuoted((root_ / "err").string());
        Outcome o;
        o.exitCode = ShellStatus(command);
        o.out = FileText(root_ / "out");
        o.err = FileText(root_ / "err");
        o.started = fs::exists(root_ / "record.cwd");
        if (o.started) {
            o.startedIn = FileText(root_ / "record.cwd");
            o.startedIn.pop_back();
            o.startedWith = FileText(root_ / "record.args");
        }
        return o;
    }
    // The script of the source tree, with the stand-in program and the build's pages.
    Outcome RunFromSource(const std::vector<std::string>& args, std::map<std::string, std::string> env = {}) {
        env.emplace("TINTOREL_PROGRAM", (root_ / "stub/tintorel5").string());
        env.emplace("TINTOREL_DATA", kOriginals);
        return Run(kScript, args, env);
    }

    void ExpectOriginalPages(const fs::path& work) {
        for (const char* page : kPages)
            EXPECT_EQ(FileText(work / page), FileText(kOriginals + "/" + page)) << page << " is not the original";
    }
    void ColourPages(const std::vector<std::string>& pages, const std::string& mark) {
        for (const std::string& page : pages) WriteAll(Work() / page, Coloured(page, mark));
    }

    fs::path root_, home_;
};

// What the script does with its arguments: its own options, and everything
// else handed on unchanged and in order.
struct ArgsCase {
    const char* name;
    std::vector<std::string> args;
    int exitCode;
    bool started;
    std::string startedWith;  // the program's arguments, one a line
    std::string outHas;       // part of what the script says on stdout
};

void PrintTo(const ArgsCase& c, std::ostream* os) { *os << c.name; }

class StartScriptArgsTest : public StartScriptTest, public testing::WithParamInterface<ArgsCase> {};

TEST_P(StartScriptArgsTest, OwnOptionsAndTheProgramsOptions) {
    const ArgsCase& c = GetParam();
    Outcome o = RunFromSource(c.args);
    EXPECT_EQ(o.exitCode, c.exitCode) << o.err;
    ASSERT_EQ(o.started, c.started) << o.out << o.err;
    if (c.started) {
        EXPECT_EQ(o.startedIn, Work().string());
        EXPECT_EQ(o.startedWith, c.startedWith);
    }
    EXPECT_NE(o.out.find(c.outHas), std::string::npos) << o.out;
    if (c.exitCode == 2) {
        EXPECT_FALSE(o.err.empty()) << "a refusal says why";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, StartScriptArgsTest,
    testing::Values(
        ArgsCase{"NoOptions", {}, 0, true, "", ""},
        ArgsCase{"UnknownOptionsGoToTheProgram", {"--windowed", "--no-music", "extra word"}, 0, true,
                 "--windowed\n--no-music\nextra word\n", ""},
        ArgsCase{"AfterDoubleDashEverythingGoesToTheProgram", {"--windowed", "--", "--reset-pages", "--help", "--"}, 0,
                 true, "--windowed\n--reset-pages\n--help\n--\n", ""},
        ArgsCase{"HelpExplainsTheReset", {"--help"}, 0, false, "", "--reset-pages"},
        ArgsCase{"HelpAmongOtherOptions", {"--windowed", "-h"}, 0, false, "", "dated"},
        ArgsCase{"FolderIsPrinted", {"--folder"}, 0, false, "", "/.local/share/tintorel5\n"},
        ArgsCase{"ResetIsGivenAlone", {"--reset-pages", "--windowed"}, 2, false, "", ""},
        ArgsCase{"ResetTakesAChildAndNothingElse", {"--child", "Ana", "--reset-pages", "--windowed"}, 2, false, "", ""},
        ArgsCase{"TheChildGoesToTheProgram", {"--child", "Zoë Li", "--windowed"}, 0, true,
                 "--child\nZoë Li\n--windowed\n", ""},
        ArgsCase{"HelpTellsOfTheChildren", {"--help"}, 0, false, "", "--child NAME"}),
    [](const testing::TestParamInfo<ArgsCase>& info) { return std::string(info.param.name); });

TEST_F(StartScriptTest, FirstStartCopiesThePagesAndLaterStartsKeepTheChildsColouring) {
    Outcome first = RunFromSource({});
    ASSERT_TRUE(first.started) << first.err;
    ExpectOriginalPages(Work());
    EXPECT_EQ(FileText(Work() / "tintorel5.mid"), FileText(kOriginals + "/tintorel5.mid"));

    ColourPages({"owl.tpg"}, "coloured");
    fs::remove(Work() / "egg.tpg");
    Outcome later = RunFromSource({});
    ASSERT_TRUE(later.started) << later.err;
    EXPECT_EQ(FileText(Work() / "owl.tpg"), Coloured("owl.tpg", "coloured"));
    EXPECT_EQ(FileText(Work() / "egg.tpg"), FileText(kOriginals + "/egg.tpg")) << "a missing page is copied again";
}

// The program fills a child's folder from the originals the script names.
TEST_F(StartScriptTest, TheProgramIsToldWhereTheOriginalsAre) {
    ASSERT_TRUE(RunFromSource({}).started);
    EXPECT_EQ(FileText(root_ / "record.originals"), kOriginals + "\n");
}

// --reset-pages --child NAME puts back that child's pages alone, in the
// child's folder as the program names it; the others' pages stay as they are.
TEST_F(StartScriptTest, ResetOfOneChildLeavesTheOthersAlone) {
    const std::string name = "Zoë ../Li";
    const fs::path zoe = Work() / "children/Zoë%20%2E%2E%2FLi";
    ASSERT_TRUE(RunFromSource({}).started);
    ColourPages({"owl.tpg"}, "family");
    for (const fs::path& folder : {zoe, Work() / "children/Ana"}) {
        fs::create_directories(folder);
        for (const char* page : kPages) fs::copy_file(kOriginals + "/" + page, folder / page, fs::copy_options::overwrite_existing);
        WriteAll(folder / "duck.tpg", Coloured("duck.tpg", folder.filename().string()));
    }
    const Outcome o = RunFromSource({"--reset-pages", "--child=" + name});
    ASSERT_EQ(o.exitCode, 0) << o.err;
    EXPECT_FALSE(o.started);
    ExpectOriginalPages(zoe);
    EXPECT_EQ(FileText(zoe / "saved-pages-2026-01-02-030405/duck.tpg"), Coloured("duck.tpg", zoe.filename().string()));
    EXPECT_EQ(FileText(Work() / "children/Ana/duck.tpg"), Coloured("duck.tpg", "Ana")) << "another child's page";
    EXPECT_EQ(FileText(Work() / "owl.tpg"), Coloured("owl.tpg", "family")) << "the folder of pages' own page";

    const Outcome bad = RunFromSource({"--reset-pages", "--child", "Ana\x01"});
    EXPECT_EQ(bad.exitCode, 1);
    EXPECT_EQ(bad.err, "tintorel5-start: Ana\x01 is not a name a child can have.\n");
}

// --reset-pages from different states of the folder: afterwards the originals
// are in place, and every page the child had that was not the original is in
// a dated folder, byte for byte; the program is not started.
struct ResetCase {
    const char* name;
    bool folderExists;
    std::vector<std::string> coloured;
    std::vector<std::string> savedBefore;  // folders earlier resets made
    std::string savedTo;                   // where the child's pages go ("" none)
};

void PrintTo(const ResetCase& c, std::ostream* os) { *os << c.name; }

class StartScriptResetTest : public StartScriptTest, public testing::WithParamInterface<ResetCase> {};

TEST_P(StartScriptResetTest, OriginalsBackChildsPagesKept) {
    const ResetCase& c = GetParam();
    if (c.folderExists) {
        ASSERT_TRUE(RunFromSource({}).started);
    }
    ColourPages(c.coloured, "child");
    WriteAll(Work() / "printer.dta", std::string("\x01\0\0\0", 4));
    for (const std::string& folder : c.savedBefore) WriteAll(Work() / folder / "kite.tpg", "older");

    Outcome o = RunFromSource({"--reset-pages"});
    EXPECT_EQ(o.exitCode, 0) << o.err;
    EXPECT_FALSE(o.started);
    ExpectOriginalPages(Work());
    EXPECT_EQ(FileText(Work() / "printer.dta"), std::string("\x01\0\0\0", 4)) << "the print method is not a page";
    for (const std::string& folder : c.savedBefore)
        EXPECT_EQ(FileText(Work() / folder / "kite.tpg"), "older") << "an earlier reset's folder was changed";

    std::vector<std::string> folders;
    for (const auto& entry : fs::directory_iterator(Work()))
        if (entry.is_directory()) folders.push_back(entry.path().filename().string());
    EXPECT_EQ(folders.size(), c.savedBefore.size() + (c.savedTo.empty() ? 0 : 1));
    if (c.savedTo.empty()) return;
    std::vector<std::string> saved;
    for (const auto& entry : fs::directory_iterator(Work() / c.savedTo)) saved.push_back(entry.path().filename().string());
    EXPECT_EQ(saved.size(), c.coloured.size()) << "only the child's own pages are saved";
    for (const std::string& page : c.coloured)
        EXPECT_EQ(FileText(Work() / c.savedTo / page), Coloured(page, "child")) << page;
    EXPECT_NE(o.out.find((Work() / c.savedTo).string()), std::string::npos) << "it says where the pages went: " << o.out;
}

INSTANTIATE_TEST_SUITE_P(
    Table, StartScriptResetTest,
    testing::Values(
        ResetCase{"NoFolderYet", false, {}, {}, ""},
        ResetCase{"NothingColoured", true, {}, {}, ""},
        ResetCase{"TwoPagesColoured", true, {"duck.tpg", "tulip.tpg"}, {}, "saved-pages-2026-01-02-030405"},
        ResetCase{"AllColoured", true, {"kite.tpg", "duck.tpg", "egg.tpg", "owl.tpg", "octopus.tpg", "tulip.tpg"}, {},
                  "saved-pages-2026-01-02-030405"},
        ResetCase{"SameSecondAsEarlierResets", true, {"owl.tpg"},
                  {"saved-pages-2026-01-02-030405", "saved-pages-2026-01-02-030405-2"},
                  "saved-pages-2026-01-02-030405-3"}),
    [](const testing::TestParamInfo<ResetCase>& info) { return std::string(info.param.name); });

TEST_F(StartScriptTest, ResetWithoutTheOriginalsChangesNothing) {
    ASSERT_TRUE(RunFromSource({}).started);
    ColourPages({"kite.tpg"}, "child");
    fs::create_directories(root_ / "empty");
    Outcome o = RunFromSource({"--reset-pages"}, {{"TINTOREL_DATA", (root_ / "empty").string()}});
    EXPECT_EQ(o.exitCode, 1);
    EXPECT_NE(o.err.find("kite.tpg"), std::string::npos) << o.err;
    EXPECT_EQ(FileText(Work() / "kite.tpg"), Coloured("kite.tpg", "child"));
    EXPECT_FALSE(fs::exists(Work() / (std::string("saved-pages-") + kStamp)));
}

// Pages that are not plain files, or not the child's: a reset goes through
// them all and leaves every name with the original or the page it had. A
// link goes into the dated folder as a link that still finds what it pointed
// to; one whose target shows the original picture stays.
struct OddPageCase {
    const char* name;
    const char* page;
    void (*arrange)(const fs::path& work, const fs::path& page);
    void (*check)(const fs::path& work, const fs::path& saved);  // saved: "" when no folder was made
};

void PrintTo(const OddPageCase& c, std::ostream* os) { *os << c.name; }

class StartScriptOddPageTest : public StartScriptTest, public testing::WithParamInterface<OddPageCase> {};

TEST_P(StartScriptOddPageTest, ResetGoesThroughEveryPage) {
    const OddPageCase& c = GetParam();
    ASSERT_TRUE(RunFromSource({}).started);
    fs::remove(Work() / c.page);
    c.arrange(Work(), Work() / c.page);
    Outcome o = RunFromSource({"--reset-pages"});
    EXPECT_EQ(o.exitCode, 0) << o.err;
    EXPECT_EQ(o.err, "");
    for (const char* page : kPages) {
        if (page != std::string(c.page)) {
            EXPECT_EQ(FileText(Work() / page), FileText(kOriginals + "/" + page)) << page;
        }
    }
    const fs::path saved = Work() / (std::string("saved-pages-") + kStamp);
    c.check(Work(), fs::exists(saved) ? saved : fs::path());
}

const OddPageCase kOddPages[] = {
    {"RelativeLinkToAColouredPage", "kite.tpg",
     [](const fs::path& work, const fs::path& page) {
         WriteAll(work / "../shelf/kite.tpg", Coloured("kite.tpg", "shelf"));
         fs::create_symlink("../shelf/kite.tpg", page);
     },
     [](const fs::path& work, const fs::path& saved) {
         ASSERT_FALSE(saved.empty());
         ASSERT_TRUE(fs::is_symlink(saved / "kite.tpg"));
         EXPECT_EQ(FileText(saved / "kite.tpg"), Coloured("kite.tpg", "shelf")) << "it points nowhere";
         EXPECT_EQ(fs::canonical(saved / "kite.tpg"), fs::canonical(work / "../shelf/kite.tpg"));
         EXPECT_FALSE(fs::is_symlink(work / "kite.tpg"));
         EXPECT_EQ(FileText(work / "kite.tpg"), FileText(kOriginals + "/kite.tpg"));
     }},
    {"DanglingLink", "duck.tpg",
     [](const fs::path&, const fs::path& page) { fs::create_symlink("gone/duck.tpg", page); },
     [](const fs::path& work, const fs::path& saved) {
         ASSERT_FALSE(saved.empty());
         ASSERT_TRUE(fs::is_symlink(saved / "duck.tpg"));
         EXPECT_EQ(fs::read_symlink(saved / "duck.tpg"), work / "gone/duck.tpg");
         EXPECT_EQ(FileText(work / "duck.tpg"), FileText(kOriginals + "/duck.tpg"));
     }},
    {"LinkToAnUntouchedPage", "egg.tpg",
     [](const fs::path& work, const fs::path& page) {
         WriteAll(work / "../shelf/egg.tpg", FileText(kOriginals + "/egg.tpg"));
         fs::create_symlink("../shelf/egg.tpg", page);
     },
     [](const fs::path& work, const fs::path& saved) {
         EXPECT_TRUE(saved.empty()) << "nothing was the child's";
         EXPECT_EQ(fs::read_symlink(work / "egg.tpg"), "../shelf/egg.tpg");
     }},
    {"FifoInPlaceOfAPage", "owl.tpg",
     [](const fs::path&, const fs::path& page) { ASSERT_EQ(mkfifo(page.c_str(), 0600), 0); },
     [](const fs::path& work, const fs::path& saved) {
         ASSERT_FALSE(saved.empty());
         EXPECT_EQ(fs::status(saved / "owl.tpg").type(), fs::file_type::fifo);
         EXPECT_EQ(FileText(work / "owl.tpg"), FileText(kOriginals + "/owl.tpg"));
     }},
    {"FolderInPlaceOfAPage", "octopus.tpg",
     [](const fs::path&, const fs::path& page) { WriteAll(page / "drawing.png", "PNG"); },
     [](const fs::path& work, const fs::path& saved) {
         ASSERT_FALSE(saved.empty());
         EXPECT_EQ(FileText(saved / "octopus.tpg/drawing.png"), "PNG");
         EXPECT_EQ(FileText(work / "octopus.tpg"), FileText(kOriginals + "/octopus.tpg"));
     }},
    // A page of the family's own with the title the page maker gave it: the
    // title goes with the page, and the original shows its title picture.
    {"OwnPageWithItsTitle", "tulip.tpg",
     [](const fs::path& work, const fs::path& page) {
         WriteAll(page, Coloured("tulip.tpg", "own"));
         WriteAll(work / "tulip.title", "Title=ELEPHANT\n");
     },
     [](const fs::path& work, const fs::path& saved) {
         ASSERT_FALSE(saved.empty());
         EXPECT_EQ(FileText(saved / "tulip.tpg"), Coloured("tulip.tpg", "own"));
         EXPECT_EQ(FileText(saved / "tulip.title"), "Title=ELEPHANT\n");
         EXPECT_FALSE(fs::exists(work / "tulip.title"));
         EXPECT_EQ(FileText(work / "tulip.tpg"), FileText(kOriginals + "/tulip.tpg"));
     }},
    // A title left beside the original picture would show in place of its own.
    {"TitleBesideTheOriginal", "kite.tpg",
     [](const fs::path& work, const fs::path& page) {
         WriteAll(page, FileText(kOriginals + "/kite.tpg"));
         WriteAll(work / "kite.title", "Title=DRAGON\n");
     },
     [](const fs::path& work, const fs::path& saved) {
         ASSERT_FALSE(saved.empty());
         EXPECT_EQ(FileText(saved / "kite.title"), "Title=DRAGON\n");
         EXPECT_FALSE(fs::exists(work / "kite.title"));
         EXPECT_EQ(FileText(work / "kite.tpg"), FileText(kOriginals + "/kite.tpg"));
     }},
};

INSTANTIATE_TEST_SUITE_P(Table, StartScriptOddPageTest, testing::ValuesIn(kOddPages),
                         [](const testing::TestParamInfo<OddPageCase>& info) { return std::string(info.param.name); });

// Without a home there is no folder of pages: the script says so in one line
// and ends with 1, but its help still works, and a folder named outright
// needs no home.
struct NoHomeCase {
    const char* name;
    std::string home;  // kUnset: not set at all
    std::vector<std::string> args;
};

void PrintTo(const NoHomeCase& c, std::ostream* os) { *os << c.name; }

class StartScriptNoHomeTest : public StartScriptTest, public testing::WithParamInterface<NoHomeCase> {};

TEST_P(StartScriptNoHomeTest, SaysSoInOneLine) {
    const NoHomeCase& c = GetParam();
    const Outcome help = RunFromSource({"--help"}, {{"HOME", c.home}});
    EXPECT_EQ(help.exitCode, 0) << help.err;
    EXPECT_NE(help.out.find("--reset-pages"), std::string::npos) << help.out;
    EXPECT_EQ(help.err, "");

    // What a script that took the root for the home would make there.
    auto AtTheRoot = [] {
        std::vector<std::string> names;
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator("/.local/share/tintorel5", ec))
            names.push_back(entry.path().filename().string());
        return names;
    };
    const std::vector<std::string> before = AtTheRoot();
    const Outcome o = RunFromSource(c.args, {{"HOME", c.home}});
    EXPECT_EQ(o.exitCode, 1);
    EXPECT_FALSE(o.started);
    EXPECT_EQ(o.out, "");
    EXPECT_EQ(o.err, "tintorel5-start: HOME is not set or is empty, so there is no folder for the pages.\n");
    EXPECT_EQ(AtTheRoot(), before) << "pages copied to /.local/share/tintorel5";

    const Outcome named = RunFromSource(c.args, {{"HOME", c.home}, {"TINTOREL_HOME", (root_ / "pages").string()}});
    EXPECT_EQ(named.exitCode, 0) << named.err;
    EXPECT_TRUE(fs::exists(root_ / "pages/kite.tpg") || c.args == std::vector<std::string>{"--folder"});
}

INSTANTIATE_TEST_SUITE_P(Table, StartScriptNoHomeTest,
                         testing::Values(NoHomeCase{"UnsetStart", kUnset, {}},
                                         NoHomeCase{"EmptyStart", "", {"--windowed"}},
                                         NoHomeCase{"UnsetFolder", kUnset, {"--folder"}},
                                         NoHomeCase{"EmptyReset", "", {"--reset-pages"}}),
                         [](const testing::TestParamInfo<NoHomeCase>& info) { return std::string(info.param.name); });

// A settings file that is no file the program reads, or far too long for
// one: neither the script nor the program waits on it or takes its language
// (the long one names German), and the program, started with no display to
// go to, first says in one line that it did not read it.
struct OddSettingsCase {
    const char* name;
    void (*make)(const fs::path& file);
    std::string message;  // "FILE" stands for the settings file
};

void PrintTo(const OddSettingsCase& c, std::ostream* os) { *os << c.name; }

class StartScriptOddSettingsTest : public StartScriptTest, public testing::WithParamInterface<OddSettingsCase> {};

TEST_P(StartScriptOddSettingsTest, NeitherWaitsNorTakesItsLanguage) {
    const OddSettingsCase& c = GetParam();
    const Outcome english = RunFromSource({"--help"});
    const fs::path file = home_ / ".config/tintorel5/settings";
    fs::create_directories(file.parent_path());
    c.make(file);
    const Outcome script = RunFromSource({"--help"});
    EXPECT_EQ(script.exitCode, 0) << script.err;
    EXPECT_EQ(script.out, english.out);
    EXPECT_EQ(script.err, "");

    const Outcome program = Run(kProgram, {});
    EXPECT_EQ(program.exitCode, 3) << "no display\n" << program.err;
    std::string message = c.message;
    message.replace(message.find("FILE"), 4, file.string());
    EXPECT_EQ(program.err.substr(0, program.err.find('\n') + 1), message) << program.err;
}

INSTANTIATE_TEST_SUITE_P(
    Table, StartScriptOddSettingsTest,
    testing::Values(
        OddSettingsCase{"Fifo", [](const fs::path& f) { ASSERT_EQ(mkfifo(f.c_str(), 0600), 0); },
                        "tintorel5: cannot read the settings file FILE; the usual settings are used.\n"},
        OddSettingsCase{"EndlessDevice", [](const fs::path& f) { fs::create_symlink("/dev/zero", f); },
                        "tintorel5: cannot read the settings file FILE; the usual settings are used.\n"},
        OddSettingsCase{"FarTooLong",
                        [](const fs::path& f) { WriteAll(f, "language = de\n" + std::string(70000, '#') + "\n"); },
                        "tintorel5: cannot read the settings file FILE: it is far too long for a settings file; "
                        "the usual settings are used.\n"}),
    [](const testing::TestParamInfo<OddSettingsCase>& info) { return std::string(info.param.name); });

// Where the script is and how it is called: it finds the program and the
// original pages, and the folder of pages, whatever the caller's folder.
struct PlaceCase {
    const char* name;
    std::string script;  // relative to the test's root, or absolute
    std::string cwd;     // relative to the test's root
    std::map<std::string, std::string> env;  // "@" stands for the test's root
    std::string work;    // the folder of pages, relative to the test's root
};

void PrintTo(const PlaceCase& c, std::ostream* os) { *os << c.name; }

class StartScriptPlaceTest : public StartScriptTest, public testing::WithParamInterface<PlaceCase> {};

TEST_P(StartScriptPlaceTest, FindsProgramPagesAndFolder) {
    const PlaceCase& c = GetParam();
    fs::create_directories(root_ / c.cwd);
    fs::create_directories(home_ / "bin");
    fs::create_symlink(root_ / "prefix/bin/tintorel5-start", home_ / "bin/tintorel5-start");
    std::map<std::string, std::string> env;
    for (auto [name, value] : c.env) {
        if (value.rfind("@", 0) == 0) value = root_.string() + value.substr(1);
        env[name] = value;
    }
    Outcome o = Run(c.script, {"--windowed"}, env, root_ / c.cwd);
    ASSERT_TRUE(o.started) << o.out << o.err;
    EXPECT_EQ(o.startedIn, (root_ / c.work).string());
    EXPECT_EQ(o.startedWith, "--windowed\n");
    ExpectOriginalPages(root_ / c.work);
    EXPECT_TRUE(o.err.empty()) << o.err;
}

INSTANTIATE_TEST_SUITE_P(
    Table, StartScriptPlaceTest,
    testing::Values(
        PlaceCase{"InstalledCalledByRelativePath", "../../prefix/bin/tintorel5-start", "home/docs", {},
                  "home/.local/share/tintorel5"},
        PlaceCase{"InstalledThroughALink", "bin/tintorel5-start", "home", {}, "home/.local/share/tintorel5"},
        PlaceCase{"SourceTreeWithRelativeProgramAndPages", kScript, "",
                  {{"TINTOREL_PROGRAM", "stub/tintorel5"}, {"TINTOREL_DATA", "prefix/share/tintorel5"}},
                  "home/.local/share/tintorel5"},
        PlaceCase{"DataHomeFromXdg", "prefix/bin/tintorel5-start", "", {{"XDG_DATA_HOME", "@/xdg"}}, "xdg/tintorel5"},
        PlaceCase{"RelativeXdgDataHomeIsIgnored", "prefix/bin/tintorel5-start", "", {{"XDG_DATA_HOME", "xdg"}},
                  "home/.local/share/tintorel5"},
        PlaceCase{"RelativeTintorelHome", "../prefix/bin/tintorel5-start", "home",
                  {{"TINTOREL_HOME", "pages"}, {"XDG_DATA_HOME", "@/xdg"}}, "home/pages"}),
    [](const testing::TestParamInfo<PlaceCase>& info) { return std::string(info.param.name); });

// The language of the script's help, and of the program's, from the desktop's
// variables, the settings file and the option: the script chooses as the
// program does. Each help is compared with the one asked for in the
// language outright, by the option.
struct LanguageCase {
    const char* name;
    std::map<std::string, std::string> env;
    std::string settings;  // the settings file's text ("" none)
    std::vector<std::string> args;
    std::string language;
};

void PrintTo(const LanguageCase& c, std::ostream* os) { *os << c.name; }

class StartScriptLanguageTest : public StartScriptTest, public testing::WithParamInterface<LanguageCase> {};

TEST_P(StartScriptLanguageTest, IsTheLanguageOfTheProgram) {
    const LanguageCase& c = GetParam();
    if (!c.settings.empty()) WriteAll(home_ / ".config/tintorel5/settings", c.settings);
    std::vector<std::string> args = c.args;
    args.push_back("--help");
    const Outcome script = RunFromSource(args, c.env);
    const Outcome program = Run(kProgram, args, c.env);
    const Outcome wantedScript = RunFromSource({"--language", c.language, "--help"});
    const Outcome wantedProgram = Run(kProgram, {"--language", c.language, "--help"});
    ASSERT_EQ(script.exitCode, 0) << script.err;
    ASSERT_EQ(program.exitCode, 0) << program.err;
    EXPECT_EQ(script.out, wantedScript.out);
    EXPECT_EQ(program.out, wantedProgram.out);
    EXPECT_EQ(script.err + program.err, "");
}

INSTANTIATE_TEST_SUITE_P(
    Table, StartScriptLanguageTest,
    testing::Values(
        LanguageCase{"NothingSet", {}, "", {}, "en"},
        LanguageCase{"Lang", {{"LANG", "de_DE.UTF-8"}}, "", {}, "de"},
        LanguageCase{"LcAllOverLang", {{"LC_ALL", "it_IT.UTF-8"}, {"LANG", "de_DE.UTF-8"}}, "", {}, "it"},
        LanguageCase{"LcMessagesOverLang", {{"LC_MESSAGES", "nl_BE.UTF-8"}, {"LANG", "de_DE.UTF-8"}}, "", {}, "nl"},
        LanguageCase{"FirstServedOfTheList", {{"LANGUAGE", "fi:sv_FI:de"}, {"LANG", "de_DE.UTF-8"}}, "", {}, "sv"},
        LanguageCase{"CLocaleIgnoresTheList", {{"LANGUAGE", "de"}, {"LC_ALL", "C"}}, "", {}, "en"},
        LanguageCase{"NoLocaleIsTheCLocale", {{"LANGUAGE", "de"}}, "", {}, "en"},
        LanguageCase{"ListWithTheCUtf8Locale", {{"LANGUAGE", "de"}, {"LANG", "C.UTF-8"}}, "", {}, "de"},
        LanguageCase{"SameLanguageElsewhere", {{"LANG", "pt_PT.UTF-8"}}, "", {}, "pt_BR"},
        LanguageCase{"CodesetAndModifier", {{"LANG", "fr_BE.ISO-8859-15@euro"}}, "", {}, "fr"},
        LanguageCase{"LanguageItLacks", {{"LANG", "fi_FI.UTF-8"}}, "", {}, "en"},
        LanguageCase{"SettingsFileOverTheDesktop", {{"LANG", "de_DE.UTF-8"}}, "language = pl\n", {}, "pl"},
        LanguageCase{"SettingsFileBackToTheDesktop", {{"LANG", "es_ES.UTF-8"}},
                     "language = pl\n  Language=Desktop  # the desktop's again\n", {}, "es"},
        LanguageCase{"UnusableLineChangesNothing", {{"LANG", "de_DE.UTF-8"}}, "language = sv\nlanguage = xx\n", {},
                     "sv"},
        LanguageCase{"ByteOrderMarkAndNotes", {}, "\xEF\xBB\xBFlanguage = it_CH # Nonna\r\n", {}, "it"},
        LanguageCase{"OptionOverTheFile", {{"LANG", "de_DE.UTF-8"}}, "language = nl\n", {"--language", "fr"}, "fr"},
        LanguageCase{"OptionJoined", {}, "", {"--windowed", "--language=pl_PL.UTF-8"}, "pl"},
        LanguageCase{"OptionEnglish", {{"LANG", "sv_SE.UTF-8"}}, "", {"--language", "en"}, "en"},
        LanguageCase{"OptionBackToTheDesktop", {{"LANG", "sv_SE.UTF-8"}}, "language = it\n",
                     {"--language", "desktop"}, "sv"}),
    [](const testing::TestParamInfo<LanguageCase>& info) { return std::string(info.param.name); });

// A system file in the configuration folders is read before the user's, and
// its lock keeps the language against the user's file and the option, for the
// script as for the program.
TEST_F(StartScriptTest, TheSystemFileSpeaksFirstAndItsLockHoldsForTheScriptAsForTheProgram) {
    struct Case {
        const char* name;
        std::string system, user;
        std::vector<std::string> args;
        std::string language;
    };
    const Case cases[] = {
        {"SystemAlone", "language = de\n", "", {}, "de"},
        {"TheUserWinsWithoutALock", "language = de\n", "language = fr\n", {}, "fr"},
        {"ALockHolds", "language = de\nlock = print, language\n", "language = fr\n", {"--language", "it"}, "de"},
        {"ALockedDesktopLanguage", "lock = language # the pupils' desktop\n", "language = fr\n", {}, "sv"},
    };
    const fs::path xdg = root_ / "xdg";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteAll(xdg / "tintorel5/settings", c.system);
        WriteAll(home_ / ".config/tintorel5/settings", c.user);
        const std::map<std::string, std::string> env = {
            {"XDG_CONFIG_DIRS", (root_ / "none").string() + ":" + xdg.string()}, {"LANG", "sv_SE.UTF-8"}};
        std::vector<std::string> args = c.args;
        args.push_back("--help");
        const Outcome script = RunFromSource(args, env);
        const Outcome program = Run(kProgram, args, env);
        ASSERT_EQ(script.exitCode, 0) << script.err;
        ASSERT_EQ(program.exitCode, 0) << program.err;
        fs::remove(home_ / ".config/tintorel5/settings");
        EXPECT_EQ(script.out, RunFromSource({"--language", c.language, "--help"}).out);
        EXPECT_EQ(program.out, Run(kProgram, {"--language", c.language, "--help"}).out);
    }
}

// In each language: the help is translated with the folder of pages in it,
// and a refusal too.
class StartScriptInLanguageTest : public StartScriptTest, public testing::WithParamInterface<std::string> {};

TEST_P(StartScriptInLanguageTest, SaysItAllInTheLanguage) {
    const std::string& language = GetParam();
    const Outcome english = RunFromSource({"--help"});
    const Outcome help = RunFromSource({"--language", language, "--help"});
    EXPECT_NE(help.out, english.out);
    EXPECT_NE(help.out.find("\n  " + Work().string() + "\n"), std::string::npos) << help.out;
    EXPECT_NE(help.out.find("tintorel5-start [--reset-pages | --folder | "), std::string::npos) << help.out;
    EXPECT_EQ(help.out.find('$'), std::string::npos) << help.out;
    EXPECT_EQ(help.out.back(), '\n');

    const Outcome refusal = RunFromSource({"--reset-pages", "--language", language});
    const Outcome englishRefusal = RunFromSource({"--reset-pages", "--windowed"});
    EXPECT_EQ(refusal.exitCode, 2);
    EXPECT_EQ(refusal.err.rfind("tintorel5-start: --reset-pages ", 0), 0u) << refusal.err;
    EXPECT_NE(refusal.err, englishRefusal.err);
}

INSTANTIATE_TEST_SUITE_P(Languages, StartScriptInLanguageTest,
                         testing::Values("de", "es", "fr", "it", "nl", "pl", "pt_BR", "sv"),
                         [](const testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace

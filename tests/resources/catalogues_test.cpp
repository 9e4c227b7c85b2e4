// The message catalogues in po/: each one complete for the texts the sources
// mark today (not only for the template checked in), clean for msgfmt's
// checks of formats and shortcut letters, the template up to date, and the
// menu entry and metadata translated through them; and the manual pages'
// catalogues in po/man complete for the pages as they are.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "shell_command.h"

namespace {

const std::string kPo = std::string(TINTOREL_SOURCE_DIR) + "/po";

std::vector<std::string> Languages() {
    std::istringstream words(TINTOREL_LANGUAGES);
    return {std::istream_iterator<std::string>(words), {}};
}

// The files po4a writes for po/man: the template and one catalogue a language.
std::vector<std::string> ManCatalogueNames() {
    std::vector<std::string> aszNames{"tintorel5-man.pot"};
    for (const std::string& szLanguage : Languages()) aszNames.push_back(szLanguage + ".po");
    return aszNames;
}

class Catalogues : public testing::Test {
protected:
    // The template as the sources give it now, made once for the suite.
    static void SetUpTestSuite() {
        char dir[] = "/tmp/tintorel_po_XXXXXX";
        ASSERT_NE(mkdtemp(dir), nullptr);
        szDir_ = dir;
        const ShellRun run = RunShell("'" + kPo + "/extract-messages.sh' '" + szDir_ + "/fresh.pot'");
        ASSERT_EQ(run.status, 0) << run.output;
        // The manual pages' template and catalogues merged with the pages as
        // they are now, written beside the others rather than over po/man.
        // --force: po4a otherwise writes nothing when the template kept in
        // po/man is newer than the pages, whatever they hold.
        const ShellRun man = RunShell("mkdir -p '" + szDir_ + "/man/po/man' && cd '" + szDir_ +
                                      "' && po4a --force --no-translations --srcdir '" + TINTOREL_SOURCE_DIR +
                                      "' --destdir '" + szDir_ + "/man' '" + kPo + "/man/po4a.cfg'");
        ASSERT_EQ(man.status, 0) << man.output;
        for (const std::string& szName : ManCatalogueNames())
            ASSERT_TRUE(std::ifstream(szDir_ + "/man/po/man/" + szName)) << "po4a wrote no " << szName << ":\n"
                                                                         << man.output;
    }
    static void TearDownTestSuite() { std::system(("rm -rf '" + szDir_ + "'").c_str()); }

    static std::string szDir_;
};

std::string Catalogues::szDir_;

TEST_F(Catalogues, TheTemplateListsExactlyTheTextsTheSourcesMark) {
    const std::string szFresh = szDir_ + "/fresh.pot", szKept = kPo + "/tintorel5.pot";
    const ShellRun missing = RunShell("msgcmp --use-untranslated '" + szKept + "' '" + szFresh + "'");
    EXPECT_EQ(missing.status, 0) << "texts the template lacks (run the tintorel5-pot target):\n" << missing.output;
    const ShellRun stale = RunShell("msgcmp --use-untranslated '" + szFresh + "' '" + szKept + "'");
    EXPECT_EQ(stale.status, 0) << "texts the sources no longer have:\n" << stale.output;
}

TEST_F(Catalogues, TheManualPagesTemplateListsExactlyTheirTexts) {
    const std::string szFresh = szDir_ + "/man/po/man/tintorel5-man.pot", szKept = kPo + "/man/tintorel5-man.pot";
    const ShellRun missing = RunShell("msgcmp --use-untranslated '" + szKept + "' '" + szFresh + "'");
    EXPECT_EQ(missing.status, 0) << "texts of the pages the template lacks (run the tintorel5-update-man-po target):\n"
                                 << missing.output;
    const ShellRun stale = RunShell("msgcmp --use-untranslated '" + szFresh + "' '" + szKept + "'");
    EXPECT_EQ(stale.status, 0) << "texts the pages no longer have:\n" << stale.output;
}

class Catalogue : public Catalogues, public testing::WithParamInterface<std::string> {};

TEST_P(Catalogue, IsCompleteAndPassesMsgfmtsChecks) {
    const std::string szPo = kPo + "/" + GetParam() + ".po";
    const ShellRun own = RunShell("msgfmt --check --check-accelerators='&' --statistics -o /dev/null '" + szPo + "'");
    EXPECT_EQ(own.status, 0) << own.output;
    EXPECT_NE(own.output.find("translated message"), std::string::npos) << own.output;
    EXPECT_EQ(own.output.find("untranslated"), std::string::npos) << own.output;
    EXPECT_EQ(own.output.find("fuzzy"), std::string::npos) << own.output;

    // Merged with today's template, nothing may be left to translate.
    const std::string szMerged = szDir_ + "/" + GetParam() + ".po";
    const ShellRun merge = RunShell("msgmerge --quiet --no-fuzzy-matching -o '" + szMerged + "' '" + szPo + "' '" +
                                    szDir_ + "/fresh.pot' && msgfmt --statistics -o /dev/null '" + szMerged + "'");
    EXPECT_EQ(merge.status, 0) << merge.output;
    EXPECT_EQ(merge.output.find("untranslated"), std::string::npos) << "texts of the sources without a translation:\n"
                                                                    << merge.output;
}

TEST_P(Catalogue, TranslatesTheManualPagesWhole) {
    const ShellRun run =
        RunShell("msgfmt --check --statistics -o /dev/null '" + szDir_ + "/man/po/man/" + GetParam() + ".po'");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("translated message"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("untranslated"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("fuzzy"), std::string::npos) << run.output;
}

// The dialogs press a control when its letter is typed with Alt: the letter
// after "&" must be one a key gives.
TEST_P(Catalogue, ShortcutLettersAreOnesAKeyTypes) {
    const std::string szOut = szDir_ + "/" + GetParam() + "-shortcuts.po";
    const ShellRun grep =
        RunShell("msggrep --msgid --fixed-strings -e '&' -o '" + szOut + "' '" + kPo + "/" + GetParam() + ".po'");
    ASSERT_EQ(grep.status, 0) << grep.output;
    std::ifstream in(szOut);
    int nShortcuts = 0;
    for (std::string szLine; std::getline(in, szLine);) {
        // The header's msgstr is empty; its lines follow on their own.
        if (szLine.rfind("msgstr \"", 0) != 0 || szLine == "msgstr \"\"") continue;
        ++nShortcuts;
        const size_t nAt = szLine.find('&');
        ASSERT_NE(nAt, std::string::npos) << szLine;
        const unsigned char c = static_cast<unsigned char>(szLine[nAt + 1]);
        EXPECT_TRUE(c < 0x80 && std::isalnum(c)) << szLine;
    }
    EXPECT_EQ(nShortcuts, 4) << "Done, About, Printing Options and OK";
}

// The menu entry and the AppStream metadata, as the build translates them,
// carry every language and still satisfy their validators.
TEST_P(Catalogue, TheMenuEntryAndTheMetadataSpeakIt) {
    const std::string& szLanguage = GetParam();
    const std::string szDesktop = std::string(TINTOREL_BINARY_DIR) + "/resources/desktop/example.tintorel.tintorel5";
    std::ifstream entry(szDesktop + ".desktop.in"), metainfo(szDesktop + ".metainfo.xml");
    const std::string szEntry{std::istreambuf_iterator<char>(entry), {}};
    const std::string szMetainfo{std::istreambuf_iterator<char>(metainfo), {}};
    for (const char* szKey : {"GenericName", "Comment", "Keywords"})
        EXPECT_NE(szEntry.find(std::string("\n") + szKey + "[" + szLanguage + "]="), std::string::npos) << szKey;
    for (const char* szElement : {"summary", "p", "li", "caption"})
        EXPECT_NE(szMetainfo.find("<" + std::string(szElement) + " xml:lang=\"" + szLanguage + "\">"), std::string::npos)
            << szElement;
}

TEST_F(Catalogues, TheTranslatedMenuEntryAndMetadataPassTheirValidators) {
    const std::string szDesktop = std::string(TINTOREL_BINARY_DIR) + "/resources/desktop/example.tintorel.tintorel5";
    const ShellRun entry =
        RunShell("sed 's|@TINTOREL_START@|/usr/bin/tintorel5-start|' '" + szDesktop + ".desktop.in' > '" + szDir_ +
                 "/example.tintorel.tintorel5.desktop' && desktop-file-validate '" + szDir_ +
                 "/example.tintorel.tintorel5.desktop'");
    EXPECT_EQ(entry.status, 0) << entry.output;
    EXPECT_EQ(entry.output, "");
    const ShellRun metainfo = RunShell("appstreamcli validate --no-net --pedantic '" + szDesktop + ".metainfo.xml'");
    EXPECT_EQ(metainfo.status, 0) << metainfo.output;
}

// The lines of the menu entry ("Key[code]=text") or of the metadata (one
// element with xml:lang="code" a line) in language code, without the code.
std::vector<std::string> LinesIn(const std::string& szFile, const std::string& szCode) {
    std::vector<std::string> aszLines;
    std::istringstream lines(szFile);
    for (std::string szLine; std::getline(lines, szLine);)
        for (const std::string& szTag : {"[" + szCode + "]=", " xml:lang=\"" + szCode + "\">"})
            if (const size_t nAt = szLine.find(szTag); nAt != std::string::npos)
                aszLines.push_back(szLine.erase(nAt, szTag.size() - 1));
    return aszLines;
}

// A language the catalogues have for one country only (pt_BR) serves the
// language's other countries too, as the program's choice does: the menu entry
// and the metadata carry the same texts under the language alone (pt).
TEST_F(Catalogues, ALanguageForOneCountryNamesTheLanguageAloneInTheMenuEntryAndTheMetadata) {
    const std::string szDesktop = std::string(TINTOREL_BINARY_DIR) + "/resources/desktop/example.tintorel.tintorel5";
    std::ifstream entry(szDesktop + ".desktop.in"), metainfo(szDesktop + ".metainfo.xml");
    const std::string szEntry{std::istreambuf_iterator<char>(entry), {}};
    const std::string szMetainfo{std::istreambuf_iterator<char>(metainfo), {}};
    const std::vector<std::string> aszLanguages = Languages();
    int nServed = 0;
    for (const std::string& szLanguage : aszLanguages) {
        const size_t nUnderscore = szLanguage.find('_');
        if (nUnderscore == std::string::npos) continue;
        const std::string szAlone = szLanguage.substr(0, nUnderscore);
        if (std::find(aszLanguages.begin(), aszLanguages.end(), szAlone) != aszLanguages.end()) continue;
        ++nServed;
        for (const std::string& szFile : {szEntry, szMetainfo}) {
            const std::vector<std::string> aszOwn = LinesIn(szFile, szLanguage);
            EXPECT_GE(aszOwn.size(), 4u) << szLanguage;
            EXPECT_EQ(LinesIn(szFile, szAlone), aszOwn) << szAlone << " as " << szLanguage;
        }
    }
    EXPECT_GE(nServed, 1) << "pt_BR serves pt";
}

INSTANTIATE_TEST_SUITE_P(Po, Catalogue, testing::ValuesIn(Languages()),
                         [](const auto& info) { return info.param; });

}  // namespace

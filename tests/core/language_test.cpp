// The language choice: which language a desktop's variables ask for, read as
// gettext programs read them, and what putting a language in force changes
// (texts of the string table, the bitmaps with words). The locales named here
// need not be generated on the machine.

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "core/app_globals.h"
#include "core/language.h"
#include "core/settings.h"
#include "core/string_table.h"
#include "platform/system/message_catalog.h"
#include "platform/system/resources.h"

namespace {

// Follows a language from where it is asked for (environment, option or settings file) to what the
// parent then sees. LanguageFromEnvironment turns variables into a code, UseLanguage puts a code
// in force for the whole process, and the texts, pictures and help fetched afterwards must match
// it. Because that state outlives a test, tests that look at texts choose their language first or
// count on English being in force, and ParentTexts goes back to English before it returns.
struct ENVIRONMENT_CASE {
    const char* szName;
    std::map<std::string, std::string> aVariables;
    const char* szLanguage;
};

// LANGUAGE is a list tried from the left, and it counts only when the locale is something other
// than C or POSIX. For "fi:sv_SE:de", fi has no catalogue, sv_SE falls back to sv, and de is never
// reached. English needs no catalogue, so en_GB ends the search even with de behind it. C.UTF-8 is
// not taken for the C locale, so there LANGUAGE=fr still gives fr.
const ENVIRONMENT_CASE kEnvironments[] = {
    {"NothingSet", {}, "en"},
    {"LangAlone", {{"LANG", "de_DE.UTF-8"}}, "de"},
    {"LangWithModifier", {{"LANG", "fr_FR.UTF-8@euro"}}, "fr"},
    {"LangOfAnotherTerritory", {{"LANG", "es_MX.UTF-8"}}, "es"},
    {"TerritoryKeptWhenThereIsACatalogueForIt", {{"LANG", "pt_BR.UTF-8"}}, "pt_BR"},
    {"SameLanguageElsewhereRatherThanEnglish", {{"LANG", "pt_PT.UTF-8"}}, "pt_BR"},
    {"LanguageWithoutCatalogue", {{"LANG", "fi_FI.UTF-8"}}, "en"},
    {"EnglishLocale", {{"LANG", "en_GB.UTF-8"}}, "en"},
    {"LcMessagesBeforeLang", {{"LC_MESSAGES", "it_IT.UTF-8"}, {"LANG", "de_DE.UTF-8"}}, "it"},
    {"LcAllBeforeTheOthers", {{"LC_ALL", "nl_NL.UTF-8"}, {"LC_MESSAGES", "it_IT"}, {"LANG", "de_DE"}}, "nl"},
    {"EmptyLcAllIsUnset", {{"LC_ALL", ""}, {"LANG", "sv_SE.UTF-8"}}, "sv"},
    {"LanguageBeforeTheLocale", {{"LANGUAGE", "pl"}, {"LANG", "de_DE.UTF-8"}}, "pl"},
    {"FirstAvailableOfTheList", {{"LANGUAGE", "fi:sv_SE:de"}, {"LANG", "de_DE.UTF-8"}}, "sv"},
    {"EnglishInTheListStopsIt", {{"LANGUAGE", "en_GB:en:de"}, {"LANG", "de_DE.UTF-8"}}, "en"},
    {"ListWithNothingAvailableGivesEnglish", {{"LANGUAGE", "fi:ja"}, {"LANG", "de_DE.UTF-8"}}, "en"},
    {"CLocaleIgnoresLanguage", {{"LANGUAGE", "de"}, {"LC_ALL", "C"}}, "en"},
    {"PosixLocaleIgnoresLanguage", {{"LANGUAGE", "de"}, {"LANG", "POSIX"}}, "en"},
    {"NoLocaleIsTheCLocale", {{"LANGUAGE", "de"}}, "en"},
    {"EmptyLocaleIsTheCLocale", {{"LANGUAGE", "de"}, {"LC_ALL", ""}, {"LANG", ""}}, "en"},
    {"LanguageWithCUtf8", {{"LANGUAGE", "fr"}, {"LANG", "C.UTF-8"}}, "fr"},
    {"CUtf8Alone", {{"LANG", "C.UTF-8"}}, "en"},
    {"CaseOfTheCodes", {{"LANG", "PT_br.utf8"}}, "pt_BR"},
};

// GoogleTest finds this by its name and argument type; without it a failing case would be printed
// as the raw bytes of the struct.
void PrintTo(const ENVIRONMENT_CASE& c, std::ostream* os) { *os << c.szName; }

class LanguageFromEnvironmentTest : public testing::TestWithParam<ENVIRONMENT_CASE> {};

TEST_P(LanguageFromEnvironmentTest, ChoosesAsGettextDoes) {
    const ENVIRONMENT_CASE& c = GetParam();
    // Stands in for std::getenv with the same contract, null for a variable that is not set, so
    // the cases never touch the real environment. The pointers stay valid because they point into
    // the table itself.
    auto Reader = [&](const char* szName) -> const char* {
        auto it = c.aVariables.find(szName);
        return it == c.aVariables.end() ? nullptr : it->second.c_str();
    };
    EXPECT_EQ(LanguageFromEnvironment(Reader), c.szLanguage);
}

INSTANTIATE_TEST_SUITE_P(Language, LanguageFromEnvironmentTest, testing::ValuesIn(kEnvironments),
                         [](const auto& info) { return std::string(info.param.szName); });

TEST(Language, EnglishAndTheEightCataloguesAreAvailable) {
    // The order counts too: the refusal message and the help list the languages in this same
    // order.
    EXPECT_EQ(AvailableLanguages(),
              (std::vector<std::string>{"en", "de", "es", "fr", "it", "nl", "pl", "pt_BR", "sv"}));
}

// A language whose locale the machine lacks: setlocale cannot take it, and the
// program speaks it all the same.
TEST(Language, ALocaleThatIsNotGeneratedStillGivesItsLanguage) {
    // A successful setlocale has already changed the process's locale, so it is set back before
    // the test is skipped.
    if (std::setlocale(LC_ALL, "pl_PL.UTF-8") != nullptr) {
        std::setlocale(LC_ALL, "C");
        GTEST_SKIP() << "pl_PL.UTF-8 is generated on this machine";
    }
    // LC_ALL, LC_MESSAGES and LANGUAGE all outrank LANG, so any of them left over from the desktop
    // running the tests would decide instead.
    setenv("LANG", "pl_PL.UTF-8", 1);
    unsetenv("LC_ALL");
    unsetenv("LC_MESSAGES");
    unsetenv("LANGUAGE");
    ASSERT_EQ(UseLanguage(LanguageFromEnvironment(std::getenv)), 1);
    EXPECT_EQ(CurrentLanguage(), "pl");
    hInst = plat::GetProgramInstance();
    EXPECT_STREQ(LoadText(IDS_NOT_A_PAGE, 0), "To nie jest strona Tintorela.");
}

TEST(Language, PuttingALanguageInForceSwitchesTextsAndPicturesAndEnglishSwitchesBack) {
    ASSERT_EQ(UseLanguage("en"), 1);
    hInst = plat::GetProgramInstance();
    // Kept as the reference: the checks below compare addresses, which tell whether a lookup found
    // this very picture or a translated one.
    const plat::Resource* lpEnglishTitles = plat::FindResource(hInst, "Titles", plat::RT_BITMAP);
    const plat::Resource* lpEnglishInfo = plat::FindResource(hInst, "InfoBtn", plat::RT_BITMAP);
    ASSERT_TRUE(lpEnglishTitles && lpEnglishInfo);

    // There is no catalogue for Austria, so the territory and the encoding are dropped and de is
    // used.
    ASSERT_EQ(UseLanguage("de_AT.UTF-8"), 1);
    EXPECT_EQ(CurrentLanguage(), "de");
    EXPECT_STREQ(LoadText(IDS_ALL_PAGES_BAD, 0),
                 "Alle Tintorel-Seiten fehlen oder sind beschädigt. So kann das Programm nicht laufen.");
    EXPECT_STREQ(LoadText(IDS_PROGRAM_NAME, 1), "Tintorel");
    // The plain lookup has to follow the language in force. The check after it is needed as well,
    // since two lookups that both fell back to the English picture would also be equal.
    EXPECT_EQ(plat::FindResource(hInst, "Titles", plat::RT_BITMAP),
              plat::FindResourceEx(hInst, "Titles", plat::RT_BITMAP, "de"));
    EXPECT_NE(plat::FindResource(hInst, "Titles", plat::RT_BITMAP), lpEnglishTitles);
    EXPECT_EQ(plat::FindResource(hInst, "InfoBtn", plat::RT_BITMAP), lpEnglishInfo)
        << "INFO reads the same in German, so the English picture serves";

    // An unknown language does not keep the previous one: the call returns 0 and English replaces
    // the German in force.
    EXPECT_EQ(UseLanguage("fi"), 0) << "no Finnish catalogue";
    EXPECT_EQ(CurrentLanguage(), "en");
    EXPECT_STREQ(LoadText(IDS_NOT_A_PAGE, 0), "This is not a tintorel page.");
    EXPECT_EQ(plat::FindResource(hInst, "Titles", plat::RT_BITMAP), lpEnglishTitles);

    // English is already in force here, so Swedish goes in first to give the switch back a
    // catalogue to remove.
    ASSERT_EQ(UseLanguage("sv"), 1);
    ASSERT_EQ(UseLanguage("en"), 1);
    EXPECT_EQ(plat::GetMessageCatalog(), nullptr);
    EXPECT_STREQ(LoadText(IDS_FILE_MISSING, 0), "The file %s is missing.");
    EXPECT_EQ(plat::FindResource(hInst, "Titles", plat::RT_BITMAP), lpEnglishTitles);
}

}  // namespace

namespace {

// The language as a parent sets it, by option or in the settings file; the
// help then speaks it and lists every language of the build.
TEST(Language, TheOptionAndTheSettingsFileNameTheLanguage) {
    struct CASE {
        std::vector<const char*> aArgs;
        const char* szFile;
        const char* szLanguage;
    } aCases[] = {
        {{"--language", "de"}, "", "de"},
        {{"--language=pt_BR"}, "", "pt_BR"},
        {{"--language", "fr_CA.UTF-8"}, "", "fr"},
        {{}, "language = sv\n", "sv"},
        {{"--language", "en"}, "language = it\n", "en"},
        {{"--language", "desktop"}, "language = it\n", ""},
    };
    for (const CASE& c : aCases) {
        SETTINGS settings;
        std::vector<std::string> problems;
        // File first, options second, into the same SETTINGS: this order is what lets --language
        // en win over the file's it.
        ReadSettingsText(settings, c.szFile, "f", SettingKeys(), problems);
        std::string problem;
        EXPECT_EQ(ReadOptions(settings, c.aArgs, SettingKeys(), problem), OPTIONS_RUN) << problem;
        EXPECT_EQ(settings.szLanguage, c.szLanguage) << (c.aArgs.empty() ? c.szFile : c.aArgs[0]);
        EXPECT_TRUE(problems.empty());
    }
}

// A code the program has no language for is the usual mistake: the refusal
// says so and names the languages there are, on the command line and in the
// file alike; a value that is not even text shows escaped.
TEST(Language, ALanguageTheProgramLacksIsRefusedWithTheLanguagesItHas) {
    const std::string szHas = "it has en, de, es, fr, it, nl, pl, pt_BR, sv, or desktop for the desktop's";
    // In the third case \xFF can start no UTF-8 character and \xC3 lacks its second byte, as "("
    // is none, so both show as escapes; the control character \x1B shows as a question mark.
    struct CASE {
        std::vector<const char*> aArgs;
        std::string szExpected;
    } aCases[] = {
        {{"--language", "ja"}, "tintorel5: --language: the program has no language \"ja\"; " + szHas + "."},
        {{"--language=da_DK.UTF-8"}, "tintorel5: --language: the program has no language \"da_DK.UTF-8\"; " + szHas + "."},
        {{"--language", "\xFF\xC3(de\x1B"},
         "tintorel5: --language: the program has no language \"\\xFF\\xC3(de?\"; " + szHas + "."},
        {{"--language"}, "tintorel5: --language needs a value: desktop or a code."},
    };
    for (const CASE& c : aCases) {
        SETTINGS settings;
        std::string problem;
        EXPECT_EQ(ReadOptions(settings, c.aArgs, SettingKeys(), problem), OPTIONS_BAD);
        EXPECT_EQ(problem, c.szExpected);
        EXPECT_EQ(settings.szLanguage, "");
    }
    SETTINGS settings;
    std::vector<std::string> problems;
    // The bad second line must neither replace nor clear the sv taken from the first, and the
    // message has to count lines from 1.
    ReadSettingsText(settings, "language = sv\nlanguage = ja\n", "f", SettingKeys(), problems);
    EXPECT_EQ(problems, std::vector<std::string>{"tintorel5: f, line 2: the program has no language \"ja\"; " + szHas +
                                                 "; this line is left out."});
    EXPECT_EQ(settings.szLanguage, "sv");
}

TEST(Language, TheHelpSpeaksTheLanguageAndListsEveryLanguage) {
    ASSERT_EQ(UseLanguage("de"), 1);
    const std::string szHelp = HelpText(SettingKeys(), "");
    // rfind with position 0 looks only at the very start, so this asks whether the help begins
    // with the text.
    EXPECT_EQ(szHelp.rfind("Aufruf: tintorel5", 0), 0u) << szHelp;
    EXPECT_NE(szHelp.find("  --language WERT  "), std::string::npos) << szHelp;
    // Only the joining word is translated; on and off stay, being the words the settings file
    // takes.
    EXPECT_NE(szHelp.find("    music = on oder off "), std::string::npos) << szHelp;
    EXPECT_NE(szHelp.find("Sprachen: en, de, es, fr, it, nl, pl, pt_BR, sv"), std::string::npos) << szHelp;
    ASSERT_EQ(UseLanguage("en"), 1);
    EXPECT_EQ(HelpText(SettingKeys(), "").rfind("Usage: tintorel5", 0), 0u);
}

// Columns as a terminal shows them: UTF-8 continuation bytes take none.
size_t Columns(const std::string& szLine) {
    size_t n = 0;
    // Continuation bytes have 10 as their top two bits. In "für" the ü is C3 BC: C3 gives C0 and
    // counts, BC gives 80 and does not, so four bytes make three columns.
    for (unsigned char c : szLine) n += (c & 0xC0) != 0x80;
    return n;
}

// What a parent reads in a language: the help, and every message about the
// settings file's lines and the options, each made in English and in the
// language from the same input.
struct PARENT_TEXTS {
    std::string szHelp;
    std::vector<std::string> aszProblems;
};

PARENT_TEXTS ParentTexts(const std::string& szLanguage) {
    // EXPECT rather than ASSERT, because ASSERT returns without a value and so cannot be used in a
    // function that returns one.
    EXPECT_EQ(UseLanguage(szLanguage), 1);
    PARENT_TEXTS texts{HelpText(SettingKeys(), "/home/anna/.config/tintorel5/settings"), {}};
    SETTINGS settings;
    // Each of the four lines is wrong in its own way and yields one problem; the three option
    // lists below add one each. The test's list of expected words relies on these seven and their
    // order.
    ReadSettingsText(settings, "music = loud\nvolume = 3\nwindowed\nsounds =\n",
                     "/home/anna/.config/tintorel5/settings", SettingKeys(), texts.aszProblems);
    for (std::vector<const char*> aArgs : std::vector<std::vector<const char*>>{
             {"--quiet"}, {"--language"}, {"--language", "fi"}}) {
        std::string szProblem;
        EXPECT_EQ(ReadOptions(settings, aArgs, SettingKeys(), szProblem), OPTIONS_BAD);
        texts.aszProblems.push_back(szProblem);
    }
    // The texts are already copied into strings, so switching back changes nothing in them and
    // leaves English for whatever runs next.
    EXPECT_EQ(UseLanguage("en"), 1);
    return texts;
}

class ParentTextsTest : public testing::TestWithParam<std::string> {};

TEST_P(ParentTextsTest, AreTranslatedWholeWithTheirValuesInPlaceAndFitATerminal) {
    const PARENT_TEXTS english = ParentTexts("en");
    const PARENT_TEXTS own = ParentTexts(GetParam());

    // The first line is the usage line, which must differ from the English one; equal lines would
    // mean the translation was not used.
    EXPECT_NE(own.szHelp.substr(0, own.szHelp.find('\n')), english.szHelp.substr(0, english.szHelp.find('\n')));
    size_t nStart = 0;
    // nStart moves to just behind each new line. For "ab\ncd\n" it goes 0, 3, 6, and 6 is the
    // size. Were the last new line absent, that last line would escape the width check, which the
    // comparison after the loop catches.
    for (size_t nEnd; (nEnd = own.szHelp.find('\n', nStart)) != std::string::npos; nStart = nEnd + 1)
        EXPECT_LE(Columns(own.szHelp.substr(nStart, nEnd - nStart)), 80u) << own.szHelp.substr(nStart, nEnd - nStart);
    EXPECT_EQ(nStart, own.szHelp.size()) << "the help ends with a new line";
    for (const char* szKept : {"/home/anna/.config/tintorel5/settings", "--language ", "display = ", "(", "en, de"})
        EXPECT_NE(own.szHelp.find(szKept), std::string::npos) << szKept;

    // What each message must name: the file and its line, or the option, and
    // what the parent wrote.
    const std::vector<std::vector<std::string>> aaszNamed = {
        {"settings, ", "1", "music", "loud"}, {"settings, ", "2", "volume", "display"},
        {"settings, ", "3", "windowed"},      {"settings, ", "4", "sounds", "on"},
        {"--quiet", "tintorel5 --help"},      {"--language", "desktop"},
        {"--language", "desktop", "fi"},
    };
    // The loop indexes all three lists with the same i, so a differing size has to end the test
    // here.
    ASSERT_EQ(own.aszProblems.size(), aaszNamed.size());
    ASSERT_EQ(english.aszProblems.size(), aaszNamed.size());
    for (size_t i = 0; i < aaszNamed.size(); ++i) {
        const std::string& szProblem = own.aszProblems[i];
        EXPECT_NE(szProblem, english.aszProblems[i]);
        EXPECT_EQ(szProblem.rfind("tintorel5: ", 0), 0u) << szProblem;
        EXPECT_EQ(szProblem.find('\n'), std::string::npos) << szProblem;
        // The numbered forms let a translation reorder its values; any form still visible means a
        // value was not filled in.
        for (const char* szPlaceholder : {"%s", "%d", "%1$", "%2$"})
            EXPECT_EQ(szProblem.find(szPlaceholder), std::string::npos) << szProblem;
        // Each word is searched for on its own, so a translation may put them in whatever order
        // its grammar needs.
        for (const std::string& szNamed : aaszNamed[i]) EXPECT_NE(szProblem.find(szNamed), std::string::npos) << szProblem;
    }
}

// Every language of the build but English.
std::vector<std::string> Translations() {
    // Called while GoogleTest registers the tests, before any of them runs, so it cannot depend on
    // a language some test puts in force. A language added to the build gets its own
    // ParentTextsTest without a change here.
    std::vector<std::string> aszCodes = AvailableLanguages();
    aszCodes.erase(std::remove(aszCodes.begin(), aszCodes.end(), "en"), aszCodes.end());
    return aszCodes;
}

// The code serves as the test's name, where GoogleTest allows only letters, digits and
// underscores: pt_BR fits, a code with a hyphen would not.
INSTANTIATE_TEST_SUITE_P(Languages, ParentTextsTest, testing::ValuesIn(Translations()),
                         [](const auto& info) { return info.param; });

}  // namespace

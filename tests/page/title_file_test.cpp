// The title file of a page of the family's own: its name beside the page, and
// which of its titles the program shows in each language.

#include "page/title_file.h"

#include <gtest/gtest.h>

namespace {

TEST(TitleFileTest, LiesBesideThePageUnderItsName) {
    EXPECT_EQ(TitleFileName("kite.tpg"), "kite.title");
    EXPECT_EQ(TitleFileName("pages/my.kite.tpg"), "pages/my.kite.title");
    EXPECT_EQ(TitleFileName("kite"), "kite.title");
    EXPECT_EQ(TitleFileName(".tpg"), ".tpg.title");
}

struct CHOICE_CASE {
    const char* szWhat;
    const char* szText;
    const char* szLanguage;
    const char* szShown;
};

const CHOICE_CASE kChoices[] = {
    {"its own language first", "Title=ELEPHANT\nTitle[de]=ELEFANT\nTitle[fr]=ÉLÉPHANT\n", "fr", "ÉLÉPHANT"},
    {"the title for every language", "Title[de]=ELEFANT\nTitle=ELEPHANT\n", "en", "ELEPHANT"},
    {"the same language of another territory", "Title=ELEPHANT\nTitle[pt_PT]=ELEFANTE\n", "pt_BR", "ELEFANTE"},
    {"the exact territory before another", "Title[pt_PT]=A\nTitle[pt_BR]=B\n", "pt_BR", "B"},
    {"the first given when none fits", "# made by hand\nTitle[de]=ELEFANT\nTitle[sv]=ELEFANT SV\n", "en", "ELEFANT"},
    {"lines of Windows editors", "Title=ELEPHANT\r\nTitle[de]=ELEFANT\r\n", "de", "ELEFANT"},
    {"an empty title is none", "Title=\nTitle[de]=ELEFANT\n", "en", "ELEFANT"},
    {"other lines are passed over", "Titles=NO\nTitle[de=NO\ntitle=NO\nTitle[]=NO\n", "de", ""},
    {"no title at all", "", "de", ""},
};

TEST(TitleFileTest, ChoosesTheTitleForTheLanguageSpoken) {
    for (const CHOICE_CASE& c : kChoices)
        EXPECT_EQ(ChooseTitle(c.szText, c.szLanguage), c.szShown) << c.szWhat;
}

// What the page maker writes, the program reads back as it was given.
TEST(TitleFileTest, WrittenTitlesReadBack) {
    std::string text = TitleFileText({{"", "BIG ELEPHANT"}, {"de", "ELEFANT = GROSS"}, {"pl", "SŁOŃ"}});
    EXPECT_EQ(ChooseTitle(text, "en"), "BIG ELEPHANT");
    EXPECT_EQ(ChooseTitle(text, "de"), "ELEFANT = GROSS");
    EXPECT_EQ(ChooseTitle(text, "pl"), "SŁOŃ");
}

}  // namespace

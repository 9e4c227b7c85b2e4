// The catalogue reader: catalogues written here byte by byte in either byte
// order and the build's own catalogues are read back whole; texts are found by
// context; damaged data is refused rather than read past its end. And the
// filling in of a text's placeholders, as translations write them.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "mo_file.h"
#include "platform/system/message_catalog.h"
#include "platform/system/resources.h"

using plat::MessageCatalog;

namespace {

// The byte \4 joins a context to its text in the key, so the second entry is "Print" as a window
// title. The plural entry needs explicit lengths because its forms are parted by a zero byte,
// where a plain literal would stop: 8 + 1 + 8 = 17 for the original and 10 + 1 + 9 = 20 for the
// translation.
const std::vector<MO_ENTRY> kEntries = {
    {"Print", "Drucken"},
    {std::string("window title\4Print"), "Druck"},
    {std::string("One page\0%d pages", 17), std::string("Eine Seite\0%d Seiten", 20)},
};

// The parameter is true for a big-endian catalogue.
class CatalogByteOrder : public testing::TestWithParam<bool> {};

TEST_P(CatalogByteOrder, FindsEachTextByContextAndTheFirstPluralForm) {
    std::vector<uint8_t> data = MoFile(kEntries, GetParam());
    auto catalog = MessageCatalog::Parse(data.data(), data.size());
    ASSERT_TRUE(catalog);
    EXPECT_EQ(catalog->Size(), 3u) << "the header entry is not a message";
    EXPECT_STREQ(catalog->Find(nullptr, "Print"), "Drucken");
    EXPECT_STREQ(catalog->Find("window title", "Print"), "Druck");
    EXPECT_EQ(catalog->Find("button", "Print"), nullptr);
    // A plural entry is looked up by its singular alone. The comparison stops at the zero byte, so
    // it sees just the first form of the translation.
    EXPECT_STREQ(catalog->Find(nullptr, "One page"), "Eine Seite");
    EXPECT_EQ(catalog->Find(nullptr, ""), nullptr);
}

INSTANTIATE_TEST_SUITE_P(MessageCatalog, CatalogByteOrder, testing::Values(false, true),
                         [](const auto& info) { return std::string(info.param ? "BigEndian" : "LittleEndian"); });

// One way to spoil a good catalogue: spoil edits the bytes in place, or cuts them short.
struct DAMAGE {
    const char* name;
    void (*spoil)(std::vector<uint8_t>& data);
};

// Offsets are for a little-endian file whose table of original texts follows the 28-byte header.
// Byte 6 is the low byte of the major revision and byte 8 that of the message count. 28 + 8 is the
// second table entry's length, and 4 further on is its offset. Adding 1 to the length makes the
// text end on a byte that is not its zero.
const DAMAGE kDamages[] = {
    {"CutShortOfItsHeader", [](std::vector<uint8_t>& d) { d.resize(27); }},
    {"WrongMagic", [](std::vector<uint8_t>& d) { d[0] ^= 0xFF; }},
    {"NewerMajorRevision", [](std::vector<uint8_t>& d) { d[6] = 2; }},
    {"MoreMessagesThanTables", [](std::vector<uint8_t>& d) { d[8] = 200; }},
    {"StringPastTheEnd", [](std::vector<uint8_t>& d) { d[28 + 8 + 4] = 0xF0; }},
    {"StringWithoutItsZero", [](std::vector<uint8_t>& d) { d[28 + 8] += 1; }},
    {"CutInTheStrings", [](std::vector<uint8_t>& d) { d.resize(d.size() - 3); }},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of DAMAGE.
// Failures then show the case's name instead of raw bytes.
void PrintTo(const DAMAGE& d, std::ostream* os) { *os << d.name; }

class DamagedCatalog : public testing::TestWithParam<DAMAGE> {};

TEST_P(DamagedCatalog, IsRefused) {
    std::vector<uint8_t> data = MoFile(kEntries, false);
    GetParam().spoil(data);
    EXPECT_EQ(MessageCatalog::Parse(data.data(), data.size()), nullptr);
}

INSTANTIATE_TEST_SUITE_P(MessageCatalog, DamagedCatalog, testing::ValuesIn(kDamages),
                         [](const auto& info) { return std::string(info.param.name); });

// How many messages the template lists (the header entry not counted).
size_t TemplateMessages() {
    std::ifstream in(std::string(TINTOREL_SOURCE_DIR) + "/po/tintorel5.pot");
    size_t n = 0;
    for (std::string line; std::getline(in, line);)
        if (line.rfind("msgid ", 0) == 0) ++n;
    // The space after "msgid" keeps msgid_plural lines out of the count. If the template can't be
    // opened, 0 - 1 wraps to the largest size_t and the comparison fails instead of passing on
    // nothing.
    return n - 1;
}

TEST(MessageCatalog, EveryBuiltInCatalogueHoldsEveryMessageOfTheTemplate) {
    std::vector<std::string> languages = plat::ResourceLanguages(nullptr, "tintorel5", plat::RT_CATALOG);
    // With no languages the loop below would check nothing and still pass.
    ASSERT_FALSE(languages.empty());
    for (const std::string& language : languages) {
        const plat::Resource* found = plat::FindResourceEx(nullptr, "tintorel5", plat::RT_CATALOG, language);
        ASSERT_TRUE(found) << language;
        auto catalog = MessageCatalog::Parse(found->data, found->size);
        ASSERT_TRUE(catalog) << language;
        EXPECT_EQ(catalog->Size(), TemplateMessages()) << language;
    }
}

TEST(MessageCatalog, TheCatalogueInForceTranslatesAndOtherTextsStayAsWritten) {
    const char* text = "a text no catalogue has";
    // This compares pointers, not characters: a text without a translation comes back as the very
    // pointer passed in.
    EXPECT_EQ(plat::Translate(text), text);
    std::vector<uint8_t> data = MoFile(kEntries, false);
    plat::SetMessageCatalog(MessageCatalog::Parse(data.data(), data.size()));
    EXPECT_STREQ(plat::Translate("Print"), "Drucken");
    EXPECT_STREQ(plat::TranslateIn("window title", "Print"), "Druck");
    EXPECT_EQ(plat::Translate(text), text);
    EXPECT_STREQ(plat::TranslateIn("button", "Print"), "Print");
    // The catalogue in force outlives the test, so it is taken out again, or later tests would see
    // translated texts.
    plat::SetMessageCatalog(nullptr);
    EXPECT_STREQ(plat::Translate("Print"), "Print");
}

struct FILL_CASE {
    const char* name;
    const char* text;
    std::vector<std::string_view> values;
    std::string expected;
};

void PrintTo(const FILL_CASE& c, std::ostream* os) { *os << c.name; }

class FillInTest : public testing::TestWithParam<FILL_CASE> {};

TEST_P(FillInTest, PutsTheValuesWhereThePlaceholdersStand) {
    const FILL_CASE& c = GetParam();
    std::string filled;
    // FillIn is called with a braced list, whose length is fixed when compiling, so each count is
    // spelled out. The default passes two values; a case with three would need its own branch.
    switch (c.values.size()) {
        case 0: filled = plat::FillIn(c.text, {}); break;
        case 1: filled = plat::FillIn(c.text, {c.values[0]}); break;
        default: filled = plat::FillIn(c.text, {c.values[0], c.values[1]}); break;
    }
    EXPECT_EQ(filled, c.expected);
}

// Numbered placeholders count from 1, which is why "%0$s" stays. With the one value "a", "%s, %s
// and %3$s" fills its first place and leaves the other two as written.
INSTANTIATE_TEST_SUITE_P(
    MessageCatalog, FillInTest,
    testing::Values(
        FILL_CASE{"InTurn", "%s, line %d: no", {"f", "3"}, "f, line 3: no"},
        FILL_CASE{"Reordered", "%2$d: %1$s", {"f", "3"}, "3: f"},
        FILL_CASE{"OneValueTwice", "%1$s or %1$s", {"a"}, "a or a"},
        FILL_CASE{"PercentSign", "100%% of %s", {"it"}, "100% of it"},
        FILL_CASE{"AValueIsNeverReadAsAFormat", "%s and %s", {"%s%d%%", "b"}, "%s%d%% and b"},
        FILL_CASE{"AValueMayBeUtf8", "«%s»", {"Köln"}, "«Köln»"},
        FILL_CASE{"WithoutAValueThePlaceholderStays", "%s, %s and %3$s", {"a"}, "a, %s and %3$s"},
        FILL_CASE{"NumberZeroIsNoValue", "%0$s", {"a"}, "%0$s"},
        FILL_CASE{"OtherPercentsStayAsWritten", "50% off, %x, %", {}, "50% off, %x, %"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

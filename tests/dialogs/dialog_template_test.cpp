// Dialog templates built from the tables, checked byte by byte against
// layouts written out here by hand.

#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/language.h"
#include "dialogs/dialog_template.h"
#include "mo_file.h"
#include "platform/system/message_catalog.h"
#include "platform/window/dialog_template_reader.h"

namespace {

// Checks the bytes that BuildDialogTemplate and its helpers write, using readers that take
// little-endian words from plain byte offsets. One test compares fixed offsets, one varies the
// base units, one walks the entries beside their tables, and others read the result back through
// the dialog manager's reader. The fixture supplies the base units through a function that returns
// gUnits, so layouts do not depend on the machine's font. Tables, hooks, language and catalog are
// global state, so whatever a test changes has to be put back.
uint16_t WordAt(const uint8_t* p, size_t offset) { return static_cast<uint16_t>(p[offset] | (p[offset + 1] << 8)); }
// Joins two words, the low one first: the bytes 0B 00 00 50 read as 0x5000000B. Going through
// bytes makes it work at any alignment.
uint32_t DwordAt(const uint8_t* p, size_t offset) {
    return static_cast<uint32_t>(WordAt(p, offset)) | (static_cast<uint32_t>(WordAt(p, offset + 2)) << 16);
}
// The UTF-16 string at offset, as ASCII.
std::string StringAt(const uint8_t* p, size_t offset) {
    std::string s;
    // Stops at the first zero word and has no other limit, so offset must lie at a terminated
    // string. The high byte of each character is dropped.
    for (uint16_t c; (c = WordAt(p, offset)) != 0; offset += 2) s += static_cast<char>(c);
    return s;
}

// Horizontal units in the low word and vertical ones in the high word, so 8 and 16 pack to
// 0x00100008. A global, because the source is a plain function without room for state.
long gUnits = 8 | (16 << 16);
long TestUnits() { return gUnits; }

class TemplateTest : public ::testing::Test {
protected:
    void SetUp() override {
        InitDialogTables();
        SetDialogBaseUnitsSource(TestUnits);
    }
    void TearDown() override {
        SetDialogBaseUnitsSource(nullptr);
        SetTemplateFaultHook(nullptr);
        // The units test leaves its last case here, and the other layouts count on 8 x 16.
        gUnits = 8 | (16 << 16);
    }
};

// The Info dialog with base units 8 x 16, field by field. Entry 2 starts after a
// two-byte gap; entry 3 follows entry 2 directly because entry 2 ends on a
// multiple of four.
struct Field {
    size_t offset;
    int size;  // 2, 4, or 0 for a string
    uint32_t value;
    // Used for strings alone; null for the numeric fields.
    const char* text;
};
// An entry has 18 fixed bytes, then class, text and a zero word. For Done: 24 + 18 = 42, "BUTTON"
// takes 14 bytes up to 56, "&Done" takes 12 up to 68, and the zero word ends at 70, so two bytes
// of gap lead to 72. By the same sum the last entry ends at 190, where the check for untouched
// bytes begins.
const Field kInfoLayout[] = {
    {0, 4, 0x80000000, nullptr}, {4, 4, 0, nullptr},  {8, 2, 3, nullptr},    {10, 2, 0, nullptr},
    {12, 2, 0, nullptr},         {14, 2, 180, nullptr}, {16, 2, 180, nullptr}, {18, 0, 0, ""},
    {20, 0, 0, ""},              {22, 0, 0, ""},
    // Done, at 24
    {24, 4, 0x5000000B, nullptr}, {28, 4, 0, nullptr}, {32, 2, 39, nullptr}, {34, 2, 124, nullptr},
    {36, 2, 104, nullptr}, {38, 2, 23, nullptr}, {40, 2, 1, nullptr}, {42, 0, 0, "BUTTON"}, {56, 0, 0, "&Done"},
    {68, 2, 0, nullptr}, {70, 2, 0, nullptr},
    // About, at 72
    {72, 4, 0x5000000B, nullptr}, {80, 2, 39, nullptr}, {82, 2, 35, nullptr}, {84, 2, 104, nullptr},
    {86, 2, 23, nullptr}, {88, 2, 110, nullptr}, {90, 0, 0, "BUTTON"}, {104, 0, 0, "&About"}, {118, 2, 0, nullptr},
    // Printing Options, at 120
    {120, 4, 0x5000000B, nullptr}, {128, 2, 39, nullptr}, {130, 2, 68, nullptr}, {136, 2, 111, nullptr},
    {138, 0, 0, "BUTTON"}, {152, 0, 0, "&Printing Options"}, {188, 2, 0, nullptr},
};

TEST_F(TemplateTest, InfoTemplateHasTheHandWrittenLayout) {
    DIALOG_TEMPLATE t = BuildDialogTemplate(DLG_INFO);
    ASSERT_NE(t, nullptr);
    const uint8_t* p = t.get();
    for (const Field& f : kInfoLayout) {
        SCOPED_TRACE(f.offset);
        switch (f.size) {
            case 4: EXPECT_EQ(DwordAt(p, f.offset), f.value); break;
            case 2: EXPECT_EQ(WordAt(p, f.offset), f.value); break;
            default: EXPECT_EQ(StringAt(p, f.offset), f.text); break;
        }
    }
    // Nothing is written after the last entry.
    for (size_t i = 190; i < DIALOG_TEMPLATE_SIZE; ++i) ASSERT_EQ(p[i], 0) << i;
}

struct UnitsCase {
    int bx, by;
    int index;
    int count;
    int cx, cy;                   // the dialog in dialog units
    int x0, y0, cx0, cy0;         // its first control
    uint32_t style0;
};
// Pixel sizes stay fixed while the units change: x is pixels * 4 / bx and y is pixels * 8 / by,
// fractions cut off. The 360-pixel dialog is 180 units at 8 but 144 at 10, and Done's x of 78
// pixels goes from 39 to 31.2, stored as 31.
const UnitsCase kUnitsCases[] = {
    {8, 16, DLG_INFO, 3, 180, 180, 39, 124, 104, 23, 0x5000000B},
    {10, 20, DLG_INFO, 3, 144, 144, 31, 99, 83, 18, 0x5000000B},
    {8, 16, DLG_PRINTOPT, 4, 180, 180, 39, 53, 105, 12, 0x50000004},
    {10, 20, DLG_PRINTOPT, 4, 144, 144, 31, 42, 84, 9, 0x50000004},
    {8, 16, DLG_ABOUT, 9, 180, 180, 82, 22, 16, 16, 0x50000003},
    {10, 20, DLG_ABOUT, 9, 144, 144, 65, 17, 12, 12, 0x50000003},
    {8, 16, DLG_CLOSING, 1, 400, 300, 177, 272, 48, 23, 0x5000000B},
    {10, 20, DLG_CLOSING, 1, 320, 240, 141, 217, 38, 18, 0x5000000B},
};

TEST_F(TemplateTest, SizesFollowTheBaseUnitsOfTheMoment) {
    for (const UnitsCase& c : kUnitsCases) {
        SCOPED_TRACE(testing::Message() << "dialog " << c.index << " units " << c.bx << "x" << c.by);
        // Changed between builds in one test, so a template built from units remembered from an
        // earlier call would fail.
        gUnits = c.bx | (c.by << 16);
        DIALOG_TEMPLATE t = BuildDialogTemplate(c.index);
        ASSERT_NE(t, nullptr);
        const uint8_t* p = t.get();
        EXPECT_EQ(DwordAt(p, 0), 0x80000000u);
        EXPECT_EQ(WordAt(p, 8), c.count);
        EXPECT_EQ(WordAt(p, 10), 0);  // x and y are copied unconverted
        EXPECT_EQ(WordAt(p, 12), 0);
        EXPECT_EQ(WordAt(p, 14), c.cx);
        EXPECT_EQ(WordAt(p, 16), c.cy);
        // No font fields: the three empty strings end at 24, the first entry.
        EXPECT_EQ(DwordAt(p, 24), c.style0);
        EXPECT_EQ(WordAt(p, 32), c.x0);
        EXPECT_EQ(WordAt(p, 34), c.y0);
        EXPECT_EQ(WordAt(p, 36), c.cx0);
        EXPECT_EQ(WordAt(p, 38), c.cy0);
    }
}

// Walks the entries as the layout defines them: every entry on a multiple of
// four with only zero bytes in the gap, every style with WS_CHILD, the ids,
// classes and texts of the table.
TEST_F(TemplateTest, EveryEntryIsAlignedAndCarriesItsTableRecord) {
    for (int index : {DLG_INFO, DLG_PRINTOPT, DLG_ABOUT, DLG_CLOSING}) {
        SCOPED_TRACE(index);
        DIALOG_TEMPLATE t = BuildDialogTemplate(index);
        ASSERT_NE(t, nullptr);
        const uint8_t* p = t.get();
        // The first entry's offset, as in the layout written by hand above.
        size_t offset = 24;
        int n = 0;
        for (const DlgItem* item = DlgItemTables[index]; item->className; ++item, ++n) {
            while (offset % 4) ASSERT_EQ(p[offset++], 0);
            // The tables leave WS_CHILD out or in; the bit must be set in the template in either
            // case.
            EXPECT_EQ(DwordAt(p, offset), item->style | 0x40000000u);
            EXPECT_EQ(DwordAt(p, offset + 4), 0u);
            EXPECT_EQ(WordAt(p, offset + 16), static_cast<uint16_t>(item->id));
            // Two double words and five words: style, extended style, x, y, width, height and id.
            offset += 18;
            std::string cls = StringAt(p, offset);
            EXPECT_TRUE(cls == "BUTTON" || cls == "STATIC") << cls;
            // Two bytes for each character and for the terminator: "BUTTON" advances by 14.
            offset += 2 * (cls.size() + 1);
            size_t textLength = 0;
            while (WordAt(p, offset + 2 * textLength) != 0) ++textLength;
            // Runs up to and including the terminator, so a text cut short in the template fails
            // at its last comparison.
            for (size_t i = 0; i <= textLength; ++i)
                EXPECT_EQ(WordAt(p, offset + 2 * i), static_cast<uint16_t>(item->text[i]));
            offset += 2 * (textLength + 1);
            EXPECT_EQ(WordAt(p, offset), 0);  // no creation data
            offset += 2;
        }
        EXPECT_EQ(WordAt(p, 8), n);
        // At least three quarters of the block stay free, which is the room that longer
        // translations can use.
        EXPECT_LT(offset, DIALOG_TEMPLATE_SIZE / 4);
    }
}

TEST_F(TemplateTest, TheDialogManagerReadsBackWhatWasBuilt) {
    DIALOG_TEMPLATE t = BuildDialogTemplate(DLG_ABOUT);
    ASSERT_NE(t, nullptr);
    // The tests above check the writer alone; this one shows that the reader takes the same layout
    // apart.
    auto d = plat::ReadDialogTemplate(t.get());
    ASSERT_TRUE(d.has_value());
    ASSERT_EQ(d->items.size(), 9u);
    EXPECT_EQ(d->items[0].className, "STATIC");
    EXPECT_EQ(d->items[0].text, "TintorelIcon");
    EXPECT_EQ(d->items[2].text, "Version 4.22");
    EXPECT_EQ(d->items[8].id, 1);
    EXPECT_EQ(d->items[8].text, "&OK");
}

TEST_F(TemplateTest, AnEmptyTableGivesNoItems) {
    // A default item has no className, which is what ends a table.
    const DlgItem onlyTheEnd[] = {DlgItem{}};
    const DlgItem* saved = DlgItemTables[DLG_INFO];
    DlgItemTables[DLG_INFO] = onlyTheEnd;
    DIALOG_TEMPLATE t = BuildDialogTemplate(DLG_INFO);
    // Restored before the first assertion: a failing ASSERT leaves the test, and the table would
    // then point at a dead local.
    DlgItemTables[DLG_INFO] = saved;
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(WordAt(t.get(), 8), 0);
    for (size_t i = 18; i < 64; ++i) EXPECT_EQ(t[i], 0) << i;
}

TEST_F(TemplateTest, AHeaderWithSetFontWritesThePointSizeAndFace) {
    // The 0x40 bit in the style is what asks for the point size and face name after the title.
    DlgHeader header{0x80000040, 0, 1, 2, 80, 32, u"", u"", u"T", 9, u"Face"};
    uint8_t bytes[64] = {};
    uint8_t* end = WriteDialogHeader(bytes, header, 8, 16);
    // Characters take two bytes and strings end in a zero word, so "T" needs 4 and "Face" needs
    // 10; the total is 38.
    EXPECT_EQ(end - bytes, 18 + 2 + 2 + 4 + 2 + 10);
    EXPECT_EQ(WordAt(bytes, 10), 1);
    EXPECT_EQ(WordAt(bytes, 12), 2);
    EXPECT_EQ(StringAt(bytes, 22), "T");
    EXPECT_EQ(WordAt(bytes, 26), 9);
    EXPECT_EQ(StringAt(bytes, 28), "Face");
}

TEST_F(TemplateTest, AlignDwordMovesOnlyToTheNextMultipleOfFour) {
    // AlignDword works on the address, so the block itself must start on a multiple of four for
    // the offsets to mean anything.
    alignas(4) uint8_t block[16] = {};
    EXPECT_EQ(AlignDword(block), block);
    EXPECT_EQ(AlignDword(block + 2), block + 4);
    EXPECT_EQ(AlignDword(block + 4), block + 4);
}

TEST_F(TemplateTest, ARefusedBlockGivesNoTemplate) {
    // Refuses just the request of the template's full size, which also pins the size that is asked
    // for.
    SetTemplateFaultHook([](size_t nBytes) { return nBytes == DIALOG_TEMPLATE_SIZE ? 1 : 0; });
    EXPECT_EQ(BuildDialogTemplate(DLG_INFO), nullptr);
    SetTemplateFaultHook(nullptr);
    // Building works again at once, so a refusal leaves nothing behind that blocks the next call.
    EXPECT_NE(BuildDialogTemplate(DLG_INFO), nullptr);
}

// The table's UTF-16 text as UTF-8 (the tables hold no surrogate pairs).
std::string Utf8(const char16_t* sz) {
    std::string out;
    // A null pointer gives an empty string, the same as a text without characters.
    for (; sz && *sz; ++sz) {
        const char16_t c = *sz;
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            // Two bytes carry 5 and 6 bits: U+00E9 becomes C3 A9.
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            // Three bytes carry 4, 6 and 6 bits: U+20AC becomes E2 82 AC.
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// The letter after a single "&", upper-cased as Alt and the letter give it.
char Shortcut(const std::string& text) {
    const size_t at = text.find('&');
    // Gives 0 for a text without "&", which the caller takes as no shortcut. The cast is needed
    // because toupper is undefined for negative values, and bytes of UTF-8 text can be negative as
    // char.
    return at == std::string::npos ? 0 : static_cast<char>(std::toupper(static_cast<unsigned char>(text[at + 1])));
}

class TemplateInLanguage : public TemplateTest, public testing::WithParamInterface<std::string> {
protected:
    void TearDown() override {
        // The language is global, so English is put back before the base class cleans up.
        UseLanguage("en");
        TemplateTest::TearDown();
    }
};

TEST_P(TemplateInLanguage, ControlsCarryTheirTextsTranslatedWithShortcutsThatTellThemApart) {
    ASSERT_EQ(UseLanguage(GetParam()), 1);
    for (int nIndex = 0; nIndex < DIALOG_COUNT; ++nIndex) {
        DIALOG_TEMPLATE t = BuildDialogTemplate(nIndex);
        ASSERT_NE(t, nullptr);
        std::optional<plat::DialogDesc> desc = plat::ReadDialogTemplate(t.get());
        ASSERT_TRUE(desc);
        std::vector<std::string> texts;
        for (const DlgItem* item = DlgItemTables[nIndex]; item->className; ++item)
            texts.push_back(plat::Translate(Utf8(item->text).c_str()));
        // Must hold before the loop, which uses one index for both lists.
        ASSERT_EQ(desc->items.size(), texts.size()) << "dialog " << nIndex;
        std::set<char> shortcuts;
        for (size_t i = 0; i < texts.size(); ++i) {
            EXPECT_EQ(desc->items[i].text, texts[i]) << "dialog " << nIndex << " item " << i;
            if (char c = Shortcut(texts[i])) {
                // insert reports false when the letter is already in the set, so two controls of
                // one dialog sharing a shortcut are caught. The set starts empty for each dialog,
                // as shortcuts need to differ only within one.
                EXPECT_TRUE(shortcuts.insert(c).second) << "two controls answer Alt+" << c;
            }
        }
    }
}

// The language code becomes part of the test's name, so it may hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Languages, TemplateInLanguage, testing::ValuesIn(AvailableLanguages()),
                         [](const auto& info) { return info.param; });

// A translation so long that its control would leave the block keeps the
// table's text; the controls before it keep theirs.
TEST_F(TemplateTest, ATranslationTooLongForTheBlockKeepsTheTablesText) {
    // In the template this takes 1501 * 2 = 3002 bytes: one such text fits in the block, a second
    // does not.
    const std::string szLong(1500, 'x');
    std::vector<uint8_t> mo = MoFile({{"&Done", szLong}, {"&About", szLong}, {"&Printing Options", "&Options"}});
    plat::SetMessageCatalog(plat::MessageCatalog::Parse(mo.data(), mo.size()));
    DIALOG_TEMPLATE t = BuildDialogTemplate(DLG_INFO);
    // Removed before the first assertion, so a failure cannot leave the catalog in place for later
    // tests.
    plat::SetMessageCatalog(nullptr);
    ASSERT_NE(t, nullptr);
    std::optional<plat::DialogDesc> desc = plat::ReadDialogTemplate(t.get());
    ASSERT_TRUE(desc);
    ASSERT_EQ(desc->items.size(), 3u);
    EXPECT_EQ(desc->items[0].text, szLong);
    EXPECT_EQ(desc->items[1].text, "&About");
    // The third control is translated although the second was not: falling back is decided for
    // each control, and the space saved serves the ones after it.
    EXPECT_EQ(desc->items[2].text, "&Options");
}

}  // namespace

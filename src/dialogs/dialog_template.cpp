/*
 * Lays a dialog's tables out as one block of memory in the form the dialog manager reads: a
 * header, then the items, each starting on a 4-byte boundary. BuildDialogTemplate passes a write
 * position through the steps, and each step returns where the next one goes on. Item texts go from
 * UTF-16 to UTF-8 for the catalogue and back again for the block.
 */
#include "dialogs/dialog_template.h"

#include <cstring>
#include <new>
#include <string>

#include "platform/system/message_catalog.h"
#include "platform/system/utf8.h"
#include "platform/window/dialog_manager.h"
#include "platform/window/messages.h"

namespace {

DIALOG_BASE_UNITS_SOURCE pfnBaseUnits = plat::GetDialogBaseUnits;
TEMPLATE_FAULT_HOOK pfnTemplateFault = nullptr;

uint8_t* PutWord(uint8_t* lpWrite, uint16_t nValue) {
    std::memcpy(lpWrite, &nValue, sizeof nValue);
    return lpWrite + sizeof nValue;
}

uint8_t* PutDword(uint8_t* lpWrite, uint32_t nValue) {
    std::memcpy(lpWrite, &nValue, sizeof nValue);
    return lpWrite + sizeof nValue;
}

// A null text is written like an empty one, as a lone zero word, so the fields after it keep their
// order.
uint8_t* PutString(uint8_t* lpWrite, const char16_t* szText) {
    if (szText)
        for (; *szText; ++szText) lpWrite = PutWord(lpWrite, static_cast<uint16_t>(*szText));
    return PutWord(lpWrite, 0);
}

size_t Length(const char16_t* szText) { return szText ? std::char_traits<char16_t>::length(szText) : 0; }

std::string Utf8Of(const char16_t* szText) {
    std::string szOut;
    for (size_t i = 0, n = Length(szText); i < n; ++i) {
        char32_t c = szText[i];
        // Joins a surrogate pair: D83D DE00 gives 10000 + F400 + 200 = 1F600, all in hexadecimal.
        // The ++i uses up the second half; a high half at the very end is passed on alone.
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < n) c = 0x10000 + ((c - 0xD800) << 10) + (szText[++i] - 0xDC00);
        plat::AppendUtf8(szOut, c);
    }
    return szOut;
}

// The catalogues are UTF-8, as msgfmt checks; a sequence cut short at the end
// is taken byte by byte.
std::u16string Utf16Of(const std::string& szText) {
    std::u16string szOut;
    size_t i = 0;
    while (i < szText.size()) {
        const auto b = static_cast<unsigned char>(szText[i]);
        int nMore = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
        if (i + nMore >= szText.size()) nMore = 0;
        // The mask drops the length bits of the first byte: for C3 A9 one more byte follows, 3F >>
        // 1 leaves 3, and the next line makes it E9.
        char32_t c = nMore ? b & (0x3F >> nMore) : b;
        for (int k = 1; k <= nMore; ++k) c = (c << 6) | (static_cast<unsigned char>(szText[i + k]) & 0x3F);
        i += nMore + 1;
        if (c >= 0x10000) {
            szOut += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
            szOut += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            szOut += static_cast<char16_t>(c);
        }
    }
    return szOut;
}

// What WriteDialogItem writes for an item with this text.
size_t ItemBytes(const DlgItem& item, size_t nTextLength) {
    // Must match WriteDialogItem: 18 is two dwords and five words, the last 2 is the creation data
    // word. A BUTTON with the text &OK takes 18 + 14 + 8 + 2 = 42 bytes.
    return 18 + 2 * (Length(item.className) + 1) + 2 * (nTextLength + 1) + 2;
}

}  // namespace

void SetDialogBaseUnitsSource(DIALOG_BASE_UNITS_SOURCE pfnSource) {
    pfnBaseUnits = pfnSource ? pfnSource : plat::GetDialogBaseUnits;
}

void SetTemplateFaultHook(TEMPLATE_FAULT_HOOK pfnHook) { pfnTemplateFault = pfnHook; }

uint8_t* AlignDword(uint8_t* lpWrite) {
    auto nAddress = reinterpret_cast<uintptr_t>(lpWrite);
    // An address 2 past a multiple of 4 moves on by 2; the outer % 4 turns the 4 of an aligned one
    // into 0.
    return lpWrite + (4 - nAddress % 4) % 4;
}

uint8_t* WriteDialogHeader(uint8_t* lpWrite, const DlgHeader& header, int bx, int by) {
    lpWrite = PutDword(lpWrite, header.style);
    lpWrite = PutDword(lpWrite, 0);  // extended style
    lpWrite = PutWord(lpWrite, 0);   // item count, raised as items are written
    lpWrite = PutWord(lpWrite, header.x);
    lpWrite = PutWord(lpWrite, header.y);
    // A dialog unit is bx / 4 pixels wide and by / 8 high. With bx 10, a table width of 180
    // becomes 144 units, which is 360 pixels.
    lpWrite = PutWord(lpWrite, static_cast<uint16_t>(header.cx * 8 / bx));
    lpWrite = PutWord(lpWrite, static_cast<uint16_t>(header.cy * 16 / by));
    lpWrite = PutString(lpWrite, header.menu);
    lpWrite = PutString(lpWrite, header.className);
    lpWrite = PutString(lpWrite, header.title);
    if (header.style & plat::DS_SETFONT) {
        lpWrite = PutWord(lpWrite, header.pointSize);
        lpWrite = PutString(lpWrite, header.faceName);
    }
    return lpWrite;
}

uint8_t* WriteDialogItem(uint8_t* lpWrite, const DlgItem& item, int bx, int by) {
    lpWrite = PutDword(lpWrite, item.style | plat::WS_CHILD);
    lpWrite = PutDword(lpWrite, 0);  // extended style
    lpWrite = PutWord(lpWrite, static_cast<uint16_t>(item.x * 8 / bx));
    lpWrite = PutWord(lpWrite, static_cast<uint16_t>(item.y * 16 / by));
    lpWrite = PutWord(lpWrite, static_cast<uint16_t>(item.cx * 8 / bx));
    lpWrite = PutWord(lpWrite, static_cast<uint16_t>(item.cy * 16 / by));
    lpWrite = PutWord(lpWrite, static_cast<uint16_t>(item.id & 0xFFFF));
    lpWrite = PutString(lpWrite, item.className);
    lpWrite = PutString(lpWrite, item.text);
    return PutWord(lpWrite, 0);  // no creation data
}

DIALOG_TEMPLATE BuildDialogTemplate(int nIndex) {
    long nUnits = pfnBaseUnits();
    int bx = plat::LoWord(static_cast<uintptr_t>(nUnits));
    int by = plat::HiWord(static_cast<uintptr_t>(nUnits));

    // Asked before the allocation, so a refusal takes the same null return as a real lack of
    // memory.
    if (pfnTemplateFault && pfnTemplateFault(DIALOG_TEMPLATE_SIZE)) return nullptr;
    DIALOG_TEMPLATE hTemplate;
    try {
        hTemplate = std::make_unique<uint8_t[]>(DIALOG_TEMPLATE_SIZE);  // zero-filled
    } catch (const std::bad_alloc&) {
        return nullptr;
    }

    uint8_t* lpBlock = hTemplate.get();
    uint8_t* lpWrite = WriteDialogHeader(lpBlock, DlgHeaderTable[nIndex], bx, by);
    uint16_t nCount = 0;
    for (const DlgItem* lpItem = DlgItemTables[nIndex]; lpItem && lpItem->className; ++lpItem) {
        lpWrite = AlignDword(lpWrite);
        // The control shows its text in the language in force. A translation
        // so long that the item would leave the block keeps the table's text.
        DlgItem item = *lpItem;
        const std::string szEnglish = Utf8Of(item.text);
        const std::u16string szText = Utf16Of(plat::Translate(szEnglish.c_str()));
        // Measured after the alignment, so the padding is already counted. szText has to live
        // until the item is written, as item.text may point into it.
        const size_t nLeft = DIALOG_TEMPLATE_SIZE - static_cast<size_t>(lpWrite - lpBlock);
        if (ItemBytes(item, szText.size()) <= nLeft) item.text = szText.c_str();
        lpWrite = WriteDialogItem(lpWrite, item, bx, by);
        ++nCount;
    }
    // The count is known only now; it sits at offset 8, behind the two style dwords.
    std::memcpy(lpBlock + 8, &nCount, sizeof nCount);
    return hTemplate;
}

#include "dialogs/dialog_template.h"

#include <cstring>
#include <new>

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

uint8_t* PutString(uint8_t* lpWrite, const char16_t* szText) {
    if (szText)
        for (; *szText; ++szText) lpWrite = PutWord(lpWrite, static_cast<uint16_t>(*szText));
    return PutWord(lpWrite, 0);
}

}  // namespace

void SetDialogBaseUnitsSource(DIALOG_BASE_UNITS_SOURCE pfnSource) {
    pfnBaseUnits = pfnSource ? pfnSource : plat::GetDialogBaseUnits;
}

void SetTemplateFaultHook(TEMPLATE_FAULT_HOOK pfnHook) { pfnTemplateFault = pfnHook; }

uint8_t* AlignDword(uint8_t* lpWrite) {
    auto nAddress = reinterpret_cast<uintptr_t>(lpWrite);
    return lpWrite + (4 - nAddress % 4) % 4;
}

uint8_t* WriteDialogHeader(uint8_t* lpWrite, const DlgHeader& header, int bx, int by) {
    lpWrite = PutDword(lpWrite, header.style);
    lpWrite = PutDword(lpWrite, 0);  // extended style
    lpWrite = PutWord(lpWrite, 0);   // item count, raised as items are written
    lpWrite = PutWord(lpWrite, header.x);
    lpWrite = PutWord(lpWrite, header.y);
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
        lpWrite = WriteDialogItem(lpWrite, *lpItem, bx, by);
        ++nCount;
    }
    std::memcpy(lpBlock + 8, &nCount, sizeof nCount);
    return hTemplate;
}

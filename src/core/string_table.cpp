#include "core/string_table.h"

#include <cstring>

#include "core/app_globals.h"
#include "platform/system/message_catalog.h"
#include "platform/system/resources.h"

char aszText[2][512];

char* LoadText(unsigned nId, int nSlot) {
    char* szBuffer = aszText[nSlot & 1];
    char szEnglish[512];
    if (plat::LoadString(hInst, nId, szEnglish, sizeof szEnglish) == 0) {
        szBuffer[0] = '\0';
        return szBuffer;
    }
    // The table holds the English text; the catalogue in force gives it in the
    // family's language, cut, if it must be, before a whole UTF-8 character.
    const char* szText = plat::Translate(szEnglish);
    size_t nLength = std::strlen(szText);
    if (nLength > sizeof aszText[0] - 1) {
        nLength = sizeof aszText[0] - 1;
        while (nLength > 0 && (static_cast<unsigned char>(szText[nLength]) & 0xC0) == 0x80) --nLength;
    }
    std::memcpy(szBuffer, szText, nLength);
    szBuffer[nLength] = '\0';
    return szBuffer;
}

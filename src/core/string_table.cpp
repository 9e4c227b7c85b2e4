#include "core/string_table.h"

#include <cstring>

#include "core/app_globals.h"
#include "platform/system/message_catalog.h"
#include "platform/system/resources.h"
#include "platform/system/utf8.h"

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
    const size_t nLength = plat::Utf8Prefix(szText, sizeof aszText[0] - 1);
    std::memcpy(szBuffer, szText, nLength);
    szBuffer[nLength] = '\0';
    return szBuffer;
}

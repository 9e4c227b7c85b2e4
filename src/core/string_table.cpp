#include "core/string_table.h"

#include "core/app_globals.h"
#include "platform/system/resources.h"

char aszText[2][512];

char* LoadText(unsigned nId, int nSlot) {
    char* szBuffer = aszText[nSlot & 1];
    if (plat::LoadString(hInst, nId, szBuffer, 512) == 0) szBuffer[0] = '\0';
    return szBuffer;
}

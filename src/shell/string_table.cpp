/*
 * Loads texts into two buffers chosen by the low bit of nSlot, so two can be in use at once; slot
 * 2 overwrites slot 0, and a failed load gives an empty text.
 */
#include "shell/string_table.h"

#include "platform/resources.h"
#include "shell/app_globals.h"

char aszText[2][512];

char* LoadText(unsigned nId, int nSlot) {
    char* szBuffer = aszText[nSlot & 1];
    if (plat::LoadString(hInst, nId, szBuffer, 512) == 0) szBuffer[0] = '\0';
    return szBuffer;
}

/*
 * Defines the shared canvas; its block pointers are null until AllocPageBlocks runs.
 */
#include "page/canvas.h"

PAGE_FILE_HEADER bmfhPage;
plat::DibInfo bmiPage;
uint8_t* lpDib = nullptr;
uint8_t* lpDibClear = nullptr;
uint8_t* lpDibPrint = nullptr;

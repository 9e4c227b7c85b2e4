/*
 * Holds the single canvas that loading, saving, drawing, fill and wipe share.
 */
#include "page/canvas.h"

PAGE_FILE_HEADER bmfhPage;
plat::DibInfo bmiPage;
GMEM_BLOCK lpDib;
GMEM_BLOCK lpDibClear;
GMEM_BLOCK lpDibPrint;

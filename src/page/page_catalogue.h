#pragma once
// The ring of six pages.

#include "platform/window.h"

inline constexpr int PAGE_COUNT = 6;
extern const char* const PageFiles[PAGE_COUNT];
extern const int PageTitleRows[PAGE_COUNT];
extern int iCurPage;

int NextPage(plat::Window* hWnd);
int PrevPage(plat::Window* hWnd);

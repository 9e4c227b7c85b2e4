#pragma once
// The ring of six pages.

#include "platform/window/window.h"

inline constexpr int PAGE_COUNT = 6;
extern const char* const PageFiles[PAGE_COUNT];
extern const int PageTitleRows[PAGE_COUNT];
extern int iCurPage;

// What a move returns when no page of the ring loads, not even the page just
// left: the program cannot go on, and its caller ends it.
inline constexpr int PAGE_NONE_LOADS = -1;

// The moves return 0, or PAGE_NONE_LOADS.
int NextPage(plat::Window* hWnd);
int PrevPage(plat::Window* hWnd);

#pragma once
// Start-up, the message loop and the end of the program.

#include "platform/system/resources.h"
#include "platform/window/window.h"

int WinMain(plat::Instance* hInstance, plat::Instance* hPrevInstance, const char* lpCmdLine, int nCmdShow);
void RegisterMainClass(plat::Instance* hInstance);
int InitInstance(plat::Instance* hInstance, int nCmdShow);
int OnCreate();
int CleanUp(plat::Window* hWnd);
int SwitchDisplayMode();
void RestoreDisplay();

// The music the program plays: one file name, then the end of the list.
extern const char* const aszSongNames[2];

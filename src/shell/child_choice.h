#pragma once
// Which child's ring of pages is in front, when children share the program:
// the "who is colouring?" screen at the start (and after Quit, when the
// settings say so), and the child's own folder made the working folder.

#include <filesystem>
#include <string>

#include "platform/window/window.h"

// Where the original pages and the song lie: TINTOREL_ORIGINALS (the start
// script names its own), else where the package puts them.
std::filesystem::path OriginalsFolder();

// The children's screen is shown at the start: there are children, and no
// one child was named to start with.
bool PickerAtStart();
// Quit goes back to the children's screen.
bool PickerAfterQuit();

// Makes the folder of the child's pages (on first use, filled with the
// original pages and the song) and makes it the working folder; false, after
// saying so, when it cannot be made.
bool UseChildFolder(const std::string& name);
// The folder of pages itself is the working folder again.
void LeaveChildFolder();

// The children's screen: shown, and its input.
void ShowPicker(plat::Window* hWnd);
void DrawPicker(plat::Dc* hdc);
// A click at p, or a key; true when a child was chosen (the intro follows).
bool PickerClick(plat::Window* hWnd, plat::Point p);
bool PickerKey(plat::Window* hWnd, unsigned vk);

#pragma once
// Colouring without a mouse, the ways the access setting offers besides the
// pointer. With keys (or a gamepad) the arrows move a highlight from target
// to target, Tab goes from group to group, and Enter or Space acts; with
// switches the highlight scans and a press goes in or acts; with dwell a
// pointer that rests clicks. Acting is a click at the target's point, handed
// to the windows as the display's own input is, so whatever keeps clicks out
// (a fill, a wipe, a print job, a dialog over the window) keeps these out
// too. With the pointer, the usual way, none of this runs.

#include <vector>

#include "access/targets.h"

// Starts the way the settings ask for, once the main window exists. 0 when
// the highlight cannot be shown; the program then goes on with the pointer.
int StartAccess();
void StopAccess();
// The keys or the switches move the highlight: a screen that marks a choice
// of its own (the children's tiles) leaves that to the highlight.
bool AccessMovesHighlight();
// The page has been loaded, or moved to: its regions are new.
void AccessPageChanged();

// The targets of the window in front, as the highlight goes through them.
const ACCESS_SCREEN& AccessScreen();
// What the highlight is on, as indices into AccessScreen's targets taken
// group by group: the one target with keys, the group, row or target that
// scanning is on with switches, nothing with dwell or while nothing runs.
std::vector<int> AccessHighlighted();

#pragma once
// Keeps the child's colouring on disk beyond the saves of a page move: when
// the program closes (Quit or the desktop's close), once the main loop has
// been idle for a while after a fill or a wipe, when the session asks the
// program to end, and when the display goes away.
// It follows which page file the canvas belongs to, so that it never writes
// one page over another, nor an empty canvas over a page.

#include <cstdint>

#include "platform/window/messages.h"

// The timer of the idle save, on the main window.
inline constexpr uintptr_t ID_IDLE_SAVE_TIMER = 2;
inline constexpr uint32_t IDLE_SAVE_MS = 3000;

// The canvas holds PageFiles[iCurPage] as it was loaded or saved: the first
// page has loaded, a move has ended, or Quit has saved.
void PageInPlace();
// A move is under way: it has saved the page it leaves, and until it ends the
// canvas and iCurPage need not agree.
void PageMoveBegins();

// Around a fill and a wipe. The page as it was before stays at hand, so that a
// display lost in mid-operation still saves a whole page.
// A change that a child may take back (undo on) is kept as an undo step.
void CanvasChangeBegins();
void CanvasChangeEnds();
// A step has been taken back: the canvas is saved as after any change.
void CanvasTakenBack();

// A message the main loop is about to hand out: a key or a click holds the
// idle save off for another while.
void NoteMainLoopMessage(const plat::Msg& msg);
// The idle save's timer: saves a changed page once, when it comes at the main
// loop. A save that fails shows nothing and waits for the next change.
void OnIdleSaveTimer();

// The program is closing (Quit, or the desktop's close): closes the music and
// saves the page as it is (or, in the middle of a fill or a wipe, as it was
// before), before the closing screen comes up.
void SavePageForClosing();

// At every message boundary of a message loop: once the session has asked the
// program to end, saves the page as Quit does, closes the music, gives up the
// single-instance name and ends the process with status 0, showing nothing.
void EndSessionIfAsked();
// The display has gone away: saves the page, closes the music; returns the
// exit status.
int OnDisplayLost();

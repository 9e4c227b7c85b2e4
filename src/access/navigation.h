#pragma once
// Moving the highlight with the arrow keys: to the nearest target that lies
// that way, within a cone round the direction; where none does, round to the
// far side of the screen, as if it went on there.

#include <span>

#include "platform/drawing/geometry.h"

enum ACCESS_DIRECTION : int { GO_LEFT, GO_RIGHT, GO_UP, GO_DOWN };

// Of the targets at aPoints (their click points), the one the arrow for
// direction leads to from aPoints[iFrom]; iFrom itself when there is none.
int TargetInDirection(std::span<const plat::Point> aPoints, int iFrom, ACCESS_DIRECTION direction);

#pragma once
// The "who is colouring?" screen: one big tile a child, its animal picture
// with the name under it, on the intro's dotted ground. No reading is needed:
// a child knows their animal. The highlighted tile (the arrow keys move it,
// Enter or Space chooses) wears a ring.

#include <string>
#include <vector>

#include "platform/drawing/drawing.h"

inline constexpr int PICKER_MOST = 8;

// Child n's tile of count: the picture and the name under it.
plat::Rect PickerTile(int n, int count);
// The child whose tile holds point p, or -1.
int PickerTileAt(plat::Point p, int count);
// The tile the arrow key vk moves the highlight to from tile n.
int PickerMove(int n, int count, unsigned vk);
void DrawPickerScreen(plat::Dc* hdc, const std::vector<std::string>& names, int highlighted);

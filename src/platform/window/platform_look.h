#pragma once
// The plain look of the platform's own windows.

#include <string>

#include "platform/drawing/drawing.h"

namespace plat {

// The platform's own windows (message boxes, the print dialog): the frame
// with its caption bar, leaving the text colour black and the background
// mode transparent for what is drawn inside.
inline constexpr int kCaptionHeight = 26;
void DrawWindowFrame(Dc* dc, const Rect& all, const std::string& caption);
// Draws a platform-styled push button face (message boxes, print dialog).
void DrawPushButtonFace(Dc* dc, const Rect& r, const std::string& text, bool pushed, bool focused, bool isDefault);

}  // namespace plat

#pragma once
// The grounds pictures stand on (the frame, the panels, the closing screen),
// drawn whole once for each scale and each fraction of a pixel their origin
// lies off the device grid, and cut for every picture that stands on them, so
// that a picture and its ground come from one drawing and join without a seam.
// At scale 1 that is how the bitmaps were always made, and they stay byte for
// byte what they are.

#include "art/artwork.h"

namespace art {

// ground itself as a picture, with its words.
void DrawGroundPicture(resgen::Image& image, const Ground& ground);
// Starts drawing a ground without words whole on a thread of its own, its
// logical origin on device (originX, originY) at scale: a picture cut from it
// there later takes it when it is done.
void PrepareGround(const Ground& ground, double scale, double originX, double originY);
// Lets the grounds drawn so far go, for drawing in another language.
void ForgetWholeGrounds();

}  // namespace art

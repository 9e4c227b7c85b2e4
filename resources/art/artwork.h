#pragma once
// The pictures of the program, drawn with cairo. Each function draws one
// picture or one family of pictures; main.cpp writes them out.

#include <cstdint>
#include <string>

#include "common/image.h"

namespace art {

// The colour of the label plate in the bottom band, also the background of the
// title rows, so that a title fits the plate without an edge.
inline constexpr uint32_t kPlateColor = 0xF6EBCF;
inline constexpr uint32_t kInk = 0x3B2413;

// The colouring screen's frame as one 800 x 600 picture (the picture area is
// left plain); the bands and every button's surroundings are cut from it.
void DrawFrame(resgen::Image& screen);
// The intro panel, 360 x 360, also the dialogs' background.
void DrawIntroPanel(resgen::Image& panel);
void DrawDotTile(resgen::Image& tile, bool shadow);
void DrawIntroLogo(resgen::Image& logo, resgen::Image& panel);
void DrawCaptionPlate(resgen::Image& plate, resgen::Image& panel);
// The light panel of the About and Printing-options dialogs, over the intro panel at (18, 20).
void DrawAboutFrame(resgen::Image& frame, resgen::Image& panel);
// The Printing-options group, over the about frame at (36, 62) of it.
void DrawPrintOptions(resgen::Image& group, resgen::Image& aboutFrame);
void DrawEndingScreen(resgen::Image& screen);
void DrawTitles(resgen::Image& titles);

enum class Face { kText, kArrowUp, kArrowDown };
// A push button over a background cut from where it stands; its label in the
// language in force, next to the English label, whose size it keeps near.
void DrawPushButton(resgen::Image& button, resgen::Image& ground, int gx, int gy, const std::string& label,
                    const std::string& english, Face face, uint32_t color, bool pressed);
// Colour index c's two looks (46 x 90) over the frame at its button's position.
void DrawColorButton(resgen::Image& button, resgen::Image& frame, int gx, int gy, int colorIndex);
// Bank b's emblem: a fan of its 28 colours.
void DrawBankButton(resgen::Image& button, resgen::Image& frame, int gx, int gy, int bank);

// The pictures of the "who is colouring?" screen: animal n of kAnimals on a
// round badge, filling the image, over the plate colour.
inline constexpr int kAnimals = 8;
void DrawAnimal(resgen::Image& image, int animal);

// The program's icon at any size, on a transparent ground.
void DrawIcon(cairo_t* cr, double size);
// The edit cursor: 32 x 32, black outline, white body, the tip at (0, 0).
void DrawCursorShape(resgen::Image& cursor);

}  // namespace art

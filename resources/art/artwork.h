#pragma once
// The pictures of the program, drawn with cairo. Each function draws one
// picture or one family of pictures in its own logical units, on an image
// made for any scale (common/image.h); pictures.cpp names them.

#include <cstdint>
#include <string>

#include "common/image.h"

namespace art {

struct Ground;
// Draws ground under the picture that image shows, as the picture stands at
// (gx, gy) of the ground, so that it sits in it without an edge (grounds.h).
void StandOn(resgen::Image& image, const Ground& ground, double gx, double gy);

// The colour of the label plate in the bottom band, also the background of the
// title rows, so that a title fits the plate without an edge.
inline constexpr uint32_t kPlateColor = 0xF6EBCF;
inline constexpr uint32_t kInk = 0x3B2413;

// A picture others stand on, its size, and whether it has words.
struct Ground {
    void (*draw)(resgen::Image&);
    int width;
    int height;
    bool words;
};

// The colouring screen's frame as one 800 x 600 picture (the picture area is
// left undrawn); the bands and every button's surroundings are cut from it.
void DrawFrame(resgen::Image& screen);
// The intro panel, 360 x 360, also the dialogs' background.
void DrawIntroPanel(resgen::Image& panel);
void DrawDotTile(resgen::Image& tile, bool shadow);
// The title picture over the intro panel at (14, 14) of it.
void DrawIntroLogo(resgen::Image& logo);
// The caption plate over the intro panel at (19, 234) of it.
void DrawCaptionPlate(resgen::Image& plate);
// The light panel of the About and Printing-options dialogs, over the intro panel at (18, 20).
void DrawAboutFrame(resgen::Image& frame);
// The Printing-options group, over the about frame at (36, 62) of it.
void DrawPrintOptions(resgen::Image& group);
void DrawEndingScreen(resgen::Image& screen);
void DrawTitles(resgen::Image& titles);

inline constexpr Ground kFrameGround{DrawFrame, 800, 600, false};
inline constexpr Ground kPanelGround{DrawIntroPanel, 360, 360, false};
inline constexpr Ground kAboutFrameGround{DrawAboutFrame, 324, 265, false};
inline constexpr Ground kEndingGround{DrawEndingScreen, 800, 600, true};

enum class Face { kText, kArrowUp, kArrowDown };
// A push button of w x h over a ground, where it stands at (gx, gy); its label
// in the language in force, next to the English label, whose size it keeps
// near.
void DrawPushButton(resgen::Image& button, double w, double h, const Ground& ground, double gx, double gy,
                    const std::string& label, const std::string& english, Face face, uint32_t color, bool pressed);
// Colour index c's two looks (46 x 90) over the frame at its button's position.
void DrawColorButton(resgen::Image& button, double gx, double gy, int colorIndex);
// Bank b's emblem: a fan of its 28 colours.
void DrawBankButton(resgen::Image& button, double gx, double gy, int bank);

// The pictures of the "who is colouring?" screen, 140 x 140: animal n of
// kAnimals on a round badge, over the plate colour.
inline constexpr int kAnimals = 8;
void DrawAnimal(resgen::Image& image, int animal);

// The program's icon at any size, on a transparent ground.
void DrawIcon(cairo_t* cr, double size);
// The edit cursor in 32 units: black outline, white body, the tip at (0, 0).
void DrawCursorShape(resgen::Image& cursor);

}  // namespace art

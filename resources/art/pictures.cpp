/*
 * Builds the table of bitmaps once, on first use, and hands it out whole or by name. An entry
 * joins a resource name, a size and a bit depth to a callable that draws the picture, so building
 * the table draws nothing; pixels appear when a caller runs draw on an image of its own. Pictures
 * that belong to a larger ground are given their place on it, so that they match what surrounds
 * them on the screen. AddButtons turns each row of a button array into two entries, released and
 * pressed.
 */
#include "art/pictures.h"

#include <strings.h>

#include <iterator>
#include <string>

#include "art/artwork.h"
#include "art/grounds.h"
#include "art/words.h"
#include "page/default_colors.h"

namespace art {

namespace {

// A button that has two pictures, one for each state. x and y are its place on the ground it is
// cut from, w and h the size of both pictures.
struct PushButton {
    const char* released;
    const char* pressed;
    int x, y, w, h;
    PictureWord label;
    Face face;
    uint32_t color;
};

// Appends the released picture and then the pressed one for each button. words marks them all as
// carrying text, which decides whether they are drawn again for each language.
void AddButtons(std::vector<Picture>& out, const Ground& ground, const PushButton* buttons, size_t count, bool words) {
    for (size_t i = 0; i < count; ++i) {
        // Copied, because the callables below outlive the arrays of the caller, which are locals
        // of AllPictures.
        const PushButton b = buttons[i];
        for (bool pressed : {false, true}) {
            // Say runs when the picture is drawn, not when the table is built. The one table
            // therefore serves every language: the label follows the catalogue in force at that
            // moment.
            auto draw = [b, ground, pressed](resgen::Image& image) {
                DrawPushButton(image, b.w, b.h, ground, b.x, b.y, Say(b.label), b.label.english, b.face, b.color,
                               pressed);
            };
            out.push_back({pressed ? b.pressed : b.released, b.w, b.h, 8, words, {}, draw});
        }
    }
}

// Where colour button j (0-27) stands on the screen.
void ColorButtonPosition(int j, int* x, int* y) {
    // The places run down the left side, along the bottom and up the right side. Button 9 ends the
    // left column at y = 84 + 51 * 9 = 543, which is the row of the bottom buttons.
    if (j < 10) {
        *x = 12;
        *y = 84 + 51 * j;
    } else if (j < 19) {
        // Entry 0 is the corner that button 9 holds, so buttons 10 to 18 read entries 1 to 9. The
        // gap between 216 and 539 leaves room for the arrow buttons at 267 and 480.
        const int xs[] = {12, 62, 114, 165, 216, 539, 590, 641, 692, 743};
        *x = xs[j - 9];
        *y = 543;
    } else {
        *x = 743;
        *y = 492 - 51 * (j - 19);
    }
}

// The frame's top and bottom bands stacked, and its left and right bands side by side.
void DrawTopBottomBorder(resgen::Image& image) {
    // Band 1 starts at row 70 of the picture but shows the ground from row 530, hence the offset
    // 530 - 70 = 460. A clip can only shrink, so the restore must come before the next band.
    cairo_t* cr = image.Cr();
    for (int band = 0; band < 2; ++band) {
        cairo_save(cr);
        resgen::ClipToPixelsOf(cr, 0, 70 * band, 800, 70);
        StandOn(image, kFrameGround, 0, 460 * band);
        cairo_restore(cr);
    }
}

// The same for the sides: band 1 starts at column 70 and shows the ground from column 730, so its
// offset is 660. Both start at ground row 70, below the top band.
void DrawLeftRightBorder(resgen::Image& image) {
    cairo_t* cr = image.Cr();
    for (int band = 0; band < 2; ++band) {
        cairo_save(cr);
        resgen::ClipToPixelsOf(cr, 70 * band, 0, 70, 460);
        StandOn(image, kFrameGround, 660 * band, 70);
        cairo_restore(cr);
    }
}

std::vector<Picture> AllPictures() {
    std::vector<Picture> out;
    out.push_back({"TopBottomBorder", 800, 140, 24, false, {}, DrawTopBottomBorder, &kFrameGround});
    // No ground is named at the end, because this picture's origin falls on row 70 of the frame
    // and not on the frame's own origin.
    out.push_back({"LeftRightBorder", 140, 460, 24, false, {}, DrawLeftRightBorder});
    out.push_back({"DotPattern", 8, 8, 8, false, {}, [](resgen::Image& image) { DrawDotTile(image, false); }});
    out.push_back({"DotPatternShadow", 8, 8, 24, false, {}, [](resgen::Image& image) { DrawDotTile(image, true); }});
    out.push_back({"IntroBackGrd", 360, 360, 8, false, {},
                   [](resgen::Image& image) { DrawGroundPicture(image, kPanelGround); }, &kPanelGround});
    out.push_back({"IntroScr", 332, 212, 24, false, {}, DrawIntroLogo});

    const PushButton arrows[] = {
        {"UpBtn", "UpBtnDn", 267, 543, 53, 45, {}, Face::kArrowUp, 0x8A5CC9},
        {"DownBtn", "DownBtnDn", 480, 543, 53, 45, {}, Face::kArrowDown, 0x8A5CC9},
    };
    AddButtons(out, kFrameGround, arrows, std::size(arrows), false);

    const int bankX[] = {114, 165, 216, 267, 488, 539, 590, 641};
    for (int b = 0; b < 8; ++b) {
        const int x = bankX[b];
        // Named "91" to "98", just below the colour buttons, which are "101" to "324".
        out.push_back({std::to_string(91 + b), 46, 90, 8, false, {},
                       [x, b](resgen::Image& image) { DrawBankButton(image, x, 12, b); }});
    }
    // 224 colours share 28 places, eight to a place: colour 29 gives (29 - 1) % 28 = 0 and stands
    // where colour 1 does. Entry 0 of DefaultColors is not used here.
    for (int c = 1; c <= 224; ++c) {
        int x = 0, y = 0;
        ColorButtonPosition((c - 1) % 28, &x, &y);
        const DEFAULT_COLOR& dc = DefaultColors[c];
        const uint32_t swatch = (uint32_t(dc.red) << 16) | (dc.green << 8) | dc.blue;
        out.push_back({std::to_string(100 + c), 46, 90, 8, false, {swatch},
                       [x, y, c](resgen::Image& image) { DrawColorButton(image, x, y, c); }});
    }
    for (int a = 0; a < kAnimals; ++a)
        out.push_back({"Animal" + std::to_string(a), 140, 140, 24, false, {},
                       [a](resgen::Image& image) { DrawAnimal(image, a); }});
    out.push_back({"AboutTextFrame", 324, 265, 8, false, {},
                   [](resgen::Image& image) { DrawGroundPicture(image, kAboutFrameGround); }, &kAboutFrameGround});

    // The pictures with words on them.
    out.push_back({"Titles", 140, 510, 8, true, {kPlateColor}, DrawTitles});
    out.push_back({"CaptionPlate", 320, 55, 8, true, {}, DrawCaptionPlate});
    const PushButton commands[] = {
        // TRANSLATORS: the words on the program's big wooden buttons, in
        // capitals, each a word a child knows; QUIT, PRINT and CLEAR have
        // little room.
        {"QuitBtn", "QuitBtnDn", 12, 12, 96, 45, Word("big button", "QUIT"), Face::kText, 0xE0443A},
        {"PrintBtn", "PrintBtnDn", 318, 12, 79, 45, Word("big button", "PRINT"), Face::kText, 0x2F86DA},
        {"ClearBtn", "ClearBtnDn", 403, 12, 79, 45, Word("big button", "CLEAR"), Face::kText, 0xF08A24},
        {"InfoBtn", "InfoBtnDn", 692, 12, 96, 45, Word("big button", "INFO"), Face::kText, 0x45A844},
    };
    AddButtons(out, kFrameGround, commands, std::size(commands), true);
    // The OK button stands at the same place of the panel on the intro screen
    // and in the About and Printing-options dialogs.
    const PushButton onPanel[] = {
        {"OKButtonUp", "OKButtonDown", 128, 300, 96, 46, Word("big button", "OK"), Face::kText, 0x3FAE49},
        {"DoneBtnUp", "DoneBtnDown", 78, 248, 208, 46, Word("big button", "DONE"), Face::kText, 0x3FAE49},
        {"AboutUp", "AboutDown", 78, 70, 208, 46, Word("big button", "ABOUT"), Face::kText, 0x2F86DA},
        {"PrintOptUp", "PrintOptDown", 78, 136, 208, 46, Word("big button", "PRINTING OPTIONS"), Face::kText,
         0xF08A24},
    };
    AddButtons(out, kPanelGround, onPanel, std::size(onPanel), true);
    out.push_back({"PrintOptions", 248, 133, 8, true, {}, DrawPrintOptions});
    out.push_back({"EndingScrn", 800, 600, 24, true, {},
                   [](resgen::Image& image) { DrawGroundPicture(image, kEndingGround); }, &kEndingGround});
    const PushButton onEnding[] = {
        {"QuitBtnUpEnd", "QuitBtnDnEnd", 354, 544, 96, 46, Word("big button", "QUIT"), Face::kText, 0xE0443A}};
    AddButtons(out, kEndingGround, onEnding, std::size(onEnding), true);
    return out;
}

}  // namespace

// The vector is never changed after it is built, so pointers into it stay valid while the program
// runs.
const std::vector<Picture>& Pictures() {
    static const std::vector<Picture> pictures = AllPictures();
    return pictures;
}

const Picture* FindPicture(const std::string& name) {
    for (const Picture& p : Pictures())
        if (strcasecmp(p.name.c_str(), name.c_str()) == 0) return &p;
    return nullptr;
}

}  // namespace art

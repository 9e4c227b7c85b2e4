// Draws every picture of the program into the folder given, as Windows bitmap
// files with the sizes and depths the program expects, plus the icon, the
// cursor and the desktop icons, and writes the list the resource packer reads:
//
//   tintorel_gen_art OUTPUT_DIR [CATALOG_DIR LANGUAGE...]
//
// The pictures with words on them are drawn again for each language, with the
// words of CATALOG_DIR/LANGUAGE.mo, into OUTPUT_DIR/LANGUAGE/; a picture whose
// words the catalogue leaves as they are is not drawn again, and the program
// shows the English one.

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <exception>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "art/artwork.h"
#include "art/desktop_icons.h"
#include "art/icon_files.h"
#include "art/words.h"
#include "common/dib_writer.h"
#include "common/lettering.h"
#include "page/default_colors.h"
#include "platform/system/message_catalog.h"

namespace {

using resgen::Image;

// Writes bitmaps and lists them. For a language, a picture goes into the
// language's folder, tagged with it, and only when its words were translated.
struct Writer {
    std::string dir;
    std::ofstream& list;
    std::string language;

    void Bmp24(const std::string& name, Image& image) {
        if (!Wanted()) return;
        resgen::WriteBmp24(dir + "/" + File(name), image);
        List(name);
    }
    void Bmp8(const std::string& name, Image& image, const std::vector<uint32_t>& reserved = {}) {
        if (!Wanted()) return;
        resgen::WriteBmp8(dir + "/" + File(name), image, reserved);
        List(name);
    }

private:
    bool Wanted() { return art::TakeTranslated() || language.empty(); }
    std::string File(const std::string& name) const {
        return (language.empty() ? "" : language + "/") + name + ".bmp";
    }
    void List(const std::string& name) {
        list << "BITMAP " << name << " " << File(name);
        if (!language.empty()) list << " " << language;
        list << "\n";
    }
};

struct PushButton {
    const char* released;
    const char* pressed;
    int x, y, w, h;
    art::PictureWord label;
    art::Face face;
    uint32_t color;
};

void DrawButtons(Writer& out, Image& ground, const PushButton* buttons, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        const PushButton& b = buttons[i];
        for (int pressed = 0; pressed < 2; ++pressed) {
            Image image(b.w, b.h);
            art::DrawPushButton(image, ground, b.x, b.y, art::Say(b.label), b.label.english, b.face, b.color,
                                pressed == 1);
            out.Bmp8(pressed ? b.pressed : b.released, image);
        }
    }
}

// Where colour button j (0-27) stands on the screen.
void ColorButtonPosition(int j, int* x, int* y) {
    if (j < 10) {
        *x = 12;
        *y = 84 + 51 * j;
    } else if (j < 19) {
        const int xs[] = {12, 62, 114, 165, 216, 539, 590, 641, 692, 743};
        *x = xs[j - 9];
        *y = 543;
    } else {
        *x = 743;
        *y = 492 - 51 * (j - 19);
    }
}

using art::Word;

// The pictures with words on them, in the language in force; screen, panel and
// aboutFrame are the grounds they stand on, which carry no words.
void DrawWordPictures(Writer& out, Image& screen, Image& panel, Image& aboutFrame) {
    Image titles(140, 510);
    art::DrawTitles(titles);
    out.Bmp8("Titles", titles, {art::kPlateColor});
    Image caption(320, 55);
    art::DrawCaptionPlate(caption, panel);
    out.Bmp8("CaptionPlate", caption);

    const PushButton commands[] = {
        // TRANSLATORS: the words on the program's big wooden buttons, in
        // capitals, each a word a child knows; QUIT, PRINT and CLEAR have
        // little room.
        {"QuitBtn", "QuitBtnDn", 12, 12, 96, 45, Word("big button", "QUIT"), art::Face::kText, 0xE0443A},
        {"PrintBtn", "PrintBtnDn", 318, 12, 79, 45, Word("big button", "PRINT"), art::Face::kText, 0x2F86DA},
        {"ClearBtn", "ClearBtnDn", 403, 12, 79, 45, Word("big button", "CLEAR"), art::Face::kText, 0xF08A24},
        {"InfoBtn", "InfoBtnDn", 692, 12, 96, 45, Word("big button", "INFO"), art::Face::kText, 0x45A844},
    };
    DrawButtons(out, screen, commands, std::size(commands));
    // The OK button stands at the same place of the panel on the intro screen
    // and in the About and Printing-options dialogs.
    const PushButton onPanel[] = {
        {"OKButtonUp", "OKButtonDown", 128, 300, 96, 46, Word("big button", "OK"), art::Face::kText, 0x3FAE49},
        {"DoneBtnUp", "DoneBtnDown", 78, 248, 208, 46, Word("big button", "DONE"), art::Face::kText, 0x3FAE49},
        {"AboutUp", "AboutDown", 78, 70, 208, 46, Word("big button", "ABOUT"), art::Face::kText, 0x2F86DA},
        {"PrintOptUp", "PrintOptDown", 78, 136, 208, 46, Word("big button", "PRINTING OPTIONS"), art::Face::kText,
         0xF08A24},
    };
    DrawButtons(out, panel, onPanel, std::size(onPanel));

    Image printOptions(248, 133);
    art::DrawPrintOptions(printOptions, aboutFrame);
    out.Bmp8("PrintOptions", printOptions);
    Image ending(800, 600);
    art::DrawEndingScreen(ending);
    out.Bmp24("EndingScrn", ending);
    const PushButton onEnding[] = {
        {"QuitBtnUpEnd", "QuitBtnDnEnd", 354, 544, 96, 46, Word("big button", "QUIT"), art::Face::kText, 0xE0443A}};
    DrawButtons(out, ending, onEnding, std::size(onEnding));
}

std::unique_ptr<plat::MessageCatalog> ReadCatalog(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> data{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    auto catalog = plat::MessageCatalog::Parse(data.data(), data.size());
    if (!catalog) throw std::runtime_error("cannot read the catalogue " + path);
    return catalog;
}

void Run(const std::string& dir, const std::string& catalogDir, const std::vector<std::string>& languages) {
    resgen::RequireFaces();
    std::ofstream list(dir + "/bitmaps.list");
    Writer out{dir, list, ""};

    Image screen(800, 600);
    art::DrawFrame(screen);
    Image topBottom(800, 140);
    topBottom.CopyFrom(screen, 0, 0);
    {
        Image bottom(800, 70);
        bottom.CopyFrom(screen, 0, 530);
        cairo_set_source_surface(topBottom.Cr(), bottom.Surface(), 0, 70);
        cairo_paint(topBottom.Cr());
    }
    out.Bmp24("TopBottomBorder", topBottom);
    Image leftRight(140, 460);
    {
        Image left(70, 460), right(70, 460);
        left.CopyFrom(screen, 0, 70);
        right.CopyFrom(screen, 730, 70);
        cairo_set_source_surface(leftRight.Cr(), left.Surface(), 0, 0);
        cairo_paint(leftRight.Cr());
        cairo_set_source_surface(leftRight.Cr(), right.Surface(), 70, 0);
        cairo_paint(leftRight.Cr());
    }
    out.Bmp24("LeftRightBorder", leftRight);

    Image dot(8, 8), dotShadow(8, 8);
    art::DrawDotTile(dot, false);
    art::DrawDotTile(dotShadow, true);
    out.Bmp8("DotPattern", dot);
    out.Bmp24("DotPatternShadow", dotShadow);

    Image panel(360, 360);
    art::DrawIntroPanel(panel);
    out.Bmp8("IntroBackGrd", panel);
    Image logo(332, 212);
    art::DrawIntroLogo(logo, panel);
    out.Bmp24("IntroScr", logo);

    const PushButton arrows[] = {
        {"UpBtn", "UpBtnDn", 267, 543, 53, 45, {}, art::Face::kArrowUp, 0x8A5CC9},
        {"DownBtn", "DownBtnDn", 480, 543, 53, 45, {}, art::Face::kArrowDown, 0x8A5CC9},
    };
    DrawButtons(out, screen, arrows, std::size(arrows));

    const int bankX[] = {114, 165, 216, 267, 488, 539, 590, 641};
    for (int b = 0; b < 8; ++b) {
        Image image(46, 90);
        art::DrawBankButton(image, screen, bankX[b], 12, b);
        out.Bmp8(std::to_string(91 + b), image);
    }
    for (int c = 1; c <= 224; ++c) {
        int x = 0, y = 0;
        ColorButtonPosition((c - 1) % 28, &x, &y);
        Image image(46, 90);
        art::DrawColorButton(image, screen, x, y, c);
        const DEFAULT_COLOR& dc = DefaultColors[c];
        out.Bmp8(std::to_string(100 + c), image, {(uint32_t(dc.red) << 16) | (dc.green << 8) | dc.blue});
    }

    for (int a = 0; a < art::kAnimals; ++a) {
        Image animal(140, 140);
        art::DrawAnimal(animal, a);
        out.Bmp24("Animal" + std::to_string(a), animal);
    }

    Image aboutFrame(324, 265);
    art::DrawAboutFrame(aboutFrame, panel);
    out.Bmp8("AboutTextFrame", aboutFrame);

    DrawWordPictures(out, screen, panel, aboutFrame);
    for (const std::string& language : languages) {
        plat::SetMessageCatalog(ReadCatalog(catalogDir + "/" + language + ".mo"));
        const std::string folder = dir + "/" + language;
        if (mkdir(folder.c_str(), 0755) != 0 && errno != EEXIST) throw std::runtime_error("cannot make " + folder);
        Writer translated{dir, list, language};
        DrawWordPictures(translated, screen, panel, aboutFrame);
    }
    plat::SetMessageCatalog(nullptr);

    Image icon(32, 32);
    art::DrawIcon(icon.Cr(), 32);
    art::WriteIcon(dir + "/TintorelIcon.ico", icon);
    list << "ICON TintorelIcon TintorelIcon.ico\n";
    art::WriteDesktopIcons(dir);
    Image cursor(32, 32);
    art::DrawCursorShape(cursor);
    art::WriteCursor(dir + "/EditCursor.cur", cursor, 0, 0);
    list << "CURSOR EditCursor EditCursor.cur\n";
    list.close();
    if (!list) throw std::runtime_error("cannot write the bitmap list");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc == 3) {
        std::fprintf(stderr, "usage: %s OUTPUT_DIR [CATALOG_DIR LANGUAGE...]\n", argv[0]);
        return 2;
    }
    try {
        Run(argv[1], argc > 2 ? argv[2] : "", std::vector<std::string>(argv + std::min(argc, 3), argv + argc));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", argv[0], e.what());
        return 1;
    }
    return 0;
}

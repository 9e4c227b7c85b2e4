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
#include "art/grounds.h"
#include "art/icon_files.h"
#include "art/pictures.h"
#include "art/words.h"
#include "common/dib_writer.h"
#include "common/lettering.h"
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

// Draws every picture, or those with words, at scale 1 and writes it.
void DrawPictures(Writer& out, bool wordsOnly) {
    art::ForgetWholeGrounds();
    for (const art::Picture& p : art::Pictures()) {
        if (wordsOnly && !p.words) continue;
        Image image(p.width, p.height);
        p.draw(image);
        if (p.bits == 24) out.Bmp24(p.name, image);
        else out.Bmp8(p.name, image, p.reserved);
    }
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
    art::SetTranslator(plat::TranslateIn);
    std::ofstream list(dir + "/bitmaps.list");
    Writer out{dir, list, ""};

    DrawPictures(out, false);
    for (const std::string& language : languages) {
        plat::SetMessageCatalog(ReadCatalog(catalogDir + "/" + language + ".mo"));
        const std::string folder = dir + "/" + language;
        if (mkdir(folder.c_str(), 0755) != 0 && errno != EEXIST) throw std::runtime_error("cannot make " + folder);
        Writer translated{dir, list, language};
        DrawPictures(translated, true);
    }
    plat::SetMessageCatalog(nullptr);

    Image icon(32, 32);
    art::DrawIcon(icon.Cr(), 32);
    art::WriteIcon(dir + "/TintorelIcon.ico", icon);
    list << "ICON TintorelIcon TintorelIcon.ico\n";
    art::WriteDesktopIcons(dir);
    Image cursor(32, 32);
    // The file holds one bit a pixel: drawn without shades.
    cairo_set_antialias(cursor.Cr(), CAIRO_ANTIALIAS_NONE);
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

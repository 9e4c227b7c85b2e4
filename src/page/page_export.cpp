#include "page/page_export.h"

#include <sys/stat.h>

#include "page/page_catalogue.h"
#include "page/page_file.h"
#include "page/page_picture.h"
#include "page/same_picture.h"
#include "platform/drawing/png_file.h"
#include "platform/system/message_catalog.h"
#include "platform/system/utf8.h"

namespace {

// Twice the page's size: crisp on a screen or a sheet.
constexpr int kPictureScale = 2;
// The title words of the ring's pages, as the title pictures letter them.
const char* const kTitleWords[PAGE_COUNT] = {"KITE", "DUCK", "EGG", "OWL", "OCTOPUS", "TULIP"};
// Far more pictures of one page in one day than anyone keeps.
constexpr int kMostOfADay = 999;

// The small letter of a capital of the Latin scripts the catalogues use.
char32_t Lower(char32_t c) {
    if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7)) return c + 0x20;
    const bool bOddCapitals = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
    if (c >= 0x100 && c <= 0x17F && (c % 2 == 1) == bOddCapitals && c != 0x130 && c != 0x138 && c != 0x149)
        return c + 1;
    return c;
}

// "DRACHEN" as "Drachen": the first letter stays a capital.
std::string AsTitle(std::string_view word) {
    std::string out;
    bool bFirst = true;
    for (size_t i = 0; i < word.size();) {
        const unsigned char lead = static_cast<unsigned char>(word[i]);
        const size_t n = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        char32_t c = n == 1 ? lead : lead & (0xFF >> (n + 1));
        for (size_t k = 1; k < n && i + k < word.size(); ++k) c = (c << 6) | (static_cast<unsigned char>(word[i + k]) & 0x3F);
        i += n;
        plat::AppendUtf8(out, bFirst ? c : Lower(c));
        bFirst = c == ' ';
    }
    return out;
}

bool FolderIsThere(const std::string& folder, std::string& problem) {
    struct stat st {};
    if (stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        problem = plat::FillIn(plat::Translate("cannot keep the pictures in %s: there is no such folder."), {folder});
        return false;
    }
    return true;
}

}  // namespace

std::string PictureTitle(int iPage) {
    const std::string word = plat::TranslateIn("page title", kTitleWords[iPage]);
    // A title is never a path: a slash in a translation is no folder.
    std::string title = AsTitle(plat::IsWholeUtf8(word) ? word : kTitleWords[iPage]);
    for (char& c : title)
        if (c == '/') c = '-';
    return title;
}

std::string PictureFileName(const std::string& title, const std::string& date, int n) {
    return title + " " + date + (n > 1 ? " " + std::to_string(n) : "") + ".png";
}

PICTURES_KEPT KeepColouredPages(const std::string& folder, const std::string& originals, const std::string& date) {
    PICTURES_KEPT kept;
    if (!FolderIsThere(folder, kept.problem)) return kept;
    for (int iPage = 0; iPage < PAGE_COUNT; ++iPage) {
        PAGE_PICTURE page;
        if (ReadPageFile(PageFiles[iPage], page) != PAGE_READ_WHOLE) continue;
        // A page that shows its original picture was only looked at.
        if (SamePicture(PageFiles[iPage], (originals + "/" + PageFiles[iPage]).c_str())) continue;
        const plat::Surface picture = PagePicture(page, kPictureScale);
        const std::string title = PictureTitle(iPage);
        plat::PngWritten result = plat::PngWritten::Exists;
        std::string path;
        for (int n = 1; n <= kMostOfADay && result == plat::PngWritten::Exists; ++n) {
            path = folder + "/" + PictureFileName(title, date, n);
            result = plat::WritePngFile(path, picture);
        }
        if (result != plat::PngWritten::Written) {
            kept.problem =
                plat::FillIn(plat::Translate("cannot keep the pictures in %s: the folder cannot be written to."), {folder});
            return kept;
        }
        kept.written.push_back(path);
    }
    return kept;
}

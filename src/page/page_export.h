#pragma once
// The pictures a parent keeps: each page of the ring that a child has
// coloured (it shows something other than its original) written as a PNG
// named after its title and the date, at twice the page's size; a page left
// as it came is left out, and a picture already kept is never written over.

#include <string>
#include <vector>

// The page's title as a file name takes it, in the language in force: "Kite".
std::string PictureTitle(int iPage);
// "Kite 2027-01-02.png", and from the second on "Kite 2027-01-02 2.png".
std::string PictureFileName(const std::string& title, const std::string& date, int n);

struct PICTURES_KEPT {
    std::vector<std::string> written;  // the files, in the ring's order
    std::string problem;               // what stopped it; "" when nothing did
};

// Writes the coloured pages of the working folder into folder, comparing each
// with the original of the same name in originals; date is "YYYY-MM-DD". The
// colour table must have been built (InitColorTable).
PICTURES_KEPT KeepColouredPages(const std::string& folder, const std::string& originals, const std::string& date);

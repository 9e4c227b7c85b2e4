/*
 * Holds the wording of the messages and the help as constant strings, with the values left open as
 * %s. Numbers are open as %s too, so they have to be given as text, in the order in which the
 * sentence names them. The groups follow a run of the tool: the command line, reading the picture,
 * the options, the page made, and writing it.
 */
#include "tools/tintorel_page/page_texts.h"

#include "platform/system/message_catalog.h"

namespace tpage::text {

using plat::Translatable;

// The adjoining literals join into one string, so the whole help is a single text to translate.
// The page size and the 13 pixels are written out here and do not follow the constants in the
// code; a change there needs a change here.
const char* const kHelp = Translatable(
    "Usage: tintorel-page [OPTION]... PICTURE PAGE.tpg\n"
    "\n"
    "Makes a colouring page for Tintorel 5 from a picture: a drawing, a\n"
    "colouring page that was scanned or photographed, a cartoon or clip art\n"
    "in flat colours, or an SVG drawing. Its lines become the page's lines,\n"
    "the areas between them regions to colour.\n"
    "\n"
    "PICTURE may be a PNG, JPEG, GIF, BMP, TIFF, WebP or SVG file.\n"
    "PAGE.tpg is the page to write; its name must end in .tpg.\n"
    "\n"
    "A page is 660 x 460 pixels. A picture of nearly those proportions fills\n"
    "it; one of others is scaled to fit, keeping its proportions, and centred,\n"
    "with plain paper at two sides, and where its lines run to its edge the\n"
    "edge becomes a line. Grey paper, uneven light and dust from a scanner are\n"
    "cleaned away; gaps in the lines up to 13 pixels of the page are closed.\n"
    "In a picture in colour the lines are where the colours meet, and its own\n"
    "dark outlines; a dark area becomes a region, not ink. In an SVG in colour\n"
    "every shape's outline is a line. A photograph is refused: it has no lines\n"
    "to colour in.\n"
    "\n"
    "Options:\n"
    "  -t, --title TEXT    the title shown under the page, in every language;\n"
    "                      CODE:TEXT gives it for one language (de:ELEFANT);\n"
    "                      kept in PAGE.title beside the page\n"
    "  -p, --preview FILE  write a PNG picture of the page too, each region\n"
    "                      tinted, to see the regions before a child does\n"
    "  -f, --force         replace PAGE.tpg and FILE if they already exist\n"
    "  -h, --help          show this help and stop\n"
    "  -V, --version       show the version and stop\n"
    "\n"
    "Example: tintorel-page --title ELEPHANT drawing.jpg kite.tpg\n");
// Not marked for translation: it holds nothing but the tool's name and the version.
const char* const kVersion = "tintorel-page %s\n";
const char* const kUnknownOption = Translatable("tintorel-page: there is no option %s (see tintorel-page --help)\n");
const char* const kWhatToGive = Translatable(
    "tintorel-page: give a picture and a page name, for example: tintorel-page drawing.jpg kite.tpg\n");
const char* const kTooMany = Translatable(
    "tintorel-page: give just one picture and one page name (%s is one too many)\n");

// PictureFile reports kNotFound for every failure to look at or open the file other than a lack of
// permission, so a path that leads through a plain file counts as not found too.
const char* const kNotFound = Translatable("tintorel-page: there is no file %s\n");
const char* const kNoPermissionToRead = Translatable("tintorel-page: %s may not be read (no permission)\n");
const char* const kIsAFolder = Translatable("tintorel-page: %s is a folder, not a picture\n");
// Matches ReadResult::kNotAFile, given for whatever is neither a folder nor a regular file.
const char* const kNotAFile =
    Translatable("tintorel-page: %s is not a picture file but a device, a pipe or a socket\n");
// The size can be exceeded while reading as well as before it, since a file may grow after it was
// opened.
const char* const kFileTooLarge = Translatable(
    "tintorel-page: the picture %s is too large: the file is over %s MB; "
    "make it smaller (a few thousand pixels across is plenty)\n");
const char* const kNotAPicture = Translatable(
    "tintorel-page: %s is not a picture (PNG, JPEG, GIF, BMP, TIFF, WebP or SVG are)\n");
// ReadResult::kDamaged also covers a read that fails on a file already open, not just bad picture
// data.
const char* const kDamaged = Translatable("tintorel-page: the picture %s is damaged or incomplete\n");
// Takes four values: the file, width, height and the limit in millions; the next text takes the
// file alone.
const char* const kTooManyPixels = Translatable(
    "tintorel-page: the picture %s is too large: %s x %s pixels, more than %s million; "
    "make it smaller (a few thousand pixels across is plenty)\n");
const char* const kTooLarge = Translatable(
    "tintorel-page: the picture %s is too large for this computer; "
    "make it smaller (a few thousand pixels across is plenty)\n");
// One text for two causes, time and the computer's means, so it names both.
const char* const kTooComplicated = Translatable(
    "tintorel-page: the drawing %s is too complicated: drawing it takes more than %s seconds, "
    "or more than this computer can spare; make it simpler, with fewer shapes and no large blurs\n");
// This and the next text answer the two outcomes of MakePage that give no page, Made::kNoLines and
// Made::kPhoto.
const char* const kNoLines = Translatable(
    "tintorel-page: %s has no dark lines to make a page from; draw with a black pen on white paper\n");
const char* const kPhoto = Translatable(
    "tintorel-page: %s looks like a photograph, which has no lines to colour in; "
    "draw over its outlines with a black pen on white paper and scan that\n");

const char* const kNeedsValue = Translatable("tintorel-page: the option %s needs a value (see tintorel-page --help)\n");
// The code comes first and the list of codes second; both are %s, so swapping them would go
// unnoticed by the compiler.
const char* const kNoLanguage = Translatable(
    "tintorel-page: Tintorel 5 has no language %s; give the title as TEXT for every language, "
    "or as CODE:TEXT with one of %s\n");
const char* const kTitleNotALine = Translatable("tintorel-page: the title %s is not one line of text\n");
const char* const kTitleTooLong = Translatable(
    "tintorel-page: the title %s is too long for the plate under the page; give at most %s letters\n");
const char* const kSamePreview = Translatable(
    "tintorel-page: the preview %s would take the page's place; give it another name, for example page.png\n");

// The count stands after a colon, so the sentence reads right for one region as for many.
const char* const kWritten = Translatable("tintorel-page: %s written; regions to colour: %s\n");
// Summary::smallest is a number of pixels, while this text wants two sides: 100 pixels, for
// example, would be about 10 x 10.
const char* const kWrittenTiny = Translatable(
    "tintorel-page: %s written; regions to colour: %s, of them tiny: %s (the smallest about %s x %s pixels), "
    "hard for a child to hit; draw with thicker lines, further apart\n");
// Goes with Summary::runsTogether, which is set when drawing the open gaps shut splits the largest
// region into two or more large parts. The page is still a page, so this is advice and not a
// refusal.
const char* const kRunsTogether = Translatable(
    "tintorel-page: in %s one region runs across most of the page through a gap in a line wider than %s pixels; "
    "draw over the gap and make the page again\n");

const char* const kMustEndInTpg = Translatable(
    "tintorel-page: the page name %s must end in .tpg, for example kite.tpg\n");
const char* const kExists = Translatable("tintorel-page: %s already exists; use --force to replace it\n");
// Kept apart from kExists because the user would look for the file the link names and find nothing
// there.
const char* const kDanglingLink = Translatable(
    "tintorel-page: %s is a link to a file that does not exist; remove the link, or use --force to replace it\n");
const char* const kNoFolder = Translatable("tintorel-page: %s cannot be written: its folder does not exist\n");
// WriteResult::kNoPermission stands for a read-only file system too.
const char* const kNoPermissionToWrite = Translatable(
    "tintorel-page: %s cannot be written: no permission to write there\n");
// WriteResult::kDiskFull includes a used-up quota, when the disk itself may have room.
const char* const kDiskFull = Translatable("tintorel-page: %s cannot be written: the disk is full\n");
// The text without a reason, fitting WriteResult::kFailed, which Problem gives for errors it does
// not list.
const char* const kCannotWrite = Translatable("tintorel-page: %s cannot be written\n");

}  // namespace tpage::text

#pragma once
// Every text the page tool shows, in one place, in English; they are shown
// translated through the catalogue of the language in force. Texts with %s
// take the file name (or the option) given in its place, and after it the
// numbers their comments name.

namespace tpage::text {

extern const char* const kHelp;     // %s: the version
extern const char* const kVersion;  // %s: the version
extern const char* const kUnknownOption;
extern const char* const kWhatToGive;
extern const char* const kTooMany;

extern const char* const kNotFound;
extern const char* const kNoPermissionToRead;
extern const char* const kIsAFolder;
extern const char* const kNotAFile;
extern const char* const kFileTooLarge;  // %s: the file, the most megabytes read
extern const char* const kNotAPicture;
extern const char* const kDamaged;
extern const char* const kTooManyPixels;   // %s: the file, its width, its height, the most millions of pixels read
extern const char* const kTooLarge;
extern const char* const kTooComplicated;  // %s: the file, the seconds it may take
extern const char* const kNoLines;
extern const char* const kPhoto;

extern const char* const kNeedsValue;
extern const char* const kNoLanguage;  // %s: the code given, the codes there are
extern const char* const kTitleNotALine;
extern const char* const kTitleTooLong;  // %s: the title, the most letters
extern const char* const kSamePreview;

extern const char* const kWritten;       // %s: the page, the number of regions
extern const char* const kWrittenTiny;   // %s: the page, the regions, the tiny ones, the smallest's width and height
extern const char* const kRunsTogether;  // %s: the page, the widest gap closed in pixels

extern const char* const kMustEndInTpg;
extern const char* const kExists;
extern const char* const kDanglingLink;
extern const char* const kNoFolder;
extern const char* const kNoPermissionToWrite;
extern const char* const kDiskFull;
extern const char* const kCannotWrite;

}  // namespace tpage::text

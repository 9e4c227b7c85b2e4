// tintorel-page: makes a Tintorel colouring page from a family's picture.
//   tintorel-page [--force] [--title TEXT]... [--preview FILE] PICTURE PAGE.tpg
// It speaks the language its environment asks for, as the program does.
// Exit status: 0 page written (told on stdout in one line), 1 the picture or
// the page had a problem (told on stderr), 2 the command was not understood.

#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/language.h"
#include "page/title_file.h"
#include "platform/system/message_catalog.h"
#include "tools/tintorel_page/gap_closer.h"
#include "tools/tintorel_page/page_file.h"
#include "tools/tintorel_page/page_maker.h"
#include "tools/tintorel_page/page_preview.h"
#include "tools/tintorel_page/page_summary.h"
#include "tools/tintorel_page/page_texts.h"
#include "tools/tintorel_page/page_writer.h"
#include "tools/tintorel_page/picture_limits.h"
#include "tools/tintorel_page/picture_reader.h"
#include "tools/tintorel_page/title_option.h"

namespace {

// The text in the language in force, the values in the places of its %s: taken
// as they are, never read as a format.
std::string Say(const char* text, std::initializer_list<std::string_view> values = {}) {
    // The lookup comes first, with the %s still in the text; filling in the values before it would
    // give Translate a different string for each file name.
    return plat::FillIn(plat::Translate(text), values);
}

// Hands back the status it was given, so that a caller can tell a problem and leave in one
// statement. The default 1 is for the picture or the page; mistakes in the command pass 2.
int Tell(const char* text, std::initializer_list<std::string_view> values, int status = 1) {
    std::fputs(Say(text, values).c_str(), stderr);
    return status;
}

// The picture is used for one case only: for kTooManyPixels the width and height told are those
// ReadPicture left in it, though the reading failed.
int TellReadProblem(tpage::ReadResult result, const std::string& input, const tpage::PagePicture& picture) {
    namespace text = tpage::text;
    switch (result) {
        case tpage::ReadResult::kNotFound: return Tell(text::kNotFound, {input});
        case tpage::ReadResult::kNoPermission: return Tell(text::kNoPermissionToRead, {input});
        case tpage::ReadResult::kIsFolder: return Tell(text::kIsAFolder, {input});
        case tpage::ReadResult::kNotAFile: return Tell(text::kNotAFile, {input});
        case tpage::ReadResult::kFileTooLarge:
            // Whole millions, the division dropping the rest: a limit of 2,500,000 would be told
            // as 2.
            return Tell(text::kFileTooLarge, {input, std::to_string(tpage::kMaxPictureFileBytes / 1'000'000)});
        case tpage::ReadResult::kNotAPicture: return Tell(text::kNotAPicture, {input});
        case tpage::ReadResult::kTooManyPixels:
            return Tell(text::kTooManyPixels, {input, std::to_string(picture.fileWidth),
                                               std::to_string(picture.fileHeight),
                                               std::to_string(tpage::kMaxPicturePixels / 1'000'000)});
        case tpage::ReadResult::kTooLarge: return Tell(text::kTooLarge, {input});
        case tpage::ReadResult::kTooComplicated:
            return Tell(text::kTooComplicated, {input, std::to_string(tpage::kMaxReadTime.count())});
        // Both leave the switch for the message below. main calls this only when the result is not
        // kRead, so in practice that message is for kDamaged.
        case tpage::ReadResult::kDamaged:
        case tpage::ReadResult::kRead: break;
    }
    return Tell(text::kDamaged, {input});
}

// Serves both the check for free space and the writing itself: kFree and kWritten print nothing
// and give 0, so main can go on exactly when the result is 0.
int TellWriteProblem(tpage::WriteResult result, const std::string& output) {
    namespace text = tpage::text;
    switch (result) {
        case tpage::WriteResult::kWritten:
        case tpage::WriteResult::kFree: return 0;
        case tpage::WriteResult::kExists: return Tell(text::kExists, {output});
        case tpage::WriteResult::kDanglingLink: return Tell(text::kDanglingLink, {output});
        case tpage::WriteResult::kNoFolder: return Tell(text::kNoFolder, {output});
        case tpage::WriteResult::kNoPermission: return Tell(text::kNoPermissionToWrite, {output});
        case tpage::WriteResult::kDiskFull: return Tell(text::kDiskFull, {output});
        case tpage::WriteResult::kFailed: break;
    }
    return Tell(text::kCannotWrite, {output});
}

int TellTitleProblem(tpage::TitleProblem problem, const std::string& value, const tpage::GivenTitle& title) {
    namespace text = tpage::text;
    switch (problem) {
        case tpage::TitleProblem::kNone: return 0;
        case tpage::TitleProblem::kNoLanguage: {
            std::string codes;
            // The comma goes before every code but the first, so de, en and fr become "de, en,
            // fr".
            for (const std::string& code : AvailableLanguages()) codes += (codes.empty() ? "" : ", ") + code;
            return Tell(text::kNoLanguage, {title.code, codes}, 2);
        }
        case tpage::TitleProblem::kTooLong:
            return Tell(text::kTitleTooLong, {value, std::to_string(tpage::kMostTitleLetters)}, 2);
        case tpage::TitleProblem::kNotALine: break;
    }
    return Tell(text::kTitleNotALine, {value}, 2);
}

// The title file goes with the page: the titles given, or none, so that a page
// never shows the title of the one it replaced.
tpage::WriteResult WriteTitle(const std::string& path, const std::vector<tpage::GivenTitle>& titles) {
    if (titles.empty()) {
        // A title file that was never there counts as success, since what matters is that none is
        // left beside the page.
        if (unlink(path.c_str()) == 0 || errno == ENOENT) return tpage::WriteResult::kWritten;
        return errno == EACCES || errno == EPERM || errno == EROFS ? tpage::WriteResult::kNoPermission
                                                                   : tpage::WriteResult::kFailed;
    }
    // One entry for each language: a later title replaces the text of an earlier one but keeps its
    // place. Titles en A, de B, en C end as en C, de B.
    std::vector<std::pair<std::string, std::string>> byLanguage;
    for (const tpage::GivenTitle& title : titles) {
        bool replaced = false;
        for (auto& entry : byLanguage)
            if (entry.first == title.code) entry.second = title.text, replaced = true;
        if (!replaced) byLanguage.emplace_back(title.code, title.text);
    }
    // Passes true where main passes force for the page, so a title file already there is replaced
    // even without --force. main's check for free names looks at the page and the preview only.
    std::string text = TitleFileText(byLanguage);
    return tpage::WritePage(path, std::vector<uint8_t>(text.begin(), text.end()), true);
}

// The result goes to stdout, but the warning about areas running together goes to stderr through
// Tell. The status Tell returns is dropped there, so a page with that warning still ends with 0.
void TellMade(const std::string& output, const tpage::Summary& summary) {
    namespace text = tpage::text;
    if (summary.tiny == 0) {
        std::fputs(Say(text::kWritten, {output, std::to_string(summary.regions)}).c_str(), stdout);
    } else {
        // The side of a square with the same area as the smallest region, rounded to the nearest
        // pixel: an area of 150 gives 12.2, told as 12. It fills two places in the text, as width
        // and height.
        std::string side = std::to_string(static_cast<int>(std::lround(std::sqrt(summary.smallest))));
        std::fputs(Say(text::kWrittenTiny, {output, std::to_string(summary.regions), std::to_string(summary.tiny),
                                            side, side})
                       .c_str(),
                   stdout);
    }
    if (summary.runsTogether)
        Tell(text::kRunsTogether, {output, std::to_string(static_cast<int>(tpage::kMostGapClosed))});
}

bool EndsInTpg(const std::string& name) {
    // Without a slash find_last_of gives npos, and adding 1 wraps it round to 0, so the whole name
    // is kept.
    std::string base = name.substr(name.find_last_of('/') + 1);
    // More than four letters are asked for, so a file called just ".tpg" is refused while "a.tpg"
    // passes. Case counts: "a.TPG" is refused.
    return base.size() > 4 && base.compare(base.size() - 4, 4, ".tpg") == 0;
}

}  // namespace

// Works in stages, each of which can end the run with its own status: read the command, check the
// names, read the picture, make the page, write the files, tell the result. No file is written or
// removed before the page has been made.
int main(int argc, char** argv) {
    // Must come before anything is told, because every message is translated into the language set
    // here.
    UseLanguage(LanguageFromEnvironment(std::getenv));
    bool force = false, optionsEnd = false;
    std::string input, output, preview;
    std::vector<tpage::GivenTitle> titles;
    for (int i = 1; i < argc; ++i) {
        // A copy that stays the option's own name: value moves i on to the next argument, and the
        // messages about a missing value still name the option.
        std::string arg = argv[i];
        // An option's value follows it, or "=" joins them.
        auto value = [&](const char* longName, const char* shortName, std::string& into) {
            // Gives 1 when the option was found with its value, 0 when arg is another option and
            // -1 when the value is missing. "--title=Cat" gives "Cat"; the short form takes its
            // value only from the next argument, so "-t=Cat" is not matched here.
            std::string name = longName;
            if (arg.compare(0, name.size() + 1, name + "=") == 0) {
                into = arg.substr(name.size() + 1);
                return 1;
            }
            if (arg != name && arg != shortName) return 0;
            if (i + 1 >= argc) return -1;
            // Takes the next argument whatever it looks like, so in "--title --force" the title is
            // "--force". Moving i also keeps the loop from reading the value again as a name.
            into = argv[++i];
            return 1;
        };
        std::string given;
        int found = 0;
        // After "--" every argument is a name, even one that starts with a dash, such as a picture
        // called "-cat.png". A second "--" is then a name too.
        if (!optionsEnd && arg == "--") {
            optionsEnd = true;
        } else if (!optionsEnd && (arg == "--force" || arg == "-f")) {
            force = true;
        } else if (!optionsEnd && (arg == "--help" || arg == "-h")) {
            // Ends the run as soon as it is met, so names need not be given; a mistake earlier on
            // the command line is still told first.
            std::fputs(Say(tpage::text::kHelp, {TINTOREL_VERSION}).c_str(), stdout);
            return 0;
        } else if (!optionsEnd && (arg == "--version" || arg == "-V")) {
            std::fputs(Say(tpage::text::kVersion, {TINTOREL_VERSION}).c_str(), stdout);
            return 0;
        } else if (!optionsEnd && (found = value("--title", "-t", given)) != 0) {
            if (found < 0) return Tell(tpage::text::kNeedsValue, {arg}, 2);
            tpage::GivenTitle title;
            tpage::TitleProblem problem = tpage::ReadTitle(given, AvailableLanguages(), title);
            if (problem != tpage::TitleProblem::kNone) return TellTitleProblem(problem, given, title);
            titles.push_back(title);
        } else if (!optionsEnd && (found = value("--preview", "-p", given)) != 0) {
            // An empty name is refused because an empty preview stands for "no preview wanted"
            // further down.
            if (found < 0 || given.empty()) return Tell(tpage::text::kNeedsValue, {arg}, 2);
            preview = given;
        } else if (!optionsEnd && arg.size() > 1 && arg[0] == '-') {
            // Comes after all the known options, so whatever still starts with a dash is unknown.
            // A lone "-" is too short for this test and is taken as a name.
            return Tell(tpage::text::kUnknownOption, {arg}, 2);
        } else if (input.empty()) {
            input = arg;
        } else if (output.empty()) {
            output = arg;
        } else {
            return Tell(tpage::text::kTooMany, {arg}, 2);
        }
    }
    if (input.empty() || output.empty()) {
        std::fputs(Say(tpage::text::kWhatToGive).c_str(), stderr);
        return 2;
    }
    if (!EndsInTpg(output)) return Tell(tpage::text::kMustEndInTpg, {output});
    const std::string titleFile = TitleFileName(output);
    // The preview is written last, so under either of these names it would replace the page or its
    // title file.
    if (!preview.empty() && (preview == output || preview == titleFile))
        return Tell(tpage::text::kSamePreview, {preview});
    // Asked before the picture is read, so that a name already taken is told without waiting for
    // the work. Only kFree lets the run go on; the writing below is given force as well.
    if (!force) {
        for (const std::string& path : {output, preview}) {
            if (path.empty()) continue;
            tpage::WriteResult space = tpage::PageSpace(path);
            if (space != tpage::WriteResult::kFree) return TellWriteProblem(space, path);
        }
    }

    tpage::PagePicture picture;
    tpage::ReadResult read = tpage::ReadPicture(input, picture);
    if (read != tpage::ReadResult::kRead) return TellReadProblem(read, input, picture);
    tpage::MadePage page = tpage::MakePage(picture);
    if (page.made == tpage::Made::kPhoto) return Tell(tpage::text::kPhoto, {input});
    if (page.made == tpage::Made::kNoLines) return Tell(tpage::text::kNoLines, {input});
    // The page, its title file and the preview are written in this order, and the first failure
    // ends the run. Files written before it stay: when the preview fails, the page and its titles
    // are already in place.
    if (int told = TellWriteProblem(tpage::WritePage(output, tpage::EncodePage(page.lines), force), output)) return told;
    if (int told = TellWriteProblem(WriteTitle(titleFile, titles), titleFile)) return told;
    if (!preview.empty()) {
        std::vector<uint8_t> png = tpage::PreviewPng(page.lines);
        // No bytes means that the preview could not be made, which is told as a failed write
        // instead of leaving an empty file.
        tpage::WriteResult written = png.empty() ? tpage::WriteResult::kFailed : tpage::WritePage(preview, png, force);
        if (int told = TellWriteProblem(written, preview)) return told;
    }
    // Reached only when every file asked for is written, so a line on stdout about the page means
    // that all of them are there.
    TellMade(output, tpage::Summarise(page.lines, page.openGaps, picture));
    return 0;
}

// tintorel-page: makes a Tintorel colouring page from a family's picture.
//   tintorel-page [--force] PICTURE PAGE.tpg
// It speaks the language its environment asks for, as the program does.
// Exit status: 0 page written, 1 the picture or the page had a problem (told on
// stderr), 2 the command was not understood.

#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <string_view>

#include "core/language.h"
#include "platform/system/message_catalog.h"
#include "tools/tintorel_page/line_art.h"
#include "tools/tintorel_page/page_file.h"
#include "tools/tintorel_page/page_texts.h"
#include "tools/tintorel_page/page_writer.h"
#include "tools/tintorel_page/picture_limits.h"
#include "tools/tintorel_page/picture_reader.h"

namespace {

// The text in the language in force, the values in the places of its %s: taken
// as they are, never read as a format.
std::string Say(const char* text, std::initializer_list<std::string_view> values = {}) {
    return plat::FillIn(plat::Translate(text), values);
}

int Tell(const char* text, std::initializer_list<std::string_view> values, int status = 1) {
    std::fputs(Say(text, values).c_str(), stderr);
    return status;
}

int TellReadProblem(tpage::ReadResult result, const std::string& input, const tpage::PagePicture& picture) {
    namespace text = tpage::text;
    switch (result) {
        case tpage::ReadResult::kNotFound: return Tell(text::kNotFound, {input});
        case tpage::ReadResult::kNoPermission: return Tell(text::kNoPermissionToRead, {input});
        case tpage::ReadResult::kIsFolder: return Tell(text::kIsAFolder, {input});
        case tpage::ReadResult::kNotAFile: return Tell(text::kNotAFile, {input});
        case tpage::ReadResult::kFileTooLarge:
            return Tell(text::kFileTooLarge, {input, std::to_string(tpage::kMaxPictureFileBytes / 1'000'000)});
        case tpage::ReadResult::kNotAPicture: return Tell(text::kNotAPicture, {input});
        case tpage::ReadResult::kTooManyPixels:
            return Tell(text::kTooManyPixels, {input, std::to_string(picture.fileWidth),
                                               std::to_string(picture.fileHeight),
                                               std::to_string(tpage::kMaxPicturePixels / 1'000'000)});
        case tpage::ReadResult::kTooLarge: return Tell(text::kTooLarge, {input});
        case tpage::ReadResult::kTooComplicated:
            return Tell(text::kTooComplicated, {input, std::to_string(tpage::kMaxReadTime.count())});
        case tpage::ReadResult::kDamaged:
        case tpage::ReadResult::kRead: break;
    }
    return Tell(text::kDamaged, {input});
}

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

bool EndsInTpg(const std::string& name) {
    std::string base = name.substr(name.find_last_of('/') + 1);
    return base.size() > 4 && base.compare(base.size() - 4, 4, ".tpg") == 0;
}

}  // namespace

int main(int argc, char** argv) {
    UseLanguage(LanguageFromEnvironment(std::getenv));
    bool force = false, optionsEnd = false;
    std::string input, output;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (!optionsEnd && arg == "--") {
            optionsEnd = true;
        } else if (!optionsEnd && (arg == "--force" || arg == "-f")) {
            force = true;
        } else if (!optionsEnd && (arg == "--help" || arg == "-h")) {
            std::fputs(Say(tpage::text::kHelp, {TINTOREL_VERSION}).c_str(), stdout);
            return 0;
        } else if (!optionsEnd && (arg == "--version" || arg == "-V")) {
            std::fputs(Say(tpage::text::kVersion, {TINTOREL_VERSION}).c_str(), stdout);
            return 0;
        } else if (!optionsEnd && arg.size() > 1 && arg[0] == '-') {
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
    if (!force) {
        tpage::WriteResult space = tpage::PageSpace(output);
        if (space != tpage::WriteResult::kFree) return TellWriteProblem(space, output);
    }

    tpage::PagePicture picture;
    tpage::ReadResult read = tpage::ReadPicture(input, picture);
    if (read != tpage::ReadResult::kRead) return TellReadProblem(read, input, picture);
    tpage::Tones tones = tpage::MeasureTones(picture);
    if (!tpage::LooksLikeDrawing(tones)) return Tell(tpage::text::kPhoto, {input});
    if (!tpage::HasLines(tones)) return Tell(tpage::text::kNoLines, {input});
    return TellWriteProblem(tpage::WritePage(output, tpage::EncodePage(tpage::TraceDrawing(picture)), force), output);
}

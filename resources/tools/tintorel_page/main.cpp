// tintorel-page: makes a Tintorel colouring page from a family's picture.
//   tintorel-page [--force] PICTURE PAGE.tpg
// It speaks the language its environment asks for, as the program does.
// Exit status: 0 page written, 1 the picture or the page had a problem (told on
// stderr), 2 the command was not understood.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/language.h"
#include "platform/system/message_catalog.h"
#include "tools/tintorel_page/line_art.h"
#include "tools/tintorel_page/page_file.h"
#include "tools/tintorel_page/page_texts.h"
#include "tools/tintorel_page/picture_reader.h"

namespace {

// The text in the language in force, the name in the place of its %s: taken
// as it is, never read as a format.
std::string Say(const char* text, const std::string& name = "") {
    return plat::FillIn(plat::Translate(text), {name});
}

int Tell(const char* text, const std::string& name, int status = 1) {
    std::fputs(Say(text, name).c_str(), stderr);
    return status;
}

const char* ReadProblem(tpage::ReadResult result) {
    switch (result) {
        case tpage::ReadResult::kNotFound: return tpage::text::kNotFound;
        case tpage::ReadResult::kNoPermission: return tpage::text::kNoPermissionToRead;
        case tpage::ReadResult::kIsFolder: return tpage::text::kIsAFolder;
        case tpage::ReadResult::kNotAPicture: return tpage::text::kNotAPicture;
        case tpage::ReadResult::kTooLarge: return tpage::text::kTooLarge;
        case tpage::ReadResult::kDamaged:
        case tpage::ReadResult::kRead: break;
    }
    return tpage::text::kDamaged;
}

const char* WriteProblem(int error) {
    switch (error) {
        case EEXIST: return tpage::text::kExists;
        case ENOENT:
        case ENOTDIR: return tpage::text::kNoFolder;
        case EACCES:
        case EPERM:
        case EROFS: return tpage::text::kNoPermissionToWrite;
        case ENOSPC:
        case EDQUOT: return tpage::text::kDiskFull;
        default: return tpage::text::kCannotWrite;
    }
}

bool WriteAll(int fd, const std::vector<uint8_t>& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = ENOSPC;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

// Without --force the page is created only if it is not there, so a page is
// never replaced by accident. With --force the new page is written beside the
// old one and then put in its place, so a failed write leaves the old page.
int WritePage(const std::string& output, const std::vector<uint8_t>& page, bool force) {
    std::string target = force ? output + ".XXXXXX" : output;
    int fd = -1;
    if (force) {
        fd = mkstemp(target.data());
        if (fd >= 0) {
            mode_t mask = umask(0);
            umask(mask);
            fchmod(fd, 0666 & ~mask);
        }
    } else {
        fd = open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    }
    if (fd < 0) return Tell(WriteProblem(errno), output);
    bool written = WriteAll(fd, page);
    int error = errno;
    if (close(fd) != 0 && written) {
        written = false;
        error = errno;
    }
    if (written && force && rename(target.c_str(), output.c_str()) != 0) {
        written = false;
        error = errno;
    }
    if (!written) {
        unlink(target.c_str());
        return Tell(WriteProblem(error), output);
    }
    return 0;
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
            std::fputs(Say(tpage::text::kHelp, TINTOREL_VERSION).c_str(), stdout);
            return 0;
        } else if (!optionsEnd && (arg == "--version" || arg == "-V")) {
            std::fputs(Say(tpage::text::kVersion, TINTOREL_VERSION).c_str(), stdout);
            return 0;
        } else if (!optionsEnd && arg.size() > 1 && arg[0] == '-') {
            return Tell(tpage::text::kUnknownOption, arg, 2);
        } else if (input.empty()) {
            input = arg;
        } else if (output.empty()) {
            output = arg;
        } else {
            return Tell(tpage::text::kTooMany, arg, 2);
        }
    }
    if (input.empty() || output.empty()) {
        std::fputs(Say(tpage::text::kWhatToGive).c_str(), stderr);
        return 2;
    }
    if (!EndsInTpg(output)) return Tell(tpage::text::kMustEndInTpg, output);
    if (!force && access(output.c_str(), F_OK) == 0) return Tell(tpage::text::kExists, output);

    tpage::PagePicture picture;
    tpage::ReadResult read = tpage::ReadPicture(input, picture);
    if (read != tpage::ReadResult::kRead) return Tell(ReadProblem(read), input);
    tpage::Tones tones = tpage::MeasureTones(picture);
    if (!tpage::LooksLikeDrawing(tones)) return Tell(tpage::text::kPhoto, input);
    if (!tpage::HasLines(tones)) return Tell(tpage::text::kNoLines, input);
    return WritePage(output, tpage::EncodePage(tpage::TraceDrawing(picture)), force);
}

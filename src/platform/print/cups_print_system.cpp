// CUPS: the destination list, the media default of a destination, and one
// job per device: created at the start of the document, the page encoded as
// PDF when it ends, and the document sent when the job ends.

#include "platform/print/cups_print_system.h"

#include <cups/cups.h>

#include <algorithm>
#include <chrono>
#include <memory>

#include "platform/print/paper.h"
#include "platform/print/pdf_page.h"

namespace plat {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kConnectMs = 5000;
// How often a waiting call comes back to the program, and how long one
// request may take in all before the job is given up.
constexpr double kPollSeconds = 0.1;
constexpr auto kRequestLimit = std::chrono::seconds(30);
// Looking up the destinations happens before the dialog is up, with nothing to
// keep the windows painted: a scheduler that does not answer soon counts as none.
constexpr auto kLookupLimit = std::chrono::seconds(8);
constexpr size_t kWriteChunk = 64 * 1024;

struct HttpDeleter {
    void operator()(http_t* http) const { httpClose(http); }
};
using HttpHandle = std::unique_ptr<http_t, HttpDeleter>;

// The connection's waits, turned into calls of the job's pump and a limit.
struct Waiting {
    const JobPump* pump = nullptr;
    Clock::time_point deadline;
};

int OnTimeout(http_t*, void* data) {
    auto* waiting = static_cast<Waiting*>(data);
    if (waiting->pump && *waiting->pump && !(*waiting->pump)()) return 0;
    return Clock::now() < waiting->deadline ? 1 : 0;
}

HttpHandle Connect(Waiting* waiting) {
    // The server is looked up afresh, so a changed CUPS_SERVER is seen.
    cupsSetServer(nullptr);
    HttpHandle http(httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, kConnectMs, nullptr));
    if (http) httpSetTimeout(http.get(), kPollSeconds, OnTimeout, waiting);
    return http;
}

class CupsPrintDevice final : public PrintDevice {
public:
    CupsPrintDevice(HttpHandle http, std::string name, const Paper& paper)
        : http_(std::move(http)), name_(std::move(name)), paper_(paper) {
        Arm(nullptr);
    }
    ~CupsPrintDevice() override { Abandon(); }

    int PageWidth() const override { return PrintableWidthPixels(paper_); }
    int PageHeight() const override { return PrintableHeightPixels(paper_); }

    bool StartDocument(const std::string& title, const JobPump& pump) override {
        Arm(pump);
        title_ = title;
        cups_option_t* options = nullptr;
        int nOptions = 0;
        // The page is made to the paper's size already: the scheduler must
        // neither turn nor shrink it.
        nOptions = cupsAddOption("orientation-requested", "3", nOptions, &options);
        nOptions = cupsAddOption("print-scaling", "none", nOptions, &options);
        jobId_ = cupsCreateJob(http_.get(), name_.c_str(), title_.c_str(), nOptions, options);
        cupsFreeOptions(nOptions, options);
        return jobId_ > 0;
    }

    bool StartPage() override { return jobId_ > 0; }

    bool EndPage(const Surface& page, const JobPump& pump) override {
        return jobId_ > 0 && EncodePdfPage(page, paper_, pdf_, pump);
    }

    bool EndDocument(const JobPump& pump) override {
        if (jobId_ <= 0) return false;
        Arm(pump);
        bool sent = Send(pump);
        if (!sent) Abandon();
        jobId_ = 0;
        return sent;
    }

    void Abandon() override {
        if (jobId_ <= 0) return;
        Arm(nullptr);
        cupsCancelJob2(http_.get(), name_.c_str(), jobId_, 0);
        jobId_ = 0;
    }

private:
    void Arm(const JobPump& pump) {
        pump_ = pump;
        waiting_.pump = &pump_;
        waiting_.deadline = Clock::now() + kRequestLimit;
        httpSetTimeout(http_.get(), kPollSeconds, OnTimeout, &waiting_);
    }

    bool Send(const JobPump& pump) {
        if (cupsStartDocument(http_.get(), name_.c_str(), jobId_, title_.c_str(), CUPS_FORMAT_PDF, 1) !=
            HTTP_STATUS_CONTINUE)
            return false;
        for (size_t offset = 0; offset < pdf_.size(); offset += kWriteChunk) {
            size_t n = std::min(kWriteChunk, pdf_.size() - offset);
            if (cupsWriteRequestData(http_.get(), reinterpret_cast<const char*>(pdf_.data() + offset), n) !=
                HTTP_STATUS_CONTINUE)
                return false;
            if (pump && !pump()) return false;
            waiting_.deadline = Clock::now() + kRequestLimit;
        }
        return cupsFinishDocument(http_.get(), name_.c_str()) <= IPP_STATUS_OK_CONFLICTING;
    }

    HttpHandle http_;
    std::string name_;
    std::string title_;
    Paper paper_;
    int jobId_ = 0;
    std::vector<uint8_t> pdf_;
    JobPump pump_;
    Waiting waiting_;
};

Paper MediaDefault(http_t* http, cups_dest_t* dest) {
    Paper paper = DefaultPaper();
    cups_dinfo_t* info = cupsCopyDestInfo(http, dest);
    if (!info) return paper;
    cups_size_t size{};
    if (cupsGetDestMediaDefault(http, dest, info, 0, &size) && size.width > 0 && size.length > 0 &&
        size.left + size.right < size.width && size.top + size.bottom < size.length)
        paper = {size.width, size.length, size.left, size.right, size.top, size.bottom};
    cupsFreeDestInfo(info);
    return paper;
}

}  // namespace

std::vector<PrintDestination> CupsPrintSystem::Destinations() {
    std::vector<PrintDestination> list;
    Waiting waiting{nullptr, Clock::now() + kLookupLimit};
    HttpHandle http = Connect(&waiting);
    if (!http) return list;
    cups_dest_t* dests = nullptr;
    int nDests = cupsGetDests2(http.get(), &dests);
    for (int i = 0; i < nDests; ++i)
        if (!dests[i].instance) list.push_back({dests[i].name, dests[i].is_default != 0});
    cupsFreeDests(nDests, dests);
    return list;
}

std::unique_ptr<PrintDevice> CupsPrintSystem::Open(const std::string& name) {
    Waiting waiting{nullptr, Clock::now() + kLookupLimit};
    HttpHandle http = Connect(&waiting);
    if (!http) return nullptr;
    cups_dest_t* dest = cupsGetNamedDest(http.get(), name.c_str(), nullptr);
    if (!dest) return nullptr;
    Paper paper = MediaDefault(http.get(), dest);
    cupsFreeDests(1, dest);
    return std::make_unique<CupsPrintDevice>(std::move(http), name, paper);
}

}  // namespace plat

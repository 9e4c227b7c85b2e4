// Printer device contexts: the page raster of one job and the order of its
// document and page steps. The device behind the context does the sending.

#include <algorithm>
#include <memory>
#include <new>
#include <vector>

#include "platform/print/print_system.h"
#include "platform/print/printing.h"

namespace plat {
namespace {

enum class Stage { Ready, Document, Page, PageDone, Ended };

struct PrinterJob {
    std::unique_ptr<PrintDevice> device;
    Surface page;
    Dc* dc = nullptr;
    AbortProc abortProc = nullptr;
    Stage stage = Stage::Ready;

    ~PrinterJob() {
        if (stage != Stage::Ready && stage != Stage::Ended) device->Abandon();
        DeleteDC(dc);
    }

    // The abort procedure, called by the device while it works.
    JobPump Pump() {
        return [this] { return abortProc ? abortProc(dc, 0) != 0 : true; };
    }
};

std::vector<std::unique_ptr<PrinterJob>>& Jobs() {
    static std::vector<std::unique_ptr<PrinterJob>> jobs;
    return jobs;
}

PrinterJob* Find(Dc* dc) {
    if (!dc) return nullptr;
    for (auto& job : Jobs())
        if (job->dc == dc) return job.get();
    return nullptr;
}

}  // namespace

Dc* CreatePrinterDC(std::unique_ptr<PrintDevice> device) {
    if (!device) return nullptr;
    auto job = std::make_unique<PrinterJob>();
    int width = std::max(device->PageWidth(), 0);
    int height = std::max(device->PageHeight(), 0);
    try {
        job->page = Surface(width, height, MakePixel(255, 255, 255));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    job->device = std::move(device);
    // The context draws on the job's own raster, which may be empty: a
    // destination without a printable area still gets a context, as it would
    // on any platform, and every drawing on it is clipped away.
    job->dc = CreateSurfaceDC(&job->page, job->page.Bounds());
    if (!job->dc) return nullptr;
    Dc* dc = job->dc;
    Jobs().push_back(std::move(job));
    return dc;
}

int SetAbortProc(Dc* dc, AbortProc proc) {
    PrinterJob* job = Find(dc);
    if (!job) return SP_ERROR;
    job->abortProc = proc;
    return 1;
}

int StartDoc(Dc* dc, const DocInfo* info) {
    PrinterJob* job = Find(dc);
    if (!job || !info || job->stage != Stage::Ready) return SP_ERROR;
    if (!job->device->StartDocument(info->lpszDocName ? info->lpszDocName : "", job->Pump())) return SP_ERROR;
    job->stage = Stage::Document;
    return 1;
}

int StartPage(Dc* dc) {
    PrinterJob* job = Find(dc);
    // One page per document: that is all a job of this program holds.
    if (!job || job->stage != Stage::Document) return SP_ERROR;
    if (!job->device->StartPage()) return SP_ERROR;
    job->page.Fill(job->page.Bounds(), MakePixel(255, 255, 255));
    job->stage = Stage::Page;
    return 1;
}

int EndPage(Dc* dc) {
    PrinterJob* job = Find(dc);
    if (!job || job->stage != Stage::Page) return SP_ERROR;
    if (!job->device->EndPage(job->page, job->Pump())) return SP_ERROR;
    job->stage = Stage::PageDone;
    return 1;
}

int EndDoc(Dc* dc) {
    PrinterJob* job = Find(dc);
    if (!job || job->stage != Stage::PageDone) return SP_ERROR;
    bool sent = job->device->EndDocument(job->Pump());
    // Sent or not, the device has finished with the job: a failed send has
    // already been given up by the device.
    job->stage = Stage::Ended;
    return sent ? 1 : SP_ERROR;
}

bool DeletePrinterDC(Dc* dc) {
    auto& jobs = Jobs();
    auto it = std::find_if(jobs.begin(), jobs.end(), [dc](const auto& job) { return dc && job->dc == dc; });
    if (it == jobs.end()) return false;
    jobs.erase(it);
    return true;
}

}  // namespace plat

#pragma once
// The machine's print system as the printer contexts see it: the destinations
// a job can go to, and one device per job that takes the page and sends it.
//
// The real system is CUPS. Tests install their own with SetPrintSystem, so
// that every step of a job can be made to fail without a scheduler.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/drawing/drawing.h"
#include "platform/drawing/surface.h"

namespace plat {

struct PrintDestination {
    std::string name;
    bool bDefault = false;
};

// Called while a job is being prepared and sent, so that the program keeps its
// windows alive; false asks the device to give the job up.
using JobPump = std::function<bool()>;

// One destination, opened for one job. The steps come in the order of the
// calls in printing.h; a device is told to abandon a job it has started but
// that is not ended.
class PrintDevice {
public:
    virtual ~PrintDevice() = default;
    // The printable area, in device pixels.
    virtual int PageWidth() const = 0;
    virtual int PageHeight() const = 0;
    virtual bool StartDocument(const std::string& name, const JobPump& pump) = 0;
    virtual bool StartPage() = 0;
    // The finished page, as many pixels as the printable area has.
    virtual bool EndPage(const Surface& page, const JobPump& pump) = 0;
    virtual bool EndDocument(const JobPump& pump) = 0;
    virtual void Abandon() = 0;
};

class PrintSystem {
public:
    virtual ~PrintSystem() = default;
    // A fresh look at the destinations; empty when there are none or the
    // system cannot be reached.
    virtual std::vector<PrintDestination> Destinations() = 0;
    // Null when the destination cannot be opened.
    virtual std::unique_ptr<PrintDevice> Open(const std::string& name) = 0;
};

// The printer context of a job on an opened device, as the print dialog makes
// it: a white raster of the device's page size. Null when there is no device or
// the raster cannot be had.
Dc* CreatePrinterDC(std::unique_ptr<PrintDevice> device);

// Null restores the machine's own print system. Returns the previous one.
PrintSystem* SetPrintSystem(PrintSystem* system);
PrintSystem& CurrentPrintSystem();

}  // namespace plat

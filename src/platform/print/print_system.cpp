/*
 * Hands out the installed print system, which it does not own, or else a CUPS one built on first
 * need.
 */
#include "platform/print/print_system.h"

#include "platform/print/cups_print_system.h"

namespace plat {
namespace {

PrintSystem* gInstalled = nullptr;

}  // namespace

PrintSystem* SetPrintSystem(PrintSystem* system) {
    PrintSystem* previous = gInstalled;
    gInstalled = system;
    return previous;
}

PrintSystem& CurrentPrintSystem() {
    if (gInstalled) return *gInstalled;
    static CupsPrintSystem cups;
    return cups;
}

}  // namespace plat

#pragma once
// The print system of the machine: the CUPS scheduler named by the usual
// client settings (CUPS_SERVER, the client configuration), reached with
// timeouts so that a scheduler that has gone away ends the job instead of
// hanging the program.

#include "platform/print/print_system.h"

namespace plat {

class CupsPrintSystem final : public PrintSystem {
public:
    std::vector<PrintDestination> Destinations() override;
    std::unique_ptr<PrintDevice> Open(const std::string& name) override;
};

}  // namespace plat

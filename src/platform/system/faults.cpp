/*
 * Keeps one mutable set of fault switches, shared by every caller.
 */
#include "platform/system/faults.h"

namespace plat {

Faults& InjectedFaults() {
    static Faults faults;
    return faults;
}

}  // namespace plat

#pragma once
// Makes sure that only one copy of the program runs. The name exists exactly
// while this copy runs; a later start asks this copy to come to the front.

#include <memory>

#include "platform/system/instance_lock.h"

class INSTANCE_GUARD {
public:
    INSTANCE_GUARD() = default;
    virtual ~INSTANCE_GUARD();

    // 1 when no other copy runs; 0 when one does (it has been asked to come
    // to the front).
    int CheckFirstInstance(const char* szMutexName);
    // Serves the requests of later copies; called while the program waits.
    void ServiceRequests();

    std::unique_ptr<plat::InstanceLock> hMutex;
};

extern INSTANCE_GUARD InstanceGuard;

// The name's fixed part: the same for every build, so all copies find it.
// The start script looks for the whole name ("TINTORELWIN5S" and this, then
// the user's id) to refuse a reset while a copy runs: change both together.
inline constexpr const char* kInstanceGuid = "-4f6b2a1e-93c7-4d58-b0e2-7a1c5d9e3f60";

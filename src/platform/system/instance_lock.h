#pragma once
// One system-wide name that exists exactly while a copy of the program runs.
//
// The name is an abstract-namespace Unix socket (the user id is added, so that
// users do not collide). The first copy binds it and listens; the name vanishes
// with the process. A later copy finds the name taken, connects, sends one
// fixed-size "come to the front" request and ends. The first copy accepts only
// peers of its own user id and a well-formed request; anything else is dropped.

#include <functional>
#include <string>

namespace plat {

class InstanceLock {
public:
    InstanceLock() = default;
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    enum class Result {
        First,         // the name is ours now
        AlreadyRunning // another copy holds it; it has been asked to come to the front
    };
    // Claims the name. Errors other than "taken" count as First, so a broken
    // socket layer never keeps the program from starting.
    Result Claim(const std::string& name);

    // Called from the event pump: accepts waiting requests and runs onFront for
    // each valid one. Never blocks for long.
    void Service(const std::function<void()>& onFront);

    bool Held() const { return fd_ >= 0; }
    void Release();

    // Tests that run the whole program side by side give each run a scope of
    // its own, added to every name, so that the runs do not see each other.
    static void SetTestScope(const std::string& scope);

private:
    int fd_ = -1;
};

}  // namespace plat

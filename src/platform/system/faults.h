#pragma once
// Failures that tests can ask the platform to produce, so that the program's
// failure paths run for real. Nothing in a normal run sets them.

namespace plat {

struct Faults {
    bool failSetTimer = false;
    bool failCreateWindow = false;
    bool failDisplayCreate = false;
    bool failDisplayCooperativeLevel = false;
    bool failDisplayMode = false;
    bool failDeleteBitmap = false;
};

Faults& InjectedFaults();

}  // namespace plat

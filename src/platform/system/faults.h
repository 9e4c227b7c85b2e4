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
    // The changes the file layer makes on the disk (each write, truncation,
    // rename, removal, new file or folder) that go through before all later
    // ones fail, as if the program had been killed there; -1: no end. With
    // tearStoppedWrite the first write refused still puts down the first
    // half of its bytes, as a write cut off by a power loss does.
    int diskChangesLeft = -1;
    bool tearStoppedWrite = false;
};

Faults& InjectedFaults();

}  // namespace plat

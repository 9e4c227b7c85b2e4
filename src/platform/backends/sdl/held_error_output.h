#pragma once
// What a library writes on the standard error while it starts, held back:
// written out once it has found what it looked for, dropped when it has not,
// so that the program's own line about it is the one a parent sees.

namespace plat {

class HeldErrorOutput {
public:
    // From now on the standard error goes to a file of its own.
    HeldErrorOutput();
    // Releases it as Release(true) would, if nobody has.
    ~HeldErrorOutput();
    HeldErrorOutput(const HeldErrorOutput&) = delete;
    HeldErrorOutput& operator=(const HeldErrorOutput&) = delete;

    // The standard error is itself again; what was held is written to it
    // when bWrite, else dropped.
    void Release(bool bWrite);
    // The program is about to end with a line of its own: the standard error
    // is itself again for it, and the held output is dropped. Safe in a
    // signal handler; nothing when nothing is held.
    static void GiveBackForLastWords();

private:
    int held_ = -1;      // the file that took the output
    int original_ = -1;  // the standard error as it was
};

}  // namespace plat

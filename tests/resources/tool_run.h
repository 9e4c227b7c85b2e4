#pragma once
// A command-line tool run as its own process in a folder, held to a limit on
// its data (heap and private mappings: address space alone is no measure, since
// the SVG library's threads reserve far more than they use), ended by the
// caller if it has not ended by itself in time, and measured: how long it took
// and the largest resident set of it and its children.

#include <sys/resource.h>

#include <string>
#include <vector>

struct TOOL_RUN {
    bool bEndedItself = false;
    int nStatus = -1;        // its exit status, -1 when it ended otherwise
    double dSeconds = 0;
    long nPeakKB = 0;
    std::string szErr;       // what it wrote on standard error
};

// Runs tool with args in dir; env holds NAME=value entries added to this
// process's environment. Standard input and output are /dev/null.
TOOL_RUN RunTool(const std::string& tool, const std::string& dir, const std::vector<std::string>& args,
                 rlim_t memoryBytes, int seconds, const std::vector<std::string>& env = {});

#pragma once
// The program's own folder for what it keeps between runs that is neither a
// page nor a setting: the copies that writes in place keep while they run.

#include <string>

// $XDG_STATE_HOME/tintorel5, or ~/.local/state/tintorel5 when that is unset,
// empty or not an absolute path; "" without either.
std::string StateFolderPath(const char* szStateHome, const char* szHome);

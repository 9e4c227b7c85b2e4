/*
 * Builds the path from its arguments alone, neither reading the environment nor creating the
 * folder.
 */
#include "core/state_folder.h"

std::string StateFolderPath(const char* szStateHome, const char* szHome) {
    if (szStateHome && szStateHome[0] == '/') return std::string(szStateHome) + "/tintorel5";
    if (szHome && szHome[0] != '\0') return std::string(szHome) + "/.local/state/tintorel5";
    return "";
}

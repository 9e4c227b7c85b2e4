#pragma once
// tintorel5 --export FOLDER: the coloured pages of the folder of pages (or of
// the child --child names) kept as pictures in FOLDER, with one line for each
// picture on standard output, or what stopped it on standard error, in the
// language in force. No display is needed.

// Whether the command line asks for it; then *pszFolder is the folder and
// the other arguments, which the settings read, are left in argv.
bool AsksToKeepPictures(int& argc, char** argv, const char** pszFolder);
// Returns the exit status: 0, or 1 when a picture could not be written.
int KeepPictures(const char* szFolder);

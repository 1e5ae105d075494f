#pragma once

#include <string>
#include <vector>

namespace orlivo::host {

// The process's command-line arguments in UTF-8, without the program path. On Windows they are
// read from the UTF-16 command line (an argument that does not convert becomes empty); elsewhere
// argv is taken as it is.
std::vector<std::string> commandLineArguments(int argc, char** argv);

#ifdef _WIN32
// One UTF-16 argument in UTF-8; empty when it does not convert.
std::string utf8FromWide(const wchar_t* text);
#endif

}  // namespace orlivo::host

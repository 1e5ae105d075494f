#pragma once

#include <string>
#include <vector>

namespace orlivo {

// The process's command-line arguments in UTF-8, the program path first. On Windows argv holds
// them in the ANSI code page, so they are read again from the UTF-16 command line (an argument
// that does not convert becomes empty); elsewhere argv is taken byte for byte.
std::vector<std::string> utf8Arguments(int argc, char** argv);

// The same without the program path: what the host hands the application.
std::vector<std::string> commandLineArguments(int argc, char** argv);

}  // namespace orlivo

#pragma once

#include <string>
#include <vector>

namespace orlivo {

// Runs the application: creates the context, the window and the event loop. `arguments` are the
// command-line arguments in UTF-8 without the program path. Returns the process exit code.
int runApplication(int& argc, char** argv, const std::vector<std::string>& arguments);

}  // namespace orlivo

// The Orlivo executable: owns the process and hands control to the application library.
#include <string>
#include <vector>

#include "app/ui/application.h"

int main(int argc, char** argv) {
  std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  return orlivo::runApplication(argc, argv, arguments);
}

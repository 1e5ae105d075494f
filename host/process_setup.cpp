#include "host/process_setup.h"

#ifdef _WIN32
#include <io.h>
#include <objbase.h>
#include <windows.h>

#include <cstdio>
#include <iostream>
#endif

namespace orlivo::host {

#ifdef _WIN32

namespace {

// A program of the Windows subsystem starts with no standard output unless its parent redirected
// it: such a stream stays as it is, the others are joined to the console.
void writeToConsole(FILE* stream) {
  const int descriptor = _fileno(stream);
  if (descriptor >= 0 && _get_osfhandle(descriptor) >= 0) {
    return;
  }
  FILE* unused = nullptr;
  freopen_s(&unused, "CONOUT$", "w", stream);
}

void attachConsole() {
  if (AttachConsole(ATTACH_PARENT_PROCESS) || (IsDebuggerPresent() && AllocConsole())) {
    writeToConsole(stdout);
    writeToConsole(stderr);
    std::ios::sync_with_stdio();
  }
}

}  // namespace

ProcessSetup::ProcessSetup() {
  attachConsole();
  _comInitialised = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
}

ProcessSetup::~ProcessSetup() {
  if (_comInitialised) {
    CoUninitialize();
  }
}

#else

ProcessSetup::ProcessSetup() = default;
ProcessSetup::~ProcessSetup() = default;

#endif

}  // namespace orlivo::host

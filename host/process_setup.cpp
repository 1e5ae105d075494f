#include "host/process_setup.h"

#ifdef _WIN32
#include <objbase.h>
#include <windows.h>

#include <cstdio>
#include <iostream>
#endif

namespace orlivo::host {

#ifdef _WIN32

namespace {

void attachConsole() {
  if (!AttachConsole(ATTACH_PARENT_PROCESS) && IsDebuggerPresent()) {
    if (AllocConsole()) {
      FILE* unused = nullptr;
      freopen_s(&unused, "CONOUT$", "w", stdout);
      freopen_s(&unused, "CONOUT$", "w", stderr);
      std::ios::sync_with_stdio();
    }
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

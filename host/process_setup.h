#pragma once

namespace orlivo::host {

// What the Windows process needs around the application's run, for the life of the object:
// diagnostic lines reach the console the program was started from (under a debugger without
// one, a new console), and the thread is a single-threaded COM apartment until the end.
// Elsewhere there is nothing to do.
class ProcessSetup {
 public:
  ProcessSetup();
  ~ProcessSetup();  // NOLINT(performance-trivially-destructible): not trivial on Windows
  ProcessSetup(const ProcessSetup&) = delete;
  ProcessSetup& operator=(const ProcessSetup&) = delete;

  // True when this object initialised COM for the thread (and so uninitialises it).
  bool comInitialised() const { return _comInitialised; }

 private:
  bool _comInitialised = false;
};

}  // namespace orlivo::host

#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace orlivo {

// The part of the system a diagnostic line comes from. The application turns each into a
// logging category of its own, so a user can switch one module's detail on without the rest.
enum class LogModule { kPlatform, kStore, kProtocol, kDevice, kModel, kLink, kPresets, kUi };

// How much a line matters. Debug lines are the running commentary of a transfer (a line per chunk
// or per frame); info lines mark the steps of a session; warnings and errors report input or
// states that were rejected or went wrong.
enum class LogSeverity { kDebug, kInfo, kWarning, kError };

// Where lines go in a running application (the UI routes them into its logging categories).
class LogSink {
 public:
  virtual ~LogSink() = default;
  // True when a line of this module and severity would be shown; hot paths skip formatting
  // otherwise.
  virtual bool enabled(LogModule module, LogSeverity severity) const = 0;
  virtual void write(LogModule module, LogSeverity severity, std::string_view line) = 0;
};

// The diagnostic console. Every line carries its module and severity. Lines are handed to the
// sink, if one is set, and kept in memory while capturing (tests use that to check what was
// logged, whatever the sink would show).
class Log {
 public:
  void write(LogModule module, LogSeverity severity, std::string_view line);

  // True when a line of this module and severity goes anywhere.
  bool enabled(LogModule module, LogSeverity severity) const {
    return _capturing || (_sink != nullptr && _sink->enabled(module, severity));
  }

  // The sink must outlive its use; nullptr removes it.
  void setSink(LogSink* sink) { _sink = sink; }

  void startCapture() {
    _capturing = true;
    _captured.clear();
  }
  // The text of every line written since startCapture, in order.
  const std::vector<std::string>& captured() const { return _captured; }
  // True when any captured line contains the text.
  bool capturedContains(std::string_view text) const;

 private:
  bool _capturing = false;
  std::vector<std::string> _captured;
  LogSink* _sink = nullptr;
};

// The lines of one module, written to one Log. Classes that log keep one, made from the Log they
// are given.
class Logger {
 public:
  Logger(Log& log, LogModule module) : _log(&log), _module(module) {}

  void debug(std::string_view line) const { _log->write(_module, LogSeverity::kDebug, line); }
  void info(std::string_view line) const { _log->write(_module, LogSeverity::kInfo, line); }
  void warning(std::string_view line) const { _log->write(_module, LogSeverity::kWarning, line); }
  void error(std::string_view line) const { _log->write(_module, LogSeverity::kError, line); }

  // Writes the debug line made by makeLine, formatting it only when it goes anywhere: some
  // lines are written for every chunk received or every move of a drag.
  template <class MakeLine>
  void debugLazily(MakeLine&& makeLine) const {
    if (_log->enabled(_module, LogSeverity::kDebug)) {
      debug(makeLine());
    }
  }

 private:
  Log* _log;
  LogModule _module;
};

}  // namespace orlivo

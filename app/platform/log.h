#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace orlivo {

// The diagnostic console. Lines go to standard error when echo is on (the application turns it
// on) and are kept in memory while capturing (tests use that to check what was logged).
class Log {
 public:
  static Log& instance();

  void write(std::string_view line);

  void setEcho(bool on) { _echo = on; }
  void startCapture() {
    _capturing = true;
    _captured.clear();
  }
  const std::vector<std::string>& captured() const { return _captured; }
  // True when any captured line contains the text.
  // True when a written line goes anywhere; hot paths skip formatting otherwise.
  bool active() const { return _echo || _capturing || static_cast<bool>(_sink); }
  bool capturedContains(std::string_view text) const;
  // Every line is also handed to the sink, if one is set (the UI mirrors lines into Qt's log).
  void setSink(std::function<void(std::string_view)> sink) { _sink = std::move(sink); }

 private:
  bool _echo = false;
  bool _capturing = false;
  std::vector<std::string> _captured;
  std::function<void(std::string_view)> _sink;
};

// Shorthand for Log::instance().write(line).
void logLine(std::string_view line);

}  // namespace orlivo

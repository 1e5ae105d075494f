#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/platform/bytes.h"
#include "app/platform/status.h"
#include "app/store/data_center.h"
#include "simulator/processor_settings.h"

namespace orlivo {

// What the message handlers work on: the processor's memory and settings, whether the current
// connection gave the right password, and the ways the processor answers (frames to the
// application, its memory file, its diagnostic lines). A value: copying a processor copies it.
class ProcessorContext {
 public:
  using Output = std::function<void(const Bytes& frame)>;
  using LogSink = std::function<void(const std::string& line)>;

  // Loads the memory file named in the settings when there is one.
  ProcessorContext(ProcessorSettings settings, LogSink logSink);

  DataCenter& memory() { return _memory; }
  const DataCenter& memory() const { return _memory; }
  ProcessorSettings& settings() { return _settings; }
  const ProcessorSettings& settings() const { return _settings; }

  bool authenticated() const { return _authenticated; }
  void setAuthenticated(bool authenticated) { _authenticated = authenticated; }
  // Slice indexes taken since start, in arrival order.
  const std::vector<int>& importedSlices() const { return _importedSlices; }
  void recordImportedSlice(int slice) { _importedSlices.push_back(slice); }

  void setOutput(Output output) { _output = std::move(output); }
  void send(const Bytes& frame) const;
  // The parameter dump of the memory as it is now.
  void sendDump() const;
  void log(const std::string& line) const;

  // Rewrites the memory file, when the processor keeps one, after a change worth keeping.
  void keepMemory() const;
  Status saveMemoryFile() const;
  Status loadMemoryFile();

  // Inputs missing from the availability masks are absent in every mode, whatever was stored
  // or imported: the processor reports what its hardware has.
  void markAbsentInputs();

 private:
  void openMemoryFile();

  ProcessorSettings _settings;
  LogSink _log;
  Output _output;
  DataCenter _memory;
  bool _authenticated = false;
  // False when the memory file could not be read: it is then left as it is, never overwritten.
  bool _keepsMemory = false;
  std::vector<int> _importedSlices;
};

}  // namespace orlivo

#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/platform/byte_reader.h"
#include "app/platform/bytes.h"
#include "app/platform/status.h"
#include "app/store/data_center.h"
#include "simulator/processor_context.h"
#include "simulator/processor_settings.h"

namespace orlivo {

// The processor's side of the protocol, for demonstrations and end-to-end tests. It keeps six
// stored modes, a live mode (the one playing) and the device-wide values; it asks for its
// password, answers with its self-description and parameter dump, applies every parameter
// message to the live mode, stores on WRITE, switches modes, takes import slices and resets to
// factory defaults. Bytes arrive in any chunking through receive(); whole frames leave through
// the output callback. This class cuts frames and hands each message to the handler of its
// family.
class VirtualProcessor {
 public:
  using Output = ProcessorContext::Output;
  using LogSink = ProcessorContext::LogSink;

  // Loads the memory file named in the settings when there is one. A file that cannot be read
  // is reported, left as it is and never written over.
  explicit VirtualProcessor(ProcessorSettings settings = {}, LogSink logSink = nullptr);

  void setOutput(Output output) { _context.setOutput(std::move(output)); }

  // Bytes written by the application, in arrival order; frames may span calls.
  void receive(ByteView bytes);
  // The link went down: the next connection starts unauthenticated with an empty buffer.
  void connectionLost();

  // Stored modes (`modes`), the live mode (`activeMode`, playing `activeModeIndex`) and the
  // device-wide values.
  const DataCenter& memory() const { return _context.memory(); }
  DataCenter& memory() { return _context.memory(); }
  const ProcessorSettings& settings() const { return _context.settings(); }
  bool authenticated() const { return _context.authenticated(); }
  bool checkPassword(std::uint32_t candidate) const {
    return candidate == _context.settings().password;
  }
  // Slice indexes taken since start, in arrival order.
  const std::vector<int>& importedSlices() const { return _context.importedSlices(); }

  // Writes / reads the memory file (password, modes, live mode and device-wide values).
  Status saveState() const { return _context.saveMemoryFile(); }
  Status loadState() { return _context.loadMemoryFile(); }

 private:
  void takeFrames();
  // Each returns the bytes the frame at the head of `rest` takes, or 0 while it is incomplete.
  std::size_t takeV1Frame(ByteView rest);
  std::size_t takeV2Frame(ByteView rest);
  void handleV1(int code, ByteView payload);
  void handleV2(ByteView payload);
  Status applyParameter(int code, ByteReader& in);

  ProcessorContext _context;
  Bytes _buffer;
};

}  // namespace orlivo

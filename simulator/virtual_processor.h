#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/platform/byte_reader.h"
#include "app/platform/bytes.h"
#include "app/platform/status.h"
#include "app/store/data_center.h"
#include "simulator/processor_settings.h"

namespace orlivo {

// The processor's side of the protocol, for demonstrations and end-to-end tests. It keeps six
// stored modes, a live mode (the one playing) and the device-wide values; it asks for its
// password, answers with its self-description and parameter dump, applies every parameter
// message to the live mode, stores on WRITE, switches modes, takes import slices and resets to
// factory defaults. Bytes arrive in any chunking through receive(); whole frames leave through
// the output callback.
class VirtualProcessor {
 public:
  using Output = std::function<void(const Bytes& frame)>;
  using LogSink = std::function<void(const std::string& line)>;

  // Loads the memory file named in the settings when there is one.
  explicit VirtualProcessor(ProcessorSettings settings = {}, LogSink logSink = nullptr);

  void setOutput(Output output) { _output = std::move(output); }

  // Bytes written by the application, in arrival order; frames may span calls.
  void receive(ByteView bytes);
  // The link went down: the next connection starts unauthenticated with an empty buffer.
  void connectionLost();

  // Stored modes (`modes`), the live mode (`activeMode`, playing `activeModeIndex`) and the
  // device-wide values.
  const DataCenter& memory() const { return _memory; }
  DataCenter& memory() { return _memory; }
  const ProcessorSettings& settings() const { return _settings; }
  bool authenticated() const { return _authenticated; }
  bool checkPassword(std::uint32_t candidate) const { return candidate == _settings.password; }
  // Slice indexes taken since start, in arrival order.
  const std::vector<int>& importedSlices() const { return _importedSlices; }

  // Writes / reads the memory file (password, modes, live mode and device-wide values).
  Status saveState() const;
  Status loadState();

 private:
  void takeFrames();
  void handleV1(int code, ByteView payload);
  void handleV2(ByteView payload);
  Status applyParameter(int code, ByteReader& in);
  Status applyOutputMessage(int code, ByteReader& in);
  Status applyEqualizerChannel(int code, ByteReader& in);
  Status applyBand(int code, ByteReader& in);
  Status applyMix(ByteReader& in);
  void setBandGain(int channel, int band, int gain);
  void onInit();
  void onAuthenticate(ByteReader& in);
  void onImportSlice(ByteView payload);
  void switchMode(int mode);
  void factoryReset();
  void sendReply(int status);
  void sendIdentity();
  void sendDump();
  void send(const Bytes& frame);
  void log(const std::string& line) const;
  void persist() const;
  void markAbsentInputs();

  ProcessorSettings _settings;
  LogSink _log;
  Output _output;
  DataCenter _memory;
  Bytes _buffer;
  bool _authenticated = false;
  std::vector<int> _importedSlices;
};

}  // namespace orlivo

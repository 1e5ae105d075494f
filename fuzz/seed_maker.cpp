// Writes the seed corpora of the fuzz targets from the real encoders: a processor session with
// its parameter dump (both protocol versions), preset files of both versions, plug-in event
// sequences and the frames the application sends. Usage: fuzz_seed_maker CORPUS_DIR
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "app/platform/app_context.h"
#include "app/platform/byte_writer.h"
#include "app/platform/manual_scheduler.h"
#include "app/presets/preset_codec.h"
#include "app/protocol/device_messages.h"
#include "app/protocol/import_message.h"
#include "app/protocol/message.h"
#include "app/protocol/message_center.h"
#include "app/protocol/outgoing_catalogue.h"
#include "app/store/data_center.h"
#include "app/store/device_state.h"
#include "fuzz/channel_value_codec.h"
#include "simulator/virtual_processor.h"
#include "tests/support/the.h"

namespace fs = std::filesystem;
using namespace orlivo;

namespace {

// Creates the parent folders first, because an ofstream does not, so an empty CORPUS_DIR is
// enough. An existing seed is replaced, and binary mode keeps a 0x0A byte from growing into two
// bytes on Windows.
void write(const fs::path& file, const Bytes& bytes) {
  fs::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

// The first byte of a receive-path seed steers the chunking; 0x13 gives mixed chunk sizes.
Bytes steered(const Bytes& stream) {
  // The property checks read this byte too: bit 0 of 0x13 is set, so the message center run ends
  // with the link going down, and bit 7 is clear, so the virtual processor run uses protocol
  // version 2.
  Bytes out{0x13};
  out.insert(out.end(), stream.begin(), stream.end());
  return out;
}

// Records what the simulator sends in reply to the two opening messages. They are built with the
// scope of the shared message center, so main sets up the context before calling this.
Bytes processorSession(int protocolVersion) {
  ProcessorSettings settings;
  settings.protocolVersion = protocolVersion;
  VirtualProcessor processor(settings);
  Bytes stream;
  // Set before the first receive so that replies to the init message are captured too. The lambda
  // refers to the local stream, so the processor must not outlive this call.
  processor.setOutput(
      [&](const Bytes& frame) { stream.insert(stream.end(), frame.begin(), frame.end()); });
  processor.receive(InitMessage().build(the<MessageCenter>().scope()));
  processor.receive(
      AuthenticateMessage(ProcessorSettings::kDefaultPassword).build(the<MessageCenter>().scope()));
  return stream;
}

// Fills several modes and fields so the seed carries more than factory data: negative numbers,
// 255, an ASCII name, a six-byte UTF-8 name, and a savedModes mask with bits 0 to 5 set.
DataCenter tunedStore() {
  DataCenter store;
  store.modes[1].eqBands[3][12] = EqualizerModel{1, -325, 1250, 45};
  store.modes[2].crossOvers[0] = CrossOverModel{80, -24, 3000, -12};
  store.modes[4].highLevelInputs[2].phase = 1;
  store.modes[4].highLevelRoutes[2][0] = 100;
  store.modes[5].mixSources[3] = 255;
  store.modes[5].frequencyMix = {1, 255, 255};
  store.inputNames[0] = "Front L";
  store.outputNames[2] = "\xE4\xBD\x8E\xE9\x9F\xB3";  // two CJK characters
  store.savedModes = 0x3F;
  store.source = 2;
  return store;
}

// A version 5 file: the version 6 one without the mix-slot areas of each block.
Bytes asVersion5(const Bytes& v6) {
  Bytes out(v6.begin(), v6.begin() + PresetCodec::kHeaderSize);
  // Relabels the copied header, because the shorter blocks below no longer match version 6.
  out[5] = 5;
  for (int block = 0; block < kModeCount; ++block) {
    auto start = v6.begin() + PresetCodec::kHeaderSize +
                 static_cast<std::ptrdiff_t>(block * PresetCodec::kBlockSizeV6);
    // Each block drops its six bytes 3498 to 3503 and keeps 3498 + 10 = 3508. The start is counted
    // in version 6 block sizes because it indexes the source, not the output.
    out.insert(out.end(), start, start + 3498);
    out.insert(out.end(), start + 3504, start + 3514);
  }
  out.insert(out.end(), v6.end() - PresetCodec::kTailSize, v6.end());
  return out;
}

ChannelValue event(ChannelMap map) { return ChannelValue(std::move(map)); }

Bytes eventSequence(const std::vector<ChannelValue>& events) {
  ByteWriter out;
  for (const ChannelValue& e : events) {
    fuzz::encodeChannelValue(e, out);
    out.u8(11);  // write a frame now and then, let 11 ms pass
  }
  return out.take();
}

// Spells a notified value as a list of ints from 0 to 255; the cast makes each element an integer.
// The manufacturer data in main stays a Bytes value, so the connection seed holds both forms.
ChannelList asIntegers(const Bytes& bytes) {
  ChannelList list;
  for (std::uint8_t b : bytes) {
    list.emplace_back(static_cast<int>(b));
  }
  return list;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: fuzz_seed_maker CORPUS_DIR\n";
    return 2;
  }
  fs::path root = argv[1];
  AppContext context;
  context.emplace<Scheduler, ManualScheduler>();

  Bytes v2 = processorSession(2);
  Bytes v1 = processorSession(1);
  write(root / "message_center/session_v2", steered(v2));
  write(root / "message_center/session_v1", steered(v1));

  Bytes factory = PresetCodec::encode(DataCenter());
  Bytes tuned = PresetCodec::encode(tunedStore());
  write(root / "preset_reader/factory.tuner", factory);
  write(root / "preset_reader/tuned.tuner", tuned);
  write(root / "preset_reader/tuned_v5.tuner", asVersion5(tuned));

  const std::string device = "AA:BB:CC:DD:EE:FF";
  const std::string service = "0000ae00-0000-1000-8000-00805f9b34fb";
  const std::string notify = "0000ae02-0000-1000-8000-00805f9b34fb";
  // The notified value is the head of the recorded session, so that stream must hold at least
  // seven bytes.
  Bytes reply(v2.begin(), v2.begin() + 7);
  std::vector<ChannelValue> connection = {
      event({{"type", "ScanResult"},
             {"name", "DSP Simulator"},
             {"deviceId", device},
             {"manufacturerData", Bytes{1, 2}},
             {"rssi", -60}}),
      event({{"type", "ConnectionState"}, {"deviceId", device}, {"state", "connected"}}),
      event({{"ServiceState", "discovered"},
             {"deviceId", device},
             {"services", ChannelList{ChannelValue(service)}}}),
      event({{"type", "Notifiable"}, {"characteristic", notify}, {"state", "ready"}}),
      event({{"deviceId", device},
             {"characteristicValue",
              ChannelMap{{"characteristic", notify}, {"value", asIntegers(reply)}}}}),
      event({{"mtuConfig", 185}}),
      event({{"type", "ConnectionState"}, {"deviceId", device}, {"state", "disconnected"}}),
  };
  write(root / "channel_router/connection", eventSequence(connection));
  // Each event is also written alone, as event_0 to event_6, so a run can start from one that
  // arrives without the connection steps before it.
  for (std::size_t i = 0; i < connection.size(); ++i) {
    write(root / ("channel_router/event_" + std::to_string(i)), eventSequence({connection[i]}));
  }

  Bytes appFrames = InitMessage().build(the<MessageCenter>().scope());
  Bytes login =
      AuthenticateMessage(ProcessorSettings::kDefaultPassword).build(the<MessageCenter>().scope());
  appFrames.insert(appFrames.end(), login.begin(), login.end());
  const MessageAddress address = addressForEveryMessage();
  for (const std::string& name : outgoingMessageNames()) {
    std::string error;
    Bytes frame = makeOutgoingMessage(name, address, error)->build(the<MessageCenter>().scope());
    appFrames.insert(appFrames.end(), frame.begin(), frame.end());
  }
  write(root / "virtual_processor/session", steered(appFrames));
  // Starts from the login alone, without the init frame, then adds the slices in rising order from
  // 0.
  Bytes import = login;
  for (int slice = 0; slice < ImportMessage::kSliceCount; ++slice) {
    Bytes frame = ImportMessage(slice).build(the<MessageCenter>().scope());
    import.insert(import.end(), frame.begin(), frame.end());
  }
  write(root / "virtual_processor/import", steered(import));
  std::cout << "seeds written to " << root << "\n";
  return 0;
}

#include "simulator/virtual_processor.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/platform/byte_writer.h"
#include "simulator/processor_layout.h"

namespace orlivo {

namespace {

constexpr int kReplyCode = 0xF6;
constexpr int kDeviceCode = 0x09;
constexpr int kReserveNamesCode = 0xFE;
constexpr int kAckV2Code = 0x01;
constexpr int kImportCode = 0x02;
constexpr int kReserveNameBytes = 20;
constexpr int kModelBytes = 10;
constexpr int kFirmwareBytes = 16;
constexpr int kDeviceSliceFirst = 6;
constexpr int kLastSlice = 7;

enum ReplyStatus { kPasswordRight = 0, kPasswordNeeded = 1, kPasswordWrong = 2 };

// Memory file: magic, format number, then the processor's memory in its own layouts.
constexpr std::uint32_t kStateMagic = 0x4F565031;  // "OVP1"
constexpr int kStateVersion = 2;                   // mode blocks always in the full layout

bool inRange(int value, int count) { return value >= 0 && value < count; }

// Text with one character per byte, cut or zero-padded to width.
void writeByteText(ByteWriter& out, const std::string& text, std::size_t width) {
  std::size_t n = std::min(text.size(), width);
  out.bytes(ByteView(reinterpret_cast<const std::uint8_t*>(text.data()), n)).zeros(width - n);
}

}  // namespace

VirtualProcessor::VirtualProcessor(ProcessorSettings settings, LogSink logSink)
    : _settings(std::move(settings)), _log(std::move(logSink)) {
  _memory.masks = _settings.masks;
  _memory.eqBandCount = _settings.eqBandCount;
  for (int o = 0; o < kOutputCount; ++o) {
    _memory.eqValidNumbers[o] = _settings.eqValidNumbers[o / 2];
  }
  if (!_settings.stateFile.empty() && std::filesystem::exists(_settings.stateFile)) {
    Status loaded = loadState();
    if (!loaded.ok()) {
      log("simulator: memory file not used: " + loaded.describe());
    }
  }
  markAbsentInputs();
}

void VirtualProcessor::log(const std::string& line) const {
  if (_log) {
    _log(line);
  }
}

void VirtualProcessor::markAbsentInputs() {
  // Inputs missing from the availability masks are reported as absent in every mode.
  auto mark = [this](ModeModel& mode) {
    const int maskOfGroup[] = {_memory.masks[0], _memory.masks[2], _memory.masks[3],
                               _memory.masks[4]};
    for (int group = 0; group < kRouteGroupCount; ++group) {
      std::span<InputModel> inputs = mode.inputs(group);
      for (std::size_t r = 0; r < inputs.size(); ++r) {
        if (((maskOfGroup[group] >> r) & 1) == 0) {
          inputs[r].unavailable = 1;
          mode.routes(group)[r].fill(0);
        }
      }
    }
  };
  for (ModeModel& mode : _memory.modes) {
    mark(mode);
  }
  mark(_memory.activeMode);
}

void VirtualProcessor::receive(ByteView bytes) {
  _buffer.insert(_buffer.end(), bytes.begin(), bytes.end());
  takeFrames();
}

void VirtualProcessor::connectionLost() {
  _buffer.clear();
  _authenticated = false;
}

void VirtualProcessor::takeFrames() {
  std::size_t pos = 0;
  while (pos < _buffer.size()) {
    ByteView rest(_buffer.data() + pos, _buffer.size() - pos);
    if (rest[0] == ProcessorLayout::kAppStart) {
      if (rest.size() < 4 || rest.size() < static_cast<std::size_t>(rest[2]) + 4) {
        break;
      }
      std::size_t n = rest[2];
      ByteView payload = rest.subspan(3, n);
      if (ProcessorLayout::checksum(payload) != rest[n + 3]) {
        log("simulator: checksum error, frame dropped");
      } else {
        handleV1(rest[1], payload);
      }
      pos += n + 4;
    } else if (rest[0] == ProcessorLayout::kV2Start) {
      if (rest.size() < 4) {
        break;
      }
      std::size_t bodyLength = static_cast<std::size_t>(rest[1]) << 8 | rest[2];
      if (ProcessorLayout::checksum(rest.first(3)) != rest[3] || bodyLength < 2) {
        log("simulator: bad v2 header, resynchronising");
        pos += 1;
        continue;
      }
      if (rest.size() < bodyLength + 4) {
        break;
      }
      ByteView payload = rest.subspan(4, bodyLength - 1);
      if (ProcessorLayout::checksum(payload) != rest[bodyLength + 3]) {
        log("simulator: v2 checksum error, frame dropped");
      } else {
        handleV2(payload);
      }
      pos += bodyLength + 4;
    } else {
      pos += 1;  // noise: look for the next start byte
    }
  }
  _buffer.erase(_buffer.begin(), _buffer.begin() + static_cast<std::ptrdiff_t>(pos));
}

void VirtualProcessor::handleV1(int code, ByteView payload) {
  ByteReader in(payload);
  if (code == 0xF7) {
    onInit();
    return;
  }
  if (code == 0xF0) {
    onAuthenticate(in);
    return;
  }
  if (!_authenticated) {
    log("simulator: message " + std::to_string(code) + " ignored before authentication");
    return;
  }
  Status status = applyParameter(code, in);
  if (!status.ok()) {
    log("simulator: message " + std::to_string(code) + " rejected: " + status.describe());
  }
}

void VirtualProcessor::handleV2(ByteView payload) {
  int code = payload.empty() ? -1 : payload[0];
  if (code != kImportCode || !_authenticated) {
    log("simulator: v2 message " + std::to_string(code) + " ignored");
    return;
  }
  onImportSlice(payload);
}

void VirtualProcessor::onInit() {
  // Every connection starts with the password question.
  _authenticated = false;
  sendReply(kPasswordNeeded);
}

void VirtualProcessor::onAuthenticate(ByteReader& in) {
  in.u8("marker");
  std::uint32_t candidate = in.u32("password");
  if (!in.ok() || !checkPassword(candidate)) {
    log("simulator: wrong password");
    sendReply(kPasswordWrong);
    return;
  }
  _authenticated = true;
  // The processor plays its stored current mode when a connection starts.
  _memory.activeMode = _memory.modes[_memory.activeModeIndex];
  sendReply(kPasswordRight);
  sendIdentity();
  sendDump();
}

Status VirtualProcessor::applyParameter(int code, ByteReader& in) {
  ModeModel& live = _memory.activeMode;
  if ((code >= 0x10 && code <= 0x3F) || code == 0x51) {
    return applyOutputMessage(code, in);
  }
  if ((code >= 0x40 && code <= 0x4F) || (code >= 0x70 && code <= 0x8F)) {
    return applyEqualizerChannel(code, in);
  }
  if (code >= 0xE0 && code <= 0xE2) {
    return applyBand(code, in);
  }
  switch (code) {
    case 0x01: {
      int mode = in.u8("mode");
      if (in.ok() && !inRange(mode, kModeCount)) {
        in.fail("mode out of range");
      }
      if (in.ok()) {
        switchMode(mode);
      }
      break;
    }
    case 0x03: {
      int channel = in.u8("channel");
      int muted = in.u8("mute");
      if (in.ok() && !inRange(channel, kOutputCount)) {
        in.fail("channel out of range");
      }
      if (in.ok()) {
        _memory.mutes[channel] = muted;
      }
      break;
    }
    case 0x05: {
      int source = in.u8("source");
      if (in.ok()) {
        _memory.source = source;
      }
      break;
    }
    case 0x07: {
      int master = in.s8("master level");
      if (in.ok()) {
        live.masterVolume = master;
      }
      break;
    }
    case 0x0D:
      return applyMix(in);
    case 0x0E: {
      int flags = in.u8("gate flags");
      std::array<NoiseModel, kNoiseGateCount> gates = live.noiseGates;
      for (int g = 0; g < kNoiseGateCount; ++g) {
        gates[g].on = (flags >> g) & 1;
        gates[g].standby = ((flags >> (3 + g)) & 1) != 0;
        gates[g].value = in.s8("gate threshold");
        gates[g].time = in.s8("gate time");
      }
      if (in.ok()) {
        live.noiseGates = gates;
      }
      break;
    }
    case 0x0F:
      factoryReset();
      break;
    case 0xF1: {
      std::uint32_t password = in.u32("new password");
      if (in.ok()) {
        _settings.password = password;
        log("simulator: password changed");
        persist();
      }
      break;
    }
    case 0xF2: {
      std::array<int, 3> mix{};
      for (int& v : mix) {
        v = in.u8("frequency mix");
      }
      if (in.ok()) {
        live.frequencyMix = mix;
      }
      break;
    }
    case 0xF3: {
      int slot = in.u8("slot");
      if (in.ok() && !inRange(slot, kModeCount)) {
        in.fail("slot out of range");
      }
      if (in.ok()) {
        _memory.saveModeTo(slot);
        _memory.savedModes |= 1 << slot;
        persist();
      }
      break;
    }
    case 0xF4: {
      int kind = in.u8("kind");
      int index = in.u8("index");
      std::string name = in.utf8Name(kNameBytes, "name");
      if (in.ok() && (!inRange(index, kOutputCount) || kind > 1)) {
        in.fail("name address out of range");
      }
      if (in.ok()) {
        (kind == 0 ? _memory.inputNames : _memory.outputNames)[index] = name;
        persist();
      }
      break;
    }
    case 0xF5: {
      int on = in.u8("Bluetooth slave");
      if (in.ok()) {
        _memory.bluetoothSlave = on != 0;
      }
      break;
    }
    case 0xF8: {
      std::array<int, kMixSlotCount> sources{};
      for (int& s : sources) {
        s = in.u8("mix source");
      }
      if (in.ok()) {
        live.mixSources = sources;
      }
      break;
    }
    case 0xFA:
    case 0xFB:
    case 0xFC: {
      int checked = in.u8("reserve flag");
      if (in.ok()) {
        _memory.reserveFlags[code - 0xFA] = checked != 0;
      }
      break;
    }
    case 0xFD:
      break;  // the answer to a band-mask question; this processor never asks
    default:
      in.fail("unknown message code");
  }
  return Status::fromReader(in);
}

Status VirtualProcessor::applyOutputMessage(int code, ByteReader& in) {
  ModeModel& live = _memory.activeMode;
  if (code == 0x51) {
    int channel = in.u8("channel");
    CrossOverModel c;
    c.highFrequency = in.u16("high-pass corner");
    c.highSlope = in.s8("high-pass slope");
    c.lowFrequency = in.u16("low-pass corner");
    c.lowSlope = in.s8("low-pass slope");
    if (in.ok() && !inRange(channel, kOutputCount)) {
      in.fail("channel out of range");
    }
    if (in.ok()) {
      live.crossOvers[channel] = c;
    }
    return Status::fromReader(in);
  }
  int channel = code & 0x0F;
  switch (code & 0xF0) {
    case 0x10: {
      int steps = in.s8("output level");
      if (in.ok()) {
        live.outputVolumes[channel] = steps * 25;
      }
      break;
    }
    case 0x20: {
      int delay = in.u16("delay");
      if (in.ok()) {
        live.delays[channel] = delay;
      }
      break;
    }
    default: {
      int phase = in.u8("phase");
      if (in.ok()) {
        live.phases[channel] = phase;
      }
    }
  }
  return Status::fromReader(in);
}

Status VirtualProcessor::applyEqualizerChannel(int code, ByteReader& in) {
  int channel = code & 0x0F;
  std::array<EqualizerModel, kBandCount> bands = _memory.activeMode.eqBands[channel];
  for (EqualizerModel& band : bands) {
    switch (code & 0xF0) {
      case 0x40:
        band.gain = in.s16("band gain");
        break;
      case 0x70:
        band.qValue = in.u8("band Q");
        break;
      default:
        band.frequency = in.u16("band frequency");
    }
  }
  std::uint64_t mask = std::uint64_t{in.u8("band mask")} << 32;
  mask |= in.u32("band mask");
  if (in.ok()) {
    for (int i = 0; i < kBandCount; ++i) {
      bands[i].active = static_cast<int>((mask >> i) & 1u);
    }
    _memory.activeMode.eqBands[channel] = bands;
  }
  return Status::fromReader(in);
}

Status VirtualProcessor::applyBand(int code, ByteReader& in) {
  int channel = in.u8("channel");
  int band = in.u8("band");
  int value = code == 0xE0 ? in.s16("gain") : code == 0xE1 ? in.u8("Q") : in.u16("frequency");
  if (in.ok() && (!inRange(channel, kOutputCount) || !inRange(band, kBandCount))) {
    in.fail("band address out of range");
  }
  if (!in.ok()) {
    return Status::fromReader(in);
  }
  EqualizerModel& target = _memory.activeMode.eqBands[channel][band];
  if (code == 0xE1) {
    target.qValue = value;
  } else if (code == 0xE2) {
    target.frequency = value;
  } else {
    setBandGain(channel, band, value);
  }
  return Status::success();
}

void VirtualProcessor::setBandGain(int channel, int band, int gain) {
  // A single-band gain carries no band mask: a band is in use while its gain is not 0, as far
  // as the output's band limit allows.
  auto& bands = _memory.activeMode.eqBands[channel];
  bands[band].gain = gain;
  if (gain == 0) {
    bands[band].active = 0;
    return;
  }
  int inUse = 0;
  for (const EqualizerModel& b : bands) {
    inUse += b.active == 1 ? 1 : 0;
  }
  if (inUse < _memory.eqValidNumbers[channel]) {
    bands[band].active = 1;
  }
}

Status VirtualProcessor::applyMix(ByteReader& in) {
  int group = in.u8("group");
  int input = in.u8("input");
  int output = in.u8("output");
  int routeByte = in.u8("route");
  if (!in.ok()) {
    return Status::fromReader(in);
  }
  // Mix slots travel as further digital inputs numbered from 2.
  if (group == kDigitalGroup && input >= kDigitalInputCount) {
    group = kMixGroup;
    input -= kDigitalInputCount;
  }
  if (!inRange(group, kMixGroup) && group != kMixGroup) {
    return Status::failure("route group out of range");
  }
  if (!inRange(input, inputCountOfGroup(group)) || !inRange(output, kOutputCount)) {
    return Status::failure("route address out of range");
  }
  _memory.activeMode.routes(group)[input][output] = routeByte & 0x7F;
  _memory.activeMode.inputs(group)[input].phase = (routeByte & 0x80) != 0 ? 1 : 0;
  return Status::success();
}

void VirtualProcessor::onImportSlice(ByteView payload) {
  // After the code byte, a mode slice is laid out like a dump mode block (whose number byte is
  // the slice number); a device slice carries the device-wide values.
  ByteReader in(payload, 1);
  int slice = in.u8("slice");
  if (!in.ok() || slice > kLastSlice) {
    log("simulator: import slice rejected");
    return;
  }
  DataCenter scratch = _memory;
  if (slice < kDeviceSliceFirst) {
    in = ByteReader(payload, 1);
    ProcessorLayout::readModeBlock(in, scratch.modes[slice], _settings.protocolVersion);
  } else {
    ProcessorLayout::readDeviceValues(in, scratch);
  }
  if (!in.ok()) {
    log("simulator: import slice " + std::to_string(slice) +
        " rejected: " + Status::fromReader(in).describe());
    return;
  }
  _memory = std::move(scratch);
  if (slice == _memory.activeModeIndex) {
    _memory.activeMode = _memory.modes[slice];
  }
  _importedSlices.push_back(slice);
  persist();
  send(ProcessorLayout::v2Frame(Bytes{kAckV2Code, static_cast<std::uint8_t>(slice)}));
}

void VirtualProcessor::switchMode(int mode) {
  _memory.selectMode(mode, true);
  persist();
}

void VirtualProcessor::factoryReset() {
  _memory.reset();
  _memory.savedModes = 0x01;
  markAbsentInputs();
  persist();
  sendDump();
}

void VirtualProcessor::sendReply(int status) {
  send(ProcessorLayout::deviceFrame(kReplyCode, Bytes{static_cast<std::uint8_t>(status), 0, 0}));
}

void VirtualProcessor::sendIdentity() {
  ByteWriter device;
  device.u8(_settings.protocolVersion).zeros(2);
  writeByteText(device, _settings.model, kModelBytes);
  writeByteText(device, _settings.firmware, kFirmwareBytes);
  device.zeros(35);
  send(ProcessorLayout::deviceFrame(kDeviceCode, device.data()));

  ByteWriter names;
  for (const std::string& name : _settings.reserveButtonNames) {
    names.nameField(name, kReserveNameBytes);
  }
  send(ProcessorLayout::deviceFrame(kReserveNamesCode, names.data()));
}

void VirtualProcessor::sendDump() {
  send(ProcessorLayout::v2Frame(ProcessorLayout::dumpPayload(_memory, _settings)));
}

void VirtualProcessor::send(const Bytes& frame) {
  if (_output) {
    _output(frame);
  }
}

void VirtualProcessor::persist() const {
  if (_settings.stateFile.empty()) {
    return;
  }
  Status saved = saveState();
  if (!saved.ok()) {
    log("simulator: memory not kept: " + saved.describe());
  }
}

Status VirtualProcessor::saveState() const {
  ByteWriter out;
  out.u32(kStateMagic).u8(kStateVersion).u32(_settings.password).u8(_memory.activeModeIndex);
  for (int m : _memory.mutes) {
    out.u8(m);
  }
  for (bool f : _memory.reserveFlags) {
    out.u8(f ? 1 : 0);
  }
  for (int k = 0; k < kModeCount; ++k) {
    ProcessorLayout::writeModeBlock(out, _memory.modes[k], k, kStateVersion);
  }
  ProcessorLayout::writeModeBlock(out, _memory.activeMode, _memory.activeModeIndex, kStateVersion);
  ProcessorLayout::writeDeviceValues(out, _memory);

  // Written beside the target and renamed over it, so a failed write never loses the old file.
  const std::string temporary = _settings.stateFile + ".tmp";
  {
    std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
    if (!file) {
      return Status::failure("cannot write " + temporary);
    }
    file.write(reinterpret_cast<const char*>(out.data().data()),
               static_cast<std::streamsize>(out.size()));
    if (!file) {
      return Status::failure("write failed");
    }
  }
  std::error_code error;
  std::filesystem::rename(temporary, _settings.stateFile, error);
  return error ? Status::failure("cannot replace the memory file: " + error.message())
               : Status::success();
}

Status VirtualProcessor::loadState() {
  std::ifstream file(_settings.stateFile, std::ios::binary);
  if (!file) {
    return Status::failure("cannot open the memory file");
  }
  Bytes bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  ByteReader in(bytes);
  DataCenter scratch = _memory;
  if (in.u32("magic") != kStateMagic || in.u8("format") != kStateVersion) {
    return Status::failure("not a memory file of this simulator");
  }
  std::uint32_t password = in.u32("password");
  int active = in.u8("active mode");
  for (int& m : scratch.mutes) {
    m = in.u8("mute");
  }
  for (bool& f : scratch.reserveFlags) {
    f = in.u8("reserve flag") != 0;
  }
  for (ModeModel& mode : scratch.modes) {
    ProcessorLayout::readModeBlock(in, mode, kStateVersion);
  }
  ProcessorLayout::readModeBlock(in, scratch.activeMode, kStateVersion);
  ProcessorLayout::readDeviceValues(in, scratch);
  if (in.ok() && !inRange(active, kModeCount)) {
    in.fail("active mode out of range");
  }
  if (!in.ok()) {
    return Status::fromReader(in);
  }
  scratch.activeModeIndex = active;
  _memory = std::move(scratch);
  _settings.password = password;
  return Status::success();
}

}  // namespace orlivo

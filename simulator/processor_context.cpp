/*
 * Sets up the processor's memory and links it to its file and its output. Construction runs in a
 * fixed order: values from the settings, then the memory file, then the marking of absent inputs.
 * One flag, set only when the file was loaded or did not exist yet, decides whether later changes
 * are written back.
 */
#include "simulator/processor_context.h"

#include <filesystem>
#include <system_error>

#include "app/platform/native_text.h"
#include "simulator/processor_codes.h"
#include "simulator/processor_layout.h"
#include "simulator/processor_memory_file.h"

namespace orlivo {

namespace codes = processor_codes;

ProcessorContext::ProcessorContext(ProcessorSettings settings, LogSink logSink)
    : _settings(std::move(settings)), _log(std::move(logSink)) {
  _memory.masks = _settings.masks;
  _memory.eqBandCount = _settings.eqBandCount;
  for (int o = 0; o < kOutputCount; ++o) {
    // Outputs share a limit in pairs: 0 and 1 take entry 0, 2 and 3 take entry 1.
    _memory.eqValidNumbers[o] = _settings.eqValidNumbers[o / 2];
  }
  openMemoryFile();
  // Must follow the load, which can bring in modes with routes for inputs the masks lack.
  markAbsentInputs();
}

void ProcessorContext::openMemoryFile() {
  const std::string& path = _settings.stateFile;
  if (path.empty()) {
    return;
  }
  std::error_code error;
  // A missing file is no error here: nothing is loaded, and the first keepMemory() writes it.
  const bool present = std::filesystem::exists(pathFromUtf8(path), error);
  std::string problem;
  if (error) {
    problem = error.message();
  } else if (present) {
    Status loaded = loadMemoryFile();
    problem = loaded.ok() ? "" : loaded.describe();
  }
  if (!problem.empty()) {
    log("simulator: memory file " + path + " not used (" + problem +
        "); it is left as it is and this run keeps no memory");
    return;
  }
  _keepsMemory = true;
}

void ProcessorContext::send(const Bytes& frame) const {
  if (_output) {
    _output(frame);
  }
}

void ProcessorContext::sendDump() const {
  send(ProcessorLayout::v2Frame(ProcessorLayout::dumpPayload(_memory, _settings)));
}

void ProcessorContext::log(const std::string& line) const {
  if (_log) {
    _log(line);
  }
}

void ProcessorContext::keepMemory() const {
  if (!_keepsMemory) {
    return;
  }
  Status saved = saveMemoryFile();
  if (!saved.ok()) {
    // A failed save is only logged; the caller is not told.
    log("simulator: memory not kept: " + saved.describe());
  }
}

Status ProcessorContext::saveMemoryFile() const {
  return ProcessorMemoryFile::save(_settings.stateFile, _memory, _settings.password);
}

Status ProcessorContext::loadMemoryFile() {
  return ProcessorMemoryFile::load(_settings.stateFile, _memory, _settings.password);
}

void ProcessorContext::markAbsentInputs() {
  // Listed in route group order, which differs from the dump's mask order: the output mask, number
  // 1 there, has no group.
  const std::array<int, kRouteGroupCount> maskOfGroup = {
      _memory.masks[codes::kHighLevelMask], _memory.masks[codes::kLowLevelMask],
      _memory.masks[codes::kDigitalMask], _memory.masks[codes::kMixSlotMask]};
  auto mark = [&maskOfGroup](ModeModel& mode) {
    for (int group = 0; group < kRouteGroupCount; ++group) {
      std::span<InputModel> inputs = mode.inputs(group);
      for (std::size_t r = 0; r < inputs.size(); ++r) {
        // With mask 0b0101, inputs 0 and 2 keep what they had; input 1 is marked absent and its
        // routes are zeroed.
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
  // The live mode is held apart from the stored ones, so it needs its own pass.
  mark(_memory.activeMode);
}

}  // namespace orlivo

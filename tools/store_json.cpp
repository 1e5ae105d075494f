#include "tools/store_json.h"

#include <span>

namespace orlivo::tool {

namespace {

using nlohmann::json;

template <class Record, class Convert>
json arrayOf(std::span<const Record> records, Convert convert) {
  json out = json::array();
  for (const Record& r : records) {
    out.push_back(convert(r));
  }
  return out;
}

json inputsToJson(std::span<const InputModel> inputs) { return arrayOf(inputs, inputToJson); }

}  // namespace

json bandToJson(const EqualizerModel& band) {
  return {{"active", band.active},
          {"gain", band.gain},
          {"frequency", band.frequency},
          {"qValue", band.qValue}};
}

json crossOverToJson(const CrossOverModel& crossOver) {
  return {{"highFrequency", crossOver.highFrequency},
          {"highSlope", crossOver.highSlope},
          {"lowFrequency", crossOver.lowFrequency},
          {"lowSlope", crossOver.lowSlope}};
}

json inputToJson(const InputModel& input) {
  return {{"phase", input.phase}, {"unavailable", input.unavailable}};
}

json noiseGateToJson(const NoiseModel& gate) {
  return {{"on", gate.on}, {"value", gate.value}, {"time", gate.time}, {"standby", gate.standby}};
}

json modeToJson(const ModeModel& mode) {
  json bands = json::array();
  for (const auto& outputBands : mode.eqBands) {
    bands.push_back(arrayOf(std::span<const EqualizerModel>(outputBands), bandToJson));
  }
  json out = json::object();
  out["outputVolumes"] = mode.outputVolumes;
  out["delays"] = mode.delays;
  out["phases"] = mode.phases;
  out["eqBands"] = std::move(bands);
  out["crossOvers"] = arrayOf(std::span<const CrossOverModel>(mode.crossOvers), crossOverToJson);
  out["reserved"] = mode.reserved;
  out["masterVolume"] = mode.masterVolume;
  out["highLevelRoutes"] = mode.highLevelRoutes;
  out["highLevelInputs"] = inputsToJson(mode.highLevelInputs);
  out["lowLevelRoutes"] = mode.lowLevelRoutes;
  out["lowLevelInputs"] = inputsToJson(mode.lowLevelInputs);
  out["digitalRoutes"] = mode.digitalRoutes;
  out["digitalInputs"] = inputsToJson(mode.digitalInputs);
  out["mixSources"] = mode.mixSources;
  out["mixRoutes"] = mode.mixRoutes;
  out["mixInputs"] = inputsToJson(mode.mixInputs);
  out["noiseGates"] = arrayOf(std::span<const NoiseModel>(mode.noiseGates), noiseGateToJson);
  out["frequencyMix"] = mode.frequencyMix;
  return out;
}

json storeToJson(const DataCenter& store) {
  json out = json::object();
  out["modes"] = arrayOf(std::span<const ModeModel>(store.modes), modeToJson);
  out["activeModeIndex"] = store.activeModeIndex;
  out["activeMode"] = modeToJson(store.activeMode);
  out["masks"] = store.masks;
  out["eqValidNumbers"] = store.eqValidNumbers;
  out["eqBandCount"] = store.eqBandCount;
  out["mutes"] = store.mutes;
  out["source"] = store.source;
  out["bluetoothSlave"] = store.bluetoothSlave;
  out["savedModes"] = store.savedModes;
  out["inputNames"] = store.inputNames;
  out["outputNames"] = store.outputNames;
  out["reserveFlags"] = store.reserveFlags;
  out["reserveButtons"] = store.reserveButtons;
  return out;
}

std::string dumpJson(const json& document) {
  return document.dump(2, ' ', false, json::error_handler_t::replace);
}

}  // namespace orlivo::tool

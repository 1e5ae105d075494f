#pragma once

#include <nlohmann/json.hpp>

#include "app/platform/status.h"
#include "app/presets/preset_codec.h"
#include "app/store/data_center.h"
#include "app/store/mode_model.h"

namespace orlivo::tool {

// JSON of the tuning store in model units and model field names (levels and gains in 1/100 dB,
// Q x 10, delays in 0.02 ms steps, frequencies in Hz). Numbers are integers; `standby`,
// `bluetoothSlave` and `reserveFlags` are booleans. Solos are not part of it.

// {"active","gain","frequency","qValue"}
nlohmann::json bandToJson(const EqualizerModel& band);
// {"highFrequency","highSlope","lowFrequency","lowSlope"}
nlohmann::json crossOverToJson(const CrossOverModel& crossOver);
// {"phase","unavailable"}
nlohmann::json inputToJson(const InputModel& input);
// {"on","value","time","standby"}
nlohmann::json noiseGateToJson(const NoiseModel& gate);
// Every field of one mode, in declaration order.
nlohmann::json modeToJson(const ModeModel& mode);
// The six stored modes, the working copy and its index, and the device-wide values.
nlohmann::json storeToJson(const DataCenter& store);

// What a preset file holds, as `show` prints it and `pack` reads it:
// {"version","eqValidNumbers":[16],"modes":[6 Mode],"source","bluetoothSlave","savedModes",
//  "inputNames":[16],"outputNames":[16]}; eqValidNumbers is the file's own header.
nlohmann::json presetToJson(const DataCenter& store, const PresetHeader& header);

// Reads a document of presetToJson's shape into `store` (stored modes, eqValidNumbers, source,
// Bluetooth slave, saved modes, names; "version" is not read). Every value must fit the field
// the preset file gives it; the first problem is reported with its path, e.g.
// "modes[2].eqBands[5][12].gain: expected an integer -32768..32767". `store` is only changed
// when everything was valid.
Status presetFromJson(const nlohmann::json& document, DataCenter& store);

// The document as text, two-space indented; bytes that are not UTF-8 become U+FFFD instead of
// failing, so any store can be shown.
std::string dumpJson(const nlohmann::json& document);

}  // namespace orlivo::tool

/*
 * Converts the tuning store to JSON and reads a preset document back into it. The writers nest:
 * small record converters feed modeToJson, which serves both the full store dump and the preset
 * form. Reading goes through one JsonReader that keeps the first error and turns later reads into
 * no-ops, so the read functions run straight through without checking after each field.
 * presetFromJson fills a copy of the store and looks at the reader once, at the end, before
 * replacing the original.
 */
#include "tools/store_json.h"

#include <cstdint>
#include <span>

namespace orlivo::tool {

namespace {

using nlohmann::json;

// Record is deduced from the span, and deduction does not look through conversions, so callers
// holding another container build the span explicitly. Starting from json::array() makes an empty
// span come out as [] and not as null.
template <class Record, class Convert>
json arrayOf(std::span<const Record> records, Convert convert) {
  json out = json::array();
  for (const Record& r : records) {
    out.push_back(convert(r));
  }
  return out;
}

json inputsToJson(std::span<const InputModel> inputs) { return arrayOf(inputs, inputToJson); }

// The device-wide values a preset file also carries.
void putFileValues(json& out, const DataCenter& store) {
  out["source"] = store.source;
  out["bluetoothSlave"] = store.bluetoothSlave;
  out["savedModes"] = store.savedModes;
  out["inputNames"] = store.inputNames;
  out["outputNames"] = store.outputNames;
}

}  // namespace

json bandToJson(const EqualizerModel& band) {
  // nlohmann turns a braced list into an object only when every element is a pair starting with a
  // string; one element of another shape would make the whole list an array.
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
  // The outer index is the output and the inner one the band, the same nesting readMode expects.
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
  // Written out in full beside its index, because the working copy is a separate ModeModel that
  // may differ from the stored mode it came from.
  out["activeMode"] = modeToJson(store.activeMode);
  out["masks"] = store.masks;
  out["eqValidNumbers"] = store.eqValidNumbers;
  out["eqBandCount"] = store.eqBandCount;
  out["mutes"] = store.mutes;
  putFileValues(out, store);
  out["reserveFlags"] = store.reserveFlags;
  out["reserveButtons"] = store.reserveButtons;
  return out;
}

std::string dumpJson(const json& document) {
  return document.dump(2, ' ', false, json::error_handler_t::replace);
}

namespace {

// Reads a JSON document into model values, remembering the first problem and where it was.
class JsonReader {
 public:
  bool ok() const { return _error.code == ErrorCode::kNone; }
  const Error& error() const { return _error; }

  // The member `key` of object `j`, or an error (and null) when j is no object or lacks it.
  const json& member(const json& j, const char* key, const std::string& path) {
    // Static, since the function returns a reference that must outlive the call. A caller may pass
    // this null straight on: the error is already set, so the next read returns before looking at
    // it.
    static const json kNull;
    if (!ok()) {
      return kNull;
    }
    if (!j.is_object()) {
      fail(ErrorCode::kJsonNotObject, {path});
      return kNull;
    }
    auto it = j.find(key);
    if (it == j.end()) {
      // At the top level the path is empty and the key stands alone, which avoids a leading dot:
      // "modes", but "modes[1].delays".
      fail(ErrorCode::kJsonMissing, {path.empty() ? key : path + "." + key});
      return kNull;
    }
    return *it;
  }

  // Array `j` of exactly n elements; each is handed to read(element, itsPath, itsIndex).
  template <class Read>
  void array(const json& j, std::size_t n, const std::string& path, Read read) {
    if (!ok()) {
      return;
    }
    // The size must match exactly, so a short or long list is refused before any element is read.
    if (!j.is_array() || j.size() != n) {
      fail(ErrorCode::kJsonNotArray, {path, std::to_string(n)});
      return;
    }
    // Testing ok() in the loop ends it at the first bad element, and nested arrays unwind the same
    // way. Paths grow on the way down: "modes" becomes "modes[1]", then
    // "modes[1].crossOvers[3].lowSlope".
    for (std::size_t i = 0; i < n && ok(); ++i) {
      read(j[i], path + "[" + std::to_string(i) + "]", i);
    }
  }

  // Leaves `out` untouched on any failure. The bounds are inclusive, and a number written with a
  // fraction, such as 3.0, is refused because the parser stores it as a float.
  void integer(const json& j, int low, int high, const std::string& path, int& out) {
    if (!ok()) {
      return;
    }
    // The type test comes first, since inRange reads the value as an integer. is_number_integer()
    // holds for both signed and unsigned numbers.
    if (!j.is_number_integer() || !inRange(j, low, high)) {
      fail(ErrorCode::kJsonNotInteger, {path, std::to_string(low), std::to_string(high)});
      return;
    }
    out = j.get<int>();
  }

  template <std::size_t N>
  void integers(const json& j, int low, int high, const std::string& path,
                std::array<int, N>& out) {
    // N comes from the target array, so the document's element count is tied to the model's and
    // out[i] stays in bounds.
    array(j, N, path, [&](const json& e, const std::string& p, std::size_t i) {
      integer(e, low, high, p, out[i]);
    });
  }

  void boolean(const json& j, const std::string& path, bool& out) {
    if (!ok()) {
      return;
    }
    if (!j.is_boolean()) {
      fail(ErrorCode::kJsonNotBoolean, {path});
      return;
    }
    out = j.get<bool>();
  }

  void name(const json& j, const std::string& path, std::string& out) {
    if (!ok()) {
      return;
    }
    // The limit counts UTF-8 bytes, not characters: a Chinese character usually takes three. The
    // type test must come first because get_ref throws on a value that is not a string.
    if (!j.is_string() || j.get_ref<const std::string&>().size() > kNameBytes) {
      fail(ErrorCode::kJsonTextTooLong, {path, std::to_string(kNameBytes)});
      return;
    }
    out = j.get<std::string>();
  }

 private:
  // Compared in the number's own signedness: an unsigned number of 2^63 or more would wrap to a
  // negative value if read as a signed one.
  static bool inRange(const json& j, int low, int high) {
    // The parser stores non-negative numbers as unsigned. high >= 0 is tested before the cast,
    // which would turn -1 into a huge limit. Once the value is known to be at most high, the cast
    // to signed cannot wrap. For 0..255, 300 fails the second test and 200 passes all three.
    if (j.is_number_unsigned()) {
      return high >= 0 && j.get<std::uint64_t>() <= static_cast<std::uint64_t>(high) &&
             static_cast<std::int64_t>(j.get<std::uint64_t>()) >= low;
    }
    const std::int64_t v = j.get<std::int64_t>();
    return v >= low && v <= high;
  }

  // Overwrites whatever is there; the first error survives because each reading method returns
  // early once ok() is false.
  void fail(ErrorCode code, std::vector<std::string> values) {
    _error = makeError(code, std::move(values));
  }

  Error _error;
};

// Field ranges: what the preset file can carry for each field.
constexpr int kU8 = 255, kU16 = 65535, kS8Low = -128, kS8High = 127;
constexpr int kS16Low = -32768, kS16High = 32767;

void readBand(JsonReader& r, const json& j, const std::string& p, EqualizerModel& band) {
  // The inner member() call finishes before integer() starts, so a missing key is reported as
  // missing and not as a bad integer.
  r.integer(r.member(j, "active", p), 0, 1, p + ".active", band.active);
  r.integer(r.member(j, "gain", p), kS16Low, kS16High, p + ".gain", band.gain);
  r.integer(r.member(j, "frequency", p), 0, kU16, p + ".frequency", band.frequency);
  r.integer(r.member(j, "qValue", p), 0, kU8, p + ".qValue", band.qValue);
}

void readCrossOver(JsonReader& r, const json& j, const std::string& p, CrossOverModel& x) {
  r.integer(r.member(j, "highFrequency", p), 0, kU16, p + ".highFrequency", x.highFrequency);
  r.integer(r.member(j, "highSlope", p), kS8Low, kS8High, p + ".highSlope", x.highSlope);
  r.integer(r.member(j, "lowFrequency", p), 0, kU16, p + ".lowFrequency", x.lowFrequency);
  r.integer(r.member(j, "lowSlope", p), kS8Low, kS8High, p + ".lowSlope", x.lowSlope);
}

// A route group: percentages fit bits 0..6 of the routing byte, the phase its bit 7.
template <std::size_t N>
void readGroup(JsonReader& r, const json& mode, const std::string& p, const char* routesKey,
               const char* inputsKey, std::array<RouteRow, N>& routes,
               std::array<InputModel, N>& inputs) {
  // The reference points into the document, or at the reader's static null after an error, so
  // nothing is copied.
  const json& rows = r.member(mode, routesKey, p);
  r.array(rows, N, p + "." + routesKey, [&](const json& row, const std::string& rp, auto i) {
    r.integers(row, 0, 127, rp, routes[i]);
  });
  const json& list = r.member(mode, inputsKey, p);
  r.array(list, N, p + "." + inputsKey, [&](const json& in, const std::string& ip, auto i) {
    // Only the phase is read back. The "unavailable" flag that inputToJson writes is ignored, and
    // the target keeps the value it had.
    r.integer(r.member(in, "phase", ip), 0, 1, ip + ".phase", inputs[i].phase);
  });
}

// Fills the mode field by field and may leave it half written after an error, so the caller must
// pass a scratch mode and check the reader before using it.
void readMode(JsonReader& r, const json& j, const std::string& p, ModeModel& m) {
  r.integers(r.member(j, "outputVolumes", p), kS16Low, kS16High, p + ".outputVolumes",
             m.outputVolumes);
  r.integers(r.member(j, "delays", p), 0, kU16, p + ".delays", m.delays);
  r.integers(r.member(j, "phases", p), 0, kU8, p + ".phases", m.phases);
  const json& bands = r.member(j, "eqBands", p);
  r.array(bands, kOutputCount, p + ".eqBands",
          [&](const json& output, const std::string& op, std::size_t o) {
            r.array(output, kBandCount, op,
                    [&](const json& band, const std::string& bp, std::size_t b) {
                      readBand(r, band, bp, m.eqBands[o][b]);
                    });
          });
  const json& xs = r.member(j, "crossOvers", p);
  r.array(xs, kOutputCount, p + ".crossOvers", [&](const json& x, const std::string& xp, auto i) {
    readCrossOver(r, x, xp, m.crossOvers[i]);
  });
  r.integers(r.member(j, "reserved", p), 0, kU8, p + ".reserved", m.reserved);
  r.integer(r.member(j, "masterVolume", p), kS8Low, kS8High, p + ".masterVolume", m.masterVolume);
  readGroup(r, j, p, "highLevelRoutes", "highLevelInputs", m.highLevelRoutes, m.highLevelInputs);
  readGroup(r, j, p, "lowLevelRoutes", "lowLevelInputs", m.lowLevelRoutes, m.lowLevelInputs);
  readGroup(r, j, p, "digitalRoutes", "digitalInputs", m.digitalRoutes, m.digitalInputs);
  r.integers(r.member(j, "mixSources", p), 0, kU8, p + ".mixSources", m.mixSources);
  readGroup(r, j, p, "mixRoutes", "mixInputs", m.mixRoutes, m.mixInputs);
  const json& gates = r.member(j, "noiseGates", p);
  r.array(gates, kNoiseGateCount, p + ".noiseGates",
          [&](const json& g, const std::string& gp, std::size_t i) {
            NoiseModel& gate = m.noiseGates[i];
            r.integer(r.member(g, "on", gp), 0, 1, gp + ".on", gate.on);
            r.integer(r.member(g, "value", gp), kS8Low, kS8High, gp + ".value", gate.value);
            r.integer(r.member(g, "time", gp), kS8Low, kS8High, gp + ".time", gate.time);
            r.boolean(r.member(g, "standby", gp), gp + ".standby", gate.standby);
          });
  // Levels switched from the mixing tab are 255; a negative level is written as its low byte.
  r.integers(r.member(j, "frequencyMix", p), kS8Low, kU8, p + ".frequencyMix", m.frequencyMix);
}

}  // namespace

json presetToJson(const DataCenter& store, const PresetHeader& header) {
  json out = json::object();
  out["version"] = header.version;
  // Taken from the header, where storeToJson uses the store's own numbers. The working copy,
  // masks, mutes and reserve settings are left out.
  out["eqValidNumbers"] = header.eqValidNumbers;
  out["modes"] = arrayOf(std::span<const ModeModel>(store.modes), modeToJson);
  putFileValues(out, store);
  return out;
}

Status presetFromJson(const json& document, DataCenter& store) {
  // Starting from a copy, not from an empty store, preserves what the document does not carry,
  // such as the working copy, its index, the masks and the mutes.
  DataCenter scratch = store;
  JsonReader r;
  r.integers(r.member(document, "eqValidNumbers", ""), 0, kU8, "eqValidNumbers",
             scratch.eqValidNumbers);
  const json& modes = r.member(document, "modes", "");
  r.array(modes, kModeCount, "modes", [&](const json& mode, const std::string& path, auto i) {
    readMode(r, mode, path, scratch.modes[i]);
  });
  // The file keeps these as whole bytes, and `show` prints whatever byte a file holds.
  r.integer(r.member(document, "source", ""), 0, kU8, "source", scratch.source);
  r.boolean(r.member(document, "bluetoothSlave", ""), "bluetoothSlave", scratch.bluetoothSlave);
  r.integer(r.member(document, "savedModes", ""), 0, kU8, "savedModes", scratch.savedModes);
  // Both name lists have the same type and length, so one loop reads them. The pairs hold pointers
  // so that the names land in scratch and not in a temporary.
  for (const auto& entry : {std::pair{"inputNames", &scratch.inputNames},
                            std::pair{"outputNames", &scratch.outputNames}}) {
    auto* names = entry.second;
    const json& list = r.member(document, entry.first, "");
    r.array(list, kOutputCount, entry.first,
            [&](const json& n, const std::string& path, auto i) { r.name(n, path, (*names)[i]); });
  }
  // The only check of the whole read; the store is still unchanged at this point.
  if (!r.ok()) {
    return Status::failure(r.error());
  }
  store = std::move(scratch);
  return Status::success();
}

}  // namespace orlivo::tool

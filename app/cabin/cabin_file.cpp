/*
 * Reads a cabin description from JSON, together with the measurement files it names, and checks
 * it. readCabin works on text and fetches the named files through a loader function; readCabinFile
 * supplies a loader that looks in the cabin file's own folder. The helpers return an error or
 * nothing, and the first error ends the reading. Field errors carry a path such as
 * speakers[2].output, counted from zero, which is built up as the helpers descend.
 */
#include "app/cabin/cabin_file.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <set>

#include "app/platform/native_text.h"
#include "app/store/numbering.h"

namespace orlivo {

namespace {

using Json = nlohmann::json;

// The limit is also written out in the error text of readDistances, so the two change together.
constexpr double kMaxDistanceCm = 1000.0;

Error fieldError(ErrorCode code, std::vector<std::string> values) {
  return makeError(code, std::move(values));
}

// The points of the measurement file `name`, or the error that names it.
std::optional<Error> loadResponse(const std::string& name, const CabinFileLoader& load,
                                  std::vector<MeasuredPoint>& points) {
  const std::optional<std::string> text = load(name);
  // Stands if the loader returns nothing; a file that loads but does not parse replaces it with
  // the parser's error. Either way the file's name is added below.
  Error error = makeError(ErrorCode::kFileNotReadable);
  if (text) {
    MeasurementRead read = readMeasurement(*text);
    if (read.ok()) {
      points = std::move(read.points);
      return std::nullopt;
    }
    error = *read.error;
  }
  error.file = name;
  return error;
}

// An empty object is refused like a non-object, so each speaker that passes has at least one seat.
std::optional<Error> readDistances(const Json& json, const std::string& field,
                                   std::map<std::string, double>& distances) {
  if (!json.is_object() || json.empty()) {
    return fieldError(ErrorCode::kJsonNotObject, {field});
  }
  for (const auto& [seat, value] : json.items()) {
    // The type is tested first because get<double> throws on a value such as text. 0 and 1000.5
    // are refused, 1000 is accepted.
    if (!value.is_number() || !(value.get<double>() > 0.0) ||
        value.get<double>() > kMaxDistanceCm) {
      std::string text = field;
      text.append(".").append(seat).append(": expected a distance above 0 and at most 1000 cm");
      return fieldError(ErrorCode::kInvalidInput, {text});
    }
    distances[seat] = value.get<double>();
  }
  return std::nullopt;
}

std::optional<Error> readSpeaker(const Json& json, const std::string& field,
                                 const CabinFileLoader& load, CabinSpeaker& speaker) {
  if (!json.is_object()) {
    return fieldError(ErrorCode::kJsonNotObject, {field});
  }
  // All keys are checked up front, because operator[] on a const JSON object must not be used with
  // a missing key.
  for (const char* key : {"output", "response", "distances_cm"}) {
    if (!json.contains(key)) {
      return fieldError(ErrorCode::kJsonMissing, {field + "." + key});
    }
  }
  const Json& output = json["output"];
  // A number written as 3.0 is a float to the parser and is refused. The range is tested in 64
  // bits, before the cast to int could cut a large value down. The upper bound in the message is
  // fixed text and has to follow kOutputCount.
  if (!output.is_number_integer() || output.get<std::int64_t>() < 0 ||
      output.get<std::int64_t>() >= kOutputCount) {
    return fieldError(ErrorCode::kJsonNotInteger, {field + ".output", "0", "15"});
  }
  speaker.output = static_cast<int>(output.get<std::int64_t>());
  if (!json["response"].is_string()) {
    return fieldError(ErrorCode::kInvalidInput, {field + ".response: expected a file name"});
  }
  // The distances are checked before loadResponse, so a bad entry is reported without opening its
  // measurement file.
  if (std::optional<Error> error =
          readDistances(json["distances_cm"], field + ".distances_cm", speaker.distancesCm)) {
    return error;
  }
  return loadResponse(json["response"].get<std::string>(), load, speaker.response);
}

// Every speaker must reach the same seats, or a seat would hear some of them only.
std::optional<Error> checkSeats(const Cabin& cabin) {
  // Needs at least one speaker, which readSpeakers makes sure of before calling.
  const std::map<std::string, double>& first = cabin.speakers.front().distancesCm;
  for (std::size_t i = 1; i < cabin.speakers.size(); ++i) {
    const std::map<std::string, double>& own = cabin.speakers[i].distancesCm;
    // Both maps are walked, since either may hold the extra seat. If the first speaker has "left"
    // and "right" and this one only "left", the walk over the first finds "right"; with the roles
    // swapped, the walk over the second does.
    for (const auto* seats : {&first, &own}) {
      for (const auto& [seat, distance] : *seats) {
        if (first.count(seat) == 0 || own.count(seat) == 0) {
          return fieldError(ErrorCode::kInvalidInput,
                            {"speakers[" + std::to_string(i) + "]: seat \"" + seat +
                             "\" is not given for every speaker"});
        }
      }
    }
  }
  return std::nullopt;
}

std::optional<Error> readSpeakers(const Json& json, const CabinFileLoader& load, Cabin& cabin) {
  if (!json.contains("speakers")) {
    return fieldError(ErrorCode::kJsonMissing, {"speakers"});
  }
  const Json& speakers = json["speakers"];
  if (!speakers.is_array() || speakers.empty()) {
    return fieldError(ErrorCode::kJsonNotArray, {"speakers", "at least one speaker"});
  }
  for (std::size_t i = 0; i < speakers.size(); ++i) {
    CabinSpeaker speaker;
    if (std::optional<Error> error =
            readSpeaker(speakers[i], "speakers[" + std::to_string(i) + "]", load, speaker)) {
      return error;
    }
    cabin.speakers.push_back(std::move(speaker));
  }
  return checkSeats(cabin);
}

}  // namespace

// The first speaker's seats stand for all, because checkSeats has refused differing sets. The
// names come out in the map's sorted order, and a cabin without speakers gives an empty list.
std::vector<std::string> Cabin::seats() const {
  std::vector<std::string> names;
  if (!speakers.empty()) {
    for (const auto& [seat, distance] : speakers.front().distancesCm) {
      names.push_back(seat);
    }
  }
  return names;
}

CabinRead readCabin(std::string_view json, const CabinFileLoader& load) {
  CabinRead read;
  // With false as the third argument the parser does not throw on bad text but returns a discarded
  // value, tested next.
  const Json document = Json::parse(json, nullptr, false);
  if (document.is_discarded()) {
    read.error = makeError(ErrorCode::kNotJson);
    return read;
  }
  if (!document.is_object()) {
    read.error = fieldError(ErrorCode::kJsonNotObject, {"the cabin"});
    return read;
  }
  std::optional<Error> error = readSpeakers(document, load, read.cabin);
  // The "cabin" entry is optional; without it cabinResponse stays as it was created.
  if (!error && document.contains("cabin")) {
    if (document["cabin"].is_string()) {
      error = loadResponse(document["cabin"].get<std::string>(), load, read.cabin.cabinResponse);
    } else {
      error = fieldError(ErrorCode::kInvalidInput, {"cabin: expected a file name"});
    }
  }
  // Speakers read before the error are thrown away, so a caller never gets a half-filled cabin
  // along with an error.
  if (error) {
    read.cabin = {};
    read.error = std::move(error);
  }
  return read;
}

namespace {

// The check with an error code does not throw and also turns away folders. Binary mode keeps line
// ends as they are in the file.
std::optional<std::string> readWholeFile(const std::filesystem::path& path) {
  std::error_code code;
  if (!std::filesystem::is_regular_file(path, code)) {
    return std::nullopt;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    return std::nullopt;
  }
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace

CabinRead readCabinFile(const std::string& path) {
  const std::filesystem::path native = pathFromUtf8(path);
  CabinRead read;
  const std::optional<std::string> text = readWholeFile(native);
  if (!text) {
    read.error = makeError(ErrorCode::kFileNotReadable);
    read.error->file = path;
    return read;
  }
  const std::filesystem::path folder = native.parent_path();
  // The loader holds the folder by reference, which works because readCabin calls it only while
  // running.
  read = readCabin(*text, [&folder](const std::string& name) -> std::optional<std::string> {
    return readWholeFile(folder / pathFromUtf8(name));
  });
  // An error without a file name concerns the cabin file itself and gets its path. One that names
  // front.txt is changed to front.txt inside the cabin file's folder.
  if (read.error) {
    // A referenced file is named as the user finds it: beside the cabin file.
    read.error->file =
        read.error->file.empty() ? path : utf8FromPath(folder / pathFromUtf8(read.error->file));
  }
  return read;
}

}  // namespace orlivo

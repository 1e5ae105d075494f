#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/measure/measurement_reader.h"
#include "app/platform/error.h"

namespace orlivo {

// One loudspeaker of a cabin: the output that drives it, its response at 1 m and its distance
// from each seat.
struct CabinSpeaker {
  int output = 0;  // 0..15
  std::vector<MeasuredPoint> response;
  std::map<std::string, double> distancesCm;  // seat name -> distance (cm)
};

// A car's cabin as the virtual cabin plays it: its loudspeakers and what the cabin itself adds
// to every path (its gain at low frequencies, its reflections), empty when nothing.
struct Cabin {
  std::vector<CabinSpeaker> speakers;
  std::vector<MeasuredPoint> cabinResponse;

  // The seats every speaker has a distance to, in name order.
  std::vector<std::string> seats() const;
};

struct CabinRead {
  Cabin cabin;
  std::optional<Error> error;

  bool ok() const { return !error.has_value(); }
};

// The text of a file the cabin names, or none when it cannot be read.
using CabinFileLoader = std::function<std::optional<std::string>(const std::string& name)>;

// Reads a cabin description:
//   {"speakers": [{"output": 0, "response": "FILE", "distances_cm": {"driver": 95, ...}}, ...],
//    "cabin": "FILE"}
// Each FILE is a measurement file the measurement reader accepts, fetched through `load`;
// "cabin" may be left out. There is at least one speaker; outputs are 0..15; distances are above
// 0 and at most 10 m; every speaker has a distance to the same seats. An error names the field,
// or for a FILE that cannot be read or is refused, the file (Error::file) and its reason.
CabinRead readCabin(std::string_view json, const CabinFileLoader& load);

// readCabin of the file at `path` (UTF-8), its FILEs relative to the file's folder; an error
// about the description itself names `path`.
CabinRead readCabinFile(const std::string& path);

}  // namespace orlivo

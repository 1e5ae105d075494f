#pragma once

#include <string>

#include "app/store/device_state.h"

namespace orlivo {

// Which processor a tuning played on: the link's identifier of the device and the name it
// advertised, with the model and firmware it reported about itself.
//
// The identifier alone is not enough: a platform may hand the same identifier to another device
// later (a simulated one, a radio with a made-up address), and two processors of one installer's
// stock differ in nothing else the link can see. Model and firmware come from the processor, so a
// journal is never offered to a different product or to a firmware that may read a tuning
// differently. The advertised name is kept for showing, not compared: a scan may report it empty
// or cut, depending on the platform and on which advertisement arrived first.
struct ProcessorIdentity {
  // The identity of the processor connected as `deviceId`, advertising `name`, as `state` describes
  // it (after its device information and dump).
  static ProcessorIdentity of(std::string deviceId, std::string name, const DeviceState& state);

  // True when both name the same processor: identifier, model and firmware equal.
  bool sameProcessor(const ProcessorIdentity& other) const;

  bool operator==(const ProcessorIdentity&) const = default;

  std::string deviceId;
  std::string name;
  std::string model;
  std::string firmware;
};

}  // namespace orlivo

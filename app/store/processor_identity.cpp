/*
 * Builds a processor's identity from link and reported data, and compares two identities by
 * everything but the name, which operator== does include.
 */
#include "app/store/processor_identity.h"

#include <utility>

namespace orlivo {

ProcessorIdentity ProcessorIdentity::of(std::string deviceId, std::string name,
                                        const DeviceState& state) {
  return ProcessorIdentity{std::move(deviceId), std::move(name), state.model, state.firmware};
}

bool ProcessorIdentity::sameProcessor(const ProcessorIdentity& other) const {
  return deviceId == other.deviceId && model == other.model && firmware == other.firmware;
}

}  // namespace orlivo

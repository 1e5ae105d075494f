#pragma once

#include "plugins/bluetoothle/radio_backend.h"

namespace orlivo {

// The backend of a build without a Bluetooth LE stack for its system: never available, and every
// request fails with the reason, so the application says why no amplifier can be found.
class UnsupportedRadio : public RadioBackend {
 public:
  static constexpr const char* kReason = "Bluetooth LE is not available on this system";

  bool isAvailable() const override { return false; }
  bool isSupported() const override { return false; }
  MethodResult handle(const std::string& method, const ChannelValue& arguments) override;
};

}  // namespace orlivo

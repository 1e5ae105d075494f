#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/platform/channel_messenger.h"
#include "app/platform/channel_value.h"
#include "app/platform/thread_post.h"

namespace orlivo {

// Where the plug-in finds real Bluetooth LE devices: the machine's own stack, or, on a system the
// build has no stack for, nothing at all. The simulated processor is served beside it either way.
class RadioBackend {
 public:
  using EventSink = std::function<void(const ChannelValue& event)>;

  virtual ~RadioBackend() = default;

  // True when a local adapter exists and is powered on.
  virtual bool isAvailable() const = 0;
  // False when this build has no Bluetooth LE stack for the system at all: no adapter can ever
  // become available, which the user is told instead of "switch it on".
  virtual bool isSupported() const { return true; }
  // True when the backend cannot scan and lists only the devices paired in the system's
  // settings, so the user must pair an amplifier there before it can be listed.
  virtual bool listsPairedDevicesOnly() const { return false; }
  // Answers one request of the method channel; "isAvailable" is answered by the caller.
  virtual MethodResult handle(const std::string& method, const ChannelValue& arguments) = 0;
  // Scans and connects through the local adapter named by `nameOrAddress` ("hci1" or its address)
  // instead of the system's default. False when this backend cannot choose or has no such
  // adapter: the default stays in use.
  virtual bool useAdapter(const std::string& /*nameOrAddress*/) { return false; }
};

// The backend this build has: Qt Bluetooth where it was built with it, the Windows GATT API on
// Windows without it, otherwise one that has no radio and says so. Events leave through
// `sendEvent` on the application thread; `post` brings a system thread's callbacks there.
std::unique_ptr<RadioBackend> makeRadioBackend(const RadioBackend::EventSink& sendEvent,
                                               ThreadPost& post);

}  // namespace orlivo

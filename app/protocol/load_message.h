#pragma once

#include "app/protocol/message_v2.h"

namespace orlivo {

class DataCenter;
struct DeviceState;

// v2 code 0: the processor's complete state after a connection (device flags, activation date,
// mutes, masks, all six modes, device-wide values, the current mode). Applied all-or-nothing:
// a truncated dump, a malformed name or an impossible current mode changes nothing.
class LoadMessage : public MessageV2 {
 public:
  std::string name() const override { return "LoadMessage"; }
  int code() const override { return 0; }
  // The received frame's payload length (18495, or 17882 with protocol version 1).
  int payloadLength() const override;
  // Applies the dump to the store and the device state, selects the processor's current mode
  // without saving, then publishes "quill-topic-connection" 3 and "quill-topic-data-updated" 0.
  Status receive(const MessageScope& scope) override;

  // Decodes a dump payload (code byte first) into the store and the device state, including
  // the selection of the current mode. On failure both hold whatever was read before the error,
  // so callers decode into copies.
  static Status decode(ByteView payload, DataCenter& store, DeviceState& state, const Logger& log);
};

}  // namespace orlivo

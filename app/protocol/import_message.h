#pragma once

#include <optional>

#include "app/protocol/message_v2.h"

namespace orlivo {

// v2 code 2: one slice of a preset import. Slices 0..5 carry stored modes 0..5 in the dump's
// mode-block layout; slices 6 and 7 both carry the device-wide source, switches and names.
// The payload is built from the store on first use and reused for the message's life.
class ImportMessage : public MessageV2 {
 public:
  static constexpr int kSliceCount = 8;
  static constexpr int kFirstDeviceSlice = 6;

  // slice: 0..7; the mode blocks take the layout of the processor's protocol version.
  explicit ImportMessage(int slice, int protocolVersion = 2)
      : _slice(slice), _protocolVersion(protocolVersion) {}

  std::string name() const override { return "ImportMessage"; }
  int code() const override { return 2; }
  // 3019 bytes for a mode slice (2917 with protocol version 1), 325 for a device slice.
  int payloadLength() const override;
  int slice() const { return _slice; }

 protected:
  Bytes buildPayload(const MessageScope& scope) const override;

 private:
  int _slice;
  int _protocolVersion;
  mutable std::optional<Bytes> _payload;
};

}  // namespace orlivo

#pragma once

#include "app/protocol/message_v2.h"

namespace orlivo {

// v2 code 1: the processor acknowledged the last import slice; its content is not interpreted.
class AckMessageV2 : public MessageV2 {
 public:
  std::string name() const override { return "AckMessageV2"; }
  int code() const override { return 1; }
  int payloadLength() const override { return 1; }
  // Publishes "quill-topic-import" with the payload's first byte (the code byte, so 1).
  Status receive(const MessageScope& scope) override;
};

}  // namespace orlivo

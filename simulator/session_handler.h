#pragma once

#include "app/platform/byte_reader.h"
#include "app/platform/status.h"
#include "simulator/processor_context.h"

namespace orlivo {

// The processor's handling of the connection and device messages: the connection request
// (answered with the password question), the password (answered with the verdict and, when
// right, the self-description, the reserve-button names and the parameter dump), a new
// password, channel names, Bluetooth slave mode and the reserve switches.
class SessionHandler {
 public:
  // The connection request and the password, the only messages taken before the password.
  static bool opensSession(int code);
  static bool handles(int code);
  // Applies the message, or changes nothing and says why.
  static Status apply(int code, ByteReader& in, ProcessorContext& processor);

 private:
  static void onInit(ProcessorContext& processor);
  static void onAuthenticate(ByteReader& in, ProcessorContext& processor);
  static void applyNewPassword(ByteReader& in, ProcessorContext& processor);
  static void applyRename(ByteReader& in, ProcessorContext& processor);
  static void sendIdentity(const ProcessorContext& processor);
};

}  // namespace orlivo

/*
 * Turns a received acknowledgement into an event on the import topic, with the first payload byte
 * as its value.
 */
#include "app/protocol/ack_message_v2.h"

#include "app/platform/log.h"
#include "app/store/broadcast_receiver.h"

namespace orlivo {

Status AckMessageV2::receive(const MessageScope& scope) {
  Bytes body = payload(scope);
  // An empty payload has no body[0] to log or publish.
  if (body.empty()) {
    return Status::failure(ErrorCode::kMissingPayload);
  }
  scope.log.debug("AckMessageV2 " + std::to_string(body[0]));
  scope.bus.publish(topics::kImport, body[0]);
  return Status::success();
}

}  // namespace orlivo

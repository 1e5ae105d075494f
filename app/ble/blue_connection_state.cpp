/*
 * Turns the plug-in's text into an enum by exact match, so "Connected" with a capital throws, as
 * does empty text.
 */
#include "app/ble/blue_connection_state.h"

#include "app/platform/channel_value.h"

namespace orlivo {

BlueConnectionState parseBlueConnectionState(const std::string& text) {
  if (text == "connected") {
    return BlueConnectionState::kConnected;
  }
  if (text == "disconnected") {
    return BlueConnectionState::kDisconnected;
  }
  throw ChannelValueError("invalid connection state \"" + text + "\"");
}

}  // namespace orlivo

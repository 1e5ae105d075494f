#pragma once

#include <string>

namespace orlivo {

// The link state the plug-in reports.
enum class BlueConnectionState { kConnected, kDisconnected };

// Parses "connected" / "disconnected"; throws ChannelValueError for any other text.
BlueConnectionState parseBlueConnectionState(const std::string& text);

}  // namespace orlivo

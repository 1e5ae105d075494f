/*
 * Gives the same fixed failure to each request, whatever its name or arguments.
 */
#include "plugins/bluetoothle/unsupported_radio.h"

namespace orlivo {

MethodResult UnsupportedRadio::handle(const std::string& /*method*/,
                                      const ChannelValue& /*arguments*/) {
  return MethodResult::failure(kReason);
}

}  // namespace orlivo

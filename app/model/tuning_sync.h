#pragma once

#include <array>
#include <memory>
#include <vector>

#include "app/protocol/message.h"
#include "app/store/numbering.h"
#include "app/store/tuning.h"

namespace orlivo {

class DataCenter;
class MessageCenter;

// The parameter messages that move a processor playing one tuning to another: one message per
// changed parameter, with the message classes and protocol-version rules of the feature models,
// in a fixed order (output levels, delays, polarities, equalizers, crossovers, master level,
// routes, mix slots, noise gates, frequency mix, mutes, source, names, Bluetooth slave).
//
// Equalizer bands follow the protocol version as the equalizer model does: on version 1 each
// changed quantity of an output goes as its whole-channel message; otherwise each changed band
// goes as its own message. A single-band gain carries no band mask, so the processor decides a
// band's in-use flag from the gain; when that would not give the target's flags, the output's
// gains go as the whole-channel message, which carries the mask.
//
// Solos are the application's own and travel nowhere; the inputs' availability and the reserved
// bytes are the processor's report and no edit changes them.
class TuningSync {
 public:
  using Messages = std::vector<std::unique_ptr<Message>>;

  // Messages read their payload from the store when they are sent, so send them only while the
  // store holds `to`. `bandLimits` are the outputs' band limits (eqValidNumbers).
  static Messages between(const Tuning& from, const Tuning& to, int protocolVersion,
                          const std::array<int, kOutputCount>& bandLimits);

  // Writes `to` into the store and sends what moves the processor there from `from`. Returns the
  // number of messages sent.
  static std::size_t moveTo(const Tuning& from, const Tuning& to, DataCenter& store,
                            MessageCenter& messages, int protocolVersion);
};

}  // namespace orlivo

/*
 * Handles the processor's short replies: it decodes each payload through a ByteReader, then stores
 * the result, publishes it or answers it. The self-description and the verdict reply both report
 * on the authenticate topic, so a listener there can learn of acceptance from either. The
 * band-mask query changes nothing in the store and is answered at once through the message center.
 * The reserve-button names go straight into the live store.
 */
#include "app/protocol/device_replies.h"

#include "app/platform/byte_reader.h"
#include "app/platform/log.h"
#include "app/protocol/device_messages.h"
#include "app/protocol/message_center.h"
#include "app/protocol/wire_encoding.h"
#include "app/store/broadcast_receiver.h"
#include "app/store/data_center.h"
#include "app/store/device_state.h"

namespace orlivo {

namespace {

constexpr int kModelBytes = 10;
constexpr int kFirmwareBytes = 16;
constexpr int kReserveNameBytes = 20;

// One character per byte, the byte being the character's code (0..255), as UTF-8 text.
std::string byteCharacters(ByteView bytes, bool dropZeros) {
  std::string text;
  for (std::uint8_t b : bytes) {
    if (b == 0 && dropZeros) {
      continue;
    }
    if (b < 0x80) {
      text.push_back(static_cast<char>(b));
    } else {
      // Codes from 0x80 up need two UTF-8 bytes: 0xE9 gives 0xC3 (0xC0 | 3) and 0xA9 (0x80 |
      // 0x29), the letter é.
      text.push_back(static_cast<char>(0xC0 | (b >> 6)));
      text.push_back(static_cast<char>(0x80 | (b & 0x3F)));
    }
  }
  return text;
}

}  // namespace

Status DeviceMessage::receive(const MessageScope& scope) {
  // Each field is stored as soon as it is read, so a short reply keeps what came before the
  // failing read (the protocol version first).
  Bytes body = payload(scope);
  ByteReader r(body);
  DeviceState& state = scope.deviceState;
  int version = r.u8("protocol version");
  if (r.ok()) {
    state.protocolVersion = version;
  }
  r.skip(2);
  ByteView model = r.view(kModelBytes, "model name");
  if (r.ok()) {
    // Zero bytes are dropped from the model name, whereas the firmware text below keeps them.
    state.model = byteCharacters(model, true);
  }
  ByteView firmware = r.view(kFirmwareBytes, "firmware text");
  if (!r.ok()) {
    return Status::fromReader(r);
  }
  state.firmware = byteCharacters(firmware, false);
  // Acceptance is announced only once the firmware text has been read, so a reply cut short stores
  // some fields but publishes nothing.
  scope.bus.publish(topics::kAuthenticate, AuthVerdict::kAccepted);
  return Status::success();
}

Status ReplyMessage::receive(const MessageScope& scope) {
  Bytes body = payload(scope);
  ByteReader r(body);
  int status = r.u8("reply status");
  if (!r.ok()) {
    return Status::fromReader(r);
  }
  struct Verdict {
    const char* line;
    AuthVerdict outcome;
  };
  // The status byte is the index into this table, so the row order is part of the protocol: 0
  // accepted, 1 password needed, 2 wrong password.
  static constexpr Verdict kVerdicts[] = {{"密码正确", AuthVerdict::kAccepted},
                                          {"需要密码", AuthVerdict::kPasswordNeeded},
                                          {"密码错误", AuthVerdict::kWrongPassword}};
  // A status of 3 or more has no row; it is ignored and still counts as a successful receive.
  if (status < 3) {
    scope.log.info(kVerdicts[status].line);
    scope.bus.publish(topics::kAuthenticate, kVerdicts[status].outcome);
  }
  return Status::success();
}

Status EqualizerMaskMessage::receive(const MessageScope& scope) {
  Bytes body = payload(scope);
  ByteReader r(body);
  int channel = r.u8("output channel");
  std::uint64_t mask = readBandMask(r);
  // The channel is checked before it indexes eqBands below.
  if (r.ok() && channel >= kOutputCount) {
    r.fail(ErrorCode::kValueOutOfRange, {"output channel", std::to_string(channel)});
  }
  if (!r.ok()) {
    return Status::fromReader(r);
  }
  const auto& bands = scope.store.activeMode.eqBands[channel];
  // With 36 bands this sets the low 36 bits, so spare bits in the received mask cannot cause a
  // difference. The 64-bit operand is needed because shifting a 32-bit int that far is undefined.
  std::uint64_t bandBits = (std::uint64_t{1} << kBandCount) - 1;
  int flag = (mask & bandBits) == bandMaskOf(bands) ? 0 : 1;
  scope.center.sendMessage(AckMessage(flag));
  return Status::success();
}

Status ReserveButtonsMessage::receive(const MessageScope& scope) {
  Bytes body = payload(scope);
  ByteReader r(body);
  DataCenter& store = scope.store;
  std::string line = "预留按钮名称: ";
  for (int n = 0; n < kReserveButtonCount; ++n) {
    std::string name = r.utf8Name(kReserveNameBytes, "reserve button name");
    if (!r.ok()) {
      return Status::fromReader(r);
    }
    // Names are stored one by one: if the second fails, the first is already replaced and the log
    // line is not written.
    store.reserveButtons[n] = name;
    line += (n > 0 ? ", " : "") + name;
  }
  scope.log.debug(line);
  return Status::success();
}

}  // namespace orlivo

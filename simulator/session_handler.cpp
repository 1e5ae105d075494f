/*
 * Handles the connection messages: the opening request, the password, and changes to the password,
 * names, Bluetooth role and reserve flags. An opening request clears the authenticated state and
 * asks for the password; a right password then brings the reply, the identity frames and the dump,
 * in that order. Replies and identity go out as deviceFrame frames whatever the protocol version.
 * Other changes are stored once their fields have been read without error.
 */
#include "simulator/session_handler.h"

#include <algorithm>
#include <string>

#include "app/platform/byte_writer.h"
#include "simulator/processor_codes.h"
#include "simulator/processor_layout.h"
#include "simulator/range_check.h"

namespace orlivo {

namespace codes = processor_codes;

namespace {

void sendReply(const ProcessorContext& processor, codes::ReplyStatus status) {
  ByteWriter payload;
  payload.u8(static_cast<int>(status)).zeros(codes::kReplyUnusedBytes);
  processor.send(ProcessorLayout::deviceFrame(codes::kReply, payload.data()));
}

// Text with one character per byte, cut or zero-padded to width.
void writeByteText(ByteWriter& out, const std::string& text, std::size_t width) {
  // An 8-character text in a width of 10 is followed by two zeros; a longer one is cut at the
  // width.
  const std::size_t n = std::min(text.size(), width);
  out.bytes(ByteView(reinterpret_cast<const std::uint8_t*>(text.data()), n)).zeros(width - n);
}

}  // namespace

bool SessionHandler::opensSession(int code) {
  return code == codes::kInit || code == codes::kAuthenticate;
}

bool SessionHandler::handles(int code) {
  return opensSession(code) || code == codes::kNewPassword || code == codes::kRename ||
         code == codes::kBluetoothSlave || (code >= codes::kReserve1 && code <= codes::kReserve3);
}

// Expects a code that handles accepts, since the last branch treats whatever is left as a reserve
// button. The two session-opening messages return success even when the password is wrong, because
// the reply already carries the outcome.
Status SessionHandler::apply(int code, ByteReader& in, ProcessorContext& processor) {
  DataCenter& memory = processor.memory();
  if (code == codes::kInit) {
    onInit(processor);
    return Status::success();
  }
  if (code == codes::kAuthenticate) {
    onAuthenticate(in, processor);  // a malformed password is answered as a wrong one
    return Status::success();
  }
  if (code == codes::kNewPassword) {
    applyNewPassword(in, processor);
  } else if (code == codes::kRename) {
    applyRename(in, processor);
  } else if (code == codes::kBluetoothSlave) {
    const int on = in.u8("Bluetooth slave");
    if (in.ok()) {
      memory.bluetoothSlave = on != 0;
    }
  } else {
    const int checked = in.u8("reserve flag");
    if (in.ok()) {
      // The distance from kReserve1 is the button's index, so the reserve codes must stay
      // consecutive and in button order.
      memory.reserveFlags[code - codes::kReserve1] = checked != 0;
    }
  }
  return Status::fromReader(in);
}

void SessionHandler::onInit(ProcessorContext& processor) {
  // Every connection starts with the password question; the request's date is not used.
  processor.setAuthenticated(false);
  sendReply(processor, codes::ReplyStatus::kPasswordNeeded);
}

void SessionHandler::onAuthenticate(ByteReader& in, ProcessorContext& processor) {
  // The marker's value is not used, but it must be read to reach the password behind it.
  in.u8("marker");
  const std::uint32_t candidate = in.u32("password");
  if (!in.ok() || candidate != processor.settings().password) {
    processor.log("simulator: wrong password");
    sendReply(processor, codes::ReplyStatus::kPasswordWrong);
    return;
  }
  processor.setAuthenticated(true);
  // The processor plays its stored current mode when a connection starts.
  DataCenter& memory = processor.memory();
  // Replaces any unsaved live edits. The dump sent below carries the stored modes, so this makes
  // the live mode agree with it.
  memory.activeMode = memory.modes[memory.activeModeIndex];
  sendReply(processor, codes::ReplyStatus::kPasswordRight);
  sendIdentity(processor);
  processor.sendDump();
}

void SessionHandler::applyNewPassword(ByteReader& in, ProcessorContext& processor) {
  const std::uint32_t password = in.u32("new password");
  if (in.ok()) {
    processor.settings().password = password;
    processor.log("simulator: password changed");
    // Comes after the assignment so that the new password is the one in the settings when the
    // memory is kept.
    processor.keepMemory();
  }
}

void SessionHandler::applyRename(ByteReader& in, ProcessorContext& processor) {
  const int kind = in.u8("kind");
  const int index = in.u8("index");
  const std::string name = in.utf8Name(kNameBytes, "name");
  checkRange(in, index, kOutputCount, "name address");
  // checkRange does nothing once the reader has failed, so the first error stays. Without this
  // check, any kind other than the input kind would rename an output.
  checkRange(in, kind, codes::kNameKinds, "name address");
  if (in.ok()) {
    DataCenter& memory = processor.memory();
    (kind == codes::kInputNameKind ? memory.inputNames : memory.outputNames)[index] = name;
    processor.keepMemory();
  }
}

void SessionHandler::sendIdentity(const ProcessorContext& processor) {
  const ProcessorSettings& settings = processor.settings();
  ByteWriter device;
  // The protocol version comes first, and the fixed-width text fields that follow keep their
  // offsets however short the model or firmware text is.
  device.u8(settings.protocolVersion).zeros(codes::kDeviceInfoUnusedBytes);
  writeByteText(device, settings.model, codes::kModelBytes);
  writeByteText(device, settings.firmware, codes::kFirmwareBytes);
  device.zeros(codes::kDeviceInfoTailBytes);
  processor.send(ProcessorLayout::deviceFrame(codes::kDeviceInfo, device.data()));

  // Reserve-button names go in a second frame with its own code, and empty names still take up a
  // field, so position tells which button a name belongs to.
  ByteWriter names;
  for (const std::string& name : settings.reserveButtonNames) {
    names.nameField(name, codes::kReserveNameBytes);
  }
  processor.send(ProcessorLayout::deviceFrame(codes::kReserveNames, names.data()));
}

}  // namespace orlivo

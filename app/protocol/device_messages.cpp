/*
 * Builds the payload bytes of the device-wide messages. Password, memory-slot, reserve-button and
 * acknowledgement messages carry values given to their constructors, while the rename and
 * Bluetooth ones read the store when payload runs, so a change must reach the store first. Fields
 * are written in wire order, and their sizes add up to the class's payloadLength.
 */
#include "app/protocol/device_messages.h"

#include "app/platform/byte_writer.h"
#include "app/platform/clock.h"
#include "app/store/data_center.h"

namespace orlivo {

Bytes AuthenticateMessage::payload(const MessageScope& /*scope*/) const {
  return ByteWriter().u8(0x10).u32(_password).u8(1).u8(0).u8(0).u8(0).take();
}

Bytes PasswordMessage::payload(const MessageScope& /*scope*/) const {
  return ByteWriter().u32(_password).take();
}

Bytes InitMessage::payload(const MessageScope& scope) const {
  // A message that already holds data returns it unchanged instead of stamping a new time.
  if (hasData()) {
    return storedPayload();
  }
  // The clock is read once so that all fields belong to the same instant.
  LocalDateTime now = scope.clock.now();
  return ByteWriter()
      .u8(0x10)
      .u16(now.year)
      .u8(now.month)
      .u8(now.day)
      .u8(now.hour)
      .u8(now.minute)
      .u8(now.second)
      .take();
}

Bytes SaveMessage::payload(const MessageScope& /*scope*/) const {
  return ByteWriter().u8(_slot).take();
}

Bytes ResetMessage::payload(const MessageScope& /*scope*/) const {
  return ByteWriter().u8(0).take();
}

Bytes RenameMessage::payload(const MessageScope& scope) const {
  const DataCenter& store = scope.store;
  // Any kind other than 0 selects the output names.
  const std::string& text = _kind == 0 ? store.inputNames[_index] : store.outputNames[_index];
  return ByteWriter().u8(_kind).u8(_index).nameField(text, kNameBytes).take();
}

Bytes BluetoothSlaveMessage::payload(const MessageScope& scope) const {
  return ByteWriter().u8(scope.store.bluetoothSlave ? 1 : 0).take();
}

std::string ReserveMessage::name() const {
  // The index is zero-based, the name one-based: button 0 gives "Reserve1Message".
  return "Reserve" + std::to_string(_button + 1) + "Message";
}

Bytes ReserveMessage::payload(const MessageScope& /*scope*/) const {
  return ByteWriter().u8(_checked ? 1 : 0).take();
}

Bytes AckMessage::payload(const MessageScope& /*scope*/) const {
  return ByteWriter().u8(249).u8(_flag).take();
}

}  // namespace orlivo

#pragma once

#include <functional>
#include <optional>

#include "app/platform/bytes.h"
#include "app/platform/thread_post.h"
#include "plugins/bluetoothle/windows/gatt_declarations.h"

namespace orlivo {

// Carries value changes from the system's callback thread to the application thread. The system
// gets a token as the callback's context, never a pointer to a backend: a callback that arrives
// after its registration was closed (or after the backend is gone) finds no receiver and is
// dropped. A receiver runs on the application thread, through the ThreadPost it was opened with.
class NotificationRelay {
 public:
  using Receiver = std::function<void(void* token, USHORT attributeHandle, const Bytes& value)>;

  // Registers a receiver; the token is the context to hand the system with onEvent.
  static void* open(ThreadPost& post, Receiver receiver);
  // Once this returns, no callback with the token posts anything any more.
  static void close(void* token);

  // The callback the system calls, on its own thread.
  static void ORLIVO_WINAPI onEvent(gatt::BTH_LE_GATT_EVENT_TYPE type, void* event, void* context);

  // The bytes of a value-changed event; none when the event is malformed (null pointers, a
  // value larger than the size the event gives for it).
  static std::optional<Bytes> valueOf(const gatt::BLUETOOTH_GATT_VALUE_CHANGED_EVENT* event);
};

}  // namespace orlivo

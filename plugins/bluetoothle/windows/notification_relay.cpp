/*
 * Hands value changes from the system's callback to receivers, through a process-wide table of
 * open registrations guarded by one mutex. open() stores a receiver with the ThreadPost to use and
 * returns a number dressed as a pointer. onEvent() gets that number back as its context, looks it
 * up and posts a task that calls the receiver.
 */
#include "plugins/bluetoothle/windows/notification_relay.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>
#include <utility>

namespace orlivo {

namespace {

struct Registration {
  ThreadPost* post;
  NotificationRelay::Receiver receiver;
};

struct Registry {
  std::mutex mutex;
  std::map<std::uintptr_t, Registration> open;
  std::uintptr_t next = 1;
};

Registry& registry() {
  // Never destroyed: a system thread may still call in while the process ends.
  static auto* instance = new Registry;
  return *instance;
}

}  // namespace

void* NotificationRelay::open(ThreadPost& post, Receiver receiver) {
  Registry& r = registry();
  std::lock_guard lock(r.mutex);
  // Tokens count up from 1 and closed ones are not reused, so a late callback cannot reach a newer
  // registration and null can mean no token.
  const std::uintptr_t token = r.next++;
  r.open.emplace(token, Registration{&post, std::move(receiver)});
  return reinterpret_cast<void*>(token);  // NOLINT(performance-no-int-to-ptr): an opaque token
}

void NotificationRelay::close(void* token) {
  Registry& r = registry();
  std::lock_guard lock(r.mutex);
  r.open.erase(reinterpret_cast<std::uintptr_t>(token));
}

std::optional<Bytes> NotificationRelay::valueOf(
    const gatt::BLUETOOTH_GATT_VALUE_CHANGED_EVENT* event) {
  if (event == nullptr || event->CharacteristicValue == nullptr) {
    return std::nullopt;
  }
  constexpr std::size_t kHeader = offsetof(gatt::BTH_LE_GATT_CHARACTERISTIC_VALUE, Data);
  const std::size_t size = event->CharacteristicValue->DataSize;
  // The size given covers the header too: 3 bytes of data need at least 4 + 3 = 7. Testing the
  // header first keeps the subtraction from wrapping.
  if (event->CharacteristicValueDataSize < kHeader ||
      size > event->CharacteristicValueDataSize - kHeader) {
    return std::nullopt;
  }
  const UCHAR* data = event->CharacteristicValue->Data;
  return Bytes(data, data + size);
}

void ORLIVO_WINAPI NotificationRelay::onEvent(gatt::BTH_LE_GATT_EVENT_TYPE type, void* event,
                                              void* context) {
  if (type != gatt::CharacteristicValueChangedEvent) {
    return;
  }
  const auto* changed = static_cast<const gatt::BLUETOOTH_GATT_VALUE_CHANGED_EVENT*>(event);
  // Copied here because the task runs later, when the event's memory may be gone.
  std::optional<Bytes> value = valueOf(changed);
  if (!value) {
    return;
  }
  Registry& r = registry();
  std::lock_guard lock(r.mutex);
  // The task takes its own copy of the receiver, so one posted before close() can still run after
  // it; a receiver has to check the token itself.
  auto it = r.open.find(reinterpret_cast<std::uintptr_t>(context));
  if (it == r.open.end()) {
    return;  // closed: a late callback of a link already given up
  }
  // Posted under the lock, so close() never returns while a post for its token is underway.
  it->second.post->post([receiver = it->second.receiver, token = context,
                         handle = changed->ChangedAttributeHandle,
                         bytes = std::move(*value)] { receiver(token, handle, bytes); });
}

}  // namespace orlivo

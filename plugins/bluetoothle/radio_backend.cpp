#include "plugins/bluetoothle/radio_backend.h"

#include "plugins/bluetoothle/unsupported_radio.h"

#if ORLIVO_WITH_QT_BLUETOOTH
#include "plugins/bluetoothle/qt_ble_backend.h"
#elif ORLIVO_WITH_WINDOWS_GATT
#include "plugins/bluetoothle/windows/windows_ble_backend.h"
#endif

namespace orlivo {

#if ORLIVO_WITH_QT_BLUETOOTH
std::unique_ptr<RadioBackend> makeRadioBackend(const RadioBackend::EventSink& sendEvent,
                                               ThreadPost& /*post*/) {
  return std::make_unique<QtBleBackend>(sendEvent);
}
#elif ORLIVO_WITH_WINDOWS_GATT
std::unique_ptr<RadioBackend> makeRadioBackend(const RadioBackend::EventSink& sendEvent,
                                               ThreadPost& post) {
  // A system without the API (Wine, Windows 7) gives a backend that says so.
  return std::make_unique<WindowsBleBackend>(GattApi::loadSystem(), post, sendEvent);
}
#else
std::unique_ptr<RadioBackend> makeRadioBackend(const RadioBackend::EventSink& /*sendEvent*/,
                                               ThreadPost& /*post*/) {
  return std::make_unique<UnsupportedRadio>();  // no radio, so no events
}
#endif

}  // namespace orlivo

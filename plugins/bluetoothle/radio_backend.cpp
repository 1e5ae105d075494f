#include "plugins/bluetoothle/radio_backend.h"

#include "plugins/bluetoothle/unsupported_radio.h"

#if ORLIVO_WITH_QT_BLUETOOTH
#include "plugins/bluetoothle/qt_ble_backend.h"
#endif

namespace orlivo {

#if ORLIVO_WITH_QT_BLUETOOTH
std::unique_ptr<RadioBackend> makeRadioBackend(const RadioBackend::EventSink& sendEvent) {
  return std::make_unique<QtBleBackend>(sendEvent);
}
#else
std::unique_ptr<RadioBackend> makeRadioBackend(const RadioBackend::EventSink& /*sendEvent*/) {
  return std::make_unique<UnsupportedRadio>();  // no radio, so no events
}
#endif

}  // namespace orlivo

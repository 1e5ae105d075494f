#pragma once

// A stand-in of the system functions the Windows Bluetooth LE backend calls, for tests: every
// entry of GattApi under the name "StandIn" + its system name, and the controls below, all found
// through StandInLookup. It plays paired amplifiers backed by VirtualProcessor, a radio, and the
// system's callback thread (whoever calls StandInDeliver). On Windows it is a DLL the tests load
// like the system's; elsewhere it is linked in.

#include "plugins/bluetoothle/windows/gatt_api.h"

#ifdef _WIN32
#define ORLIVO_STAND_IN_EXPORT extern "C" __declspec(dllexport)
#else
#define ORLIVO_STAND_IN_EXPORT extern "C"
#endif

namespace orlivo {
class VirtualProcessor;
}

// The stand-in's entry point or control named `name` ("StandInBluetoothGATTGetServices",
// "StandInReset", ...), or null.
// NOLINTNEXTLINE(readability-identifier-naming): the name the tests look up in the DLL.
ORLIVO_STAND_IN_EXPORT orlivo::GattApi::AnyFunction StandInLookup(const char* name);

// The controls, as StandInLookup hands them out.
namespace orlivo::standin {
// A fresh world: `amplifiers` paired processors with the DSP service (protocol version given),
// `others` paired devices without it, a radio, nothing open, nothing failing.
using Reset = void (*)(int amplifiers, int others, int protocolVersion);
using SetRadio = void (*)(int present);
// A device goes out of range (present 0) or comes back; going drops what it had to indicate.
using SetPresent = void (*)(int device, int present);
// Every later call of the named system function (its system name) fails with `code`; 0 clears.
using Fail = void (*)(const char* function, HRESULT code);
using SetWritableWithoutResponse = void (*)(int device, int allowed);
// Indications the processors have sent that wait for the system's thread.
using PendingNotifications = int (*)();
// The system's thread: calls the registered callbacks with every waiting indication, on the
// calling thread, in order (at most `most` of them; all when negative); returns how many.
using Deliver = int (*)(int most);
// A callback of a registration already unregistered, as one in flight may still arrive.
using DeliverToUnregistered = int (*)();
// Handles and device information sets open now.
using OpenHandles = int (*)();
using ActiveRegistrations = int (*)();
using LastWriteFlags = ULONG (*)();
using Processor = VirtualProcessor* (*)(int device);
// The identifier the backend gives the device ("C0:FF:EE:00:00:01" for device 0).
using DeviceId = const char* (*)(int device);
}  // namespace orlivo::standin

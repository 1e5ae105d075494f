#include "tests/bluetoothle/stand_in_harness.h"

#include <gtest/gtest.h>

namespace orlivo::testkit {

#ifdef _WIN32
namespace {
GattApi::AnyFunction (*loadLookup())(const char*) {
  HMODULE module = LoadLibraryW(L"orlivo_gatt_stand_in.dll");
  if (module == nullptr) {
    ADD_FAILURE() << "the stand-in DLL is not beside the test program";
    return nullptr;
  }
  // GetProcAddress returns a general function pointer; it is cast to AnyFunction first and then to
  // the real signature.
  return reinterpret_cast<GattApi::AnyFunction (*)(const char*)>(
      reinterpret_cast<GattApi::AnyFunction>(GetProcAddress(module, "StandInLookup")));
}
}  // namespace
#endif

StandIn::StandIn() {
#ifdef _WIN32
  _lookup = loadLookup();
#else
  _lookup = &StandInLookup;
#endif
  reset = control<standin::Reset>("StandInReset");
  setRadio = control<standin::SetRadio>("StandInSetRadio");
  setPresent = control<standin::SetPresent>("StandInSetPresent");
  fail = control<standin::Fail>("StandInFail");
  setWritableWithoutResponse =
      control<standin::SetWritableWithoutResponse>("StandInSetWritableWithoutResponse");
  pendingNotifications = control<standin::PendingNotifications>("StandInPendingNotifications");
  deliver = control<standin::Deliver>("StandInDeliver");
  deliverToUnregistered = control<standin::DeliverToUnregistered>("StandInDeliverToUnregistered");
  openHandles = control<standin::OpenHandles>("StandInOpenHandles");
  activeRegistrations = control<standin::ActiveRegistrations>("StandInActiveRegistrations");
  lastWriteFlags = control<standin::LastWriteFlags>("StandInLastWriteFlags");
  processor = control<standin::Processor>("StandInProcessor");
  deviceId = control<standin::DeviceId>("StandInDeviceId");
}

GattApi StandIn::table() const { return tableWithout({}); }

GattApi StandIn::tableWithout(const std::string& name) const {
  // The entry is compared by the system's name, without the prefix: leaving out "CreateFileW"
  // gives null for it, while the others are looked up as "StandIn" plus their name.
  return GattApi::resolve([&](const char* /*module*/, const char* entry) -> GattApi::AnyFunction {
    return entry == name ? nullptr : _lookup(("StandIn" + std::string(entry)).c_str());
  });
}

// _thread is declared last in the class, so the mutex and the flags exist before run() uses them.
RadioThread::RadioThread(standin::Deliver deliver)
    : _deliver(deliver), _thread([this] { run(); }) {}

RadioThread::~RadioThread() {
  {
    std::lock_guard lock(_mutex);
    _stopping = true;
  }
  _changed.notify_all();
  _thread.join();
}

void RadioThread::start(int most) {
  {
    std::lock_guard lock(_mutex);
    _most = most;
    _requested = true;
  }
  _changed.notify_all();
}

int RadioThread::wait() {
  std::unique_lock lock(_mutex);
  // _requested stays true until the delivery has ended, so a cleared flag means that _delivered is
  // up to date.
  _changed.wait(lock, [this] { return !_requested; });
  return _delivered;
}

void RadioThread::run() {
  std::unique_lock lock(_mutex);
  for (;;) {
    _changed.wait(lock, [this] { return _requested || _stopping; });
    if (_stopping) {
      return;
    }
    const int most = _most;
    // The lock is released during the callbacks, which may take long and run foreign code.
    lock.unlock();
    const int delivered = _deliver(most);
    lock.lock();
    _delivered = delivered;
    _requested = false;
    _changed.notify_all();
  }
}

}  // namespace orlivo::testkit

#pragma once

// The tests' side of the stand-in of the Windows GATT API: its table (filled the way the system's
// is), its controls, and a thread that plays the system's callback thread.

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include "plugins/bluetoothle/windows/gatt_api.h"
#include "tests/bluetoothle/gatt_stand_in/gatt_stand_in.h"

namespace orlivo::testkit {

class StandIn {
 public:
  // On Windows loads the stand-in's DLL from beside the test program.
  StandIn();

  // Every entry, from the stand-in's "StandIn" + system name.
  GattApi table() const;
  // The same with one entry missing, as on a system that lacks the function.
  GattApi tableWithout(const std::string& name) const;

  standin::Reset reset;
  standin::SetRadio setRadio;
  standin::SetPresent setPresent;
  standin::Fail fail;
  standin::SetWritableWithoutResponse setWritableWithoutResponse;
  standin::PendingNotifications pendingNotifications;
  standin::Deliver deliver;
  standin::DeliverToUnregistered deliverToUnregistered;
  standin::OpenHandles openHandles;
  standin::ActiveRegistrations activeRegistrations;
  standin::LastWriteFlags lastWriteFlags;
  standin::Processor processor;
  standin::DeviceId deviceId;

 private:
  using LookupFunction = GattApi::AnyFunction (*)(const char* name);
  template <class F>
  F control(const char* name) const {
    return reinterpret_cast<F>(_lookup(name));
  }
  LookupFunction _lookup = nullptr;
};

// The system's callback thread: delivers the stand-in's waiting indications when asked, while
// the test's own thread (the application thread) does what it likes.
class RadioThread {
 public:
  explicit RadioThread(standin::Deliver deliver);
  ~RadioThread();
  RadioThread(const RadioThread&) = delete;
  RadioThread& operator=(const RadioThread&) = delete;

  // Starts delivering at most `most` indications (all when negative) and returns at once.
  void start(int most = -1);
  // Waits until the delivery started last has ended; how many it delivered.
  int wait();
  int deliver(int most = -1) {
    start(most);
    return wait();
  }
  std::thread::id id() const { return _thread.get_id(); }

 private:
  void run();

  standin::Deliver _deliver;
  std::mutex _mutex;
  std::condition_variable _changed;
  bool _requested = false;
  bool _stopping = false;
  int _most = -1;
  int _delivered = 0;
  std::thread _thread;
};

}  // namespace orlivo::testkit

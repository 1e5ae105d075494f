#pragma once

#include <QWidget>
#include <functional>

#include "app/ui/accessible_control.h"
#include "app/ui/bilingual.h"

namespace orlivo {

class AppContext;
class Bluetooth;
class BroadcastReceiver;
struct ChosenDevice;
class ClickButton;
class Device;
class DeviceLink;
class Scheduler;

// The top bar's connection control: a Bluetooth status symbol, a 4-point gap, the
// CONNECT/DISCONNECT button and a 32-point gap. It redraws when Bluetooth or Device notifies and
// takes no part in keyboard focus.
class ConnectionControl : public QWidget {
  Q_OBJECT

 public:
  enum class Status { kUnavailable, kConnected, kDisconnected };

  static constexpr int kSymbolGap = 4;
  static constexpr int kTrailingGap = 32;
  static constexpr int kSymbolSize = 24;

  explicit ConnectionControl(AppContext& context, QWidget* parent = nullptr);

  // Said by the button and the symbol while the radio cannot be used.
  static BiText unavailableHint() {
    return {"Bluetooth is off or unavailable", "蓝牙未开启或不可用"};
  }
  // Said instead where the system has no Bluetooth LE stack the application can use.
  static BiText unsupportedHint() {
    return {"Bluetooth LE is not available on this system", "此系统不支持低功耗蓝牙"};
  }

  // Asks the user before DISCONNECT; calls its argument when the link may go down.
  using AskBeforeDisconnect = std::function<void(std::function<void()> disconnect)>;
  static constexpr int kWrittenPollMs = 20;
  static constexpr int kWrittenWaitMs = 2000;

  // DISCONNECT asks through `ask` first; without it, it disconnects at once.
  void setAskBeforeDisconnect(AskBeforeDisconnect ask) { _askBeforeDisconnect = std::move(ask); }

  // What the symbol shows now.
  Status status() const { return _status; }
  ClickButton* connectButton() const { return _button; }
  QWidget* symbol() const { return _symbol; }

 protected:
  // While the radio is unavailable, every paint asks again (the radio may have been switched on).
  void paintEvent(QPaintEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  // `askAgain`: while unavailable, ask the Bluetooth model for a fresh check.
  void redraw(bool askAgain = true);
  void connectOrDisconnect();
  // Disconnects once the link has written what it was given (a WRITE the question asked for), or
  // after kWrittenWaitMs when it cannot.
  void disconnectWhenWritten(int waitedMs);
  void openDeviceList();

  Bluetooth& _bluetooth;
  Device& _device;
  DeviceLink& _link;
  Scheduler& _scheduler;
  BroadcastReceiver& _bus;
  ChosenDevice& _chosen;
  Status _status = Status::kUnavailable;
  QWidget* _symbol;
  ClickButton* _button;
  AskBeforeDisconnect _askBeforeDisconnect;
};

}  // namespace orlivo

#pragma once

#include <QVBoxLayout>
#include <functional>
#include <optional>
#include <vector>

#include "app/platform/scan_result.h"
#include "app/platform/scheduler.h"
#include "app/ui/controls/dialog_panel.h"
#include "app/ui/controls/dialog_work.h"

namespace orlivo {

class BroadcastReceiver;
class ClickButton;
struct ChosenDevice;
class Device;
class DeviceLink;
class DeviceRow;
class OverlayHost;
class PasswordField;
class TextLabel;

// The device list: scans while open, lists every device seen once, connects to the tapped one and
// asks for the six-digit password when the processor wants it. It closes with true when the
// processor has accepted the connection. It says what is happening: "Scanning…" while the scan
// runs, "No amplifier found" when it ended empty, "Connecting…" on the tapped row, and while the
// 10-second guard holds the rows are dimmed and count down to the moment a tap works again.
// Where the radio can only list devices paired in the system's settings (Windows), a list without
// a paired amplifier says so and offers a button that opens those settings.
class DeviceDialog : public DialogPanel {
  Q_OBJECT

 public:
  static constexpr int kWidth = 300;
  static constexpr int kHeight = 500;
  // How long the rows stay inert after a tap (ms), counted down in steps of a second.
  static constexpr int kConnectGuardMs = 10000;
  static constexpr int kCountdownStepMs = 1000;
  // How long the list waits for advertisements before it calls the scan empty (ms). The radio
  // reports no end of its scan, so the list decides; a later advertisement still adds its row.
  static constexpr int kScanWindowMs = 10000;
  static constexpr int kPasswordDigits = 6;

  // Starts scanning through `link` and listens for the processor's verdict on
  // "quill-topic-authenticate"; `device` takes the password, `scheduler` runs the timers.
  DeviceDialog(DeviceLink& link, Device& device, Scheduler& scheduler, BroadcastReceiver& bus,
               ChosenDevice& chosen, QWidget* parent = nullptr);

  // Opens a list on `overlay`, dismissible by clicking outside; `onClosed` hears true when the
  // processor accepted the connection and false otherwise.
  static DeviceDialog* open(OverlayHost& overlay, DeviceLink& link, Device& device,
                            Scheduler& scheduler, BroadcastReceiver& bus, ChosenDevice& chosen,
                            std::function<void(bool)> onClosed);

  // The radio lists only paired devices: without one, the list sends the user to the system's
  // Bluetooth settings.
  void setPairingRequired(bool required);
  bool pairingRequired() const { return _pairingRequired; }
  // "Bluetooth settings": shown while pairing is required and no paired device is listed.
  ClickButton* settingsButton() const { return _settingsButton; }
  // Where the button leads: Windows' own page of Bluetooth devices.
  static constexpr const char* kBluetoothSettingsUrl = "ms-settings:bluetooth";

  // Taps row `index`; ignored while an attempt is running (connecting index not -1).
  void tapRow(int index);

  const std::vector<ScanResult>& results() const { return _results; }
  DeviceRow* row(int index) const;
  bool passwordShown() const { return _passwordShown; }
  // Row of the running connection attempt; -1 when none.
  int connectingIndex() const { return _connectingIndex; }
  PasswordField* passwordField() const { return _password; }
  // "Scanning…", "No amplifier found", the request to pair first, or nothing (hidden).
  TextLabel* statusLabel() const { return _status; }

 private:
  void onScanResult(const ScanResult& result);
  void onAuthenticate(int verdict);
  void onPasswordChanged(const QString& text);
  void showPassword(bool shown);
  void onScanWindowEnded();
  void countDown();
  // The status line and every row's state, from the dialog's state.
  void redrawStatus();
  // Pairing is required and no listed device is paired.
  bool nothingPaired() const;
  void redrawRows();

  DeviceLink& _link;
  Device& _device;
  ChosenDevice& _chosen;
  std::vector<ScanResult> _results;
  std::vector<DeviceRow*> _rows;
  bool _passwordShown = false;
  int _connectingIndex = -1;
  // The tapped row is still waiting for the processor's first answer.
  bool _awaitingAnswer = false;
  bool _scanning = true;
  bool _pairingRequired = false;
  int _secondsLeft = 0;
  // Until the dialog goes: the guard's countdown, the scan window, then the scan and its
  // listener, stopped in this order.
  DialogTimer _connectTimer;
  DialogTimer _scanTimer;
  DialogWork _scan;
  TextLabel* _status;
  ClickButton* _settingsButton;
  PasswordField* _password;
  QVBoxLayout* _rowList;
};

}  // namespace orlivo

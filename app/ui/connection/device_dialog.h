#pragma once

#include <QVBoxLayout>
#include <functional>
#include <optional>
#include <vector>

#include "app/ble/scan_result.h"
#include "app/platform/scheduler.h"
#include "app/ui/connection/dialog_panel.h"

namespace orlivo {

class DeviceRow;
class OverlayHost;
class PasswordField;

// The device list: scans while open, lists every device seen once, connects to the tapped one and
// asks for the six-digit password when the processor wants it. It closes with true when the
// processor has accepted the connection.
class DeviceDialog : public DialogPanel {
  Q_OBJECT

 public:
  static constexpr int kWidth = 300;
  static constexpr int kHeight = 500;
  // How long the rows stay inert after a tap (ms).
  static constexpr int kConnectGuardMs = 10000;
  static constexpr int kPasswordDigits = 6;

  // Starts scanning and listens for the processor's verdict on "quill-topic-authenticate".
  explicit DeviceDialog(QWidget* parent = nullptr);
  ~DeviceDialog() override;

  // Opens a list on `overlay`, dismissible by clicking outside; `onClosed` hears true when the
  // processor accepted the connection and false otherwise.
  static DeviceDialog* open(OverlayHost& overlay, std::function<void(bool)> onClosed);

  // Taps row `index`; ignored while an attempt is running (connecting index not -1).
  void tapRow(int index);

  const std::vector<ScanResult>& results() const { return _results; }
  DeviceRow* row(int index) const;
  bool passwordShown() const { return _passwordShown; }
  // Row of the running connection attempt; -1 when none.
  int connectingIndex() const { return _connectingIndex; }
  PasswordField* passwordField() const { return _password; }

 private:
  void onScanResult(const ScanResult& result);
  void onAuthenticate(int verdict);
  void onPasswordChanged(const QString& text);
  void showPassword(bool shown);
  // Cancels the guard and stops the scan and its subscription.
  void stopOwnWork() override;

  Scheduler& _scheduler;
  std::vector<ScanResult> _results;
  std::vector<DeviceRow*> _rows;
  bool _passwordShown = false;
  int _connectingIndex = -1;
  std::optional<TimerId> _connectTimer;
  PasswordField* _password;
  QVBoxLayout* _rowList;
};

}  // namespace orlivo

#pragma once

#include <QWidget>

#include "app/ui/accessible_control.h"

namespace orlivo {

class AppContext;
class Bluetooth;
class ClickButton;
class Device;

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

  // What the symbol shows now.
  Status status() const { return _status; }
  ClickButton* connectButton() const { return _button; }
  QWidget* symbol() const { return _symbol; }

 protected:
  // While the radio is unavailable, every paint asks again: the first paint comes after the
  // host has registered the plug-in, which the first check at construction may have missed.
  void paintEvent(QPaintEvent* event) override;

 private:
  void redraw();
  void connectOrDisconnect();
  void openDeviceList();

  Bluetooth& _bluetooth;
  Device& _device;
  Status _status = Status::kUnavailable;
  QWidget* _symbol;
  ClickButton* _button;
};

}  // namespace orlivo

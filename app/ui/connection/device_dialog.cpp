#include "app/ui/connection/device_dialog.h"

#include <QScrollArea>
#include <algorithm>

#include "app/ble/bluetooth_le.h"
#include "app/ble/bluetooth_le_communicator.h"
#include "app/protocol/device_messages.h"
#include "app/protocol/message_center.h"
#include "app/store/broadcast_receiver.h"
#include "app/ui/connection/device_row.h"
#include "app/ui/connection/password_field.h"
#include "app/ui/overlay_host.h"

namespace orlivo {

namespace {

QScrollArea* makeScrollArea(QWidget* content, QWidget* parent) {
  auto* area = new QScrollArea(parent);
  area->setWidget(content);
  area->setWidgetResizable(true);
  area->setFrameShape(QFrame::NoFrame);
  area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  area->setFocusPolicy(Qt::NoFocus);
  area->setStyleSheet(
      QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget"
                     " { background: transparent; }"));
  return area;
}

}  // namespace

DeviceDialog::DeviceDialog(QWidget* parent)
    : DialogPanel(kWidth, kHeight, {"Device List", "设备列表"}, parent),
      _scheduler(Scheduler::current()),
      _password(new PasswordField({"Please input password", "请输入密码"}, kPasswordDigits, this)),
      _rowList(new QVBoxLayout()) {
  setObjectName("DeviceDialog");
  _password->setObjectName("DevicePassword");
  _password->hide();
  body()->addWidget(_password);
  auto* rows = new QWidget();
  rows->setLayout(_rowList);
  _rowList->setContentsMargins(0, 0, 0, 0);
  _rowList->setSpacing(0);
  _rowList->addStretch(1);
  body()->addWidget(makeScrollArea(rows, this), 1);
  connect(_password, &QLineEdit::textChanged, this, &DeviceDialog::onPasswordChanged);

  BluetoothLECommunicator::instance().startScan(
      [this](const ScanResult& result) { onScanResult(result); });
  listenTo(topics::kAuthenticate, [this](int verdict) { onAuthenticate(verdict); });
}

DeviceDialog::~DeviceDialog() { finish(); }

DeviceDialog* DeviceDialog::open(OverlayHost& overlay, std::function<void(bool)> onClosed) {
  auto* dialog = new DeviceDialog();
  dialog->openOn(overlay, /*dismissible=*/true,
                 [onClosed = std::move(onClosed)](const QVariant& r) {
                   if (onClosed) {
                     onClosed(isTrue(r));
                   }
                 });
  return dialog;
}

DeviceRow* DeviceDialog::row(int index) const {
  return index >= 0 && index < static_cast<int>(_rows.size()) ? _rows[index] : nullptr;
}

void DeviceDialog::onScanResult(const ScanResult& result) {
  auto same = [&](const ScanResult& r) { return r.deviceId == result.deviceId; };
  auto it = std::find_if(_results.begin(), _results.end(), same);
  if (it == _results.end()) {
    int index = static_cast<int>(_results.size());
    _results.push_back(result);
    auto* row =
        new DeviceRow(QString::fromStdString(result.name), QString::fromStdString(result.deviceId),
                      [this, index] { tapRow(index); });
    row->setObjectName(QStringLiteral("DeviceRow%1").arg(index));
    _rows.push_back(row);
    _rowList->insertWidget(index, row);
    return;
  }
  if (!result.name.empty()) {
    it->name = result.name;
    _rows[it - _results.begin()]->setName(QString::fromStdString(result.name));
  }
}

void DeviceDialog::tapRow(int index) {
  if (_connectingIndex != -1 || index < 0 || index >= static_cast<int>(_results.size())) {
    return;
  }
  _connectingIndex = index;
  BluetoothLE::instance().stopScan();
  BluetoothLECommunicator::instance().connect(_results[index].deviceId);
  // The guard only frees the rows again; a late connection still goes ahead.
  _connectTimer = _scheduler.after(kConnectGuardMs, [this] {
    _connectTimer.reset();
    _connectingIndex = -1;
    update();
  });
  update();
}

void DeviceDialog::onAuthenticate(int verdict) {
  switch (static_cast<AuthVerdict>(verdict)) {
    case AuthVerdict::kPasswordNeeded:
      showPassword(true);
      break;
    case AuthVerdict::kAccepted:
      closeWith(true);
      break;
    case AuthVerdict::kWrongPassword:
      if (OverlayHost* overlay = OverlayHost::of(this)) {
        overlay->showToast(
            tr2("The password is incorrect, please re-enter", "密码错误，请重新输入"));
      }
      BluetoothLECommunicator::instance().disconnect();
      break;
    default:
      break;
  }
}

void DeviceDialog::onPasswordChanged(const QString& text) {
  if (text.size() != kPasswordDigits) {
    return;
  }
  if (std::optional<std::uint32_t> password = _password->number()) {
    MessageCenter::instance().sendMessage(AuthenticateMessage(*password));
  }
  showPassword(false);
}

void DeviceDialog::showPassword(bool shown) {
  _passwordShown = shown;
  _password->setVisible(shown);
  if (shown) {
    // A new request starts empty: digits left from a refused attempt would block the next six.
    _password->clear();
    _password->setFocus(Qt::OtherFocusReason);
  }
}

void DeviceDialog::stopOwnWork() {
  if (_connectTimer) {
    _scheduler.cancel(*_connectTimer);
    _connectTimer.reset();
  }
  BluetoothLE::instance().stopScan();
  BluetoothLECommunicator::instance().stopListen();
}

}  // namespace orlivo

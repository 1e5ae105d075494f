/*
 * Runs the device list from scan to verdict. Scan results from the link become rows, a tap turns
 * one row into a connection attempt, and the processor's answers arrive over the bus as verdicts
 * that ask for the password, close the dialog or end the attempt. What the user sees is derived
 * from a few shared fields, among them the connecting index, the awaiting and scanning flags and
 * the seconds left, so code that changes one of them must call the matching redraw afterwards.
 * Results and rows are parallel lists: entry i of one belongs to entry i of the other.
 */
#include "app/ui/connection/device_dialog.h"

#include <QDesktopServices>
#include <QUrl>
#include <algorithm>

#include "app/device/device.h"
#include "app/platform/app_context.h"
#include "app/platform/device_link.h"
#include "app/store/broadcast_receiver.h"
#include "app/ui/connection/chosen_device.h"
#include "app/ui/connection/device_row.h"
#include "app/ui/controls/click_button.h"
#include "app/ui/controls/password_field.h"
#include "app/ui/controls/text_label.h"
#include "app/ui/overlay_host.h"
#include "app/ui/theme.h"

namespace orlivo {

DeviceDialog::DeviceDialog(DeviceLink& link, Device& device, Scheduler& scheduler,
                           BroadcastReceiver& bus, ChosenDevice& chosen, QWidget* parent)
    : DialogPanel(kWidth, kHeight, {"Device List", "设备列表"}, parent),
      _link(link),
      _device(device),
      _chosen(chosen),
      _connectTimer(*this, scheduler),
      _scanTimer(*this, scheduler),
      _scan(*this,
            [&link] {
              // Also runs after a tap that has already stopped the scan, so the link can be told
              // to stop twice for one start.
              link.stopScan();
              link.stopListening();
            }),
      _status(new TextLabel({}, theme::font(12), theme::kSecondaryText, this, Qt::AlignCenter)),
      _settingsButton(new ClickButton(
          {"Bluetooth settings", "蓝牙设置"},
          [] { QDesktopServices::openUrl(QUrl(QString::fromLatin1(kBluetoothSettingsUrl))); },
          this)),
      _password(new PasswordField({"Please input password", "请输入密码"}, kPasswordDigits, this)),
      _rowList(new QVBoxLayout()) {
  setObjectName("DeviceDialog");
  _status->setObjectName("DeviceListStatus");
  _password->setObjectName("DevicePassword");
  _password->hide();
  _status->setWordWrap(true);
  _settingsButton->setObjectName("BluetoothSettings");
  _settingsButton->hide();
  body()->addWidget(_password);
  body()->addWidget(_status);
  body()->addWidget(_settingsButton, 0, Qt::AlignHCenter);
  auto* rows = new QWidget();
  rows->setLayout(_rowList);
  _rowList->setContentsMargins(0, 0, 0, 0);
  _rowList->setSpacing(0);
  // The stretch starts as item 0 and rows are inserted at their own index, so it slides below them
  // and keeps the list packed at the top.
  _rowList->addStretch(1);
  addScrollList(rows);
  connect(_password, &QLineEdit::textChanged, this, &DeviceDialog::onPasswordChanged);

  // Started only once the status label and the row layout exist, because a result writes to both.
  _link.startScan([this](const ScanResult& result) { onScanResult(result); });
  _scanTimer.start(kScanWindowMs, [this] { onScanWindowEnded(); });
  listenTo(bus, topics::kAuthenticate, [this](int verdict) { onAuthenticate(verdict); });
  redrawStatus();
}

DeviceDialog* DeviceDialog::open(OverlayHost& overlay, DeviceLink& link, Device& device,
                                 Scheduler& scheduler, BroadcastReceiver& bus, ChosenDevice& chosen,
                                 std::function<void(bool)> onClosed) {
  auto* dialog = new DeviceDialog(link, device, scheduler, bus, chosen);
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
    // The tap handler captures this index for good; that holds because results and rows are only
    // appended to, never removed or sorted.
    int index = static_cast<int>(_results.size());
    _results.push_back(result);
    auto* row =
        new DeviceRow(QString::fromStdString(result.name), QString::fromStdString(result.deviceId),
                      [this, index] { tapRow(index); });
    row->setPaired(result.paired);
    row->setObjectName(QStringLiteral("DeviceRow%1").arg(index));
    _rows.push_back(row);
    _rowList->insertWidget(index, row);
    // A row found while an attempt runs must show the countdown like the others.
    redrawRows();
    redrawStatus();
    return;
  }
  // An advertisement without a name must not wipe one heard earlier.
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
  _awaitingAnswer = true;
  _scanning = false;
  _scanTimer.cancel();
  _link.stopScan();
  // Recorded before connecting, so whatever reacts to the connection already finds the chosen
  // device.
  _chosen = {_results[index].deviceId, _results[index].name};
  _link.connect(_results[index].deviceId);
  // The guard only frees the rows again; a late connection still goes ahead.
  _secondsLeft = kConnectGuardMs / kCountdownStepMs;
  // 10000 / 1000 gives 10: waiting rows show 10 at once, then 9 down to 1, and the tenth tick
  // frees them.
  _connectTimer.start(kCountdownStepMs, [this] { countDown(); });
  redrawRows();
  redrawStatus();
}

void DeviceDialog::countDown() {
  if (--_secondsLeft > 0) {
    _connectTimer.start(kCountdownStepMs, [this] { countDown(); });
  } else {
    // The attempt had no answer in time, or its answer was a refusal: rows react again.
    _connectingIndex = -1;
    _awaitingAnswer = false;
  }
  redrawRows();
}

// Only the wording changes here: the link goes on scanning, and a late result still adds its row
// and removes the empty notice.
void DeviceDialog::onScanWindowEnded() {
  _scanning = false;
  redrawStatus();
}

void DeviceDialog::setPairingRequired(bool required) {
  _pairingRequired = required;
  redrawStatus();
}

bool DeviceDialog::nothingPaired() const {
  // With pairing required, an empty list also counts, since none_of is true for no elements; one
  // paired result is enough to make this false.
  return _pairingRequired && std::none_of(_results.begin(), _results.end(),
                                          [](const ScanResult& r) { return r.paired; });
}

void DeviceDialog::redrawStatus() {
  const bool pairFirst = nothingPaired();
  if (pairFirst) {
    // The radio cannot find what the system does not know: waiting would not help.
    _status->setText({QStringLiteral("Pair the amplifier in Windows' Bluetooth settings first"),
                      QStringLiteral("请先在 Windows 蓝牙设置中配对功放")});
  } else if (_scanning) {
    _status->setText({QStringLiteral("Scanning…"), QStringLiteral("正在扫描…")});
  } else if (_results.empty()) {
    _status->setText({QStringLiteral("No amplifier found"), QStringLiteral("未找到设备")});
  }
  // When none of the three cases holds, the old text stays in the label, so hiding it is what
  // removes it from view.
  _status->setVisible(pairFirst || _scanning || _results.empty());
  _settingsButton->setVisible(pairFirst);
}

void DeviceDialog::redrawRows() {
  for (int i = 0; i < static_cast<int>(_rows.size()); ++i) {
    if (_connectingIndex == -1) {
      _rows[i]->setState(DeviceRow::State::kReady);
    } else if (i == _connectingIndex && _awaitingAnswer) {
      // With row 1 of three tapped, it says connecting while rows 0 and 2 count down; after the
      // first answer row 1 counts down with them.
      _rows[i]->setState(DeviceRow::State::kConnecting);
    } else {
      _rows[i]->setState(DeviceRow::State::kWaiting, _secondsLeft);
    }
  }
}

void DeviceDialog::onAuthenticate(int verdict) {
  switch (static_cast<AuthVerdict>(verdict)) {
    case AuthVerdict::kPasswordNeeded:
      showPassword(true);
      break;
    case AuthVerdict::kAccepted:
      closeWith(true);
      return;
    case AuthVerdict::kWrongPassword:
      if (OverlayHost* overlay = OverlayHost::of(this)) {
        overlay->showToast(
            tr2("The password is incorrect, please re-enter", "密码错误，请重新输入"));
      }
      _link.disconnect();
      break;
    default:
      return;
  }
  // The index and the countdown stay as they are: after a refusal the tapped row joins the others
  // in waiting out the remaining seconds.
  _awaitingAnswer = false;
  redrawRows();
}

void DeviceDialog::onPasswordChanged(const QString& text) {
  // Acts on the sixth digit alone; clearing a filled field also reports a change, with length 0,
  // and is dropped here.
  if (text.size() != kPasswordDigits) {
    return;
  }
  std::optional<std::uint32_t> password = _password->number();
  // The field goes away before the request leaves: the answer may come back within the call and
  // open the next dialog, which must take the focus from this one rather than from the field.
  showPassword(false);
  if (password) {
    _device.authenticate(*password);
  }
}

void DeviceDialog::showPassword(bool shown) {
  _passwordShown = shown;
  if (!shown && _password->hasFocus()) {
    // Hiding the focused field would hand the focus to whatever follows it in the window, the
    // page behind the barrier for a moment, and a screen reader would read that out.
    setFocus(Qt::OtherFocusReason);
  }
  _password->setVisible(shown);
  if (shown) {
    // A new request starts empty: digits left from a refused attempt would block the next six.
    _password->clear();
    _password->setFocus(Qt::OtherFocusReason);
  }
}

}  // namespace orlivo

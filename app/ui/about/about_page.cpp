/*
 * Builds the two-column settings page and connects its buttons to the device, the language
 * setting, the backups and the preset flows. The constructor creates the widgets once; redraw then
 * copies the device's current values into them, at construction, after device notifications and on
 * a language change. User actions travel the other way, through the button callbacks. Dialogs open
 * on the OverlayHost found from the page, and without one nothing opens. Callbacks that wait for
 * an answer hold the page through a QPointer, since it may be gone by then.
 */
#include "app/ui/about/about_page.h"

#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QPointer>
#include <algorithm>

#include "app/device/device.h"
#include "app/platform/app_context.h"
#include "app/ui/about/change_password_dialog.h"
#include "app/ui/about/rename_dialog.h"
#include "app/ui/about/reset_dialog.h"
#include "app/ui/backups/backup_guard.h"
#include "app/ui/backups/backups_dialog.h"
#include "app/ui/controls/check_button.h"
#include "app/ui/controls/click_button.h"
#include "app/ui/controls/highlight_button.h"
#include "app/ui/controls/label_button.h"
#include "app/ui/home/preset_flows.h"
#include "app/ui/home/unwritten_questions.h"
#include "app/ui/locale_setting.h"
#include "app/ui/overlay_host.h"
#include "app/ui/path_text.h"
#include "app/ui/theme.h"
#include "app/ui/watch.h"
#include "app/ui/when_shown.h"

namespace orlivo {

namespace {

// The warranty note is the same in both languages.
const QString kExpiredNote = QStringLiteral("（已过保修期）");

// A caption followed by a value that is the same in both languages.
BiText captioned(const QString& en, const QString& zh, const QString& value) {
  return {en + value, zh + value};
}

// Narrow sides: the activation line with its warranty note needs nearly the whole column.
const QMargins kCompactPadding(4, 10, 4, 10);

// A shared button with the page's compact label, stretched to its column.
template <class Button>
class Compact : public Button {
 public:
  // Forwards any argument list to the wrapped button's constructor, so one template serves the
  // label, click and highlight buttons; the compact look is applied once the base is built.
  template <class... Args>
  explicit Compact(Args&&... args) : Button(std::forward<Args>(args)...) {
    this->setLabelFont(theme::buttonFont());
    this->setPadding(kCompactPadding);
    this->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  }
};

// A name reported by the device is used for both languages. Without one the label is numbered from
// 1, so index 0 reads "RESERVE 1".
BiText reserveLabel(const Device& device, int index) {
  if (std::optional<std::string> name = device.reserveButtonName(index)) {
    QString text = QString::fromStdString(*name);
    return {text, text};
  }
  QString number = QString::number(index + 1);
  return {"RESERVE " + number, "预留" + number};
}

}  // namespace

AboutPage::AboutPage(AppContext& context, PresetFlows& flows, QWidget* parent)
    : QWidget(parent),
      _device(context.get<Device>()),
      _locale(context.get<LocaleSetting>()),
      _flows(flows),
      _guard(context.get<BackupGuard>()),
      _bus(context.get<BroadcastReceiver>()),
      _version(new Compact<LabelButton>(captioned("Version: ", "软件版本: ", kVersion), this)),
      _model(new Compact<LabelButton>(BiText{}, this)),
      _firmware(new Compact<LabelButton>(BiText{}, this)),
      _activation(new Compact<LabelButton>(BiText{}, this)),
      _chinese(new Compact<ClickButton>(
          BiText{"CHINESE", "中文"}, [this] { chooseLanguage("zh", "CN"); }, this)),
      _english(new Compact<ClickButton>(
          BiText{"ENGLISH", "英文"}, [this] { chooseLanguage("en", "US"); }, this)),
      _backups(new Compact<ClickButton>(
          BiText{"Backups", "备份"}, [this] { openBackups(); }, this)),
      _rename(new Compact<ClickButton>(
          BiText{"Channel Rename", "通道重命名"}, [this] { openDialog(new RenameDialog(_device)); },
          this)),
      _role(new Compact<ClickButton>(BiText{"Normal", "普通模式"}, nullptr, this)),
      _password(
          new Compact<ClickButton>(BiText{"Connect Password", "设置连接密码"}, nullptr, this)),
      _reset(new Compact<HighlightButton>(BiText{"Restore Factory Configuration", "恢复出厂设置"},
                                          nullptr, this)) {
  setObjectName("AboutPage");
  _backups->setObjectName("BackupsButton");
  CheckButtonStyle reserveStyle{
      .enabled = true, .padding = kCompactPadding, .font = theme::buttonFont()};
  // The reserve buttons must exist before makeColumn receives them below. The callback captures i
  // by value, so each button keeps its own index after the loop ends.
  for (int i = 0; i < kReserveCount; ++i) {
    _reserves[i] = new CheckButton(
        false, [this, i](bool checked) { toggleReserve(i, checked); }, {}, reserveStyle, this);
    _reserves[i]->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    _reserves[i]->setObjectName(QStringLiteral("Reserve%1").arg(i + 1));
  }
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 24, 0, 24);
  layout->addStretch(1);
  layout->addWidget(
      makeColumn({_version, _model, _firmware, _activation, _chinese, _english, _backups}));
  layout->addStretch(1);
  layout->addWidget(
      makeColumn({_rename, _role, _password, _reserves[0], _reserves[1], _reserves[2], _reset}));
  layout->addStretch(1);
  // The direct redraw that follows is needed because the model, firmware and activation labels
  // start with empty texts and would stay so until the first notification.
  watch(_device, this, whenShown(this, [this] { redraw(); }));
  redraw();
}

// Puts the items in a fixed-width column with equal stretches before, between and after them:
// seven items get eight stretches, so both columns spread over the full height and their rows line
// up when the item heights match.
QWidget* AboutPage::makeColumn(std::initializer_list<QWidget*> items) {
  auto* column = new QWidget(this);
  column->setFixedWidth(kColumnWidth);
  auto* layout = new QVBoxLayout(column);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addStretch(1);
  for (QWidget* item : items) {
    // The buttons were created as children of the page; from here the column owns them.
    item->setParent(column);
    layout->addWidget(item);
    layout->addStretch(1);
  }
  return column;
}

void AboutPage::redraw() {
  _model->setLabel(captioned("Model: ", "机型: ", QString::fromStdString(_device.model())));
  // The device keeps the firmware field's zero padding; drawn, it would show as boxes.
  QString firmware = QString::fromStdString(_device.firmware()).remove(QChar(u'\0'));
  _firmware->setLabel(captioned("Firmware: ", "固件: ", firmware));
  QString date = QString::fromStdString(_device.activationDate());
  if (_device.expired()) {
    date += kExpiredNote;
  }
  _activation->setLabel(captioned("Activation Date: ", "激活日期: ", date));
  // Actions are both installed and removed here because the device can change state between
  // redraws. Both buttons are constructed without an action, so they do nothing until a redraw
  // finds the device initialised.
  if (_device.initialized()) {
    _password->setAction([this] { openDialog(new ChangePasswordDialog(_device)); });
    _reset->setAction([this] { askThenReset(); });
  } else {
    _password->setAction(nullptr);
    _reset->setAction(nullptr);
  }
  // An empty hint clears the tooltip left by an earlier redraw once the device is initialised.
  QString hint = _device.initialized() ? QString() : needsConnectionHint().text();
  _password->setToolTip(hint);
  _reset->setToolTip(hint);
  for (int i = 0; i < kReserveCount; ++i) {
    CheckButton* button = _reserves[i];
    button->setLabel(reserveLabel(_device, i));
    button->setEnabled(_device.reserveButtonEnabled(i));
    button->setChecked(_device.reserveButtonChecked(i));
  }
}

void AboutPage::chooseLanguage(const char* language, const char* country) {
  // Both codes are set before the single notify, so listeners never see the new language paired
  // with the old country.
  _locale.setLanguageCode(language);
  _locale.setCountryCode(country);
  _locale.notify();
}

void AboutPage::toggleReserve(int index, bool checked) {
  _device.switchReserveButton(index, checked);
}

void AboutPage::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LanguageChange) {
    // The tooltips and the fallback reserve labels are put together in redraw, so it has to run
    // again to pick the new language.
    redraw();
  }
  QWidget::changeEvent(event);
}

void AboutPage::openBackups() {
  OverlayHost* overlay = OverlayHost::of(this);
  // Checked before the dialog is created, so there is nothing to delete on this path, unlike in
  // openDialog.
  if (overlay == nullptr) {
    return;
  }
  auto* dialog = new BackupsDialog(_guard.store().list());
  QPointer<AboutPage> self(this);
  dialog->openOn(*overlay, /*dismissible=*/true, [self, dialog](const QVariant& result) {
    // The result is an index into the list the dialog was built with, so the path is taken from
    // the dialog's own entry and not from a fresh listing, whose order might differ. An invalid
    // result imports nothing.
    if (self && result.isValid()) {
      self->_flows.importFile(pathText(dialog->entry(result.toInt()).path));
    }
  });
}

void AboutPage::askThenReset() {
  // The question about a live tuning not written comes before the reset's own confirmation.
  QPointer<AboutPage> self(this);
  // The reset dialog is created only when the flow calls back, so if it does not, no reset is
  // offered. The page is checked first because its device, bus and guard references are read
  // through it.
  _flows.unwritten().beforeReplacingModes([self] {
    if (self) {
      self->openDialog(new ResetDialog(self->_device, self->_bus, &self->_guard));
    }
  });
}

// Takes over a dialog created without a parent: it is handed to the overlay, or deleted here when
// there is none, so callers can pass a new dialog without keeping it.
void AboutPage::openDialog(DialogPanel* dialog) {
  OverlayHost* overlay = OverlayHost::of(this);
  if (overlay == nullptr) {
    delete dialog;
    return;
  }
  dialog->openOn(*overlay, /*dismissible=*/true);
}

}  // namespace orlivo

#include "app/ui/about/about_page.h"

#include <QHBoxLayout>
#include <memory>

#include "app/device/device.h"
#include "app/platform/app_context.h"
#include "app/protocol/device_messages.h"
#include "app/protocol/message_center.h"
#include "app/ui/about/change_password_dialog.h"
#include "app/ui/about/rename_dialog.h"
#include "app/ui/about/reset_dialog.h"
#include "app/ui/controls/check_button.h"
#include "app/ui/controls/click_button.h"
#include "app/ui/controls/highlight_button.h"
#include "app/ui/controls/label_button.h"
#include "app/ui/locale_setting.h"
#include "app/ui/overlay_host.h"
#include "app/ui/watch.h"

namespace orlivo {

namespace {

// The warranty note is the same in both languages.
const QString kExpiredNote = QStringLiteral("（已过保修期）");

// A caption followed by a value that is the same in both languages.
BiText captioned(const QString& en, const QString& zh, const QString& value) {
  return {en + value, zh + value};
}

BiText reserveLabel(const Device& device, int index) {
  if (std::optional<std::string> name = device.reserveButtonName(index)) {
    QString text = QString::fromStdString(*name);
    return {text, text};
  }
  QString number = QString::number(index + 1);
  return {"RESERVE " + number, "预留" + number};
}

}  // namespace

AboutPage::AboutPage(AppContext& context, QWidget* parent)
    : QWidget(parent),
      _device(context.get<Device>()),
      _locale(context.get<LocaleSetting>()),
      _version(new LabelButton(captioned("Version: ", "软件版本: ", kVersion), this)),
      _model(new LabelButton({}, this)),
      _firmware(new LabelButton({}, this)),
      _activation(new LabelButton({}, this)),
      _chinese(new ClickButton({"CHINESE", "中文"}, [this] { chooseLanguage("zh", "CN"); }, this)),
      _english(new ClickButton({"ENGLISH", "英文"}, [this] { chooseLanguage("en", "US"); }, this)),
      _rename(new ClickButton({"Channel Rename", "通道重命名"},
                              [this] { openDialog(new RenameDialog()); }, this)),
      _role(new ClickButton({"Normal", "普通模式"}, nullptr, this)),
      _password(new ClickButton({"Connect Password", "设置连接密码"}, nullptr, this)),
      _reset(new HighlightButton({"Restore Factory Configuration", "恢复出厂设置"}, nullptr, this)) {
  setObjectName("AboutPage");
  for (int i = 0; i < kReserveCount; ++i) {
    _reserves[i] = new CheckButton(
        false, [this, i](bool checked) { toggleReserve(i, checked); }, {}, {}, this);
    _reserves[i]->setObjectName(QStringLiteral("Reserve%1").arg(i + 1));
  }
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 24, 0, 24);
  layout->addStretch(1);
  layout->addWidget(makeColumn({_version, _model, _firmware, _activation, _chinese, _english}));
  layout->addStretch(1);
  layout->addWidget(makeColumn({_rename, _role, _password, _reserves[0], _reserves[1],
                                _reserves[2], _reset}));
  layout->addStretch(1);
  watch(_device, this, [this] { redraw(); });
  redraw();
}

QWidget* AboutPage::makeColumn(std::initializer_list<QWidget*> items) {
  auto* column = new QWidget(this);
  column->setFixedWidth(kColumnWidth);
  auto* layout = new QVBoxLayout(column);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addStretch(1);
  for (QWidget* item : items) {
    item->setParent(column);
    layout->addWidget(item);
    layout->addStretch(1);
  }
  return column;
}

void AboutPage::redraw() {
  _model->setLabel(
      captioned("Model: ", "机型: ", QString::fromStdString(_device.model())));
  // The device keeps the firmware field's zero padding; drawn, it would show as boxes.
  QString firmware = QString::fromStdString(_device.firmware()).remove(QChar(u'\0'));
  _firmware->setLabel(captioned("Firmware: ", "固件: ", firmware));
  QString date = QString::fromStdString(_device.activationDate());
  if (_device.expired()) {
    date += kExpiredNote;
  }
  _activation->setLabel(captioned("Activation Date: ", "激活日期: ", date));
  if (_device.initialized()) {
    _password->setAction([this] { openDialog(new ChangePasswordDialog()); });
    _reset->setAction([this] { openDialog(new ResetDialog()); });
  } else {
    _password->setAction(nullptr);
    _reset->setAction(nullptr);
  }
  for (int i = 0; i < kReserveCount; ++i) {
    CheckButton* button = _reserves[i];
    button->setLabel(reserveLabel(_device, i));
    button->setEnabled(_device.reserveButtonEnabled(i));
    button->setChecked(_device.reserveButtonChecked(i));
  }
}

void AboutPage::chooseLanguage(const char* language, const char* country) {
  _locale.setLanguageCode(language);
  _locale.setCountryCode(country);
  _locale.notify();
}

void AboutPage::toggleReserve(int index, bool checked) {
  _device.setReserveButtonChecked(index, checked);
  std::unique_ptr<Message> message;
  switch (index) {
    case 0:
      message = std::make_unique<Reserve1Message>(checked);
      break;
    case 1:
      message = std::make_unique<Reserve2Message>(checked);
      break;
    default:
      message = std::make_unique<Reserve3Message>(checked);
      break;
  }
  MessageCenter::instance().sendMessage(*message);
}

void AboutPage::openDialog(DialogPanel* dialog) {
  OverlayHost* overlay = OverlayHost::of(this);
  if (overlay == nullptr) {
    delete dialog;
    return;
  }
  dialog->openOn(*overlay, /*dismissible=*/true);
}

}  // namespace orlivo

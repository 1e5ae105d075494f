#pragma once

#include <QVBoxLayout>
#include <QWidget>
#include <array>

#include "app/ui/bilingual.h"

namespace orlivo {

class BroadcastReceiver;

class AppContext;
class BackupGuard;
class CheckButton;
class DialogPanel;
class ClickButton;
class Device;
class HighlightButton;
class LabelButton;
class LocaleSetting;
class PresetFlows;

// The settings page: what the application and the processor report about themselves, the
// language buttons and the device-wide actions (rename, password, reserve switches, factory
// reset), and the list of automatic backups, from which `flows` imports one. Everything is redrawn
// from Device whenever it notifies.
class AboutPage : public QWidget {
  Q_OBJECT

 public:
  static constexpr const char* kVersion = "v1.1_20230426";
  static constexpr int kColumnWidth = 280;
  static constexpr int kReserveCount = 3;

  AboutPage(AppContext& context, PresetFlows& flows, QWidget* parent = nullptr);

  // Said by the buttons that stay disabled until a processor is connected and initialised.
  static BiText needsConnectionHint() { return {"Connect to an amplifier first", "请先连接设备"}; }

  LabelButton* versionLabel() const { return _version; }
  LabelButton* modelLabel() const { return _model; }
  LabelButton* firmwareLabel() const { return _firmware; }
  LabelButton* activationLabel() const { return _activation; }
  ClickButton* chineseButton() const { return _chinese; }
  ClickButton* englishButton() const { return _english; }
  ClickButton* backupsButton() const { return _backups; }
  ClickButton* renameButton() const { return _rename; }
  ClickButton* roleButton() const { return _role; }
  ClickButton* passwordButton() const { return _password; }
  CheckButton* reserveButton(int index) const { return _reserves.at(index); }
  HighlightButton* resetButton() const { return _reset; }

 protected:
  // Tooltips are texts too: chosen again when the language changes.
  void changeEvent(QEvent* event) override;

 private:
  QWidget* makeColumn(std::initializer_list<QWidget*> items);
  void redraw();
  void chooseLanguage(const char* language, const char* country);
  void toggleReserve(int index, bool checked);
  void openDialog(DialogPanel* dialog);
  // Factory reset: the question about an unwritten live tuning first, then the confirmation.
  void askThenReset();
  // The backups, newest first; choosing one imports it as IMPORT would.
  void openBackups();

  Device& _device;
  LocaleSetting& _locale;
  PresetFlows& _flows;
  BackupGuard& _guard;
  BroadcastReceiver& _bus;
  LabelButton* _version;
  LabelButton* _model;
  LabelButton* _firmware;
  LabelButton* _activation;
  ClickButton* _chinese;
  ClickButton* _english;
  ClickButton* _backups;
  ClickButton* _rename;
  ClickButton* _role;
  ClickButton* _password;
  std::array<CheckButton*, kReserveCount> _reserves{};
  HighlightButton* _reset;
};

}  // namespace orlivo

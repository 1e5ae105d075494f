#pragma once

#include <QWidget>

namespace orlivo {

class ClickButton;
class PresetFlows;

// The left group of the control strip: IMPORT and SAVE, always enabled.
class FileButtons : public QWidget {
  Q_OBJECT

 public:
  explicit FileButtons(PresetFlows& flows, QWidget* parent = nullptr);

  ClickButton* importButton() const { return _import; }
  ClickButton* saveButton() const { return _save; }

 private:
  ClickButton* _import;
  ClickButton* _save;
};

}  // namespace orlivo

/*
 * Puts the IMPORT and SAVE buttons side by side and forwards their clicks to the preset flows. The
 * flows are captured by reference, so they must outlive the buttons.
 */
#include "app/ui/home/file_buttons.h"

#include <QHBoxLayout>

#include "app/ui/controls/click_button.h"
#include "app/ui/home/preset_flows.h"
#include "app/ui/theme.h"

namespace orlivo {

FileButtons::FileButtons(PresetFlows& flows, QWidget* parent)
    : QWidget(parent),
      _import(new ClickButton(
          {"IMPORT", "导入"}, [&flows] { flows.import(); }, this)),
      _save(new ClickButton(
          {"SAVE", "保存"}, [&flows] { flows.save(); }, this)) {
  setObjectName("FileButtons");
  _import->setObjectName("ImportButton");
  _save->setObjectName("SaveButton");
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(theme::kButtonSpacing);
  layout->addWidget(_import);
  layout->addWidget(_save);
}

}  // namespace orlivo

/*
 * Lays out one name field for each input and output channel and links it to the device. A field
 * reads its name through the stored callback and hands an entered one to confirmName, whose answer
 * tells the field whether to keep the text or show the stored name again. Device notifications
 * refresh all the fields.
 */
#include "app/ui/about/rename_dialog.h"

#include <QGridLayout>
#include <QHBoxLayout>

#include "app/device/device.h"
#include "app/ui/about/name_field.h"
#include "app/ui/controls/text_label.h"
#include "app/ui/overlay_host.h"
#include "app/ui/theme.h"
#include "app/ui/watch.h"

namespace orlivo {

namespace {
constexpr int kEntriesPerLine = 2;
constexpr int kLabelWidth = 28;
}  // namespace

RenameDialog::RenameDialog(Device& device, QWidget* parent)
    : DialogPanel(kWidth, kHeight, {"Channel Rename", "通道重命名"}, parent), _device(device) {
  setObjectName("RenameDialog");
  auto* columns = new QHBoxLayout();
  columns->setSpacing(24);
  columns->addWidget(makeColumn({"Input Channel", "输入通道"}, false));
  columns->addWidget(makeColumn({"Output Channel", "输出通道"}, true));
  body()->addLayout(columns, 1);
  body()->addWidget(new TextLabel({"Press Enter to confirm modification", "按回车确认修改"},
                                  theme::font(11), theme::kSecondaryText, this, Qt::AlignCenter));
  // No first redraw is needed, because each NameField shows its stored name when constructed.
  watch(_device, this, [this] { redraw(); });
}

QWidget* RenameDialog::makeColumn(const BiText& caption, bool outputs) {
  auto* column = new QWidget(this);
  auto* grid = new QGridLayout(column);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setHorizontalSpacing(6);
  grid->setVerticalSpacing(4);
  grid->addWidget(new TextLabel(caption, theme::font(13), theme::kText, column), 0, 0, 1, 4);
  // The stored callback outlives this method, so it captures a copy of this pointer. The outputs
  // flag is captured too and selects the input or output names on each call.
  Device* device = &_device;
  for (int i = 0; i < kChannels; ++i) {
    QString label = QString::fromStdString(Device::defaultLabel(i));
    BiText name{caption.en + " " + label, caption.zh + " " + label};
    auto stored = [device, outputs, i] {
      return outputs ? device->customOutputName(i) : device->customInputName(i);
    };
    auto confirm = [this, outputs, i](const std::string& text) {
      return confirmName(outputs, i, text);
    };
    auto* field = new NameField(name, stored, confirm, column);
    (outputs ? _outputs : _inputs)[i] = field;
    field->setObjectName(QStringLiteral("%1Name%2").arg(outputs ? "Output" : "Input").arg(i));
    auto* tag = new TextLabel({label, label}, theme::font(12), theme::kText, column,
                              Qt::AlignRight | Qt::AlignVCenter);
    tag->setFixedWidth(kLabelWidth);
    int line = 1 + i / kEntriesPerLine;
    int place = (i % kEntriesPerLine) * 2;
    grid->addWidget(tag, line, place);
    grid->addWidget(field, line, place + 1);
  }
  return column;
}

// The device decides whether the name is taken. The toast needs an overlay, but the refusal is
// returned either way, so the field goes back to the stored name even when no notice can be shown.
bool RenameDialog::confirmName(bool output, int index, const std::string& text) {
  bool stored = output ? _device.setOutputName(index, text) : _device.setInputName(index, text);
  if (!stored) {
    if (OverlayHost* overlay = OverlayHost::of(this)) {
      overlay->showToast(blankNameNotice().text());
    }
  }
  return stored;
}

void RenameDialog::redraw() {
  for (int i = 0; i < kChannels; ++i) {
    _inputs[i]->showStored();
    _outputs[i]->showStored();
  }
}

}  // namespace orlivo

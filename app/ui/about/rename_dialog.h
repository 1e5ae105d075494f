#pragma once

#include <array>

#include "app/ui/controls/dialog_panel.h"

namespace orlivo {

class Device;
class NameField;

// Renames the 16 input and 16 output channels: each field shows the channel's custom name beside
// its default label; Enter stores the name and sends it to the processor. A blank name is
// refused visibly: the field shows the stored name again and a toast says why.
class RenameDialog : public DialogPanel {
  Q_OBJECT

 public:
  static constexpr int kWidth = 650;
  static constexpr int kHeight = 360;
  static constexpr int kChannels = 16;

  explicit RenameDialog(Device& device, QWidget* parent = nullptr);

  static BiText blankNameNotice() { return {"A name cannot be blank", "名称不能为空"}; }

  NameField* inputField(int index) const { return _inputs.at(index); }
  NameField* outputField(int index) const { return _outputs.at(index); }

 private:
  QWidget* makeColumn(const BiText& caption, bool outputs);
  void redraw();
  // Stores the name of input or output `index`; false (with the notice) when it was refused.
  bool confirmName(bool output, int index, const std::string& text);

  Device& _device;
  std::array<NameField*, kChannels> _inputs{};
  std::array<NameField*, kChannels> _outputs{};
};

}  // namespace orlivo

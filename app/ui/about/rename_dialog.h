#pragma once

#include <array>

#include "app/ui/connection/dialog_panel.h"

namespace orlivo {

class NameField;

// Renames the 16 input and 16 output channels: each field shows the channel's custom name beside
// its default label; Enter stores the name and sends it to the processor.
class RenameDialog : public DialogPanel {
  Q_OBJECT

 public:
  static constexpr int kWidth = 650;
  static constexpr int kHeight = 360;
  static constexpr int kChannels = 16;

  explicit RenameDialog(QWidget* parent = nullptr);

  NameField* inputField(int index) const { return _inputs.at(index); }
  NameField* outputField(int index) const { return _outputs.at(index); }

 private:
  QWidget* makeColumn(BiText caption, bool outputs);
  void redraw();

  std::array<NameField*, kChannels> _inputs{};
  std::array<NameField*, kChannels> _outputs{};
};

}  // namespace orlivo

#pragma once

#include <QVBoxLayout>
#include <QWidget>

#include "app/ui/bilingual.h"

class QProgressBar;

namespace orlivo {

class TextLabel;

// The face shared by every dialog of the connection flow and the settings page: a fixed-size
// rounded panel in the page colour with its title on top and the dialog's own content below.
class DialogPanel : public QWidget {
  Q_OBJECT

 public:
  // width x height in logical pixels; `title` is drawn in the active language.
  DialogPanel(int width, int height, BiText title, QWidget* parent = nullptr);

  TextLabel* titleLabel() const { return _title; }
  // Where the dialog puts its content, under the title.
  QVBoxLayout* body() const { return _body; }
  // Adds a horizontal progress bar (0..1 shown in thousandths) named after the title.
  QProgressBar* addProgressBar();
  // Shows `fraction` (0..1) on a bar made by addProgressBar.
  static void showProgress(QProgressBar* bar, double fraction);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  TextLabel* _title;
  QProgressBar* _bar = nullptr;
  QVBoxLayout* _body;
};

}  // namespace orlivo

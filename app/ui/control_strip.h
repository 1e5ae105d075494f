#pragma once

#include <QHBoxLayout>
#include <QWidget>
#include <array>
#include <functional>

namespace orlivo {

class CheckButton;

// The dark strip under the top bar: the file buttons on the left (filled by the file controls),
// the four page buttons in the centre and the source/mode/WRITE group on the right.
class ControlStrip : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kPageCount = 4;

  // onPageChosen receives the position (0..3) of a pressed page button.
  ControlStrip(const std::function<void(int)>& onPageChosen, QWidget* parent = nullptr);

  // Redraws the page buttons with `page` selected.
  void showCurrentPage(int page);
  CheckButton* pageButton(int page) const { return _pageButtons.at(page); }
  QHBoxLayout* leftGroup() const { return _left; }
  QHBoxLayout* rightGroup() const { return _right; }

 protected:
  // The strip stays out of the keyboard's way (Tab goes through the page), including the controls
  // other parts of the window put in it.
  void showEvent(QShowEvent* event) override;

 private:
  std::array<CheckButton*, kPageCount> _pageButtons{};
  QHBoxLayout* _left;
  QHBoxLayout* _right;
};

}  // namespace orlivo

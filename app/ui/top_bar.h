#pragma once

#include <QHBoxLayout>
#include <QWidget>

namespace orlivo {

class AppContext;
class CloseButton;

// The application's own title bar: a drag area that moves the window (double click maximises or
// restores it) holding the close control, the logo and the place of the connection control.
class TopBar : public QWidget {
  Q_OBJECT

 public:
  TopBar(AppContext& context, QWidget* parent = nullptr);

  CloseButton* closeButton() const { return _close; }
  // Where the connection control goes, right after the logo.
  QHBoxLayout* connectionArea() const { return _connectionArea; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  AppContext& _context;
  CloseButton* _close;
  QHBoxLayout* _connectionArea;
};

}  // namespace orlivo

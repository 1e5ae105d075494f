#pragma once

#include <QHBoxLayout>
#include <QWidget>

namespace orlivo {

class AppContext;
class CloseButton;
class EditHistory;
class UndoButton;

// The application's own title bar: a drag area that moves the window (double click maximises or
// restores it) holding the close control, the logo, the place of the connection control and the
// undo and redo buttons. It also owns the window's undo shortcuts: Ctrl+Z undoes, Ctrl+Shift+Z and
// Ctrl+Y redo, whatever has the focus, except in a text field, which keeps them for its own text.
class TopBar : public QWidget {
  Q_OBJECT

 public:
  TopBar(AppContext& context, QWidget* parent = nullptr);

  CloseButton* closeButton() const { return _close; }
  // Where the connection control goes, right after the logo.
  QHBoxLayout* connectionArea() const { return _connectionArea; }
  UndoButton* undoButton() const { return _undo; }
  UndoButton* redoButton() const { return _redo; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  void addUndoControls(QHBoxLayout* layout);

  AppContext& _context;
  CloseButton* _close;
  QHBoxLayout* _connectionArea;
  UndoButton* _undo = nullptr;
  UndoButton* _redo = nullptr;
};

}  // namespace orlivo

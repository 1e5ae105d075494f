#pragma once

#include <QAbstractButton>
#include <functional>

class QMenu;

#include "app/ui/accessible_control.h"

namespace orlivo {

// The name tile of one output in the equalizer page's channel strip: the output's name in white,
// centred, on the accent colour while the output is one of the edited channels and on a dim fill
// otherwise. Pressing it reports the wish to edit this output.
class OutputTile : public QAbstractButton, public AccessibleControl {
  Q_OBJECT

 public:
  static constexpr int kHeight = 24;

  OutputTile(std::function<void()> onPress, QWidget* parent = nullptr);

  // The context menu's "Copy settings to…" and Ctrl+Shift+C on the focused tile call `onCopy`;
  // without it the tile has no context menu.
  void setOnCopyRequested(std::function<void()> onCopy);
  // The context menu, made on its first use.
  QMenu* contextMenu();

  // The output's name as the device reports it (the same in both languages).
  void setName(const QString& name);
  QString name() const { return text(); }
  // Whether edits go to this output: drawn in the accent colour.
  void setEdited(bool edited);
  bool isEdited() const { return _edited; }
  QColor fillColor() const;

  QSize sizeHint() const override;
  QAccessible::Role accessibleRole() const override { return QAccessible::Button; }
  QString accessibleText() const override;
  std::optional<bool> accessibleChecked() const override { return _edited; }
  void accessiblePress() override { click(); }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  std::function<void()> _onPress;
  std::function<void()> _onCopy;
  QMenu* _menu = nullptr;
  bool _edited = false;
};

}  // namespace orlivo

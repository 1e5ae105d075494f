#include "app/ui/theme.h"

#include <QGuiApplication>

namespace orlivo::theme {

QFont font(int pointSize, QFont::Weight weight) {
  QFont f = QGuiApplication::font();
  f.setPointSize(pointSize);
  f.setWeight(weight);
  return f;
}

QFont buttonFont() { return font(14, QFont::Light); }

}  // namespace orlivo::theme

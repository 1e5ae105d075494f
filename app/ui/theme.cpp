#include "app/ui/theme.h"

#include <QGuiApplication>
#include <QMenu>

namespace orlivo::theme {

QStringList fontFamilies() {
  // Noto Sans CJK carries Latin and CJK glyphs with the same light and regular weights, so a
  // label mixing both scripts reads as one weight; WenQuanYi has one weight only.
  return {QStringLiteral("Noto Sans CJK SC"), QStringLiteral("WenQuanYi Micro Hei"),
          QStringLiteral("DejaVu Sans")};
}

QFont font(int pixelSize, QFont::Weight weight) {
  QFont f = QGuiApplication::font();
  f.setFamilies(fontFamilies());
  f.setPixelSize(pixelSize);
  f.setWeight(weight);
  return f;
}

QFont buttonFont() { return font(kLabelPx, QFont::Light); }

QString css(const QColor& colour) {
  return QStringLiteral("rgba(%1, %2, %3, %4)")
      .arg(colour.red())
      .arg(colour.green())
      .arg(colour.blue())
      .arg(colour.alpha());
}

QString fieldStyle(const QString& extra) {
  return QStringLiteral(
             "QLineEdit { background: %1; color: %2; border: 1px solid %3; border-radius: %4px;"
             " selection-background-color: transparent; selection-color: %2; %6 }"
             " QLineEdit:focus { selection-background-color: %5; }"
             " QLineEdit:disabled { color: %7; background: %8; }")
      .arg(css(kFieldFill), css(kText), css(kButtonBorder), QString::number(kFieldRadius),
           css(kAccent), extra, css(kFieldDisabledText), css(kFieldDisabledFill));
}

QString readOnlyFieldStyle() {
  return QStringLiteral(
             "QLineEdit { background: transparent; color: %1; border: 1px solid %2;"
             " border-radius: %3px; }")
      .arg(css(kText), css(kFaintBorder), QString::number(kFieldRadius));
}

QString editorStyle() {
  return QStringLiteral(
             "QLineEdit { background: black; color: %1; selection-background-color: %2;"
             " selection-color: %1; }")
      .arg(css(kText), css(kAccent));
}

QString menuStyle() {
  return QStringLiteral(
             "QMenu { background: %1; border: 1px solid %2; border-radius: %3px; padding: 4px; }"
             " QMenu::item { color: %4; padding: 6px 16px; border-radius: %3px; }"
             " QMenu::item:selected { background: %5; }"
             " QMenu::item:disabled { color: %6; }")
      .arg(css(kPage), css(kButtonBorder), QString::number(kFieldRadius), css(kText), css(kAccent),
           css(kFieldDisabledText));
}

void styleMenu(QMenu* menu) {
  menu->setFont(font(kLabelPx));
  menu->setStyleSheet(menuStyle());
}

QString transparentStyle(const QString& selector) {
  return selector + QStringLiteral(" { background: transparent; }");
}

}  // namespace orlivo::theme

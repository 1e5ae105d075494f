/*
 * Supplies the fonts, colour arithmetic and style sheet texts the widgets share. The style
 * functions turn the theme's colour constants into text through `css` and fill them into numbered
 * placeholders, while `contrastRatio` and `over` work on the colours themselves. Nothing here
 * keeps state: each call builds its result afresh, and only `styleMenu` changes an object it is
 * given.
 */
#include "app/ui/theme.h"

#include <QGuiApplication>
#include <QMenu>
#include <algorithm>
#include <cmath>

namespace orlivo::theme {

QStringList fontFamilies() {
  // Noto Sans CJK carries Latin and CJK glyphs with the same light and regular weights, so a
  // label mixing both scripts reads as one weight; WenQuanYi has one weight only.
  return {QStringLiteral("Noto Sans CJK SC"), QStringLiteral("WenQuanYi Micro Hei"),
          QStringLiteral("DejaVu Sans")};
}

QFont font(int pixelSize, QFont::Weight weight) {
  // Starting from the application font keeps its other attributes; only families, size and weight
  // are replaced.
  QFont f = QGuiApplication::font();
  f.setFamilies(fontFamilies());
  f.setPixelSize(pixelSize);
  f.setWeight(weight);
  return f;
}

QFont buttonFont() { return font(kLabelPx, QFont::Light); }

namespace {
// The relative luminance of an opaque colour (sRGB channels made linear, weighted by the eye).
double luminance(const QColor& colour) {
  auto linear = [](double channel) {
    // Dark channels take the straight segment, since the power curve holds only above the
    // threshold. The three weights below sum to 1, so a grey's luminance equals its linear channel
    // value.
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) +
         0.0722 * linear(colour.blueF());
}
}  // namespace

// Alpha is ignored here, so a translucent colour has to go through `over` first.
double contrastRatio(const QColor& a, const QColor& b) {
  const double la = luminance(a);
  const double lb = luminance(b);
  // The 0.05 keeps the divisor above zero for black: white on black gives 1.05 / 0.05 = 21, equal
  // colours give 1. Taking max and min makes the argument order irrelevant.
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor over(const QColor& top, const QColor& beneath) {
  const double alpha = top.alphaF();
  // For example, white with alpha 77 over a channel of 77 gives 255 * 0.302 + 77 * 0.698, about
  // 131. The result is opaque, as `beneath` is taken to be.
  auto mix = [alpha](double t, double b) { return t * alpha + b * (1.0 - alpha); };
  return QColor::fromRgbF(static_cast<float>(mix(top.redF(), beneath.redF())),
                          static_cast<float>(mix(top.greenF(), beneath.greenF())),
                          static_cast<float>(mix(top.blueF(), beneath.blueF())));
}

QString css(const QColor& colour) {
  // Alpha is written as an integer from 0 to 255, not as a fraction: kFieldFill becomes "rgba(0,
  // 0, 0, 70)".
  return QStringLiteral("rgba(%1, %2, %3, %4)")
      .arg(colour.red())
      .arg(colour.green())
      .arg(colour.blue())
      .arg(colour.alpha());
}

QString fieldStyle(const QString& extra) {
  // `extra` lands last in the base rule, so its declarations win over the earlier ones there. All
  // the strings go into a single arg call, which fills the placeholders in one pass and leaves any
  // percent sign inside `extra` alone.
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
  // The sheet sets no font, so it is set on the menu itself.
  menu->setFont(font(kLabelPx));
  menu->setStyleSheet(menuStyle());
}

QString transparentStyle(const QString& selector) {
  return selector + QStringLiteral(" { background: transparent; }");
}

}  // namespace orlivo::theme

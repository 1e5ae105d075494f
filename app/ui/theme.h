#pragma once

#include <QColor>
#include <QFont>

namespace orlivo::theme {

// Every colour and font of the application, in one place.

// Marks the selected or active state everywhere; also the text-selection colour.
inline const QColor kAccent = QColor::fromRgba(0xFFF5795E);
// The control strip under the top bar.
inline const QColor kStrip = QColor::fromRgba(0xFF35373B);
// The top bar and the window behind the pages.
inline const QColor kTopBar = QColor::fromRgba(0xFF27282B);
// Page and dialog background.
inline const QColor kPage = QColor::fromRgba(0xFF4D4C51);
inline const QColor kText = Qt::white;
inline const QColor kDisabledText = QColor::fromRgba(0xFF9E9E9E);
inline const QColor kGrey = QColor::fromRgba(0xFF9E9E9E);
// Fills of the outlined buttons: enabled and disabled.
inline const QColor kButtonFill = QColor(255, 255, 255, 77);
inline const QColor kButtonFaintFill = QColor(255, 255, 255, 26);
inline const QColor kButtonBorder = QColor(255, 255, 255, 60);
// The toast panel: 87 % opaque black.
inline const QColor kToast = QColor(0, 0, 0, 222);
// The barrier behind a modal dialog.
inline const QColor kBarrier = QColor(0, 0, 0, 138);
// Text fields of the numeric boxes.
inline const QColor kFieldFill = QColor(0, 0, 0, 70);
inline const QColor kOn = QColor::fromRgba(0xFF4CAF50);

constexpr int kStripHeight = 60;
constexpr int kTopBarHeight = 56;
constexpr int kLogoHeight = 40;
constexpr int kButtonSpacing = 8;
constexpr int kToastRadius = 10;
constexpr int kToastFadeMs = 250;
constexpr int kMinimumWidth = 1280;
constexpr int kMinimumHeight = 600;

// White, light-weight 14-point button labels.
QFont buttonFont();
// A font of the given point size and weight, with the CJK fallback the platform offers.
QFont font(int pointSize, QFont::Weight weight = QFont::Normal);

}  // namespace orlivo::theme

#pragma once

#include <QColor>
#include <QFont>
#include <QString>

class QMenu;

namespace orlivo::theme {

// Every colour, size and recurring look of the application, in one place. Sizes are logical
// pixels, the unit of the layout; Qt scales them on high-density screens.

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
// Text that explains rather than names (scan status, device addresses, hints, backup times):
// the lightest grey that still reads as secondary, 4.6:1 on the dialog colour where the grey
// above gives 3.2:1.
inline const QColor kSecondaryText = QColor::fromRgba(0xFFBDBDBD);
// Fills of the outlined buttons: enabled and disabled; the extra veil while one is held down.
inline const QColor kButtonFill = QColor(255, 255, 255, 77);
inline const QColor kButtonFaintFill = QColor(255, 255, 255, 26);
inline const QColor kButtonPressedVeil = QColor(255, 255, 255, 30);
// Hairlines: button and field outlines, list dividers, the empty part of a progress bar.
inline const QColor kButtonBorder = QColor(255, 255, 255, 60);
// The outline of a read-only field that only shows a derived value.
inline const QColor kFaintBorder = QColor(255, 255, 255, 40);
// The slider's track beside the accent part.
inline const QColor kTrack = QColor(255, 255, 255, 80);
// The toast panel: 87 % opaque black.
inline const QColor kToast = QColor(0, 0, 0, 222);
// The barrier behind a modal dialog.
inline const QColor kBarrier = QColor(0, 0, 0, 138);
// The control strip's shadow.
inline const QColor kShadow = QColor(0, 0, 0, 140);
// Text fields: fill, and the dimmer fill and text of a disabled one.
inline const QColor kFieldFill = QColor(0, 0, 0, 70);
inline const QColor kFieldDisabledFill = QColor(0, 0, 0, 30);
inline const QColor kFieldDisabledText = QColor(255, 255, 255, 90);
// The sunken ring of the round ON/OFF button.
inline const QColor kRoundedRing = QColor(0, 0, 0, 60);
inline const QColor kOn = QColor::fromRgba(0xFF4CAF50);
// The equalizer chart: its backdrop, its grid lines and axes, and its band markers (the curve is
// drawn in the accent colour, labels in the text colour).
inline const QColor kChartBackground = QColor(0, 0, 0, 0x61);
inline const QColor kChartGrid = QColor(255, 255, 255, 0x62);
inline const QColor kChartMarker = QColor::fromRgba(0xFF607D8B);
// Measurements on the equalizer chart: the measured response (thin grey), the predicted result
// with the equalizer (and the rings of a previewed suggestion), the dashed target, and the ring of
// a band the suggestion keeps.
inline const QColor kChartMeasurement = QColor(200, 200, 200, 170);
inline const QColor kChartPredicted = QColor::fromRgba(0xFF4FC3F7);
inline const QColor kChartTarget = QColor::fromRgba(0xFFFFD54F);
inline const QColor kChartKeptRing = QColor::fromRgba(0xFFFFD54F);
// The equalizer page's channel strip: the fill of an output tile that is not being edited, and
// the dark ink of a muted output's speaker and of a solo note that is off.
inline const QColor kTileDim = QColor(255, 255, 255, 38);
inline const QColor kIconDark = QColor::fromRgba(0xFF212121);
// The chip under a dark icon: dark ink on the page colour is 1.9:1, on this chip 6:1, and the chip
// on the page 3.2:1.
inline const QColor kIconChip = QColor::fromRgba(0xFF9E9E9E);

// The routing views: cards (translucent white when active, faint black when not), the black
// polarity tag and divider, the red and grey frames of drop columns during a drag, the small tags
// of the label column, and the translucent black header and bottom bar of the input/output page.
inline const QColor kCardFill = QColor(255, 255, 255, 77);
inline const QColor kCardInactiveFill = QColor(0, 0, 0, 40);
inline const QColor kTagFill = Qt::black;
inline const QColor kInvertedText = QColor::fromRgba(0xFFF44336);
inline const QColor kDropHover = QColor::fromRgba(0xFFF44336);
inline const QColor kDropIdle = QColor::fromRgba(0xFF9E9E9E);
// A card's remove cross: dark, 3.3:1 on an active card's translucent white where the light grey
// gave 1.3:1.
inline const QColor kRemoveCross = QColor::fromRgba(0xFF333333);
inline const QColor kLabelTagFill = QColor(255, 255, 255, 60);
inline const QColor kDivider = Qt::black;
inline const QColor kBarFill = QColor(0, 0, 0, 60);
// The top bar's undo and redo arrows with no step to take: dim against the bar.
inline const QColor kUndoDisabled = QColor::fromRgba(0xFF55575C);

constexpr int kStripHeight = 60;
constexpr int kTopBarHeight = 56;
constexpr int kLogoHeight = 40;
constexpr int kUndoButtonSize = 24;
constexpr int kButtonSpacing = 8;
constexpr int kToastRadius = 10;
constexpr int kToastFadeMs = 250;
constexpr int kMinimumWidth = 1280;
constexpr int kMinimumHeight = 600;
constexpr int kDialogRadius = 8;
constexpr int kFieldRadius = 3;

// The routing views and the input/output page.
constexpr int kCardWidth = 70;
constexpr int kCardHeight = 50;
constexpr int kCardRadius = 3;
constexpr int kOutputCardWidth = 60;
constexpr int kOutputCardHeight = 25;
constexpr int kDropColumnMinWidth = 76;
constexpr int kDropColumnMinHeight = 60;
constexpr int kDropColumnMargin = 2;
constexpr int kCardGap = 4;
constexpr int kPolarityTagWidth = 48;
constexpr int kPolarityTagHeight = 20;
constexpr int kRemoveCrossSize = 14;
constexpr int kPageHeaderHeight = 60;
constexpr int kPageBottomBarHeight = 80;
constexpr int kPageValueBoxWidth = 100;

// Text sizes in logical pixels.
constexpr int kLabelPx = 14;          // button labels, toasts, password fields
constexpr int kTitlePx = 16;          // dialog titles, symbol buttons
constexpr int kRoundLabelPx = 15;     // the ON/OFF of the round button
constexpr int kFieldPx = 13;          // value boxes and their read-only companions
constexpr int kSmallPx = 12;          // name fields, gallery captions
constexpr int kCaptionPx = 11;        // units and captions under the value boxes
constexpr int kScaleLabelPx = 8;      // the slider's scale numbers
constexpr int kCardNamePx = 14;       // names on routing cards and the label column's tags
constexpr int kInputNamePx = 13;      // the editable input names of high-level source cards
constexpr int kOutputNamePx = 15;     // the editable output names of the high-level view
constexpr int kTagPx = 11;            // the polarity tags
constexpr int kSliderCaptionPx = 20;  // FL/FR and RL/RR of the mixing dialog

// White, light-weight 14-pixel button labels.
QFont buttonFont();
// A font of `pixelSize` logical pixels and the given weight, in the family that carries both
// Latin and CJK text at the same weights (with the platform's CJK font as fallback).
QFont font(int pixelSize, QFont::Weight weight = QFont::Normal);

// The font families of every text, best first.
QStringList fontFamilies();

// The contrast of two colours as accessibility guidelines measure it, from 1 (none) to 21 (black
// on white); `over` composes a translucent colour on the opaque one beneath it first.
double contrastRatio(const QColor& a, const QColor& b);
QColor over(const QColor& top, const QColor& beneath);

// "rgba(r, g, b, a)" for a style sheet.
QString css(const QColor& colour);
// An editable text field: translucent black fill, hairline outline, white text, dimmer when
// disabled. Only the focused field paints its selection (in the accent colour): the value boxes
// keep their whole text selected after every rebuild, and several boxes must not look selected
// at once. `extra` adds declarations (padding, echo character).
QString fieldStyle(const QString& extra = {});
// A read-only field that shows a derived value: transparent with a faint outline.
QString readOnlyFieldStyle();
// The in-place editor of a label: black behind white text.
QString editorStyle();
// A context menu: the page colour with a hairline outline, white items, the hovered one in the
// accent colour.
QString menuStyle();
// The window's look for a menu: its colours, corners and font.
void styleMenu(QMenu* menu);
// Makes the widgets matched by `selector` see-through (scroll areas and their viewports).
QString transparentStyle(const QString& selector);

}  // namespace orlivo::theme

#pragma once

#include <QColor>
#include <QPainter>
#include <QRectF>

namespace orlivo {

// The symbols of the channel strip's mute and solo buttons, drawn as paths into a square so they
// stay sharp at every size and device pixel ratio.
namespace output_icons {

enum class Symbol {
  kVolumeUp,   // a speaker with sound waves: the output plays
  kVolumeOff,  // a speaker with a cross: the output is muted
  kMusicNote,  // a note: the output is soloed
  kMusicOff,   // a struck-through note: no solo
};

// Draws `symbol` in `colour`, centred in `box` (the symbol keeps a square shape).
void draw(QPainter& painter, Symbol symbol, const QRectF& box, const QColor& colour);

}  // namespace output_icons
}  // namespace orlivo

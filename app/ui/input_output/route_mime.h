#pragma once

#include <QMimeData>
#include <optional>

namespace orlivo {

// What a dragged routing card carries: its index (an input, or a mix slot) under a MIME type of
// this application's own, so data dragged in from other programs is recognised and refused.
struct RouteMime {
  static constexpr const char* kType = "application/x-orlivo-route-card";

  // New mime data carrying `index` (the caller, usually a QDrag, takes ownership).
  static QMimeData* make(int index);
  // The index carried, or none when the data is not one of our cards.
  static std::optional<int> read(const QMimeData* data);
};

}  // namespace orlivo

/*
 * Writes a card's index as decimal text into drag data and reads it back, giving no index for
 * anything unusable.
 */
#include "app/ui/input_output/route_mime.h"

namespace orlivo {

QMimeData* RouteMime::make(int index) {
  auto* data = new QMimeData();
  data->setData(kType, QByteArray::number(index));
  return data;
}

std::optional<int> RouteMime::read(const QMimeData* data) {
  if (data == nullptr || !data->hasFormat(kType)) {
    return std::nullopt;
  }
  // toInt returns 0 on failure, itself a valid index, so only ok tells them apart.
  bool ok = false;
  const int index = data->data(kType).toInt(&ok);
  if (!ok || index < 0) {
    return std::nullopt;
  }
  return index;
}

}  // namespace orlivo

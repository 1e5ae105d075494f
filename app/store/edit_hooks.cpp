/*
 * Decides whether two edits hit the same place, treating gain, frequency, Q and combined edits of
 * a band as one kind.
 */
#include "app/store/edit_hooks.h"

namespace orlivo {

namespace {

bool isBandQuantity(EditKind kind) {
  return kind == EditKind::kBandGain || kind == EditKind::kBandFrequency ||
         kind == EditKind::kBandQ || kind == EditKind::kBand;
}

}  // namespace

bool EditLabel::samePlace(const EditLabel& other) const {
  // A gain edit and a Q edit on output 2, band 5 match; on bands 5 and 6 they differ.
  bool sameKind = kind == other.kind || (isBandQuantity(kind) && isBandQuantity(other.kind));
  return sameKind && output == other.output && band == other.band && group == other.group &&
         index == other.index;
}

}  // namespace orlivo

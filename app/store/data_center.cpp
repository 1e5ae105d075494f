/*
 * Moves whole tunings between the stored modes and the working copy, by value, so later edits to
 * one do not touch the other.
 */
#include "app/store/data_center.h"

namespace orlivo {

void DataCenter::selectMode(int index, bool save) {
  // Must come before the load below, which overwrites the working copy; without save its edits are
  // dropped.
  if (save) {
    modes[activeModeIndex] = ModeModel::from(activeMode);
  }
  activeMode = ModeModel::from(modes[index]);
  activeModeIndex = index;
}

void DataCenter::saveModeTo(int index) { modes[index] = ModeModel::from(activeMode); }

bool DataCenter::activeModeWritten() const { return activeMode == modes[activeModeIndex]; }

void DataCenter::reset() {
  modes.fill(ModeModel());
  source = 0;
  mutes.fill(0);
  // No save here: it would write the old working copy over a mode just reset.
  selectMode(0);
}

}  // namespace orlivo

/*
 * Copies the live-edited values from the store into a Tuning and back, and compares the two; all
 * three methods must cover the same fields.
 */
#include "app/store/tuning.h"

#include "app/store/data_center.h"

namespace orlivo {

Tuning Tuning::of(const DataCenter& store) {
  // Filled by position, so the order must follow the member declarations; swapped inputNames and
  // outputNames would still compile.
  return Tuning{store.activeMode, store.inputNames, store.outputNames,   store.mutes,
                store.solos,      store.source,     store.bluetoothSlave};
}

void Tuning::applyTo(DataCenter& store) const {
  store.activeMode = mode;
  store.inputNames = inputNames;
  store.outputNames = outputNames;
  store.mutes = mutes;
  store.solos = solos;
  store.source = source;
  store.bluetoothSlave = bluetoothSlave;
}

bool Tuning::matches(const DataCenter& store) const {
  return store.activeMode == mode && store.inputNames == inputNames &&
         store.outputNames == outputNames && store.mutes == mutes && store.solos == solos &&
         store.source == source && store.bluetoothSlave == bluetoothSlave;
}

}  // namespace orlivo

#pragma once

#include <optional>
#include <string>

#include "app/platform/bytes.h"
#include "app/platform/clock.h"
#include "app/platform/status.h"
#include "app/store/data_center.h"
#include "app/store/processor_identity.h"
#include "app/store/tuning.h"

namespace orlivo {

// One journal of the live tuning: what a processor played at a moment, as the preset of what
// plays (the stored modes with the working copy in the active mode's place) with the mode the
// working copy belongs to and the processor it played on.
//
// File layout, numbers big-endian: "OJRN", format version 1; the processor's identifier, name,
// model and firmware, each a 16-bit length and its bytes; the local date and time (16-bit year,
// then month, day, hour, minute, second as bytes); the active mode 0..5; a 32-bit length and the
// version 6 preset; a 64-bit FNV-1a checksum of everything before it. Nothing follows.
struct JournalEntry {
  static constexpr int kFormatVersion = 1;
  static constexpr const char* kExtension = ".journal";

  // The journal of what `store` plays now on `processor`, written at `time`.
  static JournalEntry of(const DataCenter& store, const ProcessorIdentity& processor,
                         const LocalDateTime& time);

  Bytes encode() const;
  // Reads a whole journal file, bounds-checked: a short, damaged or unknown file, or a preset
  // that does not read as one, fails with the place where it went wrong; `out` is then unchanged.
  static Status decode(ByteView bytes, JournalEntry& out);

  // The file name of the journal of `processor` (one file per processor, named by a hash of what
  // identifies it, so any identifier makes a valid file name).
  static std::string fileName(const ProcessorIdentity& processor);

  // What a restore moves the live tuning to: the journal's working copy, names, source and
  // Bluetooth slave switch, over the mutes and solos `store` holds now (no preset carries them).
  // None when the preset does not read (never for an entry that decode gave).
  std::optional<Tuning> liveTuning(const DataCenter& store) const;
  // True when the processor, as `store` holds it after its dump, plays something else than this
  // journal: another mode, or another live tuning. A journal that does not read differs in
  // nothing that could be restored.
  bool differsFrom(const DataCenter& store) const;

  bool operator==(const JournalEntry&) const = default;

  ProcessorIdentity processor;
  LocalDateTime time;
  int activeModeIndex = 0;
  Bytes preset;
};

}  // namespace orlivo

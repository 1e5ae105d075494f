#pragma once

#include <string>

#include "app/platform/error_texts.h"

namespace orlivo {

// Every fixed text of the tuning report, each kept as an English and a Chinese text in one table.
enum class ReportText {
  kTitle,
  kDate,
  kModel,
  kFirmware,
  kMode,
  kSource,
  kMasterLevel,
  kRouting,
  kOutputs,
  kOutput,
  kInputs,
  kLevel,
  kPolarity,
  kNormal,
  kInverted,
  kDelay,
  kHighPass,
  kLowPass,
  kOff,
  kMute,
  kMuted,
  kPlaying,
  kEqualizer,
  kFlat,
  kBand,
  kFrequency,
  kGain,
  kQ,
  kNotInUse,
  kResponse,
  kSum,
  kSumCaption,
  kUnrouted,
  kNoRoutedOutput,
  kNotes,
  kHighLevelInput,
  kLowLevelInput,
  kDigitalInput,
  kMixSlot,
  kPage,
};

// The text in the language.
std::string reportText(ReportText text, Language language);

// "MODE 3" / "模式3" for mode 2 (modes count from 0).
std::string reportModeName(int mode, Language language);
// The input source's name as the home page shows it, for source 0..7; "?" and the number for
// any other value.
std::string reportSourceName(int source, Language language);

}  // namespace orlivo

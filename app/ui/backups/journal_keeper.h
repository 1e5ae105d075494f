#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

#include "app/platform/log.h"
#include "app/presets/tuning_journal.h"

namespace orlivo {

class AppContext;
class Device;
class EditHistory;
class Effect;
struct ChosenDevice;

// Keeps the journal of the connected processor's live tuning: every change of the tuning is told
// to the journal, which writes it once the changes rest. After a connection's dump, the last
// journal of that processor (its identifier in the device list, with the model and firmware it
// reports) is compared with what it plays; when they differ, the user is asked whether to bring
// the journal back, which then goes to the processor as one step that undo takes back. Only then
// is the processor followed, so its old journal stays until the question is answered. The link
// going down stops the journal after writing what waits.
class JournalKeeper : public QObject {
  Q_OBJECT

 public:
  static constexpr int kQuestionWidth = 400;
  static constexpr int kQuestionHeight = 150;

  // Questions appear on the overlay of `anchor`'s window.
  JournalKeeper(AppContext& context, QWidget* anchor);

 private:
  void onDevice();
  void afterDump();
  void offerRestore(const JournalEntry& entry, const ProcessorIdentity& processor);
  void restore(const JournalEntry& entry);
  // Journals from now on, unless the processor has gone in the meantime.
  void follow(const ProcessorIdentity& processor);

  Device& _device;
  const DeviceState& _deviceState;
  DataCenter& _store;
  Effect& _effect;
  EditHistory& _history;
  ChosenDevice& _chosen;
  TuningJournal& _journal;
  Logger _log;
  QWidget* _anchor;
  bool _wasInitialized = false;
};

}  // namespace orlivo

#pragma once

#include <cstddef>
#include <vector>

#include "app/platform/app_context.h"
#include "app/platform/log.h"
#include "app/platform/observable.h"
#include "app/store/broadcast_receiver.h"

namespace orlivo {

// Something that holds edits waiting in coalescing timers.
class PendingSource {
 public:
  virtual ~PendingSource() = default;
  virtual std::size_t pendingCount() const = 0;
  // Sends every waiting edit now; returns how many were sent.
  virtual std::size_t flushPending() = 0;
  // Forgets every waiting edit; returns how many were forgotten.
  virtual std::size_t dropPending() = 0;
};

// Every edit still waiting in a coalescing timer, across all feature models. The last edit of a
// burst is never lost without a trace: when the application quits, waiting edits are sent at once
// (flushAll) while the link is still up; when the link goes down, they can no longer reach the
// processor and are dropped with a diagnostic line and a notification the interface can show.
class PendingEdits : public Observable {
 public:
  // Subscribes to "quill-topic-connection" on `topics`: ConnectionStage::kDown drops every waiting
  // edit. `log` gets the lines about edits sent early or dropped.
  using Collaborators = orlivo::Collaborators<BroadcastReceiver, Log>;
  PendingEdits(BroadcastReceiver& topics, Log& log);

  std::size_t pendingCount() const;
  // Sends every waiting edit now. Returns the number of messages sent.
  std::size_t flushAll();
  // Forgets every waiting edit; notifies when there were any. Returns how many.
  std::size_t dropAll();
  // How many edits the last dropAll forgot (0 when none).
  std::size_t lastDropped() const { return _lastDropped; }

  void add(PendingSource& source);
  void remove(PendingSource& source);

 private:
  Logger _log;
  std::vector<PendingSource*> _sources;
  std::size_t _lastDropped = 0;
};

}  // namespace orlivo

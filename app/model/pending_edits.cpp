/*
 * Tracks the sources that hold waiting edits and acts on all of them together. Sources join
 * through add and leave through remove; counting, flushing and dropping each walk the list and sum
 * what the sources report. A connection-down report on the topic bus triggers dropAll.
 */
#include "app/model/pending_edits.h"

#include <algorithm>
#include <string>

#include "app/platform/app_context.h"
#include "app/store/broadcast_receiver.h"

namespace orlivo {

PendingEdits::PendingEdits(BroadcastReceiver& topics, Log& log) : _log(log, LogModule::kModel) {
  topics.subscribe(topics::kConnection, [this](int stage) {
    if (static_cast<ConnectionStage>(stage) == ConnectionStage::kDown) {
      dropAll();
    }
  });
}

std::size_t PendingEdits::pendingCount() const {
  std::size_t count = 0;
  for (const PendingSource* source : _sources) {
    count += source->pendingCount();
  }
  return count;
}

std::size_t PendingEdits::flushAll() {
  std::size_t sent = 0;
  // A copy: a send may start a timer in another source, never add or remove a source.
  std::vector<PendingSource*> sources = _sources;
  for (PendingSource* source : sources) {
    sent += source->flushPending();
  }
  if (sent > 0) {
    _log.info("sent " + std::to_string(sent) + " waiting edits at once");
  }
  return sent;
}

std::size_t PendingEdits::dropAll() {
  std::size_t dropped = 0;
  for (PendingSource* source : _sources) {
    dropped += source->dropPending();
  }
  // Set before notify so that a listener reads the new count, and set even when nothing was
  // dropped, which resets it to 0.
  _lastDropped = dropped;
  if (dropped > 0) {
    _log.warning("dropped " + std::to_string(dropped) + " unsent edits: the link went down");
    notify();
  }
  return dropped;
}

// The pointer is kept without ownership, so a source must be removed before it is destroyed.
void PendingEdits::add(PendingSource& source) { _sources.push_back(&source); }

void PendingEdits::remove(PendingSource& source) {
  _sources.erase(std::remove(_sources.begin(), _sources.end(), &source), _sources.end());
}

}  // namespace orlivo

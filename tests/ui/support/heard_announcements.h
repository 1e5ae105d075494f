#pragma once

#include <QAccessible>
#include <QObject>
#include <algorithm>
#include <utility>
#include <vector>

#include "app/ui/accessible_control.h"

namespace orlivo::testkit {

// Hears what the application announces to assistive technology, for as long as it lives.
class HeardAnnouncements {
 public:
  HeardAnnouncements() {
    witnessAnnouncements([this](QWidget* from, QAccessible::Event type) {
      _events.emplace_back(type, static_cast<const QObject*>(from));
    });
  }
  ~HeardAnnouncements() { witnessAnnouncements(nullptr); }
  HeardAnnouncements(const HeardAnnouncements&) = delete;
  HeardAnnouncements& operator=(const HeardAnnouncements&) = delete;

  // How many announcements of `type` came from `from`.
  long count(QAccessible::Event type, const QObject* from) const {
    return std::count(_events.begin(), _events.end(), std::make_pair(type, from));
  }
  void clear() { _events.clear(); }

 private:
  std::vector<std::pair<QAccessible::Event, const QObject*>> _events;
};

}  // namespace orlivo::testkit

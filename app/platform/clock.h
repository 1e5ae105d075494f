#pragma once

#include <compare>

namespace orlivo {

// A local calendar date and time, as the processor exchanges it.
struct LocalDateTime {
  int year = 0;
  int month = 1;  // 1..12
  int day = 1;    // 1..31
  int hour = 0;   // 0..23
  int minute = 0;
  int second = 0;

  auto operator<=>(const LocalDateTime&) const = default;
};

class SystemClock;

// Source of the local date and time; a context that was given none uses the system's.
class Clock {
 public:
  using DefaultImplementation = SystemClock;
  virtual ~Clock() = default;
  virtual LocalDateTime now() const = 0;
};

// The machine's local clock.
class SystemClock : public Clock {
 public:
  LocalDateTime now() const override;
};

// A clock that shows whatever a test sets.
class FixedClock : public Clock {
 public:
  explicit FixedClock(LocalDateTime at = {2024, 1, 1, 0, 0, 0}) : _at(at) {}
  LocalDateTime now() const override { return _at; }
  void set(LocalDateTime at) { _at = at; }

 private:
  LocalDateTime _at;
};

}  // namespace orlivo

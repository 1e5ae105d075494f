// InitMessage carries the local date and time: the system clock reads the zone in force.
#include "app/platform/clock.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace orlivo {
namespace {

// Puts the process in a time zone for the test's life, and back afterwards.
class TimeZone {
 public:
  explicit TimeZone(const char* zone) {
    if (const char* previous = std::getenv("TZ")) {
      _previous = previous;
    }
    set(zone);
  }
  ~TimeZone() { set(_previous ? _previous->c_str() : nullptr); }
  TimeZone(const TimeZone&) = delete;
  TimeZone& operator=(const TimeZone&) = delete;

 private:
  static void set(const char* zone) {
#ifdef _WIN32
    _putenv_s("TZ", zone != nullptr ? zone : "");
    _tzset();
#else
    if (zone != nullptr) {
      setenv("TZ", zone, 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
#endif
  }

  std::optional<std::string> _previous;
};

LocalDateTime fromTm(const std::tm& t) {
  return {t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec};
}

TEST(SystemClock, GivesTheLocalTimeOfTheZoneInForce) {
  // Eight hours east of UTC all year, in the notation both C runtimes read.
  TimeZone china("CST-8");
  for (int attempt = 0; attempt < 3; ++attempt) {
    const std::time_t before = std::time(nullptr);
    const LocalDateTime now = SystemClock().now();
    if (std::time(nullptr) != before) {
      continue;  // a second ended in between
    }
    const std::time_t east = before + 8 * 3600;
    EXPECT_EQ(now, fromTm(*std::gmtime(&east)));
    return;
  }
  FAIL() << "the clock never stood still for a second";
}

}  // namespace
}  // namespace orlivo

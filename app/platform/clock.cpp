/*
 * Reads the system time and splits it into local calendar fields.
 */
#include "app/platform/clock.h"

#include <ctime>

#include "app/platform/app_context.h"

namespace orlivo {

LocalDateTime SystemClock::now() const {
  std::time_t t = std::time(nullptr);
  std::tm local{};
#if defined(_WIN32)
  localtime_s(&local, &t);
#else
  localtime_r(&t, &local);
#endif
  // tm counts years from 1900 and months from 0.
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
          local.tm_hour,        local.tm_min,     local.tm_sec};
}

}  // namespace orlivo

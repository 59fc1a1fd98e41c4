// The system clock for a command's history lines.
#include "commands/run_clock.h"

#include <cstdio>
#include <ctime>

#include "model/history.h"

namespace qs {

namespace {

// Gives a stock its date and its history clock from the system's local time.
std::tm LocalNow() {
  std::timespec ts{};
  ::clock_gettime(CLOCK_REALTIME, &ts);
  std::tm tm{};
  ::localtime_r(&ts.tv_sec, &tm);
  return tm;
}

}  // namespace

void UseSystemClock(Stock& stock) {
  const std::tm tm = LocalNow();
  char date[48];
  std::snprintf(date, sizeof date, "%02d/%02d/%02d", tm.tm_mon + 1, tm.tm_mday, tm.tm_year % 100);
  stock.TodayDate = date;
  // The date is fixed once, but this reads the clock at each call, so after midnight the moments
  // move on while TodayDate stays.
  stock.history_time = [] {
    const std::tm now = LocalNow();
    return IsoMoment(now.tm_year + 1900, now.tm_mon + 1, now.tm_mday, now.tm_hour, now.tm_min,
                     now.tm_sec, now.tm_gmtoff);
  };
}

}  // namespace qs

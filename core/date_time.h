#pragma once

#include <cstdint>
#include <istream>
#include <ostream>
#include <string>

// A calendar time or a duration; no checks on the values. Every field starts at 0.
struct DateTime {
  std::uint32_t year = 0;
  std::uint32_t month = 0;
  std::uint32_t day = 0;
  std::uint32_t millisecond = 0;
  std::uint32_t second = 0;
  std::uint32_t minute = 0;
  std::uint32_t hour = 0;

  bool operator==(const DateTime&) const = default;

  // The four time fields as seconds (float arithmetic); the date is ignored.
  float ToSeconds() const;
  // Hours, minutes, seconds and milliseconds of x seconds; the date fields stay 0. A negative or
  // non-finite x gives zero.
  static DateTime FromSeconds(float x);
  // "M:SS", minutes (hours included) and seconds as a clock reads: 100 s gives "1:40". The
  // milliseconds are dropped, as the saved whole seconds drop them: the one text of a play time.
  std::string ToMinutesText() const;
  // The time of day in milliseconds, computed in 64 bits so long durations never wrap.
  std::uint64_t TotalMilliseconds() const;
};

// Compares the time fields only (TotalMilliseconds); the date is ignored.
bool operator<(const DateTime& a, const DateTime& b);

// Reads day, separator, month, separator, year, hour, separator, minute, separator, second,
// separator, millisecond; each separator is any one character. Fields after the point where the
// text ends or stops being a number keep their values.
std::istream& operator>>(std::istream& in, DateTime& time);

// day/month/year, two blanks, hour:minute:second:millisecond, e.g. "7/3/2014  16:5:9:250".
std::ostream& operator<<(std::ostream& out, const DateTime& time);

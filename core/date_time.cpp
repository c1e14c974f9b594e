/*
 * Reads, prints and converts DateTime values. The stream operators go field by field with
 * one-character separators. The conversions read or build only hour, minute, second and
 * millisecond, as float seconds, 64-bit milliseconds or "M:SS" text.
 */
#include "core/date_time.h"

#include <cmath>
#include <limits>

namespace {

// A failed read leaves the field alone (the stream itself would store 0).
void ReadField(std::istream& in, std::uint32_t& field) {
  std::uint32_t value = 0;
  if (in >> value) field = value;
}

void SkipSeparator(std::istream& in) {
  char separator = 0;
  in >> separator;
}

}  // namespace

std::istream& operator>>(std::istream& in, DateTime& time) {
  ReadField(in, time.day);
  SkipSeparator(in);
  ReadField(in, time.month);
  SkipSeparator(in);
  ReadField(in, time.year);
  // No separator is skipped before the hour: the two blanks that operator<< writes after the year
  // are skipped by the number read itself.
  ReadField(in, time.hour);
  SkipSeparator(in);
  ReadField(in, time.minute);
  SkipSeparator(in);
  ReadField(in, time.second);
  SkipSeparator(in);
  ReadField(in, time.millisecond);
  return in;
}

std::ostream& operator<<(std::ostream& out, const DateTime& time) {
  return out << time.day << '/' << time.month << '/' << time.year << "  " << time.hour << ':' << time.minute
             << ':' << time.second << ':' << time.millisecond;
}

float DateTime::ToSeconds() const {
  // Past 16384 s (about 4.5 hours), neighbouring floats are more than a millisecond apart, so the
  // milliseconds blur.
  return static_cast<float>(millisecond) / 1000.0f + static_cast<float>(second) + static_cast<float>(minute) * 60.0f +
         static_cast<float>(hour) * 3600.0f;
}

DateTime DateTime::FromSeconds(float x) {
  DateTime time;
  // A cast of a value out of range is undefined; such a time is no play time anyway.
  if (!std::isfinite(x) || x <= 0.0f || x >= static_cast<float>(std::numeric_limits<std::uint32_t>::max())) return time;
  const float whole = std::floor(x);
  // Truncates: 3725.25 gives millisecond 250, hour 1, minute 2, second 5.
  time.millisecond = static_cast<std::uint32_t>((x - whole) * 1000.0f);
  const auto seconds = static_cast<std::uint32_t>(whole);
  time.hour = seconds / 3600;
  time.minute = (seconds % 3600) / 60;
  time.second = seconds % 60;
  return time;
}

std::string DateTime::ToMinutesText() const {
  const std::string seconds = std::to_string(second);
  // 1 h 2 min 5 s gives "62:05".
  return std::to_string(static_cast<std::uint64_t>(hour) * 60 + minute) + ":" + (second < 10 ? "0" : "") + seconds;
}

std::uint64_t DateTime::TotalMilliseconds() const {
  return static_cast<std::uint64_t>(hour) * 3600000u + static_cast<std::uint64_t>(minute) * 60000u +
         static_cast<std::uint64_t>(second) * 1000u + millisecond;
}

bool operator<(const DateTime& a, const DateTime& b) { return a.TotalMilliseconds() < b.TotalMilliseconds(); }

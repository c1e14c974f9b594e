#include "core/date_time.h"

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

#pragma once

#include <optional>
#include <string>

#include "core/diagnostics.h"

// What the code under test tells between CollectLines and CollectedLines, as the lines it would
// have printed on standard output.
inline std::optional<Diagnostics::Collector>& LineCollector() {
  static std::optional<Diagnostics::Collector> collector;
  return collector;
}

inline void CollectLines() {
  LineCollector().reset();
  LineCollector().emplace();
}

inline std::string CollectedLines() {
  std::string lines = LineCollector().has_value() ? LineCollector()->Printed() : std::string();
  LineCollector().reset();
  return lines;
}

// The lines of the text that begin and end so (paths between are a test's own).
inline int CountLines(const std::string& text, const std::string& begin, const std::string& end) {
  int count = 0;
  std::size_t from = 0;
  while (from < text.size()) {
    std::size_t to = text.find('\n', from);
    if (to == std::string::npos) to = text.size();
    const std::string line = text.substr(from, to - from);
    if (line.starts_with(begin) && line.ends_with(end)) ++count;
    from = to + 1;
  }
  return count;
}

#pragma once

#include <optional>
#include <string>
#include <vector>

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

// The lines that records passed on would print, one per record, as CollectedLines gives them.
inline std::string RecordLines(const std::vector<Diagnostics::Record>& records) {
  std::string lines;
  for (const Diagnostics::Record& record : records) lines += record.text + "\n";
  return lines;
}

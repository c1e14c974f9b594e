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

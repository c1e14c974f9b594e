#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "engine/content_names.h"

namespace ContentCheck {

enum class ProblemKind {
  // A name the code or another file asks for is not in the tree.
  MISSING,
  // A file the engine's reader reported on, or could not use.
  BROKEN,
  // A file nothing asks for.
  UNUSED,
  // A level no path from the menus leads to.
  UNREACHABLE,
};

struct ContentProblem {
  ProblemKind kind = ProblemKind::MISSING;
  // The file (relative to the tree's root) or the required name.
  std::string subject;
  std::string detail;
};

struct ContentReport {
  std::vector<ContentProblem> problems;
  // Required names missing that are on the expected-missing list.
  std::vector<std::string> expectedMissing;
  // Names on the expected-missing list that the tree holds: the list can drop them.
  std::vector<std::string> nowPresent;
  int filesRead = 0;

  bool Passed() const { return problems.empty(); }
};

// Loads every file of the resource tree at rootPath with the engine's own readers, checks the
// names of the lists and every name a file asks of another, and follows the references from the
// required names and the levels reachable from the menus. Uses (and leaves shut down) the
// resource manager and the component system's stored descriptions; nothing is drawn or played.
ContentReport CheckContentTree(const std::string& rootPath, const ContentNameLists& names);

// One line per problem, the expected-missing and now-present names, and a summary line.
void PrintContentReport(const ContentReport& report, std::ostream& out);

}  // namespace ContentCheck

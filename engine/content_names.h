#pragma once

#include <string>
#include <vector>

namespace ContentCheck {

// The names a resource tree must hold, each "<Kind> <name>" (the kinds are listed with the
// table in content_names.cpp).
struct ContentNameLists {
  std::vector<std::string> required;
  // Required names that work in progress still owes: missing ones are listed, not failed.
  std::vector<std::string> expectedMissing;
};

// The game's own lists.
ContentNameLists ShippedContentNames();

// "{a,b,}" gives each alternative, "[01-03]" each number padded to the first bound's width;
// several groups give every combination, in order. Text without groups is itself.
std::vector<std::string> ExpandNamePattern(const std::string& pattern);

}  // namespace ContentCheck

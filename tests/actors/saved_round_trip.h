#pragma once

#include <gtest/gtest.h>
#include <json/json.h>

#include <string>
#include <vector>

#include "core/json_io.h"
#include "tests/core/collected_lines.h"

namespace ActorTest {

// What a component of type T loaded from the description saves, and the lines its load printed.
// Checks that what it saved loads back and saves the same, that a copy (constructed and assigned)
// saves the same, and that an empty override changes nothing but the members it empties (they
// save as an empty description's), all without a line more.
template <typename T>
Json::Value ExpectSavedRoundTrip(const std::string& description, std::string& printed,
                                 const std::vector<std::string>& emptiedByOverride = {}) {
  CollectLines();
  T loaded(ParseJson(description));
  printed = CollectedLines();
  Json::Value saved;
  loaded.Save(saved);

  CollectLines();
  T reloaded(saved);
  Json::Value again;
  reloaded.Save(again);
  EXPECT_EQ(again, saved) << "loading what was saved";

  T copy(loaded);
  Json::Value copied;
  copy.Save(copied);
  EXPECT_EQ(copied, saved) << "a copy";
  T assigned;
  assigned = loaded;
  Json::Value assignedSaved;
  assigned.Save(assignedSaved);
  EXPECT_EQ(assignedSaved, saved) << "an assigned copy";

  const Json::Value empty(Json::objectValue);
  loaded.Override(empty);
  Json::Value kept;
  loaded.Save(kept);
  T fresh(empty);
  Json::Value defaults;
  fresh.Save(defaults);
  Json::Value expected = saved;
  for (const std::string& key : emptiedByOverride) expected[key] = defaults[key];
  EXPECT_EQ(kept, expected) << "an empty override";
  EXPECT_EQ(CollectedLines(), "") << "only the first load may print";
  return saved;
}

}  // namespace ActorTest

#pragma once

#include <gtest/gtest.h>

#include <json/json.h>

#include "components/component_system_manager.h"
#include "components/game_object.h"
#include "core/json_io.h"

namespace WorldTest {

// Load, save, copy and an empty override of the object's component T agree: it saves the expected
// form, a component loaded from that form saves it again, a clone of the object saves it too, and
// after an override of nothing it saves the form given for that (by default the same).
template <typename T>
void ExpectRoundTrip(EngineManagers::GameObject& object, const char* expected,
                     const char* afterEmptyOverride = nullptr) {
  T& component = *object.GetComponent<T>();
  Json::Value saved;
  component.Save(saved);
  EXPECT_EQ(ToStyledJson(saved), ToStyledJson(ParseJson(expected))) << "saved";

  Json::Value loaded;
  T(saved).Save(loaded);
  EXPECT_EQ(loaded, saved) << "loaded from what it saved";

  EngineManagers::ComponentSystemManager& system = EngineManagers::ComponentSystemManager::Instance();
  EngineManagers::GameObject* clone = system.GetObject(EngineManagers::CloneObject(object));
  ASSERT_NE(clone, nullptr);
  Json::Value copied;
  clone->GetComponent<T>()->Save(copied);
  EXPECT_EQ(copied, saved) << "copied with the object";

  component.Override(ParseJson("{}"));
  Json::Value kept;
  component.Save(kept);
  EXPECT_EQ(ToStyledJson(kept), afterEmptyOverride == nullptr ? ToStyledJson(saved)
                                                               : ToStyledJson(ParseJson(afterEmptyOverride)))
      << "after an empty override";
}

}  // namespace WorldTest

#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "components/game_object.h"
#include "components/member_reflection.h"
#include "core/global_attrib_manager.h"
#include "core/time_manager.h"
#include "tests/render/component_fixture.h"

namespace WorldTest {

// A clock of microseconds that only the tests move.
inline std::int64_t& Ticks() {
  static std::int64_t ticks = 0;
  return ticks;
}
inline std::int64_t FakeCounter() { return Ticks(); }

// Components on objects of a fresh object table, with a clock the test moves and the shipped
// gravity of -20.
class WorldFixture : public RenderTest::ComponentFixture {
 protected:
  void SetUp() override {
    RenderTest::ComponentFixture::SetUp();
    Ticks() = 0;
    time.SetClock(FakeCounter, 1'000'000);
    time.timeScale = 1.0;
    PassFrame(0.016);
    EngineManagers::GlobalAttribManager::Instance().SetAttribute<float>("GRAVITY", -20.0f, "Config");
  }

  // The time manager measures a frame of that many seconds; the scaled time it gives is capped as
  // in the game.
  void PassFrame(double seconds) {
    Ticks() += static_cast<std::int64_t>(seconds * 1'000'000.0 + 0.5);
    time.Update();
  }

  // Sets a registered member by name, as tools and scripts do.
  template <typename M>
  static void SetByName(EngineManagers::IComponent& component, const std::string& member, const M& value) {
    const EngineManagers::MemberMap& members = *component.GetMembers();
    auto entry = members.find(member);
    ASSERT_NE(entry, members.end()) << member;
    component.SetMember(entry->second, &value);
  }

  static std::string Placed(float x, float y, float sx, float sy) {
    return R"({"_position": {"Type": "Vector2D", "X": )" + std::to_string(x) + R"(, "Y": )" + std::to_string(y) +
           R"(}, "_scale": {"Type": "Vector2D", "X": )" + std::to_string(sx) + R"(, "Y": )" + std::to_string(sy) +
           "}}";
  }

  EngineManagers::TimeManager& time = EngineManagers::TimeManager::Instance();
};

}  // namespace WorldTest

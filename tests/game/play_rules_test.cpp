// The play stage's rules as tables: who may use what, zoom limits, the cooldown text, the arrow's
// angle, grades and the how-to page order. The rules that need objects run in the play test room.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "actors/interactable.h"
#include "actors/item.h"
#include "actors/item_behaviours.h"
#include "actors/status.h"
#include "core/enum_types.h"
#include "game/play_stage.h"
#include "tests/game/play_fixture.h"

namespace game_test {
namespace {

using namespace GameManagers;

// A wheel notch of 120 moves the zoom by a tenth, and the result stays within 0.1 to 2.0. For
// example, 1.8 with five notches would reach 2.3, so it stops at 2.0, and 0.15 with one notch back
// would reach 0.05, so it stops at 0.1.
TEST(PlayRules, WheelZoomMovesATenthPerNotchWithinItsLimits) {
  struct ZoomCase {
    float zoom;
    int rotation;
    float expected;
  };
  const ZoomCase cases[] = {
      {1.0f, 120, 1.1f}, {1.0f, -120, 0.9f}, {1.8f, 5 * 120, 2.0f}, {0.15f, -120, 0.1f}, {0.1f, -240, 0.1f}, {2.0f, 0, 2.0f},
  };
  for (const ZoomCase& c : cases) {
    // Both traces are kept so that a failing row names its starting zoom and its rotation.
    SCOPED_TRACE(c.zoom);
    SCOPED_TRACE(c.rotation);
    // The check is near rather than equal because sums such as 1.0 + 0.1 are not exact in float.
    EXPECT_NEAR(ZoomAfterWheel(c.zoom, c.rotation), c.expected, 1e-5f);
  }
  // Values above, below and inside the limits are checked, so both ends of the clamp and the
  // pass-through are covered.
  EXPECT_EQ(ClampPlayZoom(2.5f), 2.0f);
  EXPECT_EQ(ClampPlayZoom(0.01f), 0.1f);
  EXPECT_EQ(ClampPlayZoom(1.25f), 1.25f);
}

TEST(PlayRules, CooldownShowsOneDecimalAndNothingOnceOver) {
  EXPECT_EQ(CooldownText(1.5f), "1.5");
  // 0.04 is still above zero, so a text is shown, rounded to one decimal; only zero or less gives
  // the empty text.
  EXPECT_EQ(CooldownText(0.04f), "0.0");
  EXPECT_EQ(CooldownText(0.0f), "");
  EXPECT_EQ(CooldownText(-1.0f), "");
}

TEST(PlayRules, ObjectiveArrowPointsFromTheViewCentreTowardTheTarget) {
  // The angle is in degrees from the positive x axis, and the distance to the target does not
  // change it.
  EXPECT_NEAR(ObjectiveArrowAngle({0.0f, 0.0f}, {500.0f, 0.0f}), 0.0f, 1e-4f);
  // A target straight up in y from the centre gives 90.
  EXPECT_NEAR(ObjectiveArrowAngle({10.0f, 10.0f}, {10.0f, 400.0f}), 90.0f, 1e-4f);
  EXPECT_NEAR(ObjectiveArrowAngle({0.0f, 0.0f}, {-5.0f, 0.0f}), 180.0f, 1e-4f);
}

TEST(PlayRules, GradeEdgesBelongToTheHigherGrade) {
  // A score equal to a threshold takes the higher grade: 3000 is A and 2000 is B, and one point
  // less drops a grade.
  EXPECT_EQ(GradeImageOf(3000, 3000, 2000), "Scoring_A");
  EXPECT_EQ(GradeImageOf(2999, 3000, 2000), "Scoring_B");
  EXPECT_EQ(GradeImageOf(2000, 3000, 2000), "Scoring_B");
  EXPECT_EQ(GradeImageOf(1999, 3000, 2000), "Scoring_C");
}

TEST(PlayRules, HowToPagesSortByTheirNumber) {
  std::vector<std::string> pages = {"Tutorial10", "Tutorial2", "Tutorial1"};
  // The pages are compared by their number, so Tutorial10 sorts after Tutorial2, which plain
  // string order would put first.
  std::stable_sort(pages.begin(), pages.end(), HowToPageOrder);
  EXPECT_EQ(pages, (std::vector<std::string>{"Tutorial1", "Tutorial2", "Tutorial10"}));
  // A space before the number still compares by number.
  EXPECT_TRUE(HowToPageOrder("Tutorial 3", "Tutorial4"));
  // Equal names are not ordered before each other, which the sort needs from its comparison.
  EXPECT_FALSE(HowToPageOrder("Tutorial4", "Tutorial4"));
}

TEST(PlayRules, ConfirmationTextsByKind) {
  EXPECT_EQ(ConfirmationText(Confirmation::Restart), "Restart");
  EXPECT_EQ(ConfirmationText(Confirmation::ClearSave), "ClearSave");
  // Values outside the known kinds, on either side, give the empty text.
  EXPECT_EQ(ConfirmationText(static_cast<Confirmation>(6)), "");
  EXPECT_EQ(ConfirmationText(static_cast<Confirmation>(-1)), "");
}

class PlayRoomRules : public PlayFixture {};

TEST_F(PlayRoomRules, CanInteractFollowsCharacterItemAndState) {
  StartPlaying();
  struct RuleCase {
    const char* source;
    CommandMode kind;
    const char* target;
    const char* targetState;
    bool expected;
  };
  const RuleCase cases[] = {
      // Skills: each character's element, as the target's interactable takes it.
      {"Firey", CommandMode::Skill, "Generator", "DEACTIVATED", true},
      {"Sparky", CommandMode::Skill, "Generator", "DEACTIVATED", true},
      {"Windy", CommandMode::Skill, "Generator", "DEACTIVATED", false},
      {"Windy", CommandMode::Skill, "Guard", nullptr, true},
      {"Sparky", CommandMode::Skill, "Generator", "BROKEN", false},
      {"Firey", CommandMode::Skill, "Guard", nullptr, true},
      {"Sparky", CommandMode::Skill, "Exit", "ACTIVATED", false},
      // Regular use: a target only while it is on, a broken item never.
      {"Firey", CommandMode::Interact, "Exit", "ACTIVATED", true},
      {"Sparky", CommandMode::Interact, "Exit", "ACTIVATED", true},
      {"Windy", CommandMode::Interact, "Exit", "DEACTIVATED", false},
      {"Firey", CommandMode::Interact, "Exit", "BROKEN", false},
      // A generator is switched by the elements only; a guard cannot be used.
      {"Firey", CommandMode::Interact, "Generator", "DEACTIVATED", false},
      {"Windy", CommandMode::Interact, "Guard", nullptr, false},
      // No rule for other kinds.
      {"Firey", static_cast<CommandMode>(3), "Exit", "ACTIVATED", false},
  };
  for (const RuleCase& c : cases) {
    SCOPED_TRACE(std::string(c.source) + " " + std::to_string(static_cast<int>(c.kind)) + " " + c.target);
    // Rows with no state, such as the guard's, leave their target as it is; item states carry over
    // from one row to the next, so each item row sets the state it needs.
    if (c.targetState != nullptr) {
      Named(c.target).GetComponent<ComponentManagers::Item_C>()->SetObjectState(
          FindEnumValue(ITEM_STATE, c.targetState));
    }
    EXPECT_EQ(CanInteract(c.kind, Handle(c.source), Handle(c.target)), c.expected);
  }
  // A missing source or target is turned away.
  EXPECT_FALSE(CanInteract(CommandMode::Interact, EngineManagers::NONE_OBJECT, Handle("Exit")));
  EXPECT_FALSE(CanInteract(CommandMode::Interact, Handle("Firey"), EngineManagers::NONE_OBJECT));
  // A figure out of play may not act at all.
  Named("Exit").GetComponent<ComponentManagers::Item_C>()->SetObjectState(ITEM_STATE_ACTIVATED);
  // The exit was just switched on, so the false result comes from Firey being out of play.
  Named("Firey").GetComponent<ComponentManagers::Status_C>()->SetNotInPlay();
  EXPECT_FALSE(CanInteract(CommandMode::Interact, Handle("Firey"), Handle("Exit")));
}

TEST_F(PlayRoomRules, DoorsVentsAndStairsTurnAwayTheWrongCharacter) {
  StartPlaying();
  struct ItemCase {
    const char* type;
    const char* source;
    bool lowerEnd;
    bool expected;
  };
  const ItemCase cases[] = {
      {"Door", "Sparky", false, false}, {"Door", "Windy", false, true},  {"Vent", "Firey", false, false},
      {"Vent", "Sparky", false, true},  {"Stairs", "Firey", true, false}, {"Stairs", "Firey", false, true},
      {"Stairs", "Windy", true, true},
  };
  for (const ItemCase& c : cases) {
    SCOPED_TRACE(std::string(c.type) + " " + c.source);
    // Each probe is made from its object type by name, so each row tests that type's behaviour.
    const EngineManagers::ObjectHandle item =
        Current().CreateObject(c.type, std::string("Probe") + c.type, "", Json::Value(), true, true);
    ASSERT_TRUE(system.IsValid(item));
    auto* itemComponent = system.GetObject(item)->GetComponent<ComponentManagers::Item_C>();
    itemComponent->SetObjectState(ITEM_STATE_ACTIVATED);
    // Only stairs behaviour has an end; Firey is turned away at the lower end but not at the upper
    // one.
    if (auto* stairs = dynamic_cast<ComponentManagers::Item_Stairs*>(itemComponent->behaviour.get())) {
      stairs->lowerEnd = c.lowerEnd;
    }
    EXPECT_EQ(CanInteract(CommandMode::Interact, Handle(c.source), item), c.expected);
    // Each probe is destroyed before the next row creates its own.
    Current().DestroyObject(item);
  }
}

}  // namespace
}  // namespace game_test

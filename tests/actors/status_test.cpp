/*
 * Tests the status component: the fire and electric layers it adds to a figure's renderer and
 * animation, how its two timers count down each frame under a cap, how a burning or electrified
 * figure passes its effect to others on its cell, and how it sets an item there alight. The
 * fixture writes the status sheet, animations, a sound and a short-lived effect prefab into the
 * test tree, then makes a small map. Each test builds figures from one fixed set of components and
 * drives time with Frame, which passes the time first and then updates the status manager. A
 * subclass leaves out the sheet to check a figure without one.
 */
#include "actors/status.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "actors/interactable.h"
#include "actors/item.h"
#include "actors/unit.h"
#include "components/component_system_manager.h"
#include "components/transform.h"
#include "core/enum_types.h"
#include "core/global_attrib_manager.h"
#include "presentation/animation.h"
#include "presentation/audio.h"
#include "presentation/timed_destruction.h"
#include "render/renderer.h"
#include "tests/actors/actor_fixture.h"
#include "tests/actors/recording_item.h"
#include "world/tilemap.h"

namespace ActorTest {
namespace {

using ComponentManagers::AnimData;
using ComponentManagers::Animation_C;
using ComponentManagers::Audio_C;
using ComponentManagers::Renderer_C;
using ComponentManagers::Status_C;
using ComponentManagers::StatusManager;
using ComponentManagers::Unit_C;
using EngineManagers::GameObject;
using EngineManagers::ObjectHandle;

namespace fs = std::filesystem;

// Occupant description for the cell; Cell(2, 1) gives {"_start": {"Type": "IVector2D", "X": 2,
// "Y": 1}}.
std::string Cell(int x, int y) {
  return R"({"_start": {"Type": "IVector2D", "X": )" + std::to_string(x) + R"(, "Y": )" + std::to_string(y) + "}}";
}

// Unit description whose team is the TEAM enum value named, such as "PLAYER", "ENEMY" or
// "PRISONER".
std::string Team(const std::string& team) { return R"({"_team": {"Enum": "TEAM", "Value": ")" + team + R"("}})"; }

// Figures on a 4 x 3 map of 10-unit cells, with the shipped status sheet and animations in the
// test's tree (no images: no graphics device is needed) and a catching-fire sound.
class StatusTest : public ActorFixture {
 protected:
  // The resource files are written before UseResources, so they are in the tree it uses; the map
  // and the fire-time attributes follow.
  void SetUp() override {
    ActorFixture::SetUp();
    const fs::path shipped = fs::path(QUORVANE_SOURCE_DIR) / "Holbrax" / "Resources";
    // Hook for StatusWithoutSheetTest: the animations are still written, only the sprite sheet is
    // left out.
    if (ShipsSheet()) {
      folder.Write("SpriteSheets/SS_Effect_Statuses.xml", ReadShipped(shipped / "SpriteSheets" / "SS_Effect_Statuses.xml"));
    }
    folder.Write("Animations/Anim_Effect_Statuses.xml", ReadShipped(shipped / "Animations" / "Anim_Effect_Statuses.xml"));
    // Only the file has to exist; the tests read back the path asked for, never the sound.
    folder.Write("Sounds/Firey-Ability1.ogg", "not really sound");
    // Effect objects go after half a second, as the shipped ones do.
    folder.Write("Prefabs/MiniFire.prefab", R"({"Components": {"Transform_C": {}, "TimedDestruction_C": {"_startTime": 0.5}}})");
    UseResources();
    // Four by three cells at 10 units each: 40 by 30 world units.
    MakeMap(R"({"TileNumX": 4, "TileNumY": 3})", 0, 0, 40, 30);
    auto& attributes = EngineManagers::GlobalAttribManager::Instance();
    attributes.SetAttribute<float>("FIRE_TIME", 3.0f, "Config");
    attributes.SetAttribute<float>("FIRE_TIME_CHAR", 5.0f, "Config");
  }

  virtual bool ShipsSheet() const { return true; }

  // Whole file as text; a file that fails to open yields an empty string.
  static std::string ReadShipped(const fs::path& path) {
    std::ifstream file(path);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  }

  // A figure of the team on the cell, drawn and animated, with sound.
  GameObject& Figure(const std::string& team, int x = 1, int y = 1, const std::string& name = "Figure") {
    // Renderer and animation let the status add its layers, the occupant puts the figure on a cell
    // for spreading, and the audio lets a caught effect's sound be read back.
    return MakeObject({{"Transform_C", "{}"},
                       {"Renderer_C", "{}"},
                       {"Animation_C", "{}"},
                       {"TileOccupant_C", Cell(x, y)},
                       {"Audio_C", "{}"},
                       {"Status_C", "{}"},
                       {"Unit_C", Team(team)},
                       {"Interactable_C", "{}"}},
                      true, name);
  }

  static Status_C& StatusOf(GameObject& object) { return *object.GetComponent<Status_C>(); }
  static Renderer_C& RendererOf(GameObject& object) { return *object.GetComponent<Renderer_C>(); }
  // Null when the object has no animation set of that name.
  static AnimData* Effect(GameObject& object, const std::string& set) {
    return object.GetComponent<Animation_C>()->GetCurrentAnimation(set);
  }
  static bool Shows(GameObject& object, const std::string& layer) { return RendererOf(object).IsLayerVisible(layer); }
  // File names of every recorded request, played or not; the records are kept, so later calls see
  // them again.
  static std::vector<std::string> Sounds(GameObject& object) {
    std::vector<std::string> played;
    for (const auto& record : object.GetComponent<Audio_C>()->sounds) {
      played.push_back(fs::path(record.path).filename().string());
    }
    return played;
  }

  // One frame of the statuses, with the scaled time of a frame of that many seconds.
  void Frame(double seconds = 0.016) {
    PassFrame(seconds);
    StatusManager::Get().Update();
  }

  // Every object of these tests has a transform.
  int LiveObjects() const {
    // Counts owners of the transform manager, which covers each figure, item and effect object
    // made here.
    return static_cast<int>(system.GetComponentManager<ComponentManagers::TransformManager>()->GetOwners().size());
  }
};

// Removing the component has to take away both layers and the animation sets it added.
TEST_F(StatusTest, InitAddsTheTwoEffectLayersAndSetsStoppedAndHidden) {
  GameObject& figure = Figure("PLAYER");
  Renderer_C& renderer = RendererOf(figure);
  ASSERT_TRUE(renderer.HasLayer("StatusFire"));
  ASSERT_TRUE(renderer.HasLayer("StatusElectric"));
  EXPECT_EQ(renderer.FindLayer("StatusFire")->zOrder, -10);
  EXPECT_EQ(StatusOf(figure).spriteSheet.name, "SS_Effect_Statuses");
  for (const char* set : {"StatusFire", "StatusElectric"}) {
    SCOPED_TRACE(set);
    EXPECT_FALSE(Shows(figure, set));
    AnimData* effect = Effect(figure, set);
    ASSERT_NE(effect, nullptr);
    EXPECT_FALSE(effect->playing);
    EXPECT_EQ(effect->frame, 0);
  }
  EXPECT_EQ(Effect(figure, "StatusFire")->frameCount, 6);
  EXPECT_TRUE(Shows(figure, "Default"));

  figure.RemoveComponent<Status_C>();
  EXPECT_FALSE(renderer.HasLayer("StatusFire"));
  EXPECT_FALSE(renderer.HasLayer("StatusElectric"));
  EXPECT_EQ(figure.GetComponent<Animation_C>()->FindAnimationSet("StatusFire"), nullptr);
}

TEST_F(StatusTest, AStatusAtRestStaysAtRestEveryFrame) {
  GameObject& figure = Figure("ENEMY");
  for (int i = 0; i < 3; ++i) {
    Frame();
    EXPECT_DOUBLE_EQ(StatusOf(figure).fireTimer, 0.0);
    EXPECT_DOUBLE_EQ(StatusOf(figure).electricTimer, 0.0);
    EXPECT_FALSE(Shows(figure, "StatusFire"));
    EXPECT_FALSE(Shows(figure, "StatusElectric"));
    EXPECT_TRUE(Shows(figure, "Default"));
  }
}

// Effects show only while their timer is above zero.
TEST_F(StatusTest, ABurningFigureShowsItsFireUntilTheTimeRunsOutInsideAFrame) {
  GameObject& figure = Figure("PLAYER");
  Status_C& status = StatusOf(figure);
  status.fireTimer = 0.1;
  status.fireSize = EFFECT_SIZE_SMALL;
  Frame(0.05);
  EXPECT_TRUE(Shows(figure, "StatusFire"));
  EXPECT_TRUE(Effect(figure, "StatusFire")->playing);
  EXPECT_FALSE(Shows(figure, "StatusElectric"));
  // 0.1 less a 0.05 frame leaves 0.05.
  EXPECT_NEAR(status.fireTimer, 0.05, 1e-9);
  // 0.05 s left and a frame of 0.064 s: over in this frame.
  Frame(0.064);
  EXPECT_DOUBLE_EQ(status.fireTimer, 0.0);
  EXPECT_EQ(status.fireSize, EFFECT_SIZE_NONE);
  EXPECT_FALSE(Shows(figure, "StatusFire"));
  EXPECT_FALSE(Effect(figure, "StatusFire")->playing);

  // Frames longer than the cap count as 0.064 s.
  status.electricTimer = 0.1;
  // The frame of 0.5 s is capped at 0.064 s, so 0.1 drops to 0.036 and the effect still shows.
  Frame(0.5);
  EXPECT_NEAR(status.electricTimer, 0.036, 1e-9);
  EXPECT_TRUE(Shows(figure, "StatusElectric"));
}

TEST_F(StatusTest, AnEnemyOnTheCellCatchesTheRemainingFireWithItsSoundAndABurningOneKeepsItsOwn) {
  GameObject& burner = Figure("PLAYER", 1, 1, "Burner");
  GameObject& enemy = Figure("ENEMY", 1, 1, "Enemy");
  GameObject& burningEnemy = Figure("ENEMY", 1, 1, "BurningEnemy");
  GameObject& elsewhere = Figure("ENEMY", 2, 1, "Elsewhere");
  // Only the burner steps, after one 0.05 s frame, so the enemy's 1.95 is the burner's 2.0 less
  // that frame: what is left is passed on, not a fresh full time.
  StatusOf(burner).fireTimer = 2.0;
  StatusOf(burningEnemy).fireTimer = 0.5;
  PassFrame(0.05);
  StatusOf(burner).Step();
  EXPECT_NEAR(StatusOf(enemy).fireTimer, 1.95, 1e-9);
  EXPECT_EQ(StatusOf(enemy).fireSize, EFFECT_SIZE_NONE) << "the size is not passed on";
  EXPECT_EQ(Sounds(enemy), std::vector<std::string>{"Firey-Ability1.ogg"});
  // An enemy already burning keeps its own shorter time and plays no sound.
  EXPECT_DOUBLE_EQ(StatusOf(burningEnemy).fireTimer, 0.5);
  EXPECT_TRUE(Sounds(burningEnemy).empty());
  EXPECT_DOUBLE_EQ(StatusOf(elsewhere).fireTimer, 0.0);
  EXPECT_DOUBLE_EQ(StatusOf(burner).electricTimer, 0.0);
}

// Two frames give the guard's fire and current a chance to spread onto the player on its cell.
TEST_F(StatusTest, APlayerCharacterNeverCatchesAnEffectFromANeighbour) {
  GameObject& guard = Figure("ENEMY", 1, 1, "Guard");
  GameObject& firey = Figure("PLAYER", 1, 1, "Firey");
  StatusOf(guard).fireTimer = 2.0;
  StatusOf(guard).electricTimer = 2.0;
  Frame();
  Frame();
  EXPECT_DOUBLE_EQ(StatusOf(firey).fireTimer, 0.0);
  EXPECT_DOUBLE_EQ(StatusOf(firey).electricTimer, 0.0);
  EXPECT_TRUE(Sounds(firey).empty());
}

TEST_F(StatusTest, APrisonerOnTheCellIsElectrifiedSilently) {
  GameObject& sparky = Figure("PLAYER", 1, 1, "Sparky");
  GameObject& prisoner = Figure("PRISONER", 1, 1, "Prisoner");
  StatusOf(sparky).electricTimer = 1.0;
  PassFrame(0.016);
  StatusOf(sparky).Step();
  // 1.0 less the 0.016 frame is 0.984.
  EXPECT_NEAR(StatusOf(prisoner).electricTimer, 0.984, 1e-9);
  EXPECT_DOUBLE_EQ(StatusOf(prisoner).fireTimer, 0.0);
  EXPECT_TRUE(Sounds(prisoner).empty());
}

TEST_F(StatusTest, AFigureOutOfPlayShowsAndSpreadsNothingWhileItsFireRunsOut) {
  GameObject& figure = Figure("ENEMY", 1, 1, "Carried");
  GameObject& enemy = Figure("ENEMY", 1, 1, "Enemy");
  Status_C& status = StatusOf(figure);
  status.statusType = STATUS_TYPE_IS_NOT_IN_PLAY;
  status.fireTimer = 2.0;
  // 39 frames of 0.05 s use 1.95 of the 2.0 s, leaving 0.05 for the next frame to end.
  for (int i = 0; i < 39; ++i) {
    Frame(0.05);
    ASSERT_FALSE(Shows(figure, "StatusFire")) << i;
  }
  EXPECT_NEAR(status.fireTimer, 0.05, 1e-6);
  EXPECT_FALSE(Effect(figure, "StatusFire")->playing);
  // A figure out of play spreads nothing, even to an enemy on its cell.
  EXPECT_DOUBLE_EQ(StatusOf(enemy).fireTimer, 0.0);
  Frame(0.05);
  EXPECT_DOUBLE_EQ(status.fireTimer, 0.0);
  EXPECT_EQ(status.fireSize, EFFECT_SIZE_NONE);
}

// An item that takes fire for ever, under a figure that burns for ten seconds: it is set alight
// once, not in every frame, so the effect objects stay few.
TEST_F(StatusTest, AFigureBurningTenSecondsOnAnItemsCellSetsItAlightOnceAndTheObjectsStayFew) {
  GameObject& item = MakeObject({{"Transform_C", "{}"},
                                 {"TileOccupant_C", Cell(2, 2)},
                                 {"Audio_C", "{}"},
                                 {"Interactable_C", "{}"},
                                 {"Item_C", ItemJson("NONE")}},
                                true, "Barrel");
  // The recorder replaces the item's behaviour, so each fire interaction that reaches it is
  // counted.
  RecordingItem& recorder = RecordingItem::Install(ItemOf(item));
  GameObject& figure = Figure("PLAYER", 2, 2, "Firey");
  StatusOf(figure).fireTimer = 10.0;
  const int before = LiveObjects();
  int most = before;
  auto& timed = *system.GetComponentManager<ComponentManagers::TimedDestructionManager>();
  // About 625 frames of 0.016 s; interactables and timed destruction are updated too, so effect
  // objects made from the prefab go after their half second.
  while (StatusOf(figure).fireTimer > 0.0) {
    Frame(0.016);
    ComponentManagers::InteractableManager::Get().Update();
    timed.Update();
    most = std::max(most, LiveObjects());
  }
  ASSERT_EQ(recorder.messages.size(), 1u);
  EXPECT_EQ(recorder.messages[0].source, figure.handle);
  EXPECT_EQ(recorder.messages[0].target, item.handle);
  EXPECT_EQ(recorder.messages[0].type, INTERACTION_TYPE_FIRE);
  EXPECT_EQ(recorder.messages[0].value, 0);
  EXPECT_EQ(Sounds(item), std::vector<std::string>{"Firey-Ability1.ogg"});
  // At most five more objects alive at any one time during the burn.
  EXPECT_LE(most, before + 5);
  // Once the burn ends, the object count is back where it started.
  EXPECT_EQ(LiveObjects(), before) << "the flames have gone again";

  // A new burn sets it alight again; an item that no longer takes fire is left alone.
  StatusOf(figure).fireTimer = 1.0;
  Frame();
  EXPECT_EQ(recorder.messages.size(), 2u);
  // Letting the fire run out for a frame ends this burn, so the next one counts as new.
  StatusOf(figure).fireTimer = 0.0;
  Frame();
  // With fire no longer accepted, a fresh burn sends no further message.
  InteractableOf(item)._interactFire = false;
  StatusOf(figure).fireTimer = 1.0;
  Frame();
  EXPECT_EQ(recorder.messages.size(), 2u);
}

class StatusWithoutSheetTest : public StatusTest {
 protected:
  // Without the sheet the status adds no effect layers.
  bool ShipsSheet() const override { return false; }
};

TEST_F(StatusWithoutSheetTest, TheFigureItselfStaysVisible) {
  GameObject& figure = Figure("PLAYER");
  EXPECT_FALSE(RendererOf(figure).HasLayer("StatusFire"));
  StatusOf(figure).fireTimer = 0.5;
  // 40 frames of 0.05 s are 2.0 s, far past the 0.5 s burn.
  for (int i = 0; i < 40; ++i) Frame(0.05);
  EXPECT_DOUBLE_EQ(StatusOf(figure).fireTimer, 0.0);
  EXPECT_TRUE(Shows(figure, "Default"));
}

TEST_F(StatusTest, ATimerThatIsNotANumberEndsAtTheNextStep) {
  GameObject& figure = Figure("ENEMY");
  StatusOf(figure).fireTimer = std::numeric_limits<double>::quiet_NaN();
  // Infinity times zero is also not a number, so both timers start as NaN.
  StatusOf(figure).electricTimer = std::numeric_limits<double>::infinity() * 0.0;
  Frame();
  EXPECT_DOUBLE_EQ(StatusOf(figure).fireTimer, 0.0);
  EXPECT_DOUBLE_EQ(StatusOf(figure).electricTimer, 0.0);
  EXPECT_FALSE(Shows(figure, "StatusFire"));
}

}  // namespace
}  // namespace ActorTest

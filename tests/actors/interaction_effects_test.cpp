/*
 * Checks the effect objects an Interactable_C spawns and the rules it uses to place them. The
 * tests cover which named objects each interaction type produces, where fire, sparks and gusts
 * land, and how the effect area is picked. They also cover how often repeated interactions may
 * spawn effects, how effects are cleared, and how creation is routed through the level hook. Each
 * test builds objects through ActorFixture, triggers the interactable, then inspects what
 * Effects() lists. Loops over cases call DestroyEffectObjects first so each case counts only its
 * own effects.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <tuple>
#include <vector>

#include "actors/actor_limits.h"
#include "actors/interactable.h"
#include "actors/interaction_message.h"
#include "actors/level_hooks.h"
#include "components/transform.h"
#include "core/enum_types.h"
#include "tests/actors/actor_fixture.h"
#include "tests/actors/recording_item.h"
#include "world/tilemap.h"

namespace ActorTest {
namespace {

using ComponentManagers::Interactable_C;
using ComponentManagers::InteractableManager;
using ComponentManagers::InteractionMessage;
using ComponentManagers::Transform_C;
using EngineManagers::GameObject;
using EngineManagers::NONE_OBJECT;
using EngineManagers::ObjectHandle;
using L_Math::Vector2D;

// Tolerance for area corners and positions that pass through float transforms and the model
// matrix.
constexpr float EPSILON = 1e-3f;

class EffectTest : public ActorFixture {
 protected:
  void SetUp() override {
    ActorFixture::SetUp();
    UseResources();
  }

  // An interactable whose effect area comes from its transform: (80, 40) to (120, 60).
  GameObject& Target(const std::string& extra = "") {
    // Centre (100, 50) and size (-40, 20) give x from 100 - 20 to 100 + 20 and y from 50 - 10 to
    // 50 + 10. The negative width shows that the sign of the scale does not change the area.
    return MakeObject({{"Transform_C", Placed(100, 50, -40, 20)}, {"Interactable_C", "{}"}}, true, "Target" + extra);
  }
  // Only the position of this 1x1 object matters: the tests use it as the origin of an interaction
  // or a gust.
  GameObject& Source(float x, float y) { return MakeObject({{"Transform_C", Placed(x, y, 1, 1)}}, true, "Source"); }

  // Both helpers dereference the transform without a check, so they are only used on objects built
  // with a Transform_C.
  static Vector2D PositionOf(GameObject& object) { return object.GetComponent<Transform_C>()->_position; }
  static Transform_C& TransformOf(GameObject& object) { return *object.GetComponent<Transform_C>(); }

  // The names keep the order of Effects(), so comparing them with a list also checks the spawn
  // order and the index suffixes.
  std::vector<std::string> EffectNames() {
    std::vector<std::string> names;
    for (GameObject* effect : Effects()) names.push_back(effect->name);
    return names;
  }
};

TEST_F(EffectTest, EachInteractionTypeShowsItsEffectObjects) {
  const std::vector<std::string> fire = {"MiniFire0", "MiniFire1", "MiniFire2", "MiniFire3", "MiniFire4"};
  const std::vector<std::string> electric = {"MiniElectric0", "MiniElectric1", "MiniElectric2", "MiniElectric3",
                                             "MiniElectric4"};
  const std::vector<std::string> wind = {"MiniWind0", "MiniWind1", "MiniWind2", "MiniWind3", "MiniWind4"};
  // validSource picks between a live Source object and a handle built by hand, which the test
  // treats as not valid.
  struct Case {
    EnumValue type;
    bool validSource;
    std::vector<std::string> names;
  };
  // Both generator types show sparks, and wind shows gusts with or without a source. A regular
  // interaction shows its mark only when the source is valid, and MISC shows nothing.
  const std::vector<Case> cases = {
      {INTERACTION_TYPE_FIRE, false, fire},
      {INTERACTION_TYPE_ELECTRIC, false, electric},
      {INTERACTION_TYPE_GENERATOR_ON, true, electric},
      {INTERACTION_TYPE_GENERATOR_OFF, false, electric},
      {INTERACTION_TYPE_WIND, true, wind},
      {INTERACTION_TYPE_WIND, false, wind},
      {INTERACTION_TYPE_REGULAR, true, {"MiniInteract"}},
      {INTERACTION_TYPE_REGULAR, false, {}},
      {INTERACTION_TYPE_MISC, true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type.GetName() + (c.validSource ? " from a source" : " from nowhere"));
    // Effects left over from the previous case would otherwise be counted again in EffectNames.
    InteractableManager::Get().DestroyEffectObjects();
    GameObject& target = Target();
    const ObjectHandle source = c.validSource ? Source(10, 20).handle : ObjectHandle{5, 9};
    // Interact reports success in every case, including the ones that show no effect.
    EXPECT_TRUE(InteractableOf(target).Interact(InteractionMessage(source, target.handle, c.type, 0)));
    EXPECT_EQ(EffectNames(), c.names);
    // Every spawned effect carries its type as its tag and is already initialised when it is
    // listed.
    for (GameObject* effect : Effects()) {
      EXPECT_EQ(effect->tag, effect->type);
      EXPECT_TRUE(effect->initialised);
    }
  }
}

TEST_F(EffectTest, FireAndSparksLandInsideTheEffectAreaWhateverTheSeed) {
  // Positions and rotations are random, so the bounds are checked under several srand seeds.
  for (unsigned seed : {1u, 2u, 77u, 4096u}) {
    SCOPED_TRACE(seed);
    std::srand(seed);
    InteractableManager::Get().DestroyEffectObjects();
    Interactable_C& target = InteractableOf(Target());
    target.SpawnMiniFire();
    target.SpawnMiniElectric();
    // Fire and sparks give five objects each, so two sets make ten.
    ASSERT_EQ(Effects().size(), 10u);
    for (GameObject* effect : Effects()) {
      const Vector2D p = PositionOf(*effect);
      // These bounds are exactly the corners worked out for Target's area.
      EXPECT_GE(p.x, 80.0f);
      EXPECT_LE(p.x, 120.0f);
      EXPECT_GE(p.y, 40.0f);
      EXPECT_LE(p.y, 60.0f);
      const float rotation = TransformOf(*effect)._rotation;
      EXPECT_GE(rotation, 0.0f);
      EXPECT_LE(rotation, 360.0f);
    }
  }
}

TEST_F(EffectTest, TheAreaComesFromTheFirstActiveTriggerThenTheCellsThenTheTransform) {
  // The map supplies the cells that the TileOccupant_C case falls back to; the expected corners of
  // that case follow from this layout.
  MakeMap(R"({"TileNumX": 10, "TileNumY": 10})", 0, 0, 100, 100);
  struct Case {
    const char* what;
    std::vector<std::pair<const char*, std::string>> components;
    Vector2D a;
    Vector2D b;
  };
  // Element 0 is inactive, so the area comes from element 1. Through position (10, 20) and scale
  // (40, 80), left gives -0.5 * 40 + 10 = -10 and right gives 0.25 * 40 + 10 = 20. Bottom gives
  // -0.5 * 80 + 20 = -20 and top gives 0.25 * 80 + 20 = 40.
  const std::string triggers = R"({"_triggerAreas": {"Size": 2, "Elements": {
      "0": {"Layer": 0, "Area": {"Left": -0.5, "Top": 0.5, "Right": 0.5, "Bottom": -0.5}, "Active": false},
      "1": {"Layer": 0, "Area": {"Left": -0.5, "Top": 0.25, "Right": 0.25, "Bottom": -0.5}, "Active": true}}}})";
  // A trigger whose only area is inactive does not count, so the lookup falls through to the
  // cells.
  const std::string inactive = R"({"_triggerAreas": {"Size": 1, "Elements": {
      "0": {"Layer": 0, "Area": {"Left": -0.5, "Top": 0.5, "Right": 0.5, "Bottom": -0.5}, "Active": false}}}})";
  const std::string occupant = R"({"_start": {"Type": "IVector2D", "X": 2, "Y": 3}})";
  const std::vector<Case> cases = {
      {"the first active trigger area through the model matrix",
       {{"Transform_C", Placed(10, 20, 40, 80)}, {"Trigger_C", triggers}},
       {-10, -20},
       {20, 40}},
      {"the cells without an active area",
       {{"Transform_C", Placed(0, 0, 10, 10)}, {"Trigger_C", inactive}, {"TileOccupant_C", occupant}},
       {-30, 10},
       {-20, 20}},
      {"the transform's box, whatever the signs of its scale",
       {{"Transform_C", Placed(10, 20, -40, -8)}},
       {-10, 16},
       {30, 24}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The object is made empty and uninitialised so each case can add its own components, with
    // Interactable_C last, before one Initialise.
    GameObject& object = MakeObject({}, false);
    for (const auto& [type, json] : c.components) object.AddObjectComponent(type, json);
    object.AddObjectComponent("Interactable_C", "{}");
    object.Initialise();
    Vector2D a;
    Vector2D b;
    InteractableOf(object).EffectArea(a, b);
    EXPECT_NEAR(a.x, c.a.x, EPSILON);
    EXPECT_NEAR(a.y, c.a.y, EPSILON);
    EXPECT_NEAR(b.x, c.b.x, EPSILON);
    EXPECT_NEAR(b.y, c.b.y, EPSILON);
  }
}

TEST_F(EffectTest, ASideThatIsNotPositiveIsTakenWhole) {
  // Trigger areas may give a side of zero or of negative length.
  struct Case {
    const char* what;
    float left;
    float right;
    float x;
  };
  // With a scale of 40, a Left and Right of 0.25 both give x = 10. Left 0.5 and Right -0.5 give
  // a.x = 20 and b.x = -20, and every object then sits at b.x. Top 0.5 and Bottom -0.5 give the y
  // range of -20 to 20 checked below.
  const std::vector<Case> cases = {{"zero width: every object at a.x", 0.25f, 0.25f, 10.0f},
                                   {"negative width: every object at b.x", 0.5f, -0.5f, -20.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    InteractableManager::Get().DestroyEffectObjects();
    // std::to_string writes the floats with fixed decimals, such as 0.250000, which is still a
    // valid JSON number.
    const std::string area = R"({"_triggerAreas": {"Size": 1, "Elements": {"0": {"Layer": 0, "Area": {"Left": )" +
                             std::to_string(c.left) + R"(, "Top": 0.5, "Right": )" + std::to_string(c.right) +
                             R"(, "Bottom": -0.5}, "Active": true}}}})";
    GameObject& object =
        MakeObject({{"Transform_C", Placed(0, 0, 40, 40)}, {"Trigger_C", area}, {"Interactable_C", "{}"}});
    InteractableOf(object).SpawnMiniFire();
    ASSERT_EQ(Effects().size(), 5u);
    for (GameObject* effect : Effects()) {
      EXPECT_NEAR(PositionOf(*effect).x, c.x, EPSILON);
      EXPECT_GE(PositionOf(*effect).y, -20.0f);
      EXPECT_LE(PositionOf(*effect).y, 20.0f);
    }
  }
}

TEST_F(EffectTest, GustsEnterOnTheSideTheWindComesFrom) {
  // The target's area runs from (80, 40) to (120, 60); its centre is (100, 50).
  struct Case {
    const char* what;
    Vector2D source;
    bool onX;
    float edge;
    float rotation;
    float scaleX;
  };
  // The edge a gust enters by depends on which axis the offset from the source is larger on. From
  // (200, 60) the offset to the centre is 100 across and 10 up, so the horizontal branch applies.
  // From (95, 100) it is 5 across and 50 up, so the vertical branch applies. A zero offset takes
  // the horizontal branch with a mirrored scale.
  const std::vector<Case> cases = {
      {"from the left: on the right edge, facing right", {0, 50}, true, 120, 0, 8},
      {"from the right: on the left edge, mirrored", {200, 60}, true, 80, 0, -8},
      {"from below: on the bottom edge, turned up", {100, 0}, false, 40, 90, 8},
      {"from above: on the top edge, turned down", {95, 100}, false, 60, 270, 8},
      {"from the same place: the horizontal branch, mirrored", {100, 50}, true, 80, 0, -8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    InteractableManager::Get().DestroyEffectObjects();
    GameObject& target = Target();
    GameObject& source = Source(c.source.x, c.source.y);
    InteractableOf(target).SpawnMiniWind(source.handle);
    ASSERT_EQ(Effects().size(), 5u);
    for (GameObject* gust : Effects()) {
      const Vector2D p = PositionOf(*gust);
      // A gust's coordinate on the entering edge is fixed, while the other coordinate varies
      // within the span of the area.
      if (c.onX) {
        EXPECT_FLOAT_EQ(p.x, c.edge);
        EXPECT_GE(p.y, 40.0f);
        EXPECT_LE(p.y, 60.0f);
      } else {
        EXPECT_FLOAT_EQ(p.y, c.edge);
        EXPECT_GE(p.x, 80.0f);
        EXPECT_LE(p.x, 120.0f);
      }
      EXPECT_FLOAT_EQ(TransformOf(*gust)._rotation, c.rotation);
      EXPECT_FLOAT_EQ(TransformOf(*gust)._scale.x, c.scaleX);
    }
  }
}

TEST_F(EffectTest, WithoutAValidSourceGustsKeepTheirDescribedPlaceAndNoUseMarkAppears) {
  GameObject& target = Target();
  GameObject& gone = Source(0, 0);
  const ObjectHandle stale = gone.handle;
  // Destroying the source leaves its handle stale, which is the case under test.
  EngineManagers::DestroyObject(gone);
  InteractableOf(target).SpawnMiniWind(stale);
  ASSERT_EQ(Effects().size(), 5u);
  // A stale source still yields five gusts, but none is moved onto an edge; each stays at the
  // origin.
  for (GameObject* gust : Effects()) EXPECT_EQ(PositionOf(*gust), (Vector2D{0, 0}));
  Interactable_C::SpawnMiniInteract(stale);
  // SpawnMiniInteract with a stale handle adds nothing; with a live one it adds a single mark at
  // that source's position.
  EXPECT_EQ(Effects().size(), 5u);
  GameObject& source = Source(-7, 3);
  Interactable_C::SpawnMiniInteract(source.handle);
  ASSERT_EQ(Effects().size(), 6u);
  EXPECT_EQ(PositionOf(*Effects().back()), (Vector2D{-7, 3}));
}

TEST_F(EffectTest, AnObjectShowsAnElementsEffectsAtMostOncePerPause) {
  // A burning figure hands its fire on every frame; the target takes each one, but shows its
  // flames only when the last ones have had their time.
  GameObject& target = MakeObject({{"Transform_C", Placed(0, 0, 10, 10)}, {"Interactable_C", "{}"}, {"Item_C", "{}"}});
  // The recorder counts the messages that reach the item, so the test can show that every
  // interaction is passed on even when no flames appear.
  RecordingItem& recorder = RecordingItem::Install(ItemOf(target));
  Interactable_C& interactable = InteractableOf(target);
  const auto interactionsAfter = [&](int frames) {
    for (int i = 0; i < frames; ++i) {
      EXPECT_TRUE(interactable.InteractFrom(INTERACTION_TYPE_FIRE, 0, NONE_OBJECT));
      // The frame time advances before the manager's Update, so the pause between effect sets is
      // measured in these 16 ms steps.
      PassFrame(0.016);
      InteractableManager::Get().Update();
    }
  };
  interactionsAfter(40);
  // 40 frames take 0.64 s. Ten objects means two sets of five.
  EXPECT_EQ(recorder.messages.size(), 40u);
  // 40 frames of 16 ms: the flames of the first frame and of the first frame past the pause.
  EXPECT_EQ(Effects().size(), 10u);
  // Sparks have a pause of their own.
  interactable.InteractFrom(INTERACTION_TYPE_ELECTRIC, 0, NONE_OBJECT);
  EXPECT_EQ(Effects().size(), 15u);
  // Ten seconds of burning keep the number of objects in bounds (one set a frame would be 3,125).
  const int before = static_cast<int>(Effects().size());
  // 625 frames of 0.016 s make ten seconds of burning.
  interactionsAfter(625);
  // This is the number of respawn pauses that fit into ten seconds, plus one for the set shown at
  // the start.
  const int perPause = static_cast<int>(10.0f / ComponentManagers::EFFECT_RESPAWN_INTERVAL) + 1;
  EXPECT_LE(static_cast<int>(Effects().size()) - before, perPause * ComponentManagers::ELEMENT_EFFECT_OBJECTS);
}

TEST_F(EffectTest, EffectObjectsGoWhenTheLevelUnloads) {
  GameObject& target = Target();
  InteractableOf(target).SpawnMiniFire();
  InteractableOf(target).SpawnMiniWind(NONE_OBJECT);
  // The handles are copied because DestroyEffectObjects empties effectObjects.
  const std::vector<ObjectHandle> handles = InteractableManager::Get().effectObjects;
  ASSERT_EQ(handles.size(), 10u);
  // One is gone already, by its own timer for example.
  EngineManagers::DestroyObject(*system.GetObject(handles[3]));
  // Clearing has to pass over the handle that is already destroyed, and it still removes the other
  // nine.
  InteractableManager::Get().DestroyEffectObjects();
  for (const ObjectHandle handle : handles) EXPECT_EQ(system.GetObject(handle), nullptr);
  EXPECT_TRUE(InteractableManager::Get().effectObjects.empty());
  // Only the effect objects are removed; the target survives.
  EXPECT_TRUE(system.IsValid(target.handle));
}

TEST_F(EffectTest, EffectObjectsAreMadeThroughTheLevelWhenItIsThere) {
  std::vector<std::tuple<std::string, std::string, std::string>> calls;
  ComponentManagers::LevelHooks().createObject = [&](const std::string& type, const std::string& name,
                                                     const std::string& tag) {
    // The hook records each request and forwards it to CreateFromDescription with an empty
    // description, so the objects are still created.
    calls.emplace_back(type, name, tag);
    return system.CreateFromDescription(true, type, name, tag, Json::Value());
  };
  GameObject& target = Target();
  InteractableOf(target).SpawnMiniElectric();
  ASSERT_EQ(calls.size(), 5u);
  // The type and the tag are both MiniElectric, and the name adds an index from 0 to 4.
  EXPECT_EQ(calls[0], std::make_tuple(std::string("MiniElectric"), std::string("MiniElectric0"),
                                      std::string("MiniElectric")));
  EXPECT_EQ(std::get<1>(calls[4]), "MiniElectric4");
  EXPECT_EQ(Effects().size(), 5u);
}

}  // namespace
}  // namespace ActorTest

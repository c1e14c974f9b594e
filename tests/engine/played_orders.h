#pragma once

// What the played tests of a player's orders share: a test of an order from a table of cases (its
// level's game played up to the order), the sign and sound of an order that came to nothing, and
// the check that a press gave no order at all.

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "actors/interactable.h"
#include "actors/unit.h"
#include "components/component_system_manager.h"
#include "components/game_object.h"
#include "game/play_stage_state.h"
#include "presentation/audio.h"
#include "tests/engine/played_game.h"
#include "tests/engine/running_game.h"
#include "tests/engine/solution_player.h"
#include "world/tile.h"
#include "world/tile_occupant.h"

namespace engine_test {

// Frames watched after a refused click.
constexpr int FRAMES_AFTER_REFUSAL = 180;
// Pixels below the target from which the pointer comes onto it.
constexpr int POINTER_APPROACH = 120;

// The pointer moved to the first pixel and from there onto the second, as a hand brings it onto a
// target; after each move the frames that take it.
inline void BringThePointer(SolutionPlayer& player, int fromX, int fromY, int toX, int toY) {
  player.MovePointer(fromX, fromY);
  player.Frames(2);
  player.MovePointer(toX, toY);
  player.Frames(2);
}

// An order as a test's case: the case's name, the level and the play before the order (ending with
// the command armed), and the names of the character given it and of its target.
struct PlayedOrder {
  const char* name;
  const char* level;
  const char* before;
  const char* character;
  const char* target;
};

inline void PrintTo(const PlayedOrder& c, std::ostream* out) { *out << c.name; }

// A test of an order, one case of a table (a PlayedOrder or one with more): the case's level's game
// played up to the order, and the character, selected, and its target found.
template <typename Case>
class PlayedOrderTest : public ::testing::TestWithParam<Case> {
 protected:
  void SetUp() override {
    const Case& c = this->GetParam();
    ASSERT_TRUE(game.ok);
    Play(game, c.before);
    character = Named(game, c.character);
    target = Named(game, c.target);
    ASSERT_NE(character, nullptr);
    ASSERT_NE(target, nullptr) << c.target;
    ASSERT_EQ(game.Current()->selectedCharacter, character->handle);
  }
  // The game's own end however the test ends: the window goes before the program's static objects.
  void TearDown() override { game.ShutDown(); }

  RunningGame& game = RunningGame::Get(this->GetParam().level, PLAYED_GAME);
  EngineManagers::GameObject* character = nullptr;
  EngineManagers::GameObject* target = nullptr;
};

// The sign over a character whose order came to nothing, while it shows.
inline EngineManagers::GameObject* RefusalSign() {
  for (const EngineManagers::ObjectHandle handle : ComponentManagers::InteractableManager::Get().effectObjects) {
    EngineManagers::GameObject* object = EngineManagers::ComponentSystemManager::Instance().GetLiveObject(handle);
    if (object != nullptr && object->type == "Refused") return object;
  }
  return nullptr;
}

inline bool AskedForSound(EngineManagers::GameObject& object, const std::string& name) {
  auto* audio = object.GetComponent<ComponentManagers::Audio_C>();
  if (audio == nullptr) return false;
  for (const ComponentManagers::SoundRecord& record : audio->sounds) {
    if (record.path.find("/" + name + ".") != std::string::npos) return true;
  }
  return false;
}

// Frames watched after a press for a walk, an order or a change of selection it must not start.
constexpr int FRAMES_WATCHED = 90;

// What a press must leave as it found it, taken before the press: the character's cell, the
// selection and the pop-up's owner.
struct BeforeThePress {
  EngineManagers::GameObject* character;
  const ComponentManagers::Tile* cell;
  EngineManagers::ObjectHandle selected;
  EngineManagers::ObjectHandle popupOwner;
};

inline BeforeThePress Before(RunningGame& game, EngineManagers::GameObject& character) {
  return {&character, character.GetComponent<ComponentManagers::TileOccupant_C>()->GetTile(),
          game.Current()->selectedCharacter, GameManagers::Hud().popupOwner};
}

// For the frames watched after the press: the character takes no walk and no order and stays on
// its cell, and the selection and the pop-up's owner are as the press found them.
inline void ExpectUntouched(RunningGame& game, const BeforeThePress& before) {
  EngineManagers::GameObject& character = *before.character;
  auto* unit = character.GetComponent<ComponentManagers::Unit_C>();
  auto* occupant = character.GetComponent<ComponentManagers::TileOccupant_C>();
  for (int frame = 0; frame < FRAMES_WATCHED; ++frame) {
    ASSERT_EQ(unit->currentAction.targetTile, nullptr) << "a walk, frame " << frame;
    ASSERT_EQ(unit->finalAction.targetTile, nullptr) << "a walk, frame " << frame;
    ASSERT_EQ(unit->currentAction.target, EngineManagers::NONE_OBJECT) << "an order, frame " << frame;
    ASSERT_EQ(unit->finalAction.target, EngineManagers::NONE_OBJECT) << "an order, frame " << frame;
    ASSERT_EQ(occupant->GetTile(), before.cell) << "frame " << frame;
    ASSERT_EQ(game.Current()->selectedCharacter, before.selected) << "the selection, frame " << frame;
    ASSERT_EQ(GameManagers::Hud().popupOwner, before.popupOwner) << "the pop-up's owner, frame " << frame;
    game.Frame();
  }
}

}  // namespace engine_test

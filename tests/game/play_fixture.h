#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <string>

#include "actors/unit.h"
#include "components/game_object.h"
#include "components/transform.h"
#include "core/input_manager.h"
#include "game/cutscene_manager.h"
#include "game/level_state.h"
#include "game/play_stage.h"
#include "game/play_stage_state.h"
#include "presentation/ui_elem.h"
#include "presentation/ui_manager.h"
#include "presentation/user_interface.h"
#include "render/camera.h"
#include "tests/game/level_fixture.h"

namespace game_test {

// The play test room (tests/game/data) run by the level system as the game runs it: Firey, Sparky
// and Windy on the lower floor, a guard beside them, an unpowered generator wired to an
// unpowered exit upstairs, and the shipped play interfaces, objects and cutscenes.
class PlayFixture : public LevelFixture {
 protected:
  void SetUp() override {
    LevelFixture::SetUp();
    namespace fs = std::filesystem;
    const fs::path shipped = fs::path(QUORVANE_SOURCE_DIR) / "Holbrax" / "Resources";
    for (const char* folder : {"Objects", "Prefabs", "Animations", "SpriteSheets", "DescriptionText", "UI", "Cutscenes"}) {
      fs::copy(shipped / folder, tree.path / folder, fs::copy_options::recursive | fs::copy_options::skip_existing);
    }
    fs::copy(fs::path(QUORVANE_SOURCE_DIR) / "tests/actors/data", tree.path,
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    fs::copy(fs::path(QUORVANE_SOURCE_DIR) / "tests/game/data", tree.path,
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    SetConfig("STARTING_LEVEL", "Test_Play");
    SetConfig("GRAVITY", "-20");
    SetConfig("PAN_SPEED", "1");
  }

  // Starts and runs frames until the level plays; the components step as in the game.
  void StartPlaying() {
    Start();
    ASSERT_EQ(levels.GetCurrentLevelName(), "Test_Play");
    for (int i = 0; i < 400 && Current().GetState() != GameManagers::LEVEL_PLAYING; ++i) Step();
    ASSERT_EQ(Current().GetState(), GameManagers::LEVEL_PLAYING);
    // The logo the cutscene manager queues at start-up has nothing to show here and drops out.
    SettleCutscenes();
  }

  // One frame of the main loop: the components, then the level system, the clock and the game.
  void Step(double seconds = 1.0 / 60.0) {
    system.CallManagersUpdate();
    Frame(seconds);
  }

  // A key pressed this frame, as the input manager records a key-down message.
  void Press(int virtualKey) {
    KeyMessage(virtualKey, true);
    Step();
    KeyMessage(virtualKey, false);
    Step();
  }

  EngineManagers::GameObject& Named(const std::string& name) {
    EngineManagers::GameObject* object = system.GetObject(Current().FindObjectByName(name));
    EXPECT_NE(object, nullptr) << name;
    return *object;
  }
  EngineManagers::ObjectHandle Handle(const std::string& name) { return Current().FindObjectByName(name); }
  ComponentManagers::Unit_C& UnitOf(const std::string& name) { return *Named(name).GetComponent<ComponentManagers::Unit_C>(); }
  ComponentManagers::UI_Elem* Element(const std::string& ui, const std::string& element) {
    auto* interface = Named(ui).GetComponent<ComponentManagers::UI_C>();
    return interface == nullptr ? nullptr : interface->ElementFromHandle(interface->GetElement(element));
  }
  ComponentManagers::UI_Elem* ChildOfElement(ComponentManagers::UI_Elem* parent, const std::string& name) {
    return parent == nullptr ? nullptr : ComponentManagers::UIManager::Get().Element(parent->FindChild(name));
  }
  bool Shown(const std::string& ui) {
    auto* interface = Named(ui).GetComponent<ComponentManagers::UI_C>();
    return interface != nullptr && interface->IsLayerVisible();
  }
  // Presses an interface element as the pointer would: its press list.
  void PressElement(const std::string& ui, const std::string& element) {
    ComponentManagers::UI_Elem* found = Element(ui, element);
    ASSERT_NE(found, nullptr) << ui << " " << element;
    GameManagers::OnElementDown(found->GetHandle());
  }
  // Frames until no cutscene is queued (transitions end).
  void SettleCutscenes() {
    for (int i = 0; i < 200 && GameManagers::CutsceneManager::Instance().IsAnyCutscenePlaying(); ++i) Step();
  }
  const GameManagers::CharacterSlot& Slot(std::size_t slot) { return GameManagers::PlayObjects().slots[slot]; }
};

}  // namespace game_test

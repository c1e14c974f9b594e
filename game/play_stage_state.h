#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "components/component_handle.h"
#include "components/object_handle.h"
#include "core/date_time.h"
#include "core/vector2d.h"
#include "game/how_to_pages.h"
#include "game/settings_panel.h"
#include "render/sprite_info.h"
#include "render/sprite_sheet.h"

namespace GameManagers {

class Level;

// The play stage's state, shared by every play level's stage, in parts. Each part has one owner,
// the file that changes it; the others read it through the owner's accessor. Handles are none
// until set; every reader tests them.

// What the selected character's next left click does.
enum class CommandMode : std::int32_t { None, Skill, Interact };

// The question the pause menu's confirmation asks.
enum class Confirmation : std::int32_t { Quit, Default, Restart, Title, StageSelect, ClearSave };

// The three characters, in this order everywhere a slot index is used.
inline constexpr std::size_t SLOT_FIREY = 0;
inline constexpr std::size_t SLOT_SPARKY = 1;
inline constexpr std::size_t SLOT_WINDY = 2;
inline constexpr std::size_t SLOT_COUNT = 3;

// How the stage shows a character: its object type, its HUD button, and the RGBA of its skill
// targets and move flag.
struct CharacterLook {
  const char* type;
  const char* button;
  std::array<float, 4> colour;
};
inline constexpr CharacterLook CHARACTER_LOOKS[SLOT_COUNT] = {
    {"Firey", "FireyBtn", {1.0f, 0.0f, 0.0f, 1.0f}},
    {"Sparky", "SparkyBtn", {1.0f, 1.0f, 0.0f, 1.0f}},
    {"Windy", "WindyBtn", {0.0f, 0.0f, 1.0f, 1.0f}},
};
// RGBA of a regular interaction's target.
inline constexpr std::array<float, 4> INTERACT_COLOUR{1.0f, 1.0f, 1.0f, 1.0f};

// One character of the level and its markers.
struct CharacterSlot {
  EngineManagers::ObjectHandle character;
  // The move flag (destination marker) and the pointer (target marker).
  EngineManagers::ObjectHandle flag;
  EngineManagers::ObjectHandle pointer;
};

// Owned by stage_play.cpp: the objects the stage finds or makes when a level is entered.
struct StageObjects {
  std::array<CharacterSlot, SLOT_COUNT> slots;
  EngineManagers::ObjectHandle winSpinner;
  EngineManagers::ObjectHandle objectiveArrow;
};
const StageObjects& PlayObjects();
// The first slot whose character is that handle (Firey, Sparky, Windy); SLOT_COUNT for none.
std::size_t SlotIndexOf(EngineManagers::ObjectHandle character);

// Owned by play_ui.cpp: the level's play interfaces, found and wired by BuildPlayUI.
struct PlayInterfaces {
  EngineManagers::ObjectHandle gameUI;
  EngineManagers::ObjectHandle planningUI;
  EngineManagers::ObjectHandle pauseUI;
  EngineManagers::ObjectHandle pauseOptionsUI;
  EngineManagers::ObjectHandle pauseHowToPlayUI;
  EngineManagers::ObjectHandle howToPages;
  EngineManagers::ObjectHandle confirmationUI;
  // The HUD buttons of the characters, by slot.
  std::array<EngineManagers::ComponentHandle, SLOT_COUNT> characterButtons;
  // The "GUI" sheet and its picture's record; kept, read by nothing else.
  SpriteSheet guiSheet;
  ComponentManagers::SpriteInfo guiImage;
};
const PlayInterfaces& Interfaces();
// A level without "GameUI" must not drive the previous level's interface: Enter forgets the HUD,
// the planning view and the pause menu, Exit the how-to pages and the confirmation.
void ForgetPlayUI();
void ForgetPausePages();

// Owned by play_commands.cpp: the selection's command and the camera's zoom.
struct CommandState {
  CommandMode mode = CommandMode::None;
  // A skill or interact cursor is up.
  bool cursor = false;
  // The HUD button of the selected character.
  EngineManagers::ComponentHandle selectedButton;
  // Step factor of the camera keys (Config PAN_SPEED).
  float panSpeed = 0.0f;
  // The player's zoom as a multiple of the camera's zoom at the start (at least the one that fits
  // the level): 1 at the start, up to MAX_PLAY_ZOOM.
  float zoom = 1.0f;
  float startZoom = 1.0f;
  // Where the view stood when play began; Home brings it back there.
  L_Math::Vector2D startPosition;
  // The start view is taken at the first frame of play.
  bool startViewTaken = false;
  // The left or middle button now down went down over the world, not the interface: it may drag.
  bool pressOnWorld = true;
};
const CommandState& Commands();
// A level's start: the pan speed read, the zoom back at 1, no button selected, the start view
// to be taken when play begins.
void StartCommands(float panSpeed);
void SetPlayZoom(float zoom);

// Owned by play_world.cpp: the planning view, the pop-up picture's base and the right press.
struct WorldViewState {
  bool planningView = false;
  // World scale of the pop-up picture, taken on first use; (-1, -1) until then.
  L_Math::Vector2D popupImageBaseScale{-1.0f, -1.0f};
  // The right press being handled disarmed a command; set at each right press, before the world's
  // handlers of that press.
  bool rightPressDisarmed = false;
};
const WorldViewState& WorldView();
void ResetWorldView();

// Owned by play_hud.cpp: the object whose pop-up is shown.
struct HudState {
  EngineManagers::ObjectHandle popupOwner;
};
const HudState& Hud();
void SetPopupOwner(EngineManagers::ObjectHandle owner);

// Owned by play_pause.cpp: the pause menu's pages, settings and question.
struct PauseMenuState {
  // Image names of the how-to pages, in page order, and the page shown.
  HowToPages howToPageList;
  // The settings panel (on the pause options interface).
  SettingsPanel settingsPanel;
  // The confirmation last opened.
  Confirmation confirmation = Confirmation::Quit;
};
const PauseMenuState& PauseMenu();
// Reads the how-to pages of the pause menu's page interface afresh.
void LoadPausePages();
// Wires and fills the settings panel on that interface.
void SetUpPauseSettings(EngineManagers::ObjectHandle optionsUI);
// The panel's hint of a hovered element, or none when the pointer left it.
void HoverPauseSettings(EngineManagers::ComponentHandle element, bool entered);

// Owned by play_end.cpp: the win or lose screen and the bests it compares with.
struct LevelEndState {
  // The win or lose screen once made.
  EngineManagers::ObjectHandle endScreen;
  // The level's saved best when it was entered: the win screen's marks compare with these, as
  // the win itself has already replaced them by then. wonBefore: there was an earlier win.
  bool wonBefore = false;
  std::int32_t bestScoreBefore = 0;
  DateTime bestTimeBefore;
};
const LevelEndState& LevelEnd();
void ForgetEndScreen();
void RememberBests(const Level& level);

}  // namespace GameManagers

#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "components/component_handle.h"
#include "components/object_handle.h"
#include "core/date_time.h"
#include "core/vector2d.h"
#include "game/how_to_pages.h"
#include "game/settings_panel.h"
#include "render/sprite_info.h"
#include "render/sprite_sheet.h"

namespace GameManagers {

// The play stage's one record, shared by every play level's stage and reset where
// Stage_0_0::Enter says so. Handles are none until set; every reader tests them.
struct PlayStageState {
  // Step factor of the camera keys (Config PAN_SPEED).
  float panSpeed = 0.0f;
  // The player's zoom as a multiple of the camera's zoom at the start (at least the one that fits
  // the level): 1 at the start, up to MAX_PLAY_ZOOM.
  float zoom = 1.0f;
  float startZoom = 1.0f;
  // Where the view stood at the start; Home brings it back there.
  L_Math::Vector2D startPosition;
  EngineManagers::ObjectHandle firey;
  EngineManagers::ObjectHandle sparky;
  EngineManagers::ObjectHandle windy;
  // Move flags (destination markers) and pointers (target markers).
  EngineManagers::ObjectHandle fireyFlag;
  EngineManagers::ObjectHandle sparkyFlag;
  EngineManagers::ObjectHandle windyFlag;
  EngineManagers::ObjectHandle fireyPointer;
  EngineManagers::ObjectHandle sparkyPointer;
  EngineManagers::ObjectHandle windyPointer;
  EngineManagers::ObjectHandle winSpinner;
  EngineManagers::ObjectHandle objectiveArrow;
  // The win or lose screen once made.
  EngineManagers::ObjectHandle endScreen;
  // The object whose pop-up is shown.
  EngineManagers::ObjectHandle popupOwner;
  // The HUD button of the selected character.
  EngineManagers::ComponentHandle selectedButton;
  // 0 none, 1 skill armed, 2 interact armed.
  std::int32_t commandMode = 0;
  // A skill or interact cursor is up.
  bool commandCursor = false;
  bool planningView = false;
  // World scale of the pop-up picture, taken on first use; (-1, -1) until then.
  L_Math::Vector2D popupImageBaseScale{-1.0f, -1.0f};
  EngineManagers::ObjectHandle gameUI;
  EngineManagers::ObjectHandle planningUI;
  EngineManagers::ObjectHandle pauseUI;
  EngineManagers::ObjectHandle pauseOptionsUI;
  EngineManagers::ObjectHandle pauseHowToPlayUI;
  EngineManagers::ObjectHandle howToPages;
  EngineManagers::ObjectHandle confirmationUI;
  EngineManagers::ComponentHandle fireyButton;
  EngineManagers::ComponentHandle sparkyButton;
  EngineManagers::ComponentHandle windyButton;
  // Image names of the how-to pages, in page order, and the page shown.
  HowToPages howToPageList;
  // The pause menu's settings panel (on pauseOptionsUI).
  SettingsPanel settingsPanel;
  // The level's saved best when it was entered: the win screen's marks compare with these, as
  // the win itself has already replaced them by then. wonBefore: there was an earlier win.
  bool wonBefore = false;
  std::int32_t bestScoreBefore = 0;
  DateTime bestTimeBefore;
  // Kind of the confirmation last opened (0 quit .. 5 clear save).
  std::int32_t confirmationKind = 0;
  // The "GUI" sheet and its picture's record; kept, read by nothing else.
  SpriteSheet guiSheet;
  ComponentManagers::SpriteInfo guiImage;
  // Listener ids of the level object's pointer kinds 13, 21, 24, 25, removed by Exit.
  std::vector<std::int32_t> levelListenerIds;
};

PlayStageState& PlayState();

}  // namespace GameManagers

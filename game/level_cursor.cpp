// The level's cursor: the object drawn in place of the desktop's pointer, its kind (which images
// and sprite sheet) and its status (which animation of them).

#include <string>
#include <utility>

#include "components/component_system_manager.h"
#include "components/game_object.h"
#include "core/diagnostics.h"
#include "core/enum_types.h"
#include "core/system_manager.h"
#include "game/level.h"
#include "platform/system_cursor.h"
#include "presentation/animation.h"
#include "presentation/ui_elem.h"
#include "presentation/user_interface.h"
#include "render/renderer.h"
#include "render/sprite_sheet.h"

namespace GameManagers {

namespace {

// Every kind's animations come from this one description, read against the kind's sheet.
const std::string CURSOR_ANIMATIONS = "Anim_Cursor";
// Name of the interface element whose image SetCursorStatus switches to the name of the chosen
// animation.
const std::string CURSOR_ELEMENT = "Cursor";

// Ties a cursor kind to the image and sprite sheet its look is loaded from. SetCursor searches
// this by kind, so a kind missing from the table loads no look but is still stored as the current
// kind.
struct CursorLook {
  const EnumValue* kind;
  const char* image;
  const char* sheet;
};

const CursorLook CURSOR_LOOKS[] = {
    {&CURSOR_REGULAR, "Cursors_Regular", "SS_Cursor_Regular"},
    {&CURSOR_FIRE, "Cursors_Fire", "SS_Cursor_Fire"},
    {&CURSOR_SPARK, "Cursors_Spark", "SS_Cursor_Spark"},
    {&CURSOR_WIND, "Cursors_Wind", "SS_Cursor_Wind"},
    {&CURSOR_CAMERA, "Cursors_Camera", "SS_Cursor_Camera"},
    {&CURSOR_INTERACT, "Cursors_Interact", "SS_Cursor_Interact"},
};

// Extra animations used only while the kind's name is CAMERA, one for each camera move status.
struct CameraAnimation {
  const EnumValue* status;
  const char* animation;
};

const CameraAnimation CAMERA_ANIMATIONS[] = {
    {&CURSOR_STATUS_CAM_MOVE_LEFT, "Camera_Left"},
    {&CURSOR_STATUS_CAM_MOVE_RIGHT, "Camera_Right"},
    {&CURSOR_STATUS_CAM_MOVE_UP, "Camera_Up"},
    {&CURSOR_STATUS_CAM_MOVE_DOWN, "Camera_Down"},
};

}  // namespace

// Shows or hides the desktop pointer and records that state in the system manager, which is the
// flag the comparison below reads.
void SetSystemCursorShown(bool shown) {
  auto& system = EngineManagers::SystemManager::Instance();
  // Only when it is in the other state, so the calls never pile up.
  if (system.cursorVisible == shown) return;
  Platform::ShowSystemCursor(shown);
  system.cursorVisible = shown;
}

// CURSOR_NONE hides the cursor object's interface and brings the desktop pointer back, leaving
// cursorKind as it was. Any other kind loads its look into whichever of the interface, animation
// and renderer components the live cursor object has, then stores the kind and replays the stored
// status. With no live cursor object nothing is loaded, yet the kind is still stored.
void Level::SetCursor(const EnumValue& kind) {
  EngineManagers::GameObject* cursor = EngineManagers::ComponentSystemManager::Instance().GetLiveObject(cursorObject);
  if (kind == CURSOR_NONE) {
    if (cursor != nullptr) {
      if (auto* ui = cursor->GetComponent<ComponentManagers::UI_C>()) ui->HideUI();
    }
    SetSystemCursorShown(true);
    return;
  }
  // The play stage asks every frame; the sheet and animations are read only when the kind or the
  // cursor object changes, so the animation also runs on instead of starting over.
  if (cursor != nullptr && kind == cursorKind && cursorObject == cursorLookObject) return;
  for (const CursorLook& look : CURSOR_LOOKS) {
    if (kind != *look.kind || cursor == nullptr) continue;
    // Recording which object got this look lets the early return notice a replaced cursor object
    // and load the look again.
    cursorLookObject = cursorObject;
    if (auto* ui = cursor->GetComponent<ComponentManagers::UI_C>()) {
      ReadResult<SpriteSheet> sheet = LoadSpriteSheet(look.sheet, look.image);
      Diagnostics::Report(sheet.problems);
      ui->sheet = std::move(sheet.value);
    }
    if (auto* animation = cursor->GetComponent<ComponentManagers::Animation_C>()) {
      // Every kind reads the same animation description against its own sheet. The sets are
      // rebuilt right after, so Play in SetCursorStatus finds the new animations.
      animation->LoadAnimationFile(CURSOR_ANIMATIONS, look.sheet);
      animation->RebuildAnimationSets();
    }
    if (auto* renderer = cursor->GetComponent<ComponentManagers::Renderer_C>()) {
      renderer->LoadLayerImage(true, look.image, "png", "UI");
    }
  }
  cursorKind = kind;
  // Replays the stored status on the new look. A camera move status carried over to a kind not
  // named CAMERA falls back to CURSOR_STATUS_INACTIVE there.
  SetCursorStatus(cursorStatus);
}

// Picks an animation name from the status and kind, stores the status, plays the animation on the
// Default layer, and shows the same name on the Cursor element. For example,
// CURSOR_STATUS_CAM_MOVE_UP with the CAMERA kind plays Camera_Up, while with the FIRE kind it
// stores CURSOR_STATUS_INACTIVE and plays Inactive.
void Level::SetCursorStatus(const EnumValue& status) {
  std::string animationName = "Inactive";
  if (status == CURSOR_STATUS_INACTIVE || status == CURSOR_STATUS_ACTIVE) {
    animationName = status == CURSOR_STATUS_ACTIVE ? "Active" : "Inactive";
    cursorStatus = status;
  } else if (cursorKind.NameEquals("CAMERA")) {
    for (const CameraAnimation& entry : CAMERA_ANIMATIONS) {
      // A status of the camera kind that is not in the table is still stored but plays Inactive.
      if (status == *entry.status) animationName = entry.animation;
    }
    cursorStatus = status;
  } else {
    cursorStatus = CURSOR_STATUS_INACTIVE;
  }

  EngineManagers::GameObject* cursor = EngineManagers::ComponentSystemManager::Instance().GetLiveObject(cursorObject);
  if (cursor == nullptr) return;
  auto* animation = cursor->GetComponent<ComponentManagers::Animation_C>();
  // A missing animation or component only prints an error naming the Default layer's image; the
  // interface element below is still switched.
  if (animation == nullptr || !animation->Play(animationName, "Default")) {
    auto* renderer = cursor->GetComponent<ComponentManagers::Renderer_C>();
    const ComponentManagers::RenderLayer* layer = renderer == nullptr ? nullptr : renderer->FindLayer("Default");
    Diagnostics::Error("Cursor") << "ERROR: " << animationName << " does not exist for cursor "
                                 << (layer == nullptr ? std::string() : layer->sprite.imageName);
  }
  if (auto* ui = cursor->GetComponent<ComponentManagers::UI_C>()) {
    if (ComponentManagers::UI_Elem* element = ui->ElementFromHandle(ui->GetElement(CURSOR_ELEMENT))) {
      element->ChangeImage(false, animationName, -1.0f, -1.0f, -1.0f, -1.0f);
    }
  }
}

// Swaps the desktop pointer for the cursor object; with no live cursor object neither changes.
void Level::ActivateCursor() {
  EngineManagers::GameObject* cursor = EngineManagers::ComponentSystemManager::Instance().GetLiveObject(cursorObject);
  if (cursor == nullptr) return;
  if (auto* ui = cursor->GetComponent<ComponentManagers::UI_C>()) ui->ShowUI();
  SetSystemCursorShown(false);
}

void Level::DeactivateCursor() {
  EngineManagers::GameObject* cursor = EngineManagers::ComponentSystemManager::Instance().GetLiveObject(cursorObject);
  if (cursor == nullptr) return;
  if (auto* ui = cursor->GetComponent<ComponentManagers::UI_C>()) ui->HideUI();
  SetSystemCursorShown(true);
}

}  // namespace GameManagers

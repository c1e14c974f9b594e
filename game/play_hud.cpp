/*
 * Draws the play HUD. It keeps a popup describing the object held as popup owner, the selected
 * character's skill cooldown, an arrow toward an off-screen objective, and the markers of living
 * characters. hud holds the popup owner; SetPopupOwner sets it, and UpdatePopup and Hud() read it.
 * Most parts are looked up by name on each call and skipped when missing, so a screen without some
 * element just leaves that part out.
 */
#include <cmath>
#include <string>

#include "actors/character.h"
#include "actors/interactable.h"
#include "actors/unit.h"
#include "components/transform.h"
#include "core/system_manager.h"
#include "core/text_utils.h"
#include "game/play_stage.h"
#include "game/play_support.h"
#include "render/camera.h"
#include "render/renderer.h"

namespace GameManagers {

namespace play = PlaySupport;
using EngineManagers::ObjectHandle;

namespace {

constexpr float DEGREES_PER_RADIAN = 180.0f / 3.1415927f;

HudState hud;

// Looks elements up on the gameUI interface.
ComponentManagers::UI_Elem* HudPart(const std::string& name) { return play::NamedElement(Interfaces().gameUI, name); }

// Gives the origin when the object has no live transform.
L_Math::Vector2D PositionOf(ObjectHandle handle) {
  const auto* transform = play::LiveComponent<ComponentManagers::Transform_C>(handle);
  return transform == nullptr ? L_Math::Vector2D{} : transform->_position;
}

// One axis of the arrow: from its place toward the clamped screen point, one element size off.
float ArrowAxis(float current, float clamped, float size) {
  // With size 20 and clamped 100, an arrow at 150 moves to 120 and one at 50 moves to 80. One
  // already at 100 stays there, so the offset side follows where the arrow currently is.
  if (current > clamped) return clamped + size;
  if (current < clamped) return clamped - size;
  return clamped;
}

}  // namespace

const HudState& Hud() { return hud; }

void SetPopupOwner(ObjectHandle owner) { hud.popupOwner = owner; }

// Empty once the cooldown is over; otherwise fixed to one decimal, so 1.5 seconds reads as 1.5.
std::string CooldownText(float seconds) { return seconds > 0.0f ? FloatToStringFixed(1, seconds) : std::string(); }

// Gives degrees from the positive x axis. A target straight along +y from the centre gives 90, and
// one along -x gives about 180.
float ObjectiveArrowAngle(L_Math::Vector2D centre, L_Math::Vector2D target) {
  return std::atan2(target.y - centre.y, target.x - centre.x) * DEGREES_PER_RADIAN;
}

// Makes the popup visible and rebuilds it for the popup owner. The picture comes from the owner's
// Default render layer and the description from its interactable. Characters get the command
// icons, and the background is chosen by which character slot owns the popup.
void UpdatePopup() {
  ComponentManagers::UI_Elem* popup = HudPart("PopupArea");
  if (popup == nullptr) return;
  popup->visible = true;
  ComponentManagers::UI_Elem* picture = play::ChildOf(popup, "PopupImage");
  play::ShowElement(picture, true);

  auto* renderer = play::LiveComponent<ComponentManagers::Renderer_C>(hud.popupOwner);
  const auto* transform = play::LiveComponent<ComponentManagers::Transform_C>(hud.popupOwner);
  if (picture != nullptr && renderer != nullptr && transform != nullptr) {
    if (const ComponentManagers::RenderLayer* layer = renderer->FindLayer("Default")) {
      const ComponentManagers::SpriteInfo sprite = layer->sprite;
      // The picture is sized from the sprite and the owner's scale before its image is changed.
      FitPopupImage(*picture, sprite, transform->_scale);
      picture->ChangeImage(true, sprite.imageName, sprite.uvOffset.x, sprite.uvOffset.y, sprite.uvSize.x,
                           sprite.uvSize.y);
    }
  }

  // An owner that is not interactable shows no description.
  const auto* interactable = play::LiveComponent<ComponentManagers::Interactable_C>(hud.popupOwner);
  const std::string description = interactable == nullptr ? std::string() : interactable->descriptionText;
  ComponentManagers::UI_Elem* text = play::ChildOf(popup, "DescText");
  // An empty description hides both the text and its backing and clears the text.
  if (!description.empty()) {
    if (text != nullptr) text->SetText(description);
  } else {
    play::ShowElement(play::ChildOf(popup, "DescBack"), false);
    play::ShowElement(text, false);
    if (text != nullptr) text->SetText("");
  }

  ComponentManagers::UI_Elem* skill = play::ChildOf(popup, "SkillImage");
  ComponentManagers::UI_Elem* interact = play::ChildOf(popup, "InteractImage");
  ComponentManagers::UI_Elem* cancel = play::ChildOf(popup, "CancelImage");
  const bool isCharacter = play::LiveComponent<ComponentManagers::Character_C>(hud.popupOwner) != nullptr;
  // The skill, interact and cancel icons appear only for characters.
  for (ComponentManagers::UI_Elem* part : {skill, interact, cancel}) play::ShowElement(part, isCharacter);
  if (isCharacter) {
    const auto* unit = play::LiveComponent<ComponentManagers::Unit_C>(hud.popupOwner);
    const bool cooling = unit != nullptr && unit->cooldownTimer > 0.0f;
    // The skill label is hidden while the skill command is armed or the skill is cooling down.
    // Failing that, the interact label is hidden while interact is armed.
    if (Commands().mode == CommandMode::Skill || cooling) {
      play::ShowElement(play::ChildOf(skill, "Text"), false);
    } else if (Commands().mode == CommandMode::Interact) {
      play::ShowElement(play::ChildOf(interact, "Text"), false);
    }
  }

  std::string background = "HUD_Selected_Others";
  const auto& slots = PlayObjects().slots;
  if (hud.popupOwner == slots[SLOT_FIREY].character) {
    background = "HUD_Selected_Firey";
  } else if (hud.popupOwner == slots[SLOT_WINDY].character) {
    background = "HUD_Selected_Windy";
  } else if (hud.popupOwner == slots[SLOT_SPARKY].character) {
    background = "HUD_Selected_Sparky";
  }
  play::SheetImage(popup, background);
  // Tints the background to three-quarters opacity after its image is set.
  popup->SetColour(1.0f, 1.0f, 1.0f, 0.75f, false);
}

// Runs only for a selected character with a live unit and a visible skill image. The skill image
// is greyed while cooling down and drawn at full white otherwise, and the remaining seconds go
// into its text.
void UpdateCooldownDisplay() {
  Level* level = play::PlayLevel();
  if (level == nullptr) return;
  if (play::LiveComponent<ComponentManagers::Character_C>(level->selectedCharacter) == nullptr) return;
  const auto* unit = play::LiveComponent<ComponentManagers::Unit_C>(level->selectedCharacter);
  ComponentManagers::UI_Elem* skill = play::NamedElement(level->GetMainUIObject(), "SkillImage");
  if (skill == nullptr || !skill->visible || unit == nullptr) return;
  ComponentManagers::UI_Elem* time = play::ChildOf(skill, "CoolDownTime");
  if (unit->cooldownTimer > 0.0f) {
    skill->SetColour(0.5f, 0.5f, 0.5f, 1.0f, false);
  } else {
    skill->SetColour(1.0f, 1.0f, 1.0f, 1.0f, false);
  }
  if (time != nullptr) time->SetText(CooldownText(unit->cooldownTimer));
}

// Hides the arrow while the objective lies inside the view rectangle. Otherwise it shows the arrow
// near the target's clamped screen point, turned toward the target from the camera's centre.
void UpdateObjectiveArrow() {
  Level* level = play::PlayLevel();
  const ObjectHandle objectiveArrow = PlayObjects().objectiveArrow;
  const ObjectHandle target = FindTargetObject().object;
  ComponentManagers::Camera_C* camera = level == nullptr ? nullptr : level->GetCamera();
  ComponentManagers::UI_C* arrowUI = play::InterfaceOf(objectiveArrow);
  if (camera == nullptr || arrowUI == nullptr || !play::IsLive(target)) return;
  const L_Math::Vector2D c = camera->GetPosition();
  const L_Math::Vector2D t = PositionOf(target);
  const EngineManagers::ClientRect client = EngineManagers::SystemManager::Instance().GetClientRect();
  const float z = camera->_zoom;
  // The full client size divided by zoom serves as the half extent. With an 800-pixel-wide client
  // at zoom 2, the target counts as in view within 400 world units of the camera on x.
  const float halfW = static_cast<float>(client.right - client.left) / z;
  const float halfH = static_cast<float>(client.bottom - client.top) / z;
  if (c.x - halfW <= t.x && t.x <= c.x + halfW && c.y - halfH <= t.y && t.y <= c.y + halfH) {
    arrowUI->HideUI();
    return;
  }
  arrowUI->ShowUI();
  const L_Math::Vector2D s = camera->WorldToScreenClamped(target);
  auto* transform = play::LiveComponent<ComponentManagers::Transform_C>(objectiveArrow);
  if (transform == nullptr) return;
  const ComponentManagers::UI_Elem* arrow = arrowUI->ElementFromHandle(arrowUI->GetElement("ObjectiveArrow"));
  // The element's scale sets the offset. Without the element, the arrow goes onto the clamped
  // point itself.
  const L_Math::Vector2D e = arrow == nullptr ? L_Math::Vector2D{} : arrow->GetScale(false);
  const L_Math::Vector2D a = transform->_position;
  transform->_position = {ArrowAxis(a.x, s.x, e.x), ArrowAxis(a.y, s.y, e.y)};
  // The angle is measured from the camera centre to the target in world space, not from the
  // arrow's own screen position.
  transform->_rotation = ObjectiveArrowAngle(c, t);
}

// Markers refresh only for characters with a live unit and health above 0.
void UpdateAllMarkers() {
  for (const CharacterSlot& slot : PlayObjects().slots) {
    const ObjectHandle character = slot.character;
    const auto* unit = play::LiveComponent<ComponentManagers::Unit_C>(character);
    if (unit != nullptr && unit->_health > 0.0f) UpdateCharacterMarkers(character);
  }
}

}  // namespace GameManagers

#pragma once

#include <json/json.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "actors/interaction_message.h"
#include "components/component_manager_base.h"
#include "components/member_reflection.h"
#include "components/object_handle.h"
#include "core/enum_registry.h"
#include "core/vector2d.h"

namespace ComponentManagers {

class InteractableManager;
class UI_Elem;

// RGBA, 0..1.
using HighlightColour = std::array<float, 4>;

inline constexpr HighlightColour HOVER_COLOUR{0.75f, 0.75f, 0.0f, 1.0f};
inline constexpr HighlightColour BROKEN_HOVER_COLOUR{0.75f, 0.0f, 0.0f, 1.0f};

// Makes an object something the characters and the elements act on. It decides which kinds of
// interaction the object accepts, shows the small effect objects of an accepted one and passes it
// on to the object's other components as the object event "Interactable_C:Interaction", whose
// value is the address of the message. It also carries the display name, colours the object while
// it is hovered or targeted, and keeps the object's floating menu over it.
class Interactable_C : public EngineManagers::ReflectedComponent<Interactable_C> {
 public:
  using Manager = InteractableManager;

  Interactable_C();
  explicit Interactable_C(const Json::Value& description);

  // Saved colour, display name (the JSON's, else the object type, then the description file's
  // first line) and description text; the menu's name text.
  void Init(EngineManagers::GameObject* object) override;
  void Shutdown() override {}
  void Load(const Json::Value& description) override;
  void Override(const Json::Value& description) override;
  void Save(Json::Value& description) override;

  // Whether the object accepts that INTERACTION_TYPE now: nothing while its item is broken, MISC
  // always otherwise, every other type by its flag.
  bool AllowsInteraction(EnumValue type) const;
  // Refused: false and nothing happens. Accepted: the highlight is cleared, the effect objects
  // appear, the event is delivered, and true.
  bool Interact(const InteractionMessage& message);
  // Interact with a message whose target is this component's own object.
  bool InteractFrom(EnumValue type, std::int32_t value, EngineManagers::ObjectHandle source);

  // The effect objects, one set per call (see ELEMENT_EFFECT_OBJECTS); Interact calls them.
  void SpawnMiniFire();
  void SpawnMiniElectric();
  void SpawnMiniWind(EngineManagers::ObjectHandle source);
  // One "MiniInteract" at the source's position; nothing for an invalid source.
  static void SpawnMiniInteract(EngineManagers::ObjectHandle source);
  // One "Refused" sign over the unit's head, for an order it gives up, and its handle; nothing
  // (none) for an invalid unit.
  static EngineManagers::ObjectHandle SpawnRefusal(EngineManagers::ObjectHandle unit);
  // The world rectangle the element effects spread over: corner a (left, bottom) and corner b
  // (right, top) of the first active trigger area, else of the occupied cells, else of the
  // transform's box.
  void EffectArea(L_Math::Vector2D& a, L_Math::Vector2D& b) const;

  // Target colour: every render layer takes it.
  void SetHighlight(HighlightColour colour);
  void ClearHighlight();
  // The hover: this object yellow (red when its item is broken) unless it carries a target
  // colour; with links, the unbroken linked objects too and, with showWires, the wires under it.
  void HighlightConnected(bool showWires, bool withLinks);
  void UnhighlightConnected(bool hideWires, bool withLinks);

  // One frame: the item's own step when asked for, the effect pauses, and the floating menu and
  // selected-character pointer.
  void Update();

  bool _interactRegular = true;
  // Governs GENERATOR_ON and GENERATOR_OFF.
  bool _interactGenerator = true;
  bool _interactFire = true;
  bool _interactElectric = true;
  bool _interactWind = true;
  // Run the object's Item_C step from Update.
  bool _interactUpdate = false;
  // Name of the description file in "DescriptionText", without extension.
  std::string _descFile;
  std::string _interactableName;

  // Set while the object carries a target colour.
  bool highlighted = false;
  // Set while the pointer is over the object; the menu shows then.
  bool hovered = false;
  HighlightColour highlightColour{};
  // The "Default" layer's colour when initialised; the hover and target colours give way to it.
  HighlightColour savedColour{};
  // The description file's text after its first line; animations may replace it.
  std::string descriptionText;
  // Seconds of scaled time until the fire, electric and wind effects may be shown again.
  std::array<float, 3> effectPause{};

 private:
  void ReadDescriptionFile();
  void FollowObject();
  void ShowMenu();
  void ShowSelectedPointer();
  // A character's menu stands on its selected pointer while that shows (null: on its head).
  void StackMenuOn(const UI_Elem* pointer);
  // The point for one effect object: two Rand15 draws, the vertical one first.
  static L_Math::Vector2D RandomPoint(L_Math::Vector2D a, L_Math::Vector2D b);
  // Whether the element's effect may show now; starts its pause when it may.
  bool TakeEffectTurn(std::size_t element);
};

// Runs every live interactable's Update once per frame, and keeps the effect objects that
// interactions create so that they go with the level.
class InteractableManager : public EngineManagers::ComponentManager_Base<Interactable_C> {
 public:
  explicit InteractableManager(std::string typeName);

  // The registered manager.
  static InteractableManager& Get();

  void OnLoad() override {}
  void OnInit() override {}
  // Interactable_C::Update of every live component, in pool order.
  void OnUpdate() override;
  // The objects are destroyed with every other object at the end of a game state.
  void OnFree() override { effectObjects.clear(); }
  void OnUnload() override {}

  // Records an effect object; handles of objects already gone are dropped on the way.
  void AddEffectObject(EngineManagers::ObjectHandle handle);
  // Destroys every effect object still there. The level system calls it when the level unloads:
  // the objects are in none of the level's lists.
  void DestroyEffectObjects();

  std::vector<EngineManagers::ObjectHandle> effectObjects;
};

}  // namespace ComponentManagers

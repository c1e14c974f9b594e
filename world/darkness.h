#pragma once

#include <json/json.h>

#include <string>
#include <vector>

#include "components/component_manager_base.h"
#include "components/member_reflection.h"

namespace ComponentManagers {

class DarknessManager;
class Tilemap_C;
struct Tile;

// Whether an object burns. The fire of a figure is a status effect, kept in a layer above this
// one, which installs the test; without one no object burns.
using BurningTest = bool (*)(EngineManagers::GameObject& object);
void SetBurningTest(BurningTest test);

// Makes its object a dark area: an overlay over the map cells under the object that stays until
// fire burns inside. While lifted the object's render layers, input and trigger areas are off.
class Darkness_C : public EngineManagers::ReflectedComponent<Darkness_C> {
 public:
  using Manager = DarknessManager;

  Darkness_C() = default;
  explicit Darkness_C(const Json::Value& json) { Load(json); }

  // Collects the covered cells and those of them already lit.
  void Init(EngineManagers::GameObject* object) override;
  void Shutdown() override;
  void Load(const Json::Value& json) override;
  void Override(const Json::Value& json) override;
  void Save(Json::Value& json) override;

  // The cells of the current level's map under the object's box, and those of them that are lit.
  void CollectInside();
  // Lifts the overlay: render layers, input and trigger areas off.
  void Hide();
  // Brings it back: all of them on.
  void Show();
  // A fire status, the light bit, or a burning object standing on it.
  static bool IsLitTile(Tile& tile);
  // One frame (the manager's pass).
  void Step();

  // Permanently lit: the manager leaves the area alone.
  bool _lightsOn = false;
  // True while the overlay shows.
  bool _darknessOn = true;
  // While lifted: the covered cells that lifted it and are still lit.
  std::vector<Tile*> litTiles;
  // The map cells under the object when it was initialised (or the map last replaced its cells).
  std::vector<Tile*> coveredTiles;

 private:
  void SetShown(bool shown);
};

class DarknessManager : public EngineManagers::ComponentManager_Base<Darkness_C> {
 public:
  // Enters the manager's listener for maps that replace their cells.
  explicit DarknessManager(std::string typeName);

  // The registered manager.
  static DarknessManager& Get();

  void OnLoad() override {}
  void OnInit() override {}
  // Darkness_C::Step of every live area, in pool order.
  void OnUpdate() override;
  void OnFree() override {}
  void OnUnload() override {}

  // The areas collect their cells again from the current map.
  static void OnCellsReplaced(Tilemap_C& map);
};

}  // namespace ComponentManagers

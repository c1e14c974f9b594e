/*
 * Times object creation from a stored prefab description, with and without per-object override
 * JSON. PrefabTree writes a crate prefab made of a Transform_C and a Sprite_C into a temporary
 * folder. It then points the ResourceManager at that folder, relative to the executable folder,
 * and starts the resource and component systems. Tree() builds it once on first use. Sprite_C
 * reads four keys with ReadMemberJson, using fixed defaults on Load and current values on
 * Override. Both benchmarks time only the CreateFromDescription calls and pause timing while
 * destroying.
 */
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "components/component_manager_base.h"
#include "components/component_system_manager.h"
#include "components/limits.h"
#include "components/member_reflection.h"
#include "components/transform.h"
#include "core/json_io.h"
#include "core/paths.h"
#include "core/resource_manager.h"
#include "tests/platform/temp_folder.h"

namespace prefab_bench {

using namespace EngineManagers;

constexpr int OBJECT_COUNT = 1000;

// A component with a handful of keys of the common kinds, read and written like the game's.
class Sprite_C : public ReflectedComponent<Sprite_C> {
 public:
  // The manager's hooks are all empty, so manager passes add no work to the timed creation.
  class Manager : public ComponentManager_Base<Sprite_C> {
   public:
    explicit Manager(std::string typeName)
        : ComponentManager_Base<Sprite_C>(std::move(typeName), COMPONENT_POOL_CAPACITY) {}
    void OnLoad() override {}
    void OnInit() override {}
    void OnUpdate() override {}
    void OnFree() override {}
    void OnUnload() override {}
  };

  Sprite_C() = default;
  // The JSON constructor delegates to Load, so missing keys take Load's defaults.
  explicit Sprite_C(const Json::Value& json) { Load(json); }
  void Init(GameObject*) override {}
  void Shutdown() override {}
  void Load(const Json::Value& json) override {
    // ReadMemberJson is given a local copy, so nothing it does to source affects json or the
    // stored description.
    description = json;
    Json::Value source = json;
    // Absent keys fall back to "Missing", 0, {1, 1} and true respectively.
    _imageFile = ReadMemberJson(source, "_imageFile", std::string("Missing"));
    _defaultZOrder = ReadMemberJson(source, "_defaultZOrder", 0);
    _frameSize = ReadMemberJson(source, "_frameSize", L_Math::Vector2D{1, 1});
    _visible = ReadMemberJson(source, "_visible", true);
  }
  void Override(const Json::Value& json) override {
    overrides = json;
    Json::Value source = json;
    // The current value is the fallback here, so any key absent from the override keeps what Load
    // set.
    _imageFile = ReadMemberJson(source, "_imageFile", _imageFile);
    _defaultZOrder = ReadMemberJson(source, "_defaultZOrder", _defaultZOrder);
    _frameSize = ReadMemberJson(source, "_frameSize", _frameSize);
    _visible = ReadMemberJson(source, "_visible", _visible);
  }
  void Save(Json::Value& json) override {
    WriteMemberJson(json, "_imageFile", _imageFile);
    WriteMemberJson(json, "_defaultZOrder", _defaultZOrder);
    WriteMemberJson(json, "_frameSize", _frameSize);
    WriteMemberJson(json, "_visible", _visible);
  }

  std::string _imageFile;
  int _defaultZOrder = 0;
  L_Math::Vector2D _frameSize;
  bool _visible = true;
};

// Registration happens during static initialisation, before any benchmark builds the tree or
// creates objects.
const std::int32_t SPRITE_TYPE_ID = RegisterComponentType<Sprite_C>("Sprite_C");

// A prefab of a transform and a sprite, listed from a temporary resource tree; the component
// system is started once for all the benchmarks.
class PrefabTree {
 public:
  PrefabTree() {
    // The benchmarks request "Crate" by name; the JSON sets every key Sprite_C reads, so none of
    // its defaults apply.
    temp.Write("Prefabs/Crate.prefab", R"({
      "ObjectName": "Crate", "ObjectTag": "Pushable",
      "Components": {
        "Transform_C": {"_position": {"Type": "Vector2D", "X": 0, "Y": 0}, "_rotation": 0,
                        "_scale": {"Type": "Vector2D", "X": 64, "Y": 64}},
        "Sprite_C": {"_imageFile": "Crate", "_defaultZOrder": 3, "_visible": true,
                     "_frameSize": {"Type": "Vector2D", "X": 32, "Y": 32}}}})");
    // The resource root is the temporary folder's path relative to the executable folder, wrapped
    // in slashes.
    std::string relative = std::filesystem::relative(temp.path, GetExeFolder()).string();
    ResourceManager::Instance().SetResourceRoot("/" + relative + "/");
    // The resource manager starts only after its root is set, and the component system starts
    // after that.
    ResourceManager::Instance().StartUp();
    ComponentSystemManager::Instance().StartUp();
  }

  // Owns the temporary folder holding the prefab for as long as the tree lives.
  TempFolder temp;
};

PrefabTree& Tree() {
  // Function-local static: built by the first benchmark that calls Tree(), then shared by both
  // benchmarks.
  static PrefabTree tree;
  return tree;
}

void Destroy(const std::vector<ObjectHandle>& handles) {
  ComponentSystemManager& system = ComponentSystemManager::Instance();
  // GetObject's result is dereferenced, so each handle must name a live object.
  for (ObjectHandle handle : handles) DestroyObject(*system.GetObject(handle));
}

// 1,000 objects from the stored prefab description, as a level without per-object values.
void BM_CreateFromPrefab(benchmark::State& state) {
  Tree();
  ComponentSystemManager& system = ComponentSystemManager::Instance();
  std::vector<ObjectHandle> handles;
  handles.reserve(OBJECT_COUNT);
  for (auto _ : state) {
    handles.clear();
    // An empty override: each object takes the prefab's values unchanged.
    for (int i = 0; i < OBJECT_COUNT; ++i) handles.push_back(system.CreateFromDescription(true, "Crate", "", "", {}));
    // Destruction is excluded from timing but still runs every iteration, so each pass starts
    // without the previous pass's objects.
    state.PauseTiming();
    Destroy(handles);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * OBJECT_COUNT);
}
BENCHMARK(BM_CreateFromPrefab)->Unit(benchmark::kMicrosecond);

// The same with a level-style override entry per object (its own name and position).
void BM_CreateFromPrefabWithOverrides(benchmark::State& state) {
  Tree();
  ComponentSystemManager& system = ComponentSystemManager::Instance();
  // Overrides are built before timing; each one names its object Crate plus its index and sets its
  // position.
  std::vector<Json::Value> overrides(OBJECT_COUNT);
  for (int i = 0; i < OBJECT_COUNT; ++i) {
    overrides[i]["ObjectName"] = "Crate" + std::to_string(i);
    WriteJsonVector2D(overrides[i]["Components"]["Transform_C"], "_position",
                      {static_cast<float>(i % 40), static_cast<float>(i / 40)});
  }
  std::vector<ObjectHandle> handles;
  handles.reserve(OBJECT_COUNT);
  for (auto _ : state) {
    handles.clear();
    for (int i = 0; i < OBJECT_COUNT; ++i) {
      handles.push_back(system.CreateFromDescription(true, "Crate", "", "", overrides[i]));
    }
    state.PauseTiming();
    Destroy(handles);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * OBJECT_COUNT);
}
BENCHMARK(BM_CreateFromPrefabWithOverrides)->Unit(benchmark::kMicrosecond);

}  // namespace prefab_bench

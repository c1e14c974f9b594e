/*
 * Measures the cost of the component system using five small component types, each driven by its
 * own manager. CreateObjects builds OBJECT_COUNT objects through the ComponentSystemManager
 * singleton, attaches one component of each type, initialises each object and returns the handles.
 * DestroyObjects later passes those handles to DestroyObject. Each benchmark calls StartUp first,
 * then times a full create, update and destroy cycle, a single manager update pass over live
 * objects, or event delivery through one component of each object.
 */
#include <benchmark/benchmark.h>

#include <string>
#include <utility>
#include <vector>

#include "components/component.h"
#include "components/component_manager_base.h"
#include "components/component_system_manager.h"
#include "components/game_object.h"
#include "components/limits.h"

namespace components_bench {

using namespace EngineManagers;

// Number of objects built per CreateObjects call; every items-processed count is a multiple of it.
constexpr int OBJECT_COUNT = 1000;

// A small component with a per-frame step and an event reaction, like the game's simple ones.
class Mover : public IComponent {
 public:
  Mover() = default;
  explicit Mover(const Json::Value&) {}
  // Speed is set only here, so a component moves in Step only after Init has run; before that
  // speed is 0 and Step leaves position unchanged.
  void Init(GameObject*) override { speed = 1.0f; }
  void Shutdown() override {}
  // Adds the event's integer value to position, so each delivered event changes the component's
  // state.
  void HandleEvent(std::string, std::intptr_t value) override { position += static_cast<float>(value); }
  void Load(const Json::Value&) override {}
  void Override(const Json::Value&) override {}
  void Save(Json::Value&) override {}
  MemberMap* GetMembers() override { return nullptr; }
  // Called by MoverManager::OnUpdate for each active wrapper, advancing position by speed times
  // the constant 0.016.
  void Step() { position += speed * 0.016f; }

  float position = 0.0f;
  float speed = 0.0f;
};

// Walks its live components once per update pass.
template <typename C>
class MoverManager : public ComponentManager_Base<C> {
 public:
  explicit MoverManager(std::string typeName) : ComponentManager_Base<C>(std::move(typeName), COMPONENT_POOL_CAPACITY) {}
  void OnLoad() override {}
  void OnInit() override {}
  void OnUpdate() override {
    // Scans the wrapper pool up to Used() and skips inactive slots, so freed slots cost a check
    // but no Step.
    for (int i = 0; i < this->wrappers.Used(); ++i) {
      Component_Wrapper<C>& wrapper = this->wrappers.At(i);
      if (wrapper.IsActive()) wrapper.Component()->Step();
    }
  }
  void OnFree() override {}
  void OnUnload() override {}
};

// Declares a Mover subclass whose Manager alias selects MoverManager, and registers it during
// static initialisation under its own name, keeping the returned id in Type_ID.
#define BENCH_COMPONENT(Type)                        \
  class Type : public Mover {                        \
   public:                                           \
    using Mover::Mover;                              \
    using Manager = MoverManager<Type>;              \
  };                                                 \
  const std::int32_t Type##_ID = RegisterComponentType<Type>(#Type);

BENCH_COMPONENT(BenchA_C)
BENCH_COMPONENT(BenchB_C)
BENCH_COMPONENT(BenchC_C)
BENCH_COMPONENT(BenchD_C)
BENCH_COMPONENT(BenchE_C)

std::vector<ObjectHandle> CreateObjects() {
  ComponentSystemManager& system = ComponentSystemManager::Instance();
  std::vector<ObjectHandle> handles;
  handles.reserve(OBJECT_COUNT);
  for (int i = 0; i < OBJECT_COUNT; ++i) {
    // The object is created uninitialised so that all five components are attached before
    // Initialise is called.
    ObjectHandle handle = system.CreateObject(false, "Bench", "Bench", "");
    GameObject* object = system.GetObject(handle);
    object->AddComponent<BenchA_C>();
    object->AddComponent<BenchB_C>();
    object->AddComponent<BenchC_C>();
    object->AddComponent<BenchD_C>();
    object->AddComponent<BenchE_C>();
    // Initialising once all five components are attached covers every component on the object in
    // one call.
    object->Initialise();
    handles.push_back(handle);
  }
  return handles;
}

void DestroyObjects(const std::vector<ObjectHandle>& handles) {
  ComponentSystemManager& system = ComponentSystemManager::Instance();
  // GetObject's result is dereferenced, so each handle must still name a live object.
  for (ObjectHandle handle : handles) DestroyObject(*system.GetObject(handle));
}

// One game state in miniature: create 1,000 objects of five components, one update pass, destroy.
void BM_CreateUpdateDestroy(benchmark::State& state) {
  ComponentSystemManager& system = ComponentSystemManager::Instance();
  // StartUp runs once per benchmark run, before the timed loop.
  system.StartUp();
  for (auto _ : state) {
    std::vector<ObjectHandle> handles = CreateObjects();
    system.CallManagersUpdate();
    DestroyObjects(handles);
  }
  // One item per object, so the reported rate is objects per second through the whole cycle.
  state.SetItemsProcessed(state.iterations() * OBJECT_COUNT);
}
BENCHMARK(BM_CreateUpdateDestroy)->Unit(benchmark::kMicrosecond);

// The per-frame cost: one update pass over 5,000 live components.
void BM_UpdatePass(benchmark::State& state) {
  ComponentSystemManager& system = ComponentSystemManager::Instance();
  system.StartUp();
  std::vector<ObjectHandle> handles = CreateObjects();
  // Objects are created before the loop, so only CallManagersUpdate is timed.
  for (auto _ : state) system.CallManagersUpdate();
  // Five components per object: 1000 × 5 = 5000 items per iteration.
  state.SetItemsProcessed(state.iterations() * OBJECT_COUNT * 5);
  DestroyObjects(handles);
}
BENCHMARK(BM_UpdatePass)->Unit(benchmark::kMicrosecond);

// One object event to each of the 1,000 objects (five handlers each).
void BM_ObjectEvents(benchmark::State& state) {
  ComponentSystemManager& system = ComponentSystemManager::Instance();
  system.StartUp();
  std::vector<ObjectHandle> handles = CreateObjects();
  for (auto _ : state) {
    // The event is sent through each object's BenchA_C component with value 1; each receiving
    // Mover adds 1 to its position.
    for (ObjectHandle handle : handles) system.GetObject(handle)->GetComponent<BenchA_C>()->SendEvent(1, "Moved");
  }
  state.SetItemsProcessed(state.iterations() * OBJECT_COUNT);
  // Objects are destroyed after timing has finished.
  DestroyObjects(handles);
}
BENCHMARK(BM_ObjectEvents)->Unit(benchmark::kMicrosecond);

}  // namespace components_bench

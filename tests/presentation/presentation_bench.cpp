// One frame of the animation pass over 1,000 animated objects, and one frame of 10 particle
// emitters holding 500 particles each. Updates only: no graphics device is needed. Run by hand in a
// Release build.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "components/component_system_manager.h"
#include "components/game_object.h"
#include "core/paths.h"
#include "core/resource_manager.h"
#include "core/time_manager.h"
#include "presentation/animation.h"
#include "presentation/particle_emitter.h"

namespace {

using EngineManagers::ComponentSystemManager;

constexpr int ANIMATED_OBJECTS = 1000;
constexpr int EMITTERS = 10;
constexpr int PARTICLES_PER_EMITTER = 500;

// Creates any missing parent folders first, since the tree is written from nothing.
void WriteFile(const std::filesystem::path& path, const std::string& text) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path) << text;
}

// A resource tree with a four-frame walk, listed as the resource root for the process.
std::filesystem::path MakeTree() {
  // The process id in the folder name keeps runs that happen at the same time from sharing or
  // deleting each other's tree.
  std::string folder = "quorvane_presentation_bench_";
  folder.append(std::to_string(::getpid()));
  const std::filesystem::path root = std::filesystem::temp_directory_path() / folder;
  // Clears whatever a crashed earlier run left behind before writing.
  std::filesystem::remove_all(root);
  WriteFile(root / "SpriteSheets/SS_Bench.xml", R"(<TextureAtlas imagePath="Bench.png" width="128" height="32">
    <sprite n="Walk0001.png" x="0" y="0" w="32" h="32"/><sprite n="Walk0002.png" x="32" y="0" w="32" h="32"/>
    <sprite n="Walk0003.png" x="64" y="0" w="32" h="32"/><sprite n="Walk0004.png" x="96" y="0" w="32" h="32"/>
    </TextureAtlas>)");
  WriteFile(root / "Animations/Anim_Bench.xml",
            "<A><S><animSetName>Default</animSetName><renderTarget>Default</renderTarget><animDataVec>"
            "<E><animName>Walk</animName><animType>LOOP</animType><animTime>0.05</animTime>"
            "<activeTriggers>0</activeTriggers></E></animDataVec></S></A>");
  auto& resources = EngineManagers::ResourceManager::Instance();
  std::string relative = "/";
  // The root is given relative to the executable's folder, with a leading and a trailing slash,
  // before the resource manager starts and scans it.
  relative.append(std::filesystem::relative(root, GetExeFolder()).string()).append("/");
  resources.SetResourceRoot(relative);
  resources.StartUp();
  return root;
}

void AnimateThousandObjects(benchmark::State& state) {
  const std::filesystem::path root = MakeTree();
  ComponentSystemManager& system = ComponentSystemManager::Instance();
  system.StartUp();
  for (int i = 0; i < ANIMATED_OBJECTS; ++i) {
    EngineManagers::GameObject& object = *system.GetObject(system.CreateObject(false, "Walker", "Bench", ""));
    object.AddObjectComponent("Transform_C", "{}");
    object.AddObjectComponent("Renderer_C", "{}");
    // Two trigger areas, one active, so each animation update also has trigger data to process.
    object.AddObjectComponent("Trigger_C", R"({"_triggerAreas": {"Size": 2, "Elements": {"0": {"Active": true}, "1": {}}}})");
    object.AddObjectComponent("Animation_C", R"({"_defaultAnimationFile": "Anim_Bench",
        "_defaultSpriteSheetFile": "SS_Bench", "_defaultStartAnim": "Walk"})");
    object.Initialise();
  }
  // A fixed frame time makes each Update advance the walk by the same step, so runs can be
  // compared.
  EngineManagers::TimeManager::Instance().scaledFrameTime = 0.016;
  ComponentManagers::AnimationManager& animations = ComponentManagers::AnimationManager::Get();
  for (auto _ : state) animations.Update();
  state.counters["objects"] = ANIMATED_OBJECTS;
  // Tear down in this order: managers first, then objects, then resources, and only then is the
  // tree deleted.
  system.CallManagersFree();
  system.DestroyInitialisedObjects();
  EngineManagers::ResourceManager::Instance().ShutDown();
  std::filesystem::remove_all(root);
}
BENCHMARK(AnimateThousandObjects)->Unit(benchmark::kMicrosecond);

void TenEmittersOfFiveHundred(benchmark::State& state) {
  ComponentSystemManager& system = ComponentSystemManager::Instance();
  system.StartUp();
  auto& emitters = *system.GetComponentManager<ComponentManagers::ParticleEmitterManager>();
  for (int i = 0; i < EMITTERS; ++i) {
    EngineManagers::GameObject& object = *system.GetObject(system.CreateObject(false, "Emitter", "Bench", ""));
    object.AddObjectComponent("Transform_C", "{}");
    object.AddObjectComponent("Renderer_C", "{}");
    // Long lives and a wide range: the particles stay alive, so every frame moves 500 of them.
    object.AddObjectComponent("ParticleEmitter_C", R"({"_maxParticles": 500, "_spawnRate": 500,
        "_particleLifeTime": 1000, "_maxDistance": 1000000, "_directionJitter": 0.2})");
    object.Initialise();
  }
  EngineManagers::TimeManager::Instance().scaledFrameTime = 0.016;
  // One update before timing spawns all 500 particles per emitter, so the timed loop measures
  // moving them rather than spawning them.
  emitters.Update();
  for (auto _ : state) emitters.Update();
  state.counters["particles"] = EMITTERS * PARTICLES_PER_EMITTER;
  system.CallManagersFree();
  system.DestroyInitialisedObjects();
}
BENCHMARK(TenEmittersOfFiveHundred)->Unit(benchmark::kMicrosecond);

}  // namespace

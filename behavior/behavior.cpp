#include "behavior/behavior.h"

#include <cassert>
#include <utility>

#include "behavior/behavior_trees.h"
#include "components/limits.h"
#include "components/saved_members.h"
#include "core/diagnostics.h"

namespace ComponentManagers {

using namespace EngineManagers;

namespace {

const SavedMembers<Behavior_C>& BehaviorMembers() {
  static const SavedMembers<Behavior_C> members = {
      Reflected<&Behavior_C::_behaviorType>("_behaviorType", std::string()),
  };
  return members;
}

// The type first: member registrations record the name it is registered under.
const std::int32_t BEHAVIOR_TYPE_ID = RegisterComponentType<Behavior_C>("Behavior_C");
const bool BEHAVIOR_MEMBERS_REGISTERED = RegisterSavedMembers(BehaviorMembers());

// The behaviour types whose objects record their type on the blackboard.
bool RecordsType(const std::string& behaviorType) {
  return behaviorType == "Character" || behaviorType == "Guard" || behaviorType == "TNT";
}

}  // namespace

Behavior_C::Behavior_C(const Behavior_C& other) : ReflectedComponent<Behavior_C>(other) {
  CopySavedMembers(BehaviorMembers(), *this, other);
}

Behavior_C& Behavior_C::operator=(const Behavior_C& other) {
  if (this == &other) return *this;
  DropTree();
  ReflectedComponent<Behavior_C>::operator=(other);
  CopySavedMembers(BehaviorMembers(), *this, other);
  return *this;
}

void Behavior_C::Init(GameObject* object) {
  Blackboard& blackboard = TheManager().blackboard;
  blackboard.EraseObject(*object);
  if (RecordsType(_behaviorType)) blackboard.Set(*object, "Type", _behaviorType);
}

void Behavior_C::OnCreate() { BuildTree(); }

void Behavior_C::Shutdown() {
  std::string type;
  if (owner != nullptr) TheManager().blackboard.Get(*owner, "Type", type);
  Diagnostics::Info("Behavior") << type << " has been destroyed.";
  DropTree();
}

void Behavior_C::Load(const Json::Value& json) {
  description = json;
  ReadSavedMembers(BehaviorMembers(), *this, json, false);
}

void Behavior_C::Override(const Json::Value& json) {
  overrides = json;
  ReadSavedMembers(BehaviorMembers(), *this, json, true);
  // No root the system builds carries a name, so in practice any type builds a fresh tree.
  if (!root || root->name != _behaviorType) {
    DropTree();
    BuildTree();
  }
}

void Behavior_C::Save(Json::Value& json) { WriteSavedMembers(BehaviorMembers(), *this, json); }

void Behavior_C::BuildTree() { root = BuildBehaviorTree(_behaviorType); }

BehaviorManager& Behavior_C::TheManager() {
  // Set by the pool that placed the component.
  if (manager != nullptr) return static_cast<BehaviorManager&>(*manager);
  return BehaviorManager::Get();
}

void Behavior_C::DropTree() {
  if (root) TheManager().DeleteTree(std::move(root));
}

BehaviorManager::BehaviorManager(std::string typeName)
    : ComponentManager_Base<Behavior_C>(std::move(typeName), COMPONENT_POOL_CAPACITY) {}

BehaviorManager::~BehaviorManager() {
  wrappers.Clear();
  components.Clear();
}

BehaviorManager& BehaviorManager::Get() {
  BehaviorManager* manager = ComponentSystemManager::Instance().GetComponentManager<BehaviorManager>();
  assert(manager != nullptr);
  return *manager;
}

void BehaviorManager::TickBehaviorTrees() {
  // The pool never reallocates, so wrappers stay in place while trees create and destroy objects.
  for (int i = 0; i < wrappers.Used(); ++i) {
    Wrapper& wrapper = wrappers.At(i);
    if (!wrapper.IsActive() || wrapper.owner == nullptr || !wrapper.owner->initialised) continue;
    Behavior_C& component = *wrapper.Component();
    if (!component.root) continue;
    L_BehaviorTree::TreeNode_Base& root = *component.root;
    // The handle inside the object's slot, which stays put while the object lives.
    void* context = &wrapper.owner->handle;
    ticking = &root;
    L_BehaviorTree::RunChild(root, context);
    ticking = nullptr;
    // Freed here, now that nothing of it runs: its owner was destroyed during the tick.
    droppedWhileTicking.reset();
  }
}

void BehaviorManager::DeleteTree(L_BehaviorTree::NodePtr tree) {
  if (tree.get() == ticking && ticking != nullptr) {
    droppedWhileTicking = std::move(tree);
    return;
  }
  tree.reset();
}

}  // namespace ComponentManagers

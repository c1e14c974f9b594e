#include "behavior/behavior.h"

#include <cassert>
#include <utility>

#include "behavior/behavior_trees.h"
#include "components/limits.h"
#include "components/member_json.h"
#include "core/diagnostics.h"

namespace ComponentManagers {

using namespace EngineManagers;

namespace {

// The type first: member registrations record the name it is registered under.
const std::int32_t BEHAVIOR_TYPE_ID = RegisterComponentType<Behavior_C>("Behavior_C");
const bool BEHAVIOR_TYPE_REGISTERED = RegisterMember<Behavior_C, std::string>(
    "_behaviorType", &MEMBER_GETTER<&Behavior_C::_behaviorType>, &MEMBER_SETTER<&Behavior_C::_behaviorType>);

// The behaviour types whose objects record their type on the blackboard.
bool RecordsType(const std::string& behaviorType) {
  return behaviorType == "Character" || behaviorType == "Guard" || behaviorType == "TNT";
}

}  // namespace

Behavior_C::Behavior_C(const Behavior_C& other)
    : ReflectedComponent<Behavior_C>(other), _behaviorType(other._behaviorType) {}

Behavior_C& Behavior_C::operator=(const Behavior_C& other) {
  if (this == &other) return *this;
  DropTree();
  ReflectedComponent<Behavior_C>::operator=(other);
  _behaviorType = other._behaviorType;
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
  // The reader may add the key it looks up; it works on a copy.
  Json::Value source = json;
  _behaviorType = ReadMemberJson(source, "_behaviorType", std::string());
}

void Behavior_C::Override(const Json::Value& json) {
  overrides = json;
  Json::Value source = json;
  _behaviorType = ReadMemberJson(source, "_behaviorType", _behaviorType);
  // No root the system builds carries a name, so in practice any type builds a fresh tree.
  if (!root || root->name != _behaviorType) {
    DropTree();
    BuildTree();
  }
}

void Behavior_C::Save(Json::Value& json) { WriteMemberJson(json, "_behaviorType", _behaviorType); }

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

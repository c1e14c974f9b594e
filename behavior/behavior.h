#pragma once

#include <json/json.h>

#include <string>

#include "behavior/blackboard.h"
#include "behavior/tree_node.h"
#include "components/component_manager_base.h"
#include "components/member_reflection.h"

namespace ComponentManagers {

class BehaviorManager;

// Gives an object a behaviour tree, chosen by _behaviorType from the table of behavior_trees.h.
class Behavior_C : public EngineManagers::ReflectedComponent<Behavior_C> {
 public:
  using Manager = BehaviorManager;

  Behavior_C() = default;
  explicit Behavior_C(const Json::Value& json) { Load(json); }
  // A copy never shares or copies a tree: it builds its own once its pool places it.
  Behavior_C(const Behavior_C& other);
  Behavior_C& operator=(const Behavior_C& other);
  ~Behavior_C() override = default;

  // Replaces the object's blackboard entries by its "Type" (for the game's behaviour types).
  void Init(EngineManagers::GameObject* object) override;
  // Builds the tree.
  void OnCreate() override;
  // Prints "<type> has been destroyed." and deletes the tree; the blackboard keeps the entries.
  void Shutdown() override;
  void Load(const Json::Value& json) override;
  // Rebuilds the tree unless its root is named after the (new) type.
  void Override(const Json::Value& json) override;
  void Save(Json::Value& json) override;

  void BuildTree();

  std::string _behaviorType;
  // Null for a type without a tree.
  L_BehaviorTree::NodePtr root;

 private:
  BehaviorManager& TheManager();
  void DropTree();
};

// Ticks every tree once per frame and owns the blackboard.
class BehaviorManager : public EngineManagers::ComponentManager_Base<Behavior_C> {
 public:
  explicit BehaviorManager(std::string typeName);
  // Empties the pools while the blackboard that Shutdown reads still exists.
  ~BehaviorManager() override;

  static BehaviorManager& Get();

  void OnLoad() override {}
  void OnInit() override {}
  void OnUpdate() override { TickBehaviorTrees(); }
  void OnFree() override {}
  void OnUnload() override {}

  // Runs the root of every live component with a tree and an initialised owner, in pool order,
  // with the owner's handle as the context.
  void TickBehaviorTrees();

  // Deletes a tree; the tree being ticked is kept until its tick has returned, since its owner
  // may be destroyed from inside it.
  void DeleteTree(L_BehaviorTree::NodePtr tree);

  Blackboard blackboard;

 private:
  const L_BehaviorTree::TreeNode_Base* ticking = nullptr;
  // The tree being ticked, once its component let go of it.
  L_BehaviorTree::NodePtr droppedWhileTicking;
};

}  // namespace ComponentManagers

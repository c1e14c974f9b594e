#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace L_BehaviorTree {

// What a node answered last; shared by every tree node and every cutscene action.
enum class NodeStatus : std::int32_t {
  Success = 0,
  Failure = 1,
  Running = 2,
  // A parent stopped the node while it was Running.
  Aborted = 3,
  // Not run since construction, or since its parallel parent was entered.
  Fresh = 4,
};

// One node of a tree. The context is whatever the tree's runner hands the root (the owner's
// ObjectHandle for behaviour trees, the Cutscene record for cutscenes); nodes pass it on unread.
class TreeNode_Base {
 public:
  TreeNode_Base() = default;
  TreeNode_Base(const TreeNode_Base&) = delete;
  TreeNode_Base& operator=(const TreeNode_Base&) = delete;
  virtual ~TreeNode_Base() = default;

  virtual NodeStatus Tick(void* context) = 0;
  virtual void Enter(void* context);
  virtual void Exit(NodeStatus exitStatus, void* context);

  // Empty for every node the game builds.
  std::string name;
  NodeStatus status = NodeStatus::Fresh;
};

using NodePtr = std::unique_ptr<TreeNode_Base>;

// How every parent (and both runners) runs a child: Enter unless the child is Running, Tick, store
// the answer, Exit unless Running. Returns the child's status as Exit left it.
NodeStatus RunChild(TreeNode_Base& child, void* context);
// Stops a child: status Aborted, then Exit(Aborted).
void AbortChild(TreeNode_Base& child, void* context);

// A node with one owned child, which it always has once built.
class TreeDecorator_Base : public TreeNode_Base {
 public:
  explicit TreeDecorator_Base(NodePtr onlyChild) : child(std::move(onlyChild)) {}
  // Aborts the child when it is Running.
  void Exit(NodeStatus exitStatus, void* context) override;

  NodePtr child;
};

// A node with an ordered list of owned children: the order of priority and of ticking.
class TreeComposite_Base : public TreeNode_Base {
 public:
  TreeComposite_Base() = default;
  // Deletes the children first to last, each with its whole subtree.
  ~TreeComposite_Base() override;

  void Enter(void* context) override = 0;
  void Exit(NodeStatus exitStatus, void* context) override = 0;

  // Appends a child and returns it.
  TreeNode_Base& AddChild(NodePtr node);
  template <typename T, typename... Args>
  T& Add(Args&&... args) {
    return static_cast<T&>(AddChild(std::make_unique<T>(std::forward<Args>(args)...)));
  }

  std::vector<NodePtr> children;
};

// Leaves whose work lies in Enter or Exit answer Success from their one tick.
class ReturnSuccess : public TreeNode_Base {
 public:
  NodeStatus Tick(void*) override { return NodeStatus::Success; }
};

}  // namespace L_BehaviorTree

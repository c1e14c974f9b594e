/*
 * Keeps one registry from behaviour type names to tree factories. Registering adds, replaces or
 * (with a null factory) removes an entry; building looks up the type and calls its factory for a
 * fresh tree.
 */
#include "behavior/behavior_trees.h"

#include <map>

namespace ComponentManagers {

namespace {

// Made on first use: registrations run during static initialisation, in no fixed order.
std::map<std::string, BehaviorTreeFactory>& Table() {
  static std::map<std::string, BehaviorTreeFactory> table;
  return table;
}

}  // namespace

BehaviorTreeFactory RegisterBehaviorTree(const std::string& behaviorType, BehaviorTreeFactory factory) {
  auto& table = Table();
  auto found = table.find(behaviorType);
  // The old factory is read before any change, so a replacement or a removal still returns what it
  // displaced.
  BehaviorTreeFactory previous = found == table.end() ? nullptr : found->second;
  if (factory == nullptr) {
    if (found != table.end()) table.erase(found);
  } else {
    table[behaviorType] = factory;
  }
  return previous;
}

L_BehaviorTree::NodePtr BuildBehaviorTree(const std::string& behaviorType) {
  auto& table = Table();
  auto found = table.find(behaviorType);
  if (found == table.end()) return nullptr;
  return found->second();
}

}  // namespace ComponentManagers

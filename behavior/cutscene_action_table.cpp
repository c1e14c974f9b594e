/*
 * Keeps one table from step type names to action factories. Registering adds, replaces or (with a
 * null factory) removes an entry, and BuildCutsceneAction calls the factory found for the step's
 * type.
 */
#include "behavior/cutscene_action_table.h"

#include <map>

namespace GameManagers {

namespace {

// Made on first use: registrations run during static initialisation, in no fixed order.
std::map<std::string, CutsceneActionFactory>& Table() {
  static std::map<std::string, CutsceneActionFactory> table;
  return table;
}

}  // namespace

CutsceneActionFactory RegisterCutsceneAction(const std::string& type, CutsceneActionFactory factory) {
  auto& table = Table();
  auto found = table.find(type);
  // Read before any change, so the caller learns what was replaced or removed.
  CutsceneActionFactory previous = found == table.end() ? nullptr : found->second;
  if (factory == nullptr) {
    if (found != table.end()) table.erase(found);
  } else {
    table[type] = factory;
  }
  return previous;
}

L_BehaviorTree::NodePtr BuildCutsceneAction(const CutsceneStep& step) {
  auto& table = Table();
  auto found = table.find(step.type);
  // An unregistered or removed type returns null without calling any factory.
  if (found == table.end()) return nullptr;
  return found->second(step);
}

}  // namespace GameManagers

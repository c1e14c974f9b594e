#pragma once

#include "game/stage.h"

namespace GameManagers {

// The three stages. They hold no data of their own; for now they do nothing, until the menus
// and the play stage fill them in.
class Stage_MainMenu final : public IStage {
 public:
  void Enter() override {}
  void Update() override {}
  void Exit() override {}
};

class Stage_StageSelect final : public IStage {
 public:
  void Enter() override {}
  void Update() override {}
  void Exit() override {}
};

// The play stage: every play level gets an object of its own.
class Stage_0_0 final : public IStage {
 public:
  void Enter() override {}
  void Update() override {}
  void Exit() override {}
};

}  // namespace GameManagers

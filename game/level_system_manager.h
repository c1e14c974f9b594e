#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/core_manager.h"
#include "core/window_event.h"
#include "game/level.h"
#include "game/stage.h"

namespace GameManagers {

// The game flow's manager: one Level record per level file, one stage per level name, the
// loading images, and the names of the current, previous and pending levels. Any part asks it
// for another level by name (GoToStage); the current level fades out, the main loop restarts
// game state 0, and the restart unloads the old level and loads the new one. It also hands the
// window's mouse messages to the current level.
class LevelSystemManager final : public EngineManagers::ICoreManager {
 public:
  static LevelSystemManager& Instance();

  // Reads every level file, connects the pointer handlers, registers the stages, picks the
  // starting level and the loading image, and installs what the layers below ask of the level
  // system. 0; 1, with a failure line (GetStartFailure), when the main menu cannot be entered.
  int StartUp() override;
  // The last pointer move of the frame, then the current level's state machine.
  void Update() override;
  // Stages and levels go (levels unloaded first), the handlers and the installed answers too.
  // Always 0.
  int ShutDown() override;

  // Null when the current name is empty or names no level.
  Level* GetCurrentLevel() const;
  Level* GetLevel(const std::string& name) const;
  IStage* GetStage(const std::string& name) const;
  // The one place that decides whether a level is entered, asked before anything is left: the
  // level of that name; null when there is none (the debug log's line) or its file could not be
  // read (a line saying why, ending with `instead`, printed at each request).
  Level* EnterableLevel(const std::string& name, const std::string& instead) const;
  // Why StartUp gave 1; empty after a start.
  const std::string& GetStartFailure() const { return startFailure; }
  // Asks for the named level: the current one fades out first. False, with a line and nothing
  // changed, when the level cannot be entered (EnterableLevel).
  bool GoToStage(const std::string& name);
  bool ReloadCurrentLevel() { return GoToStage(currentLevelName); }
  // Makes the named level pending and asks the main loop to restart game state 0; false, as
  // GoToStage, when it cannot be entered.
  bool SwitchToLevel(const std::string& name);
  // Makes a level current (an empty name: the pending one) and loads it; the loading screen
  // follows.
  void StartLevel(const std::string& name);
  // The current loading image; with pickNew a new one is drawn first. Empty when there is none.
  std::string GetLoadingImage(bool pickNew);
  const std::string& GetPreviousStageName() const { return previousLevelName; }
  const std::string& GetCurrentLevelName() const { return currentLevelName; }
  const std::string& GetPendingLevelName() const { return pendingLevelName; }

  // The window's pointer messages; the objects are this manager.
  static void OnButtonDown(void* manager, WindowEvent event);
  static void OnButtonUp(void* manager, WindowEvent event);
  static void OnMouseMove(void* manager, WindowEvent event);

  // Level file name -> record.
  std::map<std::string, std::unique_ptr<Level>> levels;
  // Level name as asked for -> stage.
  std::map<std::string, std::unique_ptr<IStage>> stages;
  // Names of the images in "Images" that hold "Loading", in folder order.
  std::vector<std::string> loadingImages;
  std::int32_t loadingImageIndex = 0;
  std::string currentLevelName;
  std::string previousLevelName;
  // Number given to the next level record.
  std::int32_t levelCounter = 1;
  // Set only at start-up: the first level of the run skips its loading screen.
  bool noFade = true;
  bool pointerMoved = false;
  // Set once the pointer has been over the window: from then on the level looks under it every
  // frame, as objects and the view move under a still pointer too.
  bool pointerSeen = false;
  WindowEvent lastPointerMove;
  std::string pendingLevelName;
  std::string startFailure;

 private:
  LevelSystemManager() = default;
  void ReadLevelFiles();
  void ConnectPointerHandlers();
  void DisconnectPointerHandlers();
  void InstallSeams();
  void RemoveSeams();
  // A play stage of its own for a level name that has none yet.
  void EnsureStage(const std::string& name);
  // What a refused request leaves running, for the refusal's line.
  std::string WhatGoesOn() const;
};

}  // namespace GameManagers

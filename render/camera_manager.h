#pragma once

#include <cstdint>
#include <string>

#include "components/component_manager_base.h"
#include "components/limits.h"
#include "core/matrix.h"
#include "core/rect.h"
#include "core/vector2d.h"
#include "render/camera.h"

namespace ComponentManagers {

// Knows the active camera and gives every part the view, the projection and the conversions
// between world and screen points; without an active camera, an identity view and a zoom of 1.
class CameraManager : public EngineManagers::ComponentManager_Base<Camera_C> {
 public:
  explicit CameraManager(std::string typeName)
      : ComponentManager_Base(std::move(typeName), EngineManagers::COMPONENT_POOL_CAPACITY) {}

  // The registered manager.
  static CameraManager& Get();

  // Null when no camera is active.
  Camera_C* GetActiveCamera();
  L_Math::Matrix4 GetViewMatrix();
  L_Math::Matrix4 GetProjectionMatrix();
  L_Math::Matrix4 GetInverseViewMatrix();
  L_Math::Matrix4 GetInverseProjectionMatrix();
  L_Math::Vector2D WorldToScreen(float x, float y);
  L_Math::Vector2D ScreenToWorld(float x, float y);
  L_Math::Vector2D ScreenToViewSpace(float x, float y);
  // True also while the active camera shuts down.
  bool IsActiveCamera(const Camera_C* camera);
  // The first live wrapper holding that camera becomes active; unchanged when none does.
  void SetActiveCamera(Camera_C* camera);
  // The active camera is going away: the first other live camera takes over, if any.
  void DeactivateCamera(Camera_C* camera);

  void OnLoad() override { activeCamera = -1; }
  void OnInit() override {}
  void OnUpdate() override;
  void OnFree() override { activeCamera = -1; }
  void OnUnload() override {}

  // Index in the wrapper pool; -1 = none.
  std::int32_t activeCamera = -1;

  // Installed by the level system: writes the current level's limits (left, top, right, bottom,
  // top above bottom) and answers true, or answers false when no level is current. Null: no level.
  bool (*levelLimitsHook)(L_Math::Rect& limits) = nullptr;
  // The current level's limits; false when there is none.
  bool GetLevelLimits(L_Math::Rect& limits) const;
};

}  // namespace ComponentManagers

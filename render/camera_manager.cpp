/*
 * Keeps the index of the active camera in the wrapper pool and sends every view, projection and
 * point conversion to that camera. Without a live active camera, it answers with an identity view
 * and the projection of zoom 1. SetActiveCamera and DeactivateCamera move the index, and
 * IsActiveCamera still recognises a camera whose wrapper has gone inactive. Camera_C::Shutdown
 * calls IsActiveCamera first and DeactivateCamera second, so that order must hold. OnUpdate
 * advances only the active camera each frame. Level limits come from a hook that another system
 * installs.
 */
#include "render/camera_manager.h"

#include "components/component_system_manager.h"

namespace ComponentManagers {

namespace {

// Without a camera: an identity view and the projection of zoom 1.
const Camera_C* Active(CameraManager& manager) { return manager.GetActiveCamera(); }

L_Math::Matrix4 Identity() {
  L_Math::Matrix4 identity;
  L_Math::Matrix4Identity(identity);
  return identity;
}

}  // namespace

CameraManager& CameraManager::Get() {
  // Registered during static initialisation, so it exists whenever code runs.
  static CameraManager& manager = *EngineManagers::ComponentSystemManager::Instance().GetComponentManager<CameraManager>();
  return manager;
}

Camera_C* CameraManager::GetActiveCamera() {
  // The index can be -1 or can point past the pool's used part. A wrapper that is still in range
  // but inactive also gives null.
  if (activeCamera < 0 || activeCamera >= wrappers.Used()) return nullptr;
  Wrapper& wrapper = wrappers.At(activeCamera);
  return wrapper.IsActive() ? wrapper.Component() : nullptr;
}

L_Math::Matrix4 CameraManager::GetViewMatrix() {
  if (const Camera_C* camera = Active(*this)) return camera->GetViewMatrix();
  return Identity();
}

L_Math::Matrix4 CameraManager::GetProjectionMatrix() {
  if (const Camera_C* camera = Active(*this)) return camera->GetProjectionMatrix();
  return CameraProjectionMatrix(1.0f);
}

L_Math::Matrix4 CameraManager::GetInverseViewMatrix() {
  if (const Camera_C* camera = Active(*this)) return camera->GetInverseViewMatrix();
  return Identity();
}

// The projection is inverted numerically, so the result follows the active camera or the zoom-1
// fallback. The determinant is computed but not used.
L_Math::Matrix4 CameraManager::GetInverseProjectionMatrix() {
  L_Math::Matrix4 inverse;
  float determinant = 0.0f;
  L_Math::Matrix4Inverse(inverse, determinant, GetProjectionMatrix());
  return inverse;
}

L_Math::Vector2D CameraManager::WorldToScreen(float x, float y) {
  L_Math::Matrix4 viewProjection;
  // The product is projection times view, so the view's translation is applied to the point before
  // the projection scales it.
  L_Math::Matrix4Product(viewProjection, GetProjectionMatrix(), GetViewMatrix());
  return TransformPoint(viewProjection, x, y);
}

L_Math::Vector2D CameraManager::ScreenToWorld(float x, float y) {
  L_Math::Matrix4 inverse;
  // The inverses are multiplied in the reverse order, so the projection is undone first and the
  // camera's translation second.
  L_Math::Matrix4Product(inverse, GetInverseViewMatrix(), GetInverseProjectionMatrix());
  return TransformPoint(inverse, x, y);
}

L_Math::Vector2D CameraManager::ScreenToViewSpace(float x, float y) {
  return TransformPoint(GetInverseProjectionMatrix(), x, y);
}

void CameraManager::SetActiveCamera(Camera_C* camera) {
  for (int i = 0; i < wrappers.Used(); ++i) {
    Wrapper& wrapper = wrappers.At(i);
    if (wrapper.IsActive() && wrapper.Component() == camera) {
      activeCamera = i;
      return;
    }
  }
}

void CameraManager::DeactivateCamera(Camera_C* camera) {
  // The index is cleared first, so no camera is active when no other camera qualifies.
  activeCamera = -1;
  for (int i = 0; i < wrappers.Used(); ++i) {
    Wrapper& wrapper = wrappers.At(i);
    if (!wrapper.IsActive() || wrapper.handle.index == -1) continue;
    Camera_C* other = wrapper.Component();
    // The first qualifying camera in pool order takes over. It must be a different camera, live,
    // with a valid handle index and inUse set.
    if (other != camera && other->inUse) {
      activeCamera = i;
      return;
    }
  }
}

bool CameraManager::IsActiveCamera(const Camera_C* camera) {
  // The wrapper of a camera that is shutting down is already inactive, but still names it.
  if (activeCamera < 0 || activeCamera >= wrappers.Used()) return false;
  const Wrapper& wrapper = wrappers.At(activeCamera);
  // The check uses the handle index and not IsActive, so a camera that is shutting down still
  // counts as active and can then hand over through DeactivateCamera.
  return wrapper.handle.index != -1 && wrapper.Component() == camera;
}

void CameraManager::OnUpdate() {
  if (Camera_C* camera = GetActiveCamera()) camera->Update();
}

bool CameraManager::GetLevelLimits(L_Math::Rect& limits) const {
  // A null hook means there is no level. In that case ClampToLevel and FitZoom do nothing, PanTo
  // leaves its target as given, and FittedZoom returns 0.
  return levelLimitsHook != nullptr && levelLimitsHook(limits);
}

}  // namespace ComponentManagers

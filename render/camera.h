#pragma once

#include <json/json.h>

#include "components/member_reflection.h"
#include "components/object_handle.h"
#include "core/matrix.h"
#include "core/vector2d.h"

namespace ComponentManagers {

class CameraManager;

// Turns its object into the camera: the object's position is the centre of the view and _zoom its
// magnification. Pans, edge-pans, shakes and keeps the view inside the current level.
class Camera_C : public EngineManagers::ReflectedComponent<Camera_C> {
 public:
  using Manager = CameraManager;

  Camera_C() = default;
  explicit Camera_C(const Json::Value& json) { Load(json); }

  // Reads the pan border from the configuration and becomes the active camera.
  void Init(EngineManagers::GameObject* object) override;
  void Shutdown() override;
  void Load(const Json::Value& json) override;
  void Override(const Json::Value& json) override;
  void Save(Json::Value& json) override;
  bool IsRegistered() override { return typeId != -1; }

  L_Math::Matrix4 GetViewMatrix() const;
  L_Math::Matrix4 GetProjectionMatrix() const;
  L_Math::Matrix4 GetInverseViewMatrix() const;
  L_Math::Matrix4 GetInverseProjectionMatrix() const;
  // Screen points are -1..1 across the viewport, y upward.
  L_Math::Vector2D WorldToScreen(float x, float y) const;
  L_Math::Vector2D ScreenToWorld(float x, float y) const;
  // The offset from the view centre in world units.
  L_Math::Vector2D ScreenToViewSpace(float x, float y) const;
  // The object's screen point, or that of the nearest point of the view when it lies outside.
  L_Math::Vector2D WorldToScreenClamped(EngineManagers::ObjectHandle object) const;

  // Pans linearly from the current position and ends on the target; the target is kept inside the
  // level unless unbounded.
  void PanTo(double duration, float x, float y);
  void PanToObject(double duration, EngineManagers::ObjectHandle object);
  void SnapToObject(EngineManagers::ObjectHandle object);
  // Decides the next edge-pan step from the mouse, once it has rested in the border long enough.
  void UpdateEdgePan();
  void ClampToLevel();
  // Zooms in, in tenths, until the view fits inside the level.
  void FitZoom();
  // The zoom, in tenths, at which the view just fits inside the level; 0 without a level.
  float FittedZoom() const;
  void Shake(float duration);
  // Pan, edge-pan step, shake.
  void Update();
  void UpdatePan();
  void UpdateShake();

  // The position of the object's Transform_C; (0, 0) without one.
  L_Math::Vector2D GetPosition() const;
  // Nothing without a Transform_C.
  void SetPosition(L_Math::Vector2D position);
  // Half the view in world units: the window size over the zoom.
  float HalfWidth() const;
  float HalfHeight() const;

  // Magnification; must stay finite and above 0.
  float _zoom = 1.0f;
  L_Math::Vector2D panStart;
  L_Math::Vector2D panTarget;
  // Seconds since program start.
  double panStartTime = 0.0;
  // Seconds.
  double panDuration = 0.0;
  double holdTime = -1.0;
  bool panning = false;
  // Apply edgeStep in the next update; the game also sets and clears it directly.
  bool edgePanning = false;
  // World units per second of the frame's unscaled time (5 a frame at 60 frames a second).
  float edgePanSpeed = 300.0f;
  // Fraction of the half view free of edge panning.
  float edgeBorder = 0.8f;
  // Seconds the pointer must rest in the border before the view moves, and how long it has.
  double edgePanDelay = 0.0;
  double edgeRestTime = 0.0;
  // PanTo does not keep the target inside the level.
  bool unbounded = false;
  L_Math::Vector2D edgeStep;
  // Seconds of shaking left; shaking while above 1e-7.
  float shakeTime = -1.0f;
  L_Math::Vector2D shakeCentre;
};

// View of a camera at position with zoom: the translation (-x, -y, -zoom).
L_Math::Matrix4 CameraViewMatrix(L_Math::Vector2D position, float zoom);
// diag(zoom / design width, zoom / design height, -0.002, 1).
L_Math::Matrix4 CameraProjectionMatrix(float zoom);

}  // namespace ComponentManagers

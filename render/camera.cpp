#include "render/camera.h"

#include <cmath>
#include <algorithm>

#include "components/component_system_manager.h"
#include "components/game_object.h"
#include "components/saved_members.h"
#include "components/transform.h"
#include "core/diagnostics.h"
#include "core/global_attrib_manager.h"
#include "core/number_setting.h"
#include "core/input_manager.h"
#include "core/json_io.h"
#include "core/random.h"
#include "core/system_manager.h"
#include "core/time_manager.h"
#include "render/camera_manager.h"
#include "render/graphics_wrapper.h"
#include "render/renderer.h"

namespace ComponentManagers {

namespace {

using L_Math::Matrix4;
using L_Math::Vector2D;

constexpr double SHAKE_EPSILON = 1e-7;

float DesignWidth() { return static_cast<float>(EngineManagers::GraphicsWrapper_OpenGL::Instance().DesignWidth()); }
float DesignHeight() { return static_cast<float>(EngineManagers::GraphicsWrapper_OpenGL::Instance().DesignHeight()); }

// The window size the system manager holds (the size it opened the window with), read each time
// so that a later change of the configured size does not move the view mid-run.
float WindowWidth() { return static_cast<float>(EngineManagers::SystemManager::Instance().width); }
float WindowHeight() { return static_cast<float>(EngineManagers::SystemManager::Instance().height); }

Transform_C* TransformOf(EngineManagers::GameObject* object) {
  return object == nullptr ? nullptr : object->GetComponent<Transform_C>();
}

Transform_C* TransformOf(EngineManagers::ObjectHandle handle) {
  return TransformOf(EngineManagers::ComponentSystemManager::Instance().GetObject(handle));
}

// A zoom read from content: values of 0 or below would divide the view by zero, and infinity
// (1e39 read as a float) or NaN would leave no view at all, so they are refused with a line.
float CheckedZoom(float zoom, float fallback) {
  if (std::isfinite(zoom) && zoom > 0.0f) return zoom;
  Diagnostics::Error("Camera_C") << "Camera_C: _zoom " << zoom
                                 << (std::isfinite(zoom) ? " is not above 0" : " is not a finite number above 0")
                                 << "; using " << fallback;
  return fallback;
}

const EngineManagers::SavedMembers<Camera_C>& CameraMembers() {
  static const EngineManagers::SavedMembers<Camera_C> members = {
      EngineManagers::Reflected<&Camera_C::_zoom>(
          "_zoom", 1.0f, [](const std::string&, float zoom, float fallback) { return CheckedZoom(zoom, fallback); }),
  };
  return members;
}

// The type first: member registrations record the name it is registered under.
const std::int32_t CAMERA_TYPE_ID = EngineManagers::RegisterComponentType<Camera_C>("Camera_C");
const bool CAMERA_MEMBERS_REGISTERED = EngineManagers::RegisterSavedMembers(CameraMembers());

}  // namespace

Matrix4 CameraViewMatrix(Vector2D position, float zoom) {
  Matrix4 view;
  L_Math::Matrix4Identity(view);
  view(0, 3) = -position.x;
  view(1, 3) = -position.y;
  view(2, 3) = -zoom;
  return view;
}

Matrix4 CameraProjectionMatrix(float zoom) {
  Matrix4 projection;
  projection(0, 0) = 1.0f / (DesignWidth() / zoom);
  projection(1, 1) = 1.0f / (DesignHeight() / zoom);
  projection(2, 2) = -0.002f;
  projection(3, 3) = 1.0f;
  return projection;
}

void Camera_C::Init(EngineManagers::GameObject* object) {
  auto& attributes = EngineManagers::GlobalAttribManager::Instance();
  if (attributes.HasAttribute("PAN_BORDER")) {
    edgeBorder = std::max(0.0f, 1.0f - EngineManagers::ReadNumberSetting<float>("PAN_BORDER", 0.0f));
  }
  CameraManager::Get().SetActiveCamera(this);
  // A camera that carries the interface keeps it off the world view (what UI_C::HideUI does).
  auto* uiManager = EngineManagers::ComponentSystemManager::Instance().GetManager("UI_C");
  if (object == nullptr || uiManager == nullptr) return;
  const bool hasUi = std::any_of(object->components.begin(), object->components.end(),
                                 [&](const EngineManagers::ComponentEntry& entry) { return entry.typeId == uiManager->id; });
  if (hasUi) {
    if (Renderer_C* renderer = object->GetComponent<Renderer_C>()) renderer->HideLayer("UI");
  }
}

void Camera_C::Shutdown() {
  CameraManager& cameras = CameraManager::Get();
  if (cameras.IsActiveCamera(this)) cameras.DeactivateCamera(this);
}

void Camera_C::Load(const Json::Value& json) {
  description = json;
  EngineManagers::ReadSavedMembers(CameraMembers(), *this, json, false);
}

void Camera_C::Override(const Json::Value& json) {
  overrides = json;
  EngineManagers::ReadSavedMembers(CameraMembers(), *this, json, true);
}

void Camera_C::Save(Json::Value& json) { EngineManagers::WriteSavedMembers(CameraMembers(), *this, json); }

Matrix4 Camera_C::GetViewMatrix() const { return CameraViewMatrix(GetPosition(), _zoom); }

Matrix4 Camera_C::GetProjectionMatrix() const { return CameraProjectionMatrix(_zoom); }

Matrix4 Camera_C::GetInverseViewMatrix() const {
  const Vector2D position = GetPosition();
  Matrix4 inverse;
  L_Math::Matrix4Identity(inverse);
  inverse(0, 3) = position.x;
  inverse(1, 3) = position.y;
  inverse(2, 3) = _zoom;
  return inverse;
}

Matrix4 Camera_C::GetInverseProjectionMatrix() const {
  Matrix4 inverse;
  float determinant = 0.0f;
  L_Math::Matrix4Inverse(inverse, determinant, GetProjectionMatrix());
  return inverse;
}

Vector2D Camera_C::WorldToScreen(float x, float y) const {
  return TransformPoint(Product(GetProjectionMatrix(), GetViewMatrix()), x, y);
}

Vector2D Camera_C::ScreenToWorld(float x, float y) const {
  return TransformPoint(Product(GetInverseViewMatrix(), GetInverseProjectionMatrix()), x, y);
}

Vector2D Camera_C::ScreenToViewSpace(float x, float y) const { return TransformPoint(GetInverseProjectionMatrix(), x, y); }

Vector2D Camera_C::WorldToScreenClamped(EngineManagers::ObjectHandle object) const {
  const Vector2D centre = GetPosition();
  const Transform_C* transform = TransformOf(object);
  const Vector2D target = transform == nullptr ? centre : transform->_position;
  const float halfW = HalfWidth();
  const float halfH = HalfHeight();
  return WorldToScreen(std::clamp(target.x, centre.x - halfW, centre.x + halfW),
                       std::clamp(target.y, centre.y - halfH, centre.y + halfH));
}

void Camera_C::PanTo(double duration, float x, float y) {
  panStart = GetPosition();
  L_Math::Rect level;
  if (!unbounded && CameraManager::Get().GetLevelLimits(level)) {
    const float halfW = HalfWidth();
    const float halfH = HalfHeight();
    // Left and bottom first: a level smaller than the view lines up with its left and bottom edges.
    if (level.left + halfW > x) {
      x = level.left + halfW;
    } else if (x > level.right - halfW) {
      x = level.right - halfW;
    }
    if (level.bottom + halfH > y) {
      y = level.bottom + halfH;
    } else if (y > level.top - halfH) {
      y = level.top - halfH;
    }
  }
  panTarget = {x, y};
  panStartTime = EngineManagers::TimeManager::Instance().GetTimeSinceStart();
  panDuration = duration;
  panning = true;
}

void Camera_C::PanToObject(double duration, EngineManagers::ObjectHandle object) {
  if (const Transform_C* transform = TransformOf(object)) PanTo(duration, transform->_position.x, transform->_position.y);
}

void Camera_C::SnapToObject(EngineManagers::ObjectHandle object) {
  if (const Transform_C* transform = TransformOf(object)) SetPosition(transform->_position);
}

void Camera_C::UpdatePan() {
  if (!panning) return;
  // A pan without duration would divide by zero: it arrives at once.
  if (panDuration <= 0.0) {
    SetPosition(panTarget);
    panning = false;
    return;
  }
  const double elapsed = EngineManagers::TimeManager::Instance().GetTimeSinceStart() - panStartTime;
  // The frame that passes the end puts the camera on the target: frames seldom fall on the end
  // itself, and stopping where the last one left it would fall short by up to a frame's share.
  if (elapsed >= panDuration) {
    SetPosition(panTarget);
    panning = false;
    return;
  }
  const float t = static_cast<float>(elapsed / panDuration);
  Vector2D position = GetPosition();
  position.x += (panTarget.x - panStart.x) * t - (position.x - panStart.x);
  position.y += (panTarget.y - panStart.y) * t - (position.y - panStart.y);
  SetPosition(position);
}

void Camera_C::UpdateEdgePan() {
  const auto& input = EngineManagers::InputManager::Instance();
  const Vector2D mouse = ScreenToWorld(input.mouseX, input.mouseY);
  const Vector2D position = GetPosition();
  Vector2D step;
  const float borderW = edgeBorder * HalfWidth();
  const float borderH = edgeBorder * HalfHeight();
  bool inBorder = false;
  if (mouse.x > position.x + borderW || mouse.x < position.x - borderW) {
    inBorder = true;
    step.x = mouse.x - position.x;
  }
  if (mouse.y > position.y + borderH || mouse.y < position.y - borderH) {
    inBorder = true;
    step.y = mouse.y - position.y;
  }
  // The frame's own time, not the game's: the view keeps its pace in the planning view.
  const double frameTime = EngineManagers::TimeManager::Instance().frameTime;
  // A pointer on its way to a target near the edge crosses the border without moving the view.
  edgeRestTime = inBorder ? edgeRestTime + frameTime : 0.0;
  edgePanning = inBorder && edgeRestTime >= edgePanDelay;
  const float length = std::sqrt(step.x * step.x + step.y * step.y);
  if (length > 0.0001f) {
    const float distance = edgePanSpeed * static_cast<float>(frameTime);
    edgeStep = {step.x / length * distance, step.y / length * distance};
  } else {
    edgeStep = {};
  }
}

void Camera_C::ClampToLevel() {
  L_Math::Rect level;
  if (!CameraManager::Get().GetLevelLimits(level)) return;
  const float halfW = HalfWidth();
  const float halfH = HalfHeight();
  Vector2D c = GetPosition();
  // Right and top first: a level smaller than the view lines up with its right and top edges.
  if (c.x + halfW > level.right) {
    c.x = level.right - halfW;
  } else if (c.x - halfW < level.left) {
    c.x = level.left + halfW;
  }
  if (c.y + halfH > level.top) {
    c.y = level.top - halfH;
  } else if (c.y - halfH < level.bottom) {
    c.y = level.bottom + halfH;
  }
  SetPosition(c);
}

void Camera_C::FitZoom() {
  L_Math::Rect level;
  if (!CameraManager::Get().GetLevelLimits(level)) return;
  const float levelHalfW = std::fabs(level.right - level.left) / 2.0f;
  const float levelHalfH = std::fabs(level.top - level.bottom) / 2.0f;
  if (HalfHeight() > levelHalfH || HalfWidth() > levelHalfW) _zoom = FittedZoom();
}

float Camera_C::FittedZoom() const {
  L_Math::Rect level;
  if (!CameraManager::Get().GetLevelLimits(level)) return 0.0f;
  const float levelHalfW = std::fabs(level.right - level.left) / 2.0f;
  const float levelHalfH = std::fabs(level.top - level.bottom) / 2.0f;
  const double needed = std::max(WindowWidth() / levelHalfW, WindowHeight() / levelHalfH);
  return static_cast<float>(std::ceil(needed * 10.0) / 10.0);
}

void Camera_C::Shake(float duration) {
  shakeTime = duration;
  shakeCentre = GetPosition();
}

void Camera_C::Update() {
  UpdatePan();
  if (edgePanning) {
    SetPosition(GetPosition() + edgeStep);
  } else {
    edgeStep = {};
  }
  UpdateShake();
}

void Camera_C::UpdateShake() {
  if (static_cast<double>(shakeTime) <= SHAKE_EPSILON) return;
  // Whole offsets from -20 to 19, x drawn first.
  const float offsetX = static_cast<float>(Rand15() % 40 - 20);
  const float offsetY = static_cast<float>(Rand15() % 40 - 20);
  SetPosition({shakeCentre.x + offsetX, shakeCentre.y + offsetY});
  shakeTime = static_cast<float>(shakeTime - EngineManagers::TimeManager::Instance().scaledFrameTime);
  if (static_cast<double>(shakeTime) < SHAKE_EPSILON) {
    shakeTime = -1.0f;
    SetPosition(shakeCentre);
  }
}

Vector2D Camera_C::GetPosition() const {
  const Transform_C* transform = TransformOf(owner);
  return transform == nullptr ? Vector2D{} : transform->_position;
}

void Camera_C::SetPosition(Vector2D position) {
  if (Transform_C* transform = TransformOf(owner)) transform->_position = position;
}

float Camera_C::HalfWidth() const { return WindowWidth() / _zoom; }

float Camera_C::HalfHeight() const { return WindowHeight() / _zoom; }

}  // namespace ComponentManagers

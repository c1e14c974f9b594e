/*
 * Implements the behaviour of one interface element: turning local placement into world values,
 * picking its image, setting colour, visibility and event flags over a subtree, creating and
 * finding children, firing callbacks and leaving the pool. Records refer to each other only by
 * handle and are looked up through UIManager::Get().Element, and every loop skips handles that no
 * longer resolve. World values change only in UpdateTransform, which SetPosition, SetScale and
 * CreateChild call and which walks the whole subtree. A root takes its world matrix from the
 * owning interface's offset and size unless that interface ignores the transform.
 */
#include "presentation/ui_elem.h"

#include <cmath>
#include <utility>

#include "presentation/ui_manager.h"
#include "presentation/user_interface.h"
#include "render/renderer_manager.h"

namespace ComponentManagers {

namespace {

using EngineManagers::ComponentHandle;
using L_Math::Matrix4;
using L_Math::Vector2D;

constexpr float DEGREES_TO_RADIANS = 3.1415927f / 180.0f;

UI_Elem* ElementAt(ComponentHandle handle) { return UIManager::Get().Element(handle); }

Matrix4 Translation(float x, float y) {
  Matrix4 m;
  L_Math::Matrix4Identity(m);
  m(0, 3) = x;
  m(1, 3) = y;
  return m;
}

// A diagonal matrix that scales x and y and leaves z and w at 1.
Matrix4 Scaling(float x, float y) {
  Matrix4 m;
  m(0, 0) = x;
  m(1, 1) = y;
  m(2, 2) = 1.0f;
  m(3, 3) = 1.0f;
  return m;
}

// The scale that gives `value` once multiplied by half the parent's scale; 0 where that is 0.
float FromParentScale(float value, float parentScale) {
  // For example, value 3 under a parent scale of 4 gives half 2 and a result of 1.5.
  const float half = parentScale * 0.5f;
  return half == 0.0f ? 0.0f : value / half;
}

// The depth-first search of FindChild over the subtree below the element.
ComponentHandle FindBelow(const UI_Elem& element, const std::string& childName) {
  // Each child is compared before its own subtree is searched, so a nearer match in an earlier
  // branch wins; children that no longer resolve are skipped together with their subtrees.
  for (const ComponentHandle child : element.children) {
    const UI_Elem* record = ElementAt(child);
    if (record == nullptr) continue;
    if (record->name == childName) return child;
    const ComponentHandle found = FindBelow(*record, childName);
    if (!found.IsNone()) return found;
  }
  return {};
}

}  // namespace

UI_Elem::UI_Elem(UI_C* ownerUI, std::int32_t elementId, bool showImageFlag, bool externalImageFlag, float rotation,
                 ComponentHandle parentHandle, std::string elementName, const std::string& image, Vector2D position,
                 Vector2D scale)
    : id(elementId),
      parent(parentHandle),
      owner(ownerUI),
      name(std::move(elementName)),
      localPosition(position),
      localScale(scale),
      localRotation(rotation),
      worldPosition(position),
      worldScale(scale),
      worldRotation(rotation),
      imageName(image),
      externalImage(externalImageFlag),
      showImage(showImageFlag) {
  // Passing -1 for every uv value keeps the rectangle of the image itself; a sheet image is found
  // only when owner is already set.
  ChangeImage(externalImage, imageName, -1.0f, -1.0f, -1.0f, -1.0f);
}

void UI_Elem::ReleaseInPool() {
  // Visibility and events are restored, and the element is detached from its owner, before the
  // inUse test, so even a record not in use is reset.
  ResetVisibility();
  const ComponentHandle self = GetHandle();
  if (owner != nullptr) owner->DetachElement(self);
  if (!inUse) return;
  // An element its interface does not list (or one without an interface) is still taken out
  // whole, so that the pool's count matches the records in use.
  std::vector<ComponentHandle> subtree = std::move(children);
  // Cleared because a moved-from vector's contents are unspecified; this record lists no children
  // while they are being released.
  children.clear();
  UIManager& manager = UIManager::Get();
  for (const ComponentHandle child : subtree) {
    if (manager.Element(child) != nullptr) manager.elementPool.Release(child);
  }
  inUse = false;
}

ComponentHandle UI_Elem::GetHandle() const { return UIManager::Get().HandleOf(*this); }

bool UI_Elem::BoxContains(Vector2D point) const {
  // fabs makes a mirrored, negative scale give the same box. For example, position (10, 10) with
  // scale (4, -2) accepts x in (8, 12) and y in (9, 11), edges excluded.
  const float halfW = std::fabs(worldScale.x) * 0.5f;
  const float halfH = std::fabs(worldScale.y) * 0.5f;
  return point.x > worldPosition.x - halfW && point.x < worldPosition.x + halfW && point.y > worldPosition.y - halfH &&
         point.y < worldPosition.y + halfH;
}

void UI_Elem::SetPosition(bool local, float x, float y) {
  const UI_Elem* parentRecord = ElementAt(parent);
  // A root, or a parent handle that no longer resolves, takes the coordinates as local.
  if (local || parent.IsNone() || parentRecord == nullptr) {
    localPosition = {x, y};
  } else {
    Matrix4 inverse;
    float determinant = 0.0f;
    // A parent that cannot be inverted gives the zero matrix, so the point becomes (0, 0).
    L_Math::Matrix4Inverse(inverse, determinant, parentRecord->worldMatrix);
    // This relies on the parent's worldMatrix as UpdateTransform last computed it.
    localPosition = TransformPoint(inverse, x, y);
  }
  UpdateTransform();
}

void UI_Elem::SetScale(bool local, float x, float y) {
  const UI_Elem* parentRecord = ElementAt(parent);
  if (local || parent.IsNone() || parentRecord == nullptr) {
    localScale = {x, y};
  } else {
    localScale = {FromParentScale(x, parentRecord->worldScale.x), FromParentScale(y, parentRecord->worldScale.y)};
  }
  UpdateTransform();
}

Matrix4 UI_Elem::GetLocalMatrix() const {
  // For example, 90 degrees gives c about 0 and s 1, so a scale of (2, 3) yields m(0,1) = -3 and
  // m(1,0) = 2, with the diagonal near 0.
  const float radians = localRotation * DEGREES_TO_RADIANS;
  const float c = std::cos(radians);
  const float s = std::sin(radians);
  // T x R x S written out: the columns of R scaled by the scale, then the translation.
  Matrix4 m;
  m(0, 0) = c * localScale.x;
  m(0, 1) = -s * localScale.y;
  m(0, 3) = localPosition.x;
  m(1, 0) = s * localScale.x;
  m(1, 1) = c * localScale.y;
  m(1, 3) = localPosition.y;
  m(2, 2) = 1.0f;
  m(3, 3) = 1.0f;
  return m;
}

void UI_Elem::UpdateTransform() {
  const UI_Elem* parentRecord = parent.IsNone() ? nullptr : ElementAt(parent);
  if (parentRecord == nullptr) {
    // Without an owner, or when its transform is ignored, the world values equal the local ones.
    if (owner == nullptr || owner->_ignoreTransform) {
      worldMatrix = GetLocalMatrix();
      worldScale = localScale;
    } else {
      const Vector2D size = owner->_uiSize;
      // Offset times a scale of twice the interface size times the local matrix. For example, size
      // (0.5, 0.5) gives a factor of 1, so a local scale of (0.2, 0.1) stays (0.2, 0.1).
      worldMatrix = Product(Product(Translation(owner->_uiOffset.x, owner->_uiOffset.y),
                                    Scaling(2.0f * size.x, 2.0f * size.y)),
                            GetLocalMatrix());
      worldScale = {localScale.x * 2.0f * size.x, localScale.y * 2.0f * size.y};
    }
    // The offset moves the drawing, not the root's own position.
    worldPosition = localPosition;
    worldRotation = localRotation;
  } else {
    // A child composes with its parent: rotations add in degrees and scales multiply per axis.
    worldMatrix = Product(parentRecord->worldMatrix, GetLocalMatrix());
    worldPosition = TransformPoint(parentRecord->worldMatrix, localPosition.x, localPosition.y);
    worldScale = {localScale.x * parentRecord->worldScale.x, localScale.y * parentRecord->worldScale.y};
    worldRotation = localRotation + parentRecord->worldRotation;
  }
  // Children are updated after this record so they read its new worldMatrix; the recursion is as
  // deep as the tree.
  for (const ComponentHandle child : children) {
    if (UI_Elem* record = ElementAt(child)) record->UpdateTransform();
  }
}

bool UI_Elem::SheetHas(const std::string& image) const {
  return owner != nullptr && owner->sheet.frames.count(image) != 0;
}

void UI_Elem::ChangeImage(bool external, const std::string& image, float offsetX, float offsetY, float sizeX,
                          float sizeY) {
  if (external) {
    // An external image is asked of the renderer as a png and the sprite sheet is not consulted.
    spriteInfo = RendererManager::Get().GetImageInfo(true, image, "png");
    imageName = image;
    uvOffset = spriteInfo.uvOffset;
    uvSize = spriteInfo.uvSize;
    externalImage = true;
  } else if (!image.empty() && SheetHas(image)) {
    // This is reached only when SheetHas found the image, which also requires a non-null owner.
    const SpriteFrame& frame = owner->sheet.frames.at(image);
    imageName = image;
    uvOffset = {frame.x, frame.y};
    uvSize = {frame.w, frame.h};
    externalImage = false;
  } else {
    // An empty or unknown name clears the image and uses the whole texture.
    imageName.clear();
    uvOffset = {0.0f, 0.0f};
    uvSize = {1.0f, 1.0f};
    externalImage = false;
  }
  // For example, offsets (0.25, 0.5) with sizeX -1 set the offset and keep the frame's size.
  if (offsetX >= 0.0f) uvOffset = {offsetX, offsetY};
  if (sizeX >= 0.0f) uvSize = {sizeX, sizeY};
}

void UI_Elem::SetColour(float r, float g, float b, float a, bool recursive) {
  colour = {r, g, b, a};
  if (!recursive) return;
  for (const ComponentHandle child : children) {
    if (UI_Elem* record = ElementAt(child)) record->SetColour(r, g, b, a, true);
  }
}

void UI_Elem::SetAlpha(float a, bool recursive) {
  // Only alpha changes; the red, green and blue values are left as they were.
  colour[3] = a;
  if (!recursive) return;
  for (const ComponentHandle child : children) {
    if (UI_Elem* record = ElementAt(child)) record->SetAlpha(a, true);
  }
}

void UI_Elem::Show(bool recursive) {
  if (recursive) ForEachChild(&UI_Elem::Show, true);
  visible = true;
}

void UI_Elem::Hide(bool recursive) {
  if (recursive) ForEachChild(&UI_Elem::Hide, true);
  visible = false;
}

bool UI_Elem::ToggleVisible(bool recursive) {
  // Each element flips its own flag, so mixed states stay mixed but inverted rather than becoming
  // uniform; without recursive only direct children are flipped.
  for (const ComponentHandle child : children) {
    if (UI_Elem* record = ElementAt(child)) {
      if (recursive) {
        record->ToggleVisible(true);
      } else {
        record->visible = !record->visible;
      }
    }
  }
  visible = !visible;
  return visible;
}

void UI_Elem::EnableEvents(bool recursive) {
  if (recursive) ForEachChild(&UI_Elem::EnableEvents, true);
  receivesEvents = true;
}

void UI_Elem::DisableEvents(bool recursive) {
  if (recursive) ForEachChild(&UI_Elem::DisableEvents, true);
  receivesEvents = false;
}

void UI_Elem::SetText(const std::string& newText) {
  // Assigning only on a change skips copying an identical string.
  if (newText != text) text = newText;
}

void UI_Elem::ResetVisibility() {
  visible = true;
  receivesEvents = true;
}

ComponentHandle UI_Elem::FindChild(const std::string& childName) const { return FindBelow(*this, childName); }

ComponentHandle UI_Elem::CreateChild(bool showImageFlag, bool externalImageFlag, const std::string& childName,
                                     const std::string& image, Vector2D position, Vector2D scale) {
  if (owner == nullptr) return {};
  // Taken before creation because it is passed as the new element's parent.
  const ComponentHandle self = GetHandle();
  const ComponentHandle child =
      owner->CreateElement(self, childName, image, showImageFlag, externalImageFlag, position, scale);
  if (child.IsNone()) return child;
  // Creation may have reused any record, but never this live one, so the reference holds.
  if (UI_Elem* record = ElementAt(child)) record->UpdateTransform();
  // The child is appended only after creation succeeded, so children never holds a none handle
  // from here.
  children.push_back(child);
  return child;
}

void UI_Elem::Remove() {
  // Removal goes through the interface; an element without an owner stays where it is.
  if (owner != nullptr) owner->RemoveElement(GetHandle());
}

void UI_Elem::ForEachChild(void (UI_Elem::*operation)(bool), bool argument) {
  for (const ComponentHandle child : children) {
    if (UI_Elem* record = ElementAt(child)) (record->*operation)(argument);
  }
}

void UI_Elem::AddCallback(int eventList, UIEventCallback callback) {
  // An index out of range is ignored and does not count as a registration.
  if (eventList < 0 || eventList >= UI_EVENT_LIST_COUNT) return;
  callbacks[static_cast<std::size_t>(eventList)].push_back(callback);
  ++callbackCount;
}

void UI_Elem::FireEvent(int eventList, InputEvent event) {
  if (eventList < 0 || eventList >= UI_EVENT_LIST_COUNT) return;
  const UIHooks& hooks = UIManager::Get().hooks;
  // An unset hook counts as no cutscene queued.
  if (!ignoreCutscene && hooks.isCutsceneQueued && hooks.isCutsceneQueued()) return;
  const ComponentHandle self = GetHandle();
  const auto list = static_cast<std::size_t>(eventList);
  // By index, with a copy of each entry: a callback may add callbacks or release this element.
  for (std::size_t i = 0; inUse && i < callbacks[list].size(); ++i) {
    const UIEventCallback callback = callbacks[list][i];
    // Entries with no function are skipped without ending the loop.
    if (callback.function != nullptr) callback.function(callback.context, self, event);
  }
}

bool UI_Elem::PlayAnimation(const std::string& image, float frameTime, bool loop) {
  if (owner == nullptr) return false;
  return owner->PlayElementAnimation(loop, GetHandle(), image, frameTime);
}

bool UI_Elem::StopAnimation(bool hold) {
  if (owner == nullptr) return false;
  return owner->StopElementAnimation(hold, GetHandle());
}

bool UI_Elem::IsAnimationPlaying(const std::string& image) const {
  if (owner == nullptr) return false;
  const ElementAnimation* animation = owner->FindElementAnimation(GetHandle());
  // The owner decides which animation belongs to this handle; only its image name is compared
  // here.
  return animation != nullptr && (image.empty() || animation->image.name == image);
}

bool CompareTabIndex(ComponentHandle a, ComponentHandle b) {
  const UI_Elem* first = ElementAt(a);
  const UI_Elem* second = ElementAt(b);
  // A handle that does not resolve is ordered neither before nor after any other.
  if (first == nullptr || second == nullptr) return false;
  return first->tabIndex < second->tabIndex;
}

}  // namespace ComponentManagers

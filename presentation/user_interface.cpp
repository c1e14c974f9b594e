/*
 * Implements UI_C, which gives a game object an interface: a tree of UI_Elem records held in the
 * UI manager's shared pool. The tree is drawn through a layer named "UI" on the object's
 * Renderer_C and takes mouse input through its EventHandler_C. Saved members are read and written
 * through one table. Reading a layout name there loads the layout XML and its sprite sheet and
 * builds the tree under a transparent root. Init connects the layer, the draw callback and the
 * five listeners, and Shutdown undoes them. A release through the pool comes back to
 * DetachElement, which unlinks the subtree and drops its tab, focus and animation entries.
 */
#include "presentation/user_interface.h"

#include <algorithm>
#include <utility>

#include "components/component_system_manager.h"
#include "components/event_handler.h"
#include "components/event_handler_manager.h"
#include "components/game_object.h"
#include "components/saved_members.h"
#include "core/diagnostics.h"
#include "core/resource_manager.h"
#include "core/time_manager.h"
#include "presentation/ui_manager.h"
#include "render/graphics_wrapper.h"
#include "render/renderer.h"
#include "render/renderer_manager.h"
#include "render/ui_layout.h"

namespace ComponentManagers {

namespace {

using EngineManagers::ComponentHandle;
using EngineManagers::Reflected;
using EngineManagers::Saved;
using EngineManagers::SavedMember;
using EngineManagers::SavedMembers;

const std::string UI_LAYER = "UI";
const std::string SHEET_KEY = "_spriteSheet";
const std::string ROOT_NAME = "Base";
// Sprites whose names end so are the first frames of the sheet's animated images.
const std::string FIRST_FRAME_SUFFIX = "0001";
// Layers of interactable objects' menus lie in front of the world; other interfaces just so.
constexpr std::int32_t INTERACTABLE_UI_Z_ORDER = -1000;
constexpr std::int32_t UI_Z_ORDER = -20;
// The input kinds the interface listens to, in the order of listenerIds.
constexpr std::int32_t LISTENED_KINDS[] = {INPUT_MOUSE_MOVED, INPUT_MOUSE_PRESSED, INPUT_MOUSE_HELD,
                                           INPUT_MOUSE_RELEASED, INPUT_MOUSE_DOUBLE_CLICKED};

UIManager& Elements() { return UIManager::Get(); }

// The object handle is ignored. The interface passed as context handles the event, and its answer
// is returned to the event handler.
bool Listener(void* ui, EngineManagers::ObjectHandle, InputEvent event) {
  return static_cast<UI_C*>(ui)->OnInputEvent(event);
}

// The layer's draw callback finds the interface through the layer's renderer, so a copied layer
// never draws a component it does not belong to.
void DrawLayer(void*, RenderLayer& layer) {
  EngineManagers::GameObject* object = layer.owner == nullptr ? nullptr : layer.owner->owner;
  if (object == nullptr) return;
  if (UI_C* ui = object->GetComponent<UI_C>()) ui->Draw(layer);
}

bool HasComponentNamed(EngineManagers::GameObject& object, const std::string& typeName) {
  auto* manager = EngineManagers::ComponentSystemManager::Instance().GetManager(typeName);
  if (manager == nullptr) return false;
  // An unregistered type name counts as absent. Otherwise presence is decided by type id among the
  // object's component entries.
  return std::any_of(object.components.begin(), object.components.end(),
                     [&](const EngineManagers::ComponentEntry& entry) { return entry.typeId == manager->id; });
}

// A world object's pop-up goes with the world; every other interface over the view is drawn above
// the whole world.
bool DrawnOverWorld(EngineManagers::GameObject& object, bool inGameSpace) {
  return !inGameSpace && !HasComponentNamed(object, "Interactable_C");
}

Renderer_C* RendererOf(EngineManagers::GameObject* object) {
  return object == nullptr ? nullptr : object->GetComponent<Renderer_C>();
}

// Reading a layout name loads the layout: when loading any name but "", when overriding only
// another name. No name is saved without a layout.
SavedMember<UI_C> LayoutMember() {
  SavedMember<UI_C> member = Reflected<&UI_C::_uiFile>("_uiFile", std::string());
  // When overriding, the current layout is the default, so an override without the key keeps it. A
  // loaded description without the key gives "" and loads no layout.
  member.read = [name = member.name](UI_C& ui, Json::Value& source, bool overriding) {
    const std::string layout = ReadMemberJson(source, name, overriding ? ui._uiFile : std::string());
    // For example, overriding "menu" with "menu" or "" changes nothing, while "pause" rebuilds the
    // tree from pause.xml.
    if (overriding && (layout.empty() || layout == ui._uiFile)) return;
    ui._uiFile = layout;
    if (!ui._uiFile.empty()) ui.LoadUIFile(ui._uiFile);
  };
  member.write = [name = member.name](const UI_C& ui, Json::Value& json) {
    if (!ui._uiFile.empty()) WriteMemberJson(json, name, ui._uiFile);
  };
  return member;
}

// The image goes with the sheet cut from it, saved as "_spriteSheet": loading loads a named sheet
// from the image read, an override takes a new image only with a new sheet. What is saved is the
// image the layer "UI" shows.
SavedMember<UI_C> ImageMember() {
  SavedMember<UI_C> member = Reflected<&UI_C::_texFile>("_texFile", std::string());
  member.read = [name = member.name](UI_C& ui, Json::Value& source, bool overriding) {
    // Both defaults are the current values, so a missing key reads back what the interface already
    // has.
    const std::string texFile = ReadMemberJson(source, name, ui._texFile);
    const std::string sheetName = ReadMemberJson(source, SHEET_KEY, ui.sheet.name);
    // When overriding, the values are taken only when the sheet name is present and both the image
    // and the sheet differ from the current ones. Loading takes whatever was read.
    if (overriding && (sheetName.empty() || texFile == ui._texFile || sheetName == ui.sheet.name)) return;
    ui._texFile = texFile;
    // Without a sheet name the image is taken but the current sheet stays.
    if (sheetName.empty()) return;
    ReadResult<SpriteSheet> read = LoadSpriteSheet(sheetName, ui._texFile);
    Diagnostics::Report(read.problems);
    ui.sheet = std::move(read.value);
  };
  member.write = [name = member.name](const UI_C& ui, Json::Value& json) {
    Renderer_C* renderer = RendererOf(ui.owner);
    const RenderLayer* layer = renderer == nullptr ? nullptr : renderer->FindLayer(UI_LAYER);
    // The layer's image comes before _texFile, so an image changed on the renderer after load is
    // what gets written.
    WriteMemberJson(json, name, layer != nullptr ? layer->sprite.imageName : ui._texFile);
    WriteMemberJson(json, SHEET_KEY, ui.sheet.name);
  };
  return member;
}

// The layout and the image come last, as loading them reads other files (and a layout sets some of
// the members before it).
const SavedMembers<UI_C>& UIMembers() {
  static const SavedMembers<UI_C> members = {
      Reflected<&UI_C::_inGameSpace>("_inGameSpace", false),
      Reflected<&UI_C::_ignoreTransform>("_ignoreTransform", false),
      Reflected<&UI_C::_blockEvents>("_blockEvents", true),
      Reflected<&UI_C::_startsHidden>("_startsHidden", false),
      Reflected<&UI_C::_onlyRenderUI>("_onlyRenderUI", true),
      Saved<&UI_C::_uiOffset>("_uiOffset", L_Math::Vector2D{0.0f, 0.0f}),
      Saved<&UI_C::_uiSize>("_uiSize", L_Math::Vector2D{1.0f, 1.0f}),
      LayoutMember(),
      ImageMember(),
  };
  return members;
}

// The type first: member registrations record the name it is registered under.
const std::int32_t UI_TYPE_ID = EngineManagers::RegisterComponentType<UI_C>("UI_C");
const bool UI_MEMBERS_REGISTERED = EngineManagers::RegisterSavedMembers(UIMembers());

}  // namespace

UI_C::UI_C(const Json::Value& json) { Load(json); }

// nextElementNumber and the sheet are copied directly; every other saved member goes through the
// member table.
UI_C::UI_C(const UI_C& other)
    : ReflectedComponent(other),
      nextElementNumber(other.nextElementNumber),
      sheet(other.sheet) {
  EngineManagers::CopySavedMembers(UIMembers(), *this, other);
}

void UI_C::Load(const Json::Value& json) {
  description = json;
  EngineManagers::ReadSavedMembers(UIMembers(), *this, json, false);
  // Layers are changed only once the owner is initialised; before that, Init applies them.
  if (owner != nullptr && owner->initialised) ApplyOnlyRenderUI();
}

void UI_C::Override(const Json::Value& json) {
  overrides = json;
  EngineManagers::ReadSavedMembers(UIMembers(), *this, json, true);
  // The layers change only while the component is in use, and the root's transform is refreshed
  // after every override.
  if (inUse) ApplyOnlyRenderUI();
  if (UI_Elem* rootRecord = ElementFromHandle(root)) rootRecord->UpdateTransform();
}

void UI_C::Save(Json::Value& json) { EngineManagers::WriteSavedMembers(UIMembers(), *this, json); }

void UI_C::OnMemberChanged(std::string member) {
  // Names not matched here change nothing further.
  if (member == "_uiFile") {
    if (!_uiFile.empty()) LoadUIFile(_uiFile);
    // A layout sets _texFile, so the layer image follows every layout load.
    UpdateLayerImage();
  } else if (member == "_texFile") {
    UpdateLayerImage();
  } else if (member == "_inGameSpace") {
    Renderer_C* renderer = RendererOf(owner);
    RenderLayer* layer = renderer == nullptr ? nullptr : renderer->FindLayer(UI_LAYER);
    if (layer != nullptr && owner != nullptr) layer->screenSpace = DrawnOverWorld(*owner, _inGameSpace);
  } else if (member == "_onlyRenderUI") {
    ApplyOnlyRenderUI();
  } else if (member == "_startsHidden") {
    if (_startsHidden) {
      HideUI();
    } else {
      ShowUI();
    }
  }
}

void UI_C::UpdateLayerImage() {
  Renderer_C* renderer = RendererOf(owner);
  // An empty image name leaves the layer as it is.
  if (_texFile.empty() || renderer == nullptr) return;
  renderer->SetLayerImage(RendererManager::Get().GetImageInfo(false, _texFile, "png"), UI_LAYER);
}

void UI_C::ApplyOnlyRenderUI() {
  Renderer_C* renderer = RendererOf(owner);
  if (renderer == nullptr) return;
  if (_onlyRenderUI) {
    // Hiding every layer and then showing "UI" leaves the interface as the renderer's only visible
    // layer.
    renderer->HideAllLayers();
    renderer->ShowLayer(UI_LAYER);
  } else {
    renderer->ShowAllLayers();
  }
}

void UI_C::RepointElements() {
  UIManager& uiManager = Elements();
  for (const ComponentHandle handle : elements) {
    // Every live record listed here is made to name this interface as its owner. ReleaseTree's
    // owner check depends on that.
    if (UI_Elem* record = uiManager.Element(handle)) record->owner = this;
  }
}

void UI_C::ReleaseTree() {
  UIManager& uiManager = Elements();
  const auto release = [&](ComponentHandle handle) {
    const UI_Elem* record = uiManager.Element(handle);
    // Records owned by another interface are left alone, as are handles that no longer name a live
    // record.
    if (record != nullptr && record->owner == this) uiManager.elementPool.Release(handle);
  };
  // Releasing the root goes through DetachElement, which releases its whole subtree and erases
  // those handles from elements.
  release(root);
  // Elements made without a parent by code are not below the root; they go too.
  const std::vector<ComponentHandle> rest = elements;
  for (const ComponentHandle handle : rest) release(handle);
  // The root and the list are reset even when records were skipped for belonging elsewhere.
  root = {};
  elements.clear();
}

void UI_C::MakeRoot(bool placeIt) {
  // The root has no parent and no image, sits at the origin with unit scale, and takes an element
  // number like any other element.
  root = CreateElement({}, ROOT_NAME, "", false, false, {0.0f, 0.0f}, {1.0f, 1.0f});
  UI_Elem* rootRecord = ElementFromHandle(root);
  if (rootRecord == nullptr) return;
  // Only LoadUIFile places the root here; Init places it at its end.
  if (placeIt) rootRecord->UpdateTransform();
  // The root itself is transparent.
  rootRecord->SetColour(1.0f, 1.0f, 1.0f, 0.0f, false);
}

void UI_C::OnCreate() {
  // Any tree carried over is claimed and released. A fresh root is made, and numbering restarts at
  // 1 for the elements after it.
  RepointElements();
  ReleaseTree();
  MakeRoot(false);
  nextElementNumber = 1;
}

void UI_C::Init(EngineManagers::GameObject* object) {
  // A saved layout is loaded again, which rebuilds the tree. Without one, the existing tree is
  // kept and its records are repointed.
  if (!_uiFile.empty()) LoadUIFile(_uiFile);
  if (root.IsNone()) {
    MakeRoot(false);
  } else {
    RepointElements();
  }
  if (object == nullptr) object = owner;
  if (object == nullptr) return;
  // For example, an object with an Interactable_C gets z-order -1000, and any other object gets
  // -20.
  const std::int32_t zOrder = HasComponentNamed(*object, "Interactable_C") ? INTERACTABLE_UI_Z_ORDER : UI_Z_ORDER;
  if (Renderer_C* renderer = object->GetComponent<Renderer_C>()) {
    const SpriteInfo image = RendererManager::Get().GetImageInfo(false, _texFile, "png");
    if (!renderer->HasLayer(UI_LAYER)) {
      // A layer kept from before gets its image and order reset instead of a second "UI" layer
      // being added.
      renderer->AddLayer(UI_LAYER, image, zOrder);
    } else {
      renderer->SetLayerImage(image, UI_LAYER);
      renderer->SetLayerZOrder(zOrder, UI_LAYER);
    }
    renderer->SetLayerDrawCallback(EngineManagers::PROGRAM_BASIC, this, DrawLayer, UI_LAYER);
    if (RenderLayer* layer = renderer->FindLayer(UI_LAYER)) layer->screenSpace = DrawnOverWorld(*object, _inGameSpace);
  } else {
    Diagnostics::Error("UI_C") << "UI_C: object " << object->name << " has no Renderer_C; its interface is not drawn";
  }
  if (EventHandler_C* events = object->GetComponent<EventHandler_C>()) {
    for (std::size_t i = 0; i < listenerIds.size(); ++i) {
      // The loop indexes LISTENED_KINDS by listenerIds' positions, so both must keep the same
      // length. The ids are what Shutdown removes later.
      listenerIds[i] = events->AddListener(LISTENED_KINDS[i], object->layer, {this, Listener});
    }
  } else {
    Diagnostics::Error("UI_C") << "UI_C: object " << object->name
                               << " has no EventHandler_C; its interface takes no input";
  }
  // Visibility is set after the layer exists, since ShowUI and HideUI act on that layer.
  ApplyOnlyRenderUI();
  if (_startsHidden) {
    HideUI();
  } else {
    ShowUI();
  }
  // The root is placed last, once the layer and visibility are in place.
  if (UI_Elem* rootRecord = ElementFromHandle(root)) rootRecord->UpdateTransform();
}

void UI_C::Shutdown() {
  UIManager& uiManager = Elements();
  if (uiManager.keyboardUI == this) uiManager.keyboardUI = nullptr;
  ReleaseTree();
  tabOrder.clear();
  focus = {};
  runningAnimations.clear();
  if (Renderer_C* renderer = RendererOf(owner)) renderer->RemoveLayer(UI_LAYER);
  EventHandler_C* events = owner == nullptr ? nullptr : owner->GetComponent<EventHandler_C>();
  if (events != nullptr) {
    for (std::size_t i = 0; i < listenerIds.size(); ++i) {
      // Ids of 0 or less were never added, and all ids are zeroed afterwards, so a second Shutdown
      // removes no listener.
      if (listenerIds[i] <= 0) continue;
      EventHandlerManager::Get().RemoveListener(events, LISTENED_KINDS[i], listenerIds[i]);
      events->ForgetListener(listenerIds[i]);
    }
  }
  listenerIds.fill(0);
}

void UI_C::LoadUIFile(const std::string& layoutName) {
  // The old tree goes first, so a layout that is missing or fails to read leaves only a placed
  // root.
  ReleaseTree();
  MakeRoot(true);
  areaTold = false;

  UILayoutDesc layout;
  const ResourceFile file = EngineManagers::ResourceManager::Instance().FindFile(layoutName, "xml", UI_LAYER);
  if (file.id == 0) {
    Diagnostics::Error("UI_C") << "UI_C: no layout " << layoutName << ".xml in UI; the interface has only its root";
  } else {
    ReadResult<std::optional<UILayoutDesc>> read = ReadUILayout(ResourceFileFullPath(file));
    Diagnostics::Report(read.problems);
    if (!read.value) {
      // A layout there but not read has said so.
      if (read.problems.empty()) {
        Diagnostics::Error("UI_C") << "UI_C: layout " << file.fullPath
                                   << " has no root element; the interface has only its root";
      }
    } else {
      layout = std::move(*read.value);
      // Only a scale of zero on both axes is reported, and the layout's values are used anyway.
      if (layout.scale.x == 0.0f && layout.scale.y == 0.0f) {
        Diagnostics::Error("UI_C") << "UI_C: layout " << file.fullPath
                                   << " gives its root no Scale; (0, 0) used, so nothing of it shows";
      }
    }
  }
  // A layout that is missing or not read still applies its default values here, overwriting the
  // position, size, hidden flag and image.
  _uiOffset = layout.position;
  _uiSize = layout.scale;
  _startsHidden = layout.startsHidden;
  _texFile = layout.texFile;
  // Without a sprite file, the previous sheet and animation catalogue stay.
  if (!layout.spriteFile.empty()) {
    ReadResult<SpriteSheet> read = LoadSpriteSheet(layout.spriteFile, _texFile);
    Diagnostics::Report(read.problems);
    sheet = std::move(read.value);
    RebuildAnimationCatalogue();
  }
  _blockEvents = layout.blocksEvents;
  modal = layout.modal;

  UIManager& uiManager = Elements();
  for (const UIElementDesc& element : layout.elements) {
    const ComponentHandle handle = AddElement(element.name, element.textureName, element.position, element.scale,
                                              element.showTex, element.externalTex);
    UI_Elem* record = uiManager.Element(handle);
    // A full pool takes no more elements: the rest of the layout is left out.
    if (record == nullptr) break;
    record->Build(element);
  }
  // Before the owner is initialised, Init places the root instead.
  if (inUse && owner != nullptr && owner->initialised) {
    if (UI_Elem* rootRecord = ElementFromHandle(root)) rootRecord->UpdateTransform();
  }
  // Rebuilt once all elements exist, since it reads their tab indices.
  RebuildTabOrder();
}

void UI_C::RebuildTabOrder() {
  tabOrder.clear();
  UIManager& uiManager = Elements();
  for (const ComponentHandle handle : elements) {
    const UI_Elem* record = uiManager.Element(handle);
    // Elements with tabIndex -1 take no part. The stable sort keeps list order among equal
    // indices, so indices 2, 1, 2 give the 1 first, then both 2s in list order.
    if (record != nullptr && record->tabIndex != -1) tabOrder.push_back(handle);
  }
  std::stable_sort(tabOrder.begin(), tabOrder.end(), CompareTabIndex);
}

void UI_C::RebuildAnimationCatalogue() {
  animationCatalogue.clear();
  // Running animations stop whenever the catalogue is rebuilt.
  runningAnimations.clear();
  for (const SpriteFrame& first : sheet.FindSpritesBySuffix(false, FIRST_FRAME_SUFFIX)) {
    // For example, a frame "walk0001" gives the base "walk". Every other sprite FindSprites
    // returns for "walk" becomes a frame, in the order returned.
    const std::string base = first.name.substr(0, first.name.find(FIRST_FRAME_SUFFIX));
    std::vector<L_Math::Vector2D> offsets;
    std::vector<L_Math::Vector2D> sizes;
    for (const SpriteFrame& frame : sheet.FindSprites(true, base)) {
      // A still image of the base name is not a frame.
      if (frame.name == base) continue;
      offsets.push_back({frame.x, frame.y});
      sizes.push_back({frame.w, frame.h});
    }
    animationCatalogue.emplace_back(offsets, sizes, 0, base);
  }
}

ComponentHandle UI_C::CreateElement(ComponentHandle parentHandle, const std::string& elementName,
                                    const std::string& image, bool showImage, bool externalImage,
                                    L_Math::Vector2D position, L_Math::Vector2D scale) {
  UIManager& uiManager = Elements();
  // The number is used up even when the pool refuses the element.
  const std::int32_t elementId = nextElementNumber++;
  const ComponentHandle handle = uiManager.elementPool.Create(this, elementId, showImage, externalImage, 0.0f,
                                                            parentHandle, elementName, image, position, scale);
  if (handle.IsNone()) {
    Diagnostics::Error("UI_C") << "UI_C: the element pool is full (" << uiManager.elementPool.LiveCount()
                               << " elements); " << elementName << " and what follows it are not made";
    return handle;
  }
  // Marked in use right after creation; DetachElement clears the mark.
  uiManager.elementPool.At(handle.index).inUse = true;
  elements.push_back(handle);
  return handle;
}

ComponentHandle UI_C::AddElement(const std::string& elementName, const std::string& image, L_Math::Vector2D position,
                                 L_Math::Vector2D scale, bool showImage, bool externalImage) {
  UI_Elem* rootRecord = ElementFromHandle(root);
  if (rootRecord == nullptr) return {};
  // New elements hang under the root. With no root, nothing is made and no handle is returned.
  return rootRecord->CreateChild(showImage, externalImage, elementName, image, position, scale);
}

void UI_C::RemoveElement(ComponentHandle handle) {
  auto listed = std::find(elements.begin(), elements.end(), handle);
  if (listed == elements.end()) return;
  UIManager& uiManager = Elements();
  // A handle that names no live record is simply dropped from the list.
  if (uiManager.Element(handle) == nullptr) {
    elements.erase(listed);
    return;
  }
  // Through the pool, so that its count follows; the release comes back to DetachElement.
  uiManager.elementPool.Release(handle);
}

void UI_C::DetachElement(ComponentHandle handle) {
  auto listed = std::find(elements.begin(), elements.end(), handle);
  if (listed == elements.end()) return;
  UIManager& uiManager = Elements();
  UI_Elem* record = uiManager.Element(handle);
  if (record == nullptr) {
    elements.erase(listed);
    return;
  }
  // The children leave their list first, so that their own removal finds nothing to walk.
  const std::vector<ComponentHandle> subtree = std::move(record->children);
  record->children.clear();
  for (const ComponentHandle child : subtree) {
    // Each child's release comes back to DetachElement through the pool, so the whole subtree
    // goes, depth first.
    if (uiManager.Element(child) != nullptr) uiManager.elementPool.Release(child);
  }
  // The walk may have changed the list.
  listed = std::find(elements.begin(), elements.end(), handle);
  if (listed != elements.end()) elements.erase(listed);
  // ForgetElement runs while the record is still live, so it can still read the parent and erase
  // this handle from the parent's children.
  ForgetElement(handle);
  record->inUse = false;
}

void UI_C::ForgetElement(ComponentHandle handle) {
  // Every reference this interface keeps by handle is dropped, so a reused pool slot is not taken
  // for the old element.
  std::erase(tabOrder, handle);
  if (focus == handle) focus = {};
  if (root == handle) root = {};
  std::erase_if(runningAnimations, [&](const auto& entry) { return entry.first == handle; });
  UIManager& uiManager = Elements();
  const UI_Elem* record = uiManager.Element(handle);
  if (record == nullptr) return;
  if (UI_Elem* parentRecord = uiManager.Element(record->parent)) std::erase(parentRecord->children, handle);
}

ComponentHandle UI_C::GetElement(const std::string& elementName) const {
  const UI_Elem* rootRecord = ElementFromHandle(root);
  // Lookup goes through the root's FindChild, so elements not below the root are not found by
  // name.
  return rootRecord == nullptr ? ComponentHandle{} : rootRecord->FindChild(elementName);
}

UI_Elem* UI_C::ElementFromHandle(ComponentHandle handle) const { return Elements().Element(handle); }

void UI_C::ShowUI() {
  if (Renderer_C* renderer = RendererOf(owner)) renderer->ShowLayer(UI_LAYER);
}

void UI_C::HideUI() {
  if (Renderer_C* renderer = RendererOf(owner)) renderer->HideLayer(UI_LAYER);
}

bool UI_C::IsLayerVisible() const {
  Renderer_C* renderer = RendererOf(owner);
  return renderer != nullptr && renderer->IsLayerVisible(UI_LAYER);
}

bool UI_C::PlayElementAnimation(bool loop, ComponentHandle element, const std::string& imageName, float frameTime) {
  // The negated comparison also rejects a NaN frame time.
  if (element.IsNone() || !(frameTime > 0.0f)) return false;
  UI_Elem* record = ElementFromHandle(element);
  if (record == nullptr) return false;
  auto image = std::find_if(animationCatalogue.begin(), animationCatalogue.end(),
                            [&](const SpriteImage& entry) { return entry.name == imageName; });
  // An image without frames has nothing to show.
  if (image == animationCatalogue.end() || !image->IsValid()) return false;
  ElementAnimation animation(frameTime, *image, loop);
  auto running = std::find_if(runningAnimations.begin(), runningAnimations.end(),
                              [&](const auto& entry) { return entry.first == element; });
  // An element plays at most one animation; playing again replaces the entry already running.
  if (running != runningAnimations.end()) {
    running->second = animation;
  } else {
    runningAnimations.emplace_back(element, animation);
  }
  const SpriteImageFrame frame = image->CurrentFrame();
  // The first frame is shown at once rather than at the next update.
  record->uvOffset = frame.uvOffset;
  record->uvSize = frame.uvSize;
  return true;
}

bool UI_C::StopElementAnimation(bool keep, ComponentHandle element) {
  if (element.IsNone()) return false;
  auto running = std::find_if(runningAnimations.begin(), runningAnimations.end(),
                              [&](const auto& entry) { return entry.first == element; });
  if (running == runningAnimations.end()) return false;
  ElementAnimation& animation = running->second;
  animation.active = false;
  // When kept, the entry stays and the element holds its current frame. Otherwise the entry is
  // marked finished with its image restarted, and the next update erases it.
  if (!keep) {
    animation.finished = true;
    animation.image.Restart();
  }
  return true;
}

const ElementAnimation* UI_C::FindElementAnimation(ComponentHandle element) const {
  for (const auto& [handle, animation] : runningAnimations) {
    if (handle == element) return &animation;
  }
  return nullptr;
}

void UI_C::UpdateAnimations() {
  // Advances by the time manager's frame time.
  UpdateAnimations(static_cast<float>(EngineManagers::TimeManager::Instance().frameTime));
}

void UI_C::UpdateAnimations(float dt) {
  if (runningAnimations.empty()) return;
  const auto finished = [](const auto& entry) { return entry.second.finished; };
  // Entries finished since the last update go first, including those stopped without keeping.
  std::erase_if(runningAnimations, finished);
  UIManager& uiManager = Elements();
  for (auto& [handle, animation] : runningAnimations) {
    if (!animation.finished && animation.active) {
      const SpriteImageFrame frame = animation.image.Advance(dt, animation.frameTime);
      // A non-looping animation stops on its last frame. That frame is still shown this update,
      // and the entry is erased at the end.
      if (frame.last && !animation.loop) {
        animation.active = false;
        animation.finished = true;
      }
    }
    UI_Elem* record = uiManager.Element(handle);
    // An element released since would be some other element by now.
    if (record == nullptr || record->owner != this) {
      // Marked finished, so the final erase drops the entry without touching the record.
      animation.finished = true;
      continue;
    }
    const SpriteImageFrame current = animation.image.CurrentFrame();
    record->uvOffset = current.uvOffset;
    record->uvSize = current.uvSize;
  }
  std::erase_if(runningAnimations, finished);
}

}  // namespace ComponentManagers

/*
 * Checks a game content folder from end to end and builds a report of missing, broken, unused and
 * unreachable files. CheckContentTree hands the folder to a TreeChecker. The checker lists the
 * tree through the resource manager, loads the settings and starts the component system. It then
 * checks each file by its top folder and extension, caching sheets, animations and layouts as it
 * goes. Each check also records the words its file names. After all files are checked, it checks
 * the cutscene targets and the required names. A breadth-first walk from the required names over
 * those words then marks every file that is never reached. PrintContentReport writes the result as
 * lines.
 */
#include "engine/content_check.h"

#include <tinyxml2.h>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>

#include "behavior/cutscene_action_table.h"
#include "behavior/cutscene_reader.h"
#include "behavior/cutscene_step.h"
#include "behavior/limits.h"
#include "components/component_system_manager.h"
#include "components/game_object.h"
#include "core/attribute_file.h"
#include "core/diagnostics.h"
#include "core/global_attrib_manager.h"
#include "core/image_file.h"
#include "core/json_io.h"
#include "core/number_setting.h"
#include "core/paths.h"
#include "core/resource_manager.h"
#include "core/xml_file.h"
#include "game/level_file.h"
#include "platform/mixer_sound_library.h"
#include "render/animation_desc.h"
#include "render/file_limits.h"
#include "render/sprite_sheet.h"
#include "render/text_file.h"
#include "render/ui_layout.h"
#include "world/tile_grid.h"
#include "world/tile_map_file.h"

namespace ContentCheck {

namespace {

namespace fs = std::filesystem;
using EngineManagers::ComponentSystemManager;
using EngineManagers::ResourceManager;

// Level members that are not objects.
const std::set<std::string> LEVEL_RESERVED_KEYS = {"Level", "TilemapFileName", "TilemapObj", "CameraObj"};
// Written by the game itself: the packed atlases and the stored file list.
const std::set<std::string> GENERATED_FOLDERS = {"Atlases"};
const std::set<std::string> GENERATED_ROOT_FILES = {"Config.xml", "Files.xml"};
// Step types the cutscene reader builds itself rather than from the action table.
const std::set<std::string> COMPOSITE_STEP_TYPES = {"Parallel", "Sequence", "FadeScreen"};

// The problems among the records, as lines (a record may hold more than one).
std::vector<std::string> ProblemLines(const std::vector<Diagnostics::Record>& records) {
  std::vector<std::string> lines;
  for (const Diagnostics::Record& record : records) {
    // Only ERROR and FAILURE records count. A text of several lines becomes several problems, and
    // its blank lines are dropped.
    if (record.severity != Diagnostics::Severity::ERROR && record.severity != Diagnostics::Severity::FAILURE) continue;
    std::istringstream text(record.text);
    for (std::string line; std::getline(text, line);) {
      if (!line.empty()) lines.push_back(line);
    }
  }
  return lines;
}

// The top folder of a file's folder ("/Textures/Items/" gives "Textures"); empty at the root.
std::string TopFolder(const ResourceFile& file) {
  // Folders begin and end with "/", so the search starts past the leading slash. The root folder
  // "/" has no second slash and gives an empty result.
  const std::size_t end = file.folder.find('/', 1);
  return end == std::string::npos ? std::string() : file.folder.substr(1, end - 1);
}

// The words of a content string that may name a file: the text itself and its parts between
// separators, each also without a folder or an extension.
void AddWords(const std::string& text, std::set<std::string>& words) {
  // An empty text adds nothing, not even the empty word.
  if (text.empty()) return;
  words.insert(text);
  std::string part;
  // Each finished part goes in as written and again through StripFileExtension. For example,
  // "Items/Key.png" adds the whole text, then "Items" and "Key.png", each with its stripped form.
  auto flush = [&] {
    if (part.empty()) return;
    words.insert(part);
    words.insert(StripFileExtension(part, false));
    part.clear();
  };
  for (char c : text) {
    if (c == ':' || c == ';' || c == ',' || c == ' ' || c == '/' || c == '\\' || c == '(' || c == ')') {
      flush();
    } else {
      part += c;
    }
  }
  flush();
}

// Collects strings anywhere in the value, through nested objects and arrays. Numbers, booleans and
// member names add no words.
void AddJsonWords(const Json::Value& value, std::set<std::string>& words) {
  if (value.isString()) {
    AddWords(value.asString(), words);
  } else if (value.isObject() || value.isArray()) {
    for (const Json::Value& member : value) AddJsonWords(member, words);
  }
}

// Attribute values and element text are added for every element of the subtree. Element names are
// added only when elementNames is set: layouts set it and cutscenes do not.
void AddXmlWords(const tinyxml2::XMLElement& element, std::set<std::string>& words, bool elementNames) {
  if (elementNames) words.insert(element.Name());
  for (const tinyxml2::XMLAttribute* attribute = element.FirstAttribute(); attribute != nullptr;
       attribute = attribute->Next()) {
    AddWords(attribute->Value(), words);
  }
  if (const char* text = element.GetText()) AddWords(text, words);
  for (const tinyxml2::XMLElement* child = element.FirstChildElement(); child != nullptr;
       child = child->NextSiblingElement()) {
    AddXmlWords(*child, words, elementNames);
  }
}

// A member of a level object as the object will have it: the level's override, else the value
// of the object's own description.
std::string EffectiveText(const Json::Value& description, const Json::Value& overrides, const char* component,
                          const char* member) {
  // Overrides are tried first, so a level's value wins. A component block that lacks the member
  // falls through to the description. The member may be a bare string or an object with a string
  // "Value": for example, {"UI_C":{"_uiFile":{"Value":"HUD"}}} gives "HUD".
  for (const Json::Value* source : {&overrides, &description}) {
    const Json::Value& components = (*source)["Components"];
    if (!components.isObject() || !components[component].isObject()) continue;
    const Json::Value& value = components[component][member];
    if (value.isString()) return value.asString();
    if (value.isObject() && value["Value"].isString()) return value["Value"].asString();
  }
  return "";
}

bool SheetHasFrame(const SpriteSheet& sheet, const std::string& frame) {
  // A frame counts as present when it is a frame name exactly, or when the sheet's
  // FindSprites(true, frame) lookup returns any sprite.
  return sheet.frames.count(frame) != 0 || !sheet.FindSprites(true, frame).empty();
}

// Searches depth first. An element is tested before its children, and those before its later
// siblings, so the first match in document order is returned; null when there is none.
const UIElementDesc* FindElement(const std::vector<UIElementDesc>& elements, const std::string& name) {
  for (const UIElementDesc& element : elements) {
    if (element.name == name) return &element;
    if (const UIElementDesc* found = FindElement(element.children, name)) return found;
  }
  return nullptr;
}

// Holds all the state of one check. Run fills the members step by step, and its later steps read
// what the earlier ones filled.
class TreeChecker {
 public:
  // expected is a set copy of the expected-missing list, for lookups by entry. names and report
  // are held by reference, so both must outlive the checker.
  TreeChecker(const ContentNameLists& lists, ContentReport& out)
      : names(lists), report(out), expected(lists.expectedMissing.begin(), lists.expectedMissing.end()) {}

  void Run(const std::string& rootPath) {
    // Must come first, because every Find, Has and CheckFile call reads the files and byFolder
    // members it fills.
    ListTree(rootPath);
    // Components read the game's settings (gravity, speeds) as they are made.
    {
      auto& attributes = EngineManagers::GlobalAttribManager::Instance();
      ReadResult<std::optional<AttributeTables>> config = ReadAttributeFile(rootPath + "/Config.xml");
      if (config.value) {
        // On success the tables replace the global attributes, so the components built later see
        // this folder's settings.
        attributes.ReplaceTables(std::move(*config.value));
      } else {
        Missing("Config.xml", "the game's settings cannot be read");
      }
      Reported("Config.xml", config.problems);
      Diagnostics::Collector told;
      // The settings read as numbers, read here once so that the ones that are no number are
      // named with the file (the reader puts a number in their place for the rest of the check).
      const std::string defaults = attributes.GetDefaultFilePath();
      // The default path points at this folder's Config.xml only for this read, and is then
      // restored.
      attributes.SetDefaultFilePath(rootPath + "/Config.xml");
      EngineManagers::ReadEveryNumberSetting();
      attributes.SetDefaultFilePath(defaults);
      Reported("Config.xml", told);
    }
    ComponentSystemManager& system = ComponentSystemManager::Instance();
    {
      Diagnostics::Collector told;
      // Whatever starting the component system reports while the collector lives becomes BROKEN
      // problems under the subject "Objects".
      system.StartUp();
      for (const std::string& line : ProblemLines(told.Records())) Problem(ProblemKind::BROKEN, "Objects", line);
    }
    // Files are checked in sorted path order. objectLayouts, layouts and cutsceneTargets are
    // complete only after this loop, and the next three steps rely on that. CheckRequiredNames
    // also reads layouts and produces the seeds that FollowReferences walks.
    for (const ResourceFile& file : files) CheckFile(file);
    CheckCutsceneTargets();
    CheckRequiredNames();
    FollowReferences();
    system.StartUp();
    // The library exists only if some file under Sounds or Music was checked.
    ResourceManager::Instance().ShutDown();
    if (library) library->Close();
    // Counts every listed file, including shaders and fonts that are never opened, but not the
    // generated files that ListTree skipped.
    report.filesRead = static_cast<int>(files.size());
  }

 private:
  void Problem(ProblemKind kind, const std::string& subject, const std::string& detail) {
    // Problems are appended in the order the checks run, and the report keeps that order.
    report.problems.push_back({kind, subject, detail});
  }

  void ListTree(const std::string& rootPath) {
    ResourceManager& resources = ResourceManager::Instance();
    // The manager is shut down, pointed at this folder and started again, so the listing comes
    // from this tree and not from the root it had before.
    resources.ShutDown();
    // The root is given relative to GetExeFolder(), with a leading and a trailing slash.
    std::string relative = "/" + fs::relative(fs::absolute(rootPath), GetExeFolder()).generic_string() + "/";
    resources.SetResourceRoot(relative);
    resources.StartUp();
    // A depth-first walk with an explicit stack. Its order does not matter, because the list is
    // sorted afterwards.
    std::vector<const ResourceFolder*> folders = {&resources.GetRootFolder()};
    while (!folders.empty()) {
      const ResourceFolder* folder = folders.back();
      folders.pop_back();
      for (const ResourceFile& file : folder->files) {
        const std::string top = TopFolder(file);
        // Files under Atlases, and Config.xml and Files.xml at the root, are left out of the list,
        // so they are never checked or reported unused.
        if (GENERATED_FOLDERS.count(top) != 0) continue;
        if (top.empty() && GENERATED_ROOT_FILES.count(file.name + "." + file.extension) != 0) continue;
        files.push_back(file);
      }
      for (const ResourceFolder& sub : folder->subfolders) folders.push_back(&sub);
    }
    std::sort(files.begin(), files.end(),
              [](const ResourceFile& a, const ResourceFile& b) { return a.fullPath < b.fullPath; });
    // byFolder maps a top folder, then a file name without its extension, to every file of that
    // name. For example, Textures/Key.png and Textures/Items/Key.png share one entry, and Find
    // filters it by extension.
    for (const ResourceFile& file : files) byFolder[TopFolder(file)][file.name].push_back(file);
  }

  // The files of that top folder with that name (any extension when empty).
  std::vector<ResourceFile> Find(const std::string& folder, const std::string& name,
                                 const std::string& extension = "") const {
    // Returns copies. An unknown folder or name gives an empty list, and an empty extension
    // matches every file of that name.
    std::vector<ResourceFile> found;
    auto top = byFolder.find(folder);
    if (top == byFolder.end()) return found;
    auto named = top->second.find(name);
    if (named == top->second.end()) return found;
    for (const ResourceFile& file : named->second) {
      if (extension.empty() || file.extension == extension) found.push_back(file);
    }
    return found;
  }
  bool Has(const std::string& folder, const std::string& name, const std::string& extension = "") const {
    return !Find(folder, name, extension).empty();
  }
  bool HasTexture(const std::string& name) const { return Has("Textures", name, "png"); }
  bool HasObjectType(const std::string& type) const {
    // A type exists when it is either an object file or a prefab file of that name.
    return Has("Objects", type, "object") || Has("Prefabs", type, "prefab");
  }

  // Problems for what a reader told about the file.
  void Reported(const std::string& subject, const std::vector<Diagnostics::Record>& told) {
    for (const std::string& line : ProblemLines(told)) Problem(ProblemKind::BROKEN, subject, line);
  }
  void Reported(const std::string& subject, const Diagnostics::Collector& told) { Reported(subject, told.Records()); }
  void Missing(const std::string& subject, const std::string& detail) { Problem(ProblemKind::MISSING, subject, detail); }

  void CheckFile(const ResourceFile& file) {
    const std::string top = TopFolder(file);
    const std::string subject = RelativePath(file);
    // The words set is created for every file, including those no check reads, so FollowReferences
    // finds an entry for each reached path.
    std::set<std::string>& words = references[subject];
    if (top == "Levels" && file.extension == "level") return CheckLevel(file, subject, words);
    if ((top == "Objects" && file.extension == "object") || (top == "Prefabs" && file.extension == "prefab")) {
      return CheckObject(file, subject, words);
    }
    if (top == "UI" && file.extension == "xml") return CheckLayout(file, subject, words);
    if (top == "Cutscenes" && file.extension == "xml") return CheckCutscene(file, subject, words);
    if (top == "SpriteSheets" && file.extension == "xml") return CheckSheet(file, subject, words);
    if (top == "Animations" && file.extension == "xml") return CheckAnimations(file, subject);
    if (top == "Tilemaps" && file.extension == "tilemap") return CheckTileMap(file, subject, words);
    if (top == "Textures" && file.extension == "png") return CheckImage(file, subject);
    if (top == "DescriptionText" && file.extension == "txt") return CheckDescription(file, subject);
    // Sound and music files are checked whatever their extension.
    if (top == "Sounds" || top == "Music") return CheckSound(file, subject);
    // Shaders and fonts are only listed; the reference walk and the required names decide whether
    // they are used.
    if (top == "Shaders" || top == "Fonts") return;
    // Any other pair of folder and extension lands here, for example a .json file under Levels or
    // a file at the root.
    Problem(ProblemKind::BROKEN, subject, "a file of a kind the game does not read here");
  }

  void CheckLevel(const ResourceFile& file, const std::string& subject, std::set<std::string>& words) {
    ReadResult<Json::Value> read = GameManagers::ReadLevelDocument(file.fullPath);
    // The reader's problems are added as they are, whatever their severity and without splitting
    // lines, unlike the ProblemLines path.
    for (const Diagnostics::Record& problem : read.problems) Problem(ProblemKind::BROKEN, subject, problem.text);
    Json::Value& document = read.value;
    // A document that is not an object ends the check here, with its reader problems already
    // added.
    if (!document.isObject()) return;
    // Words are gathered before the header is checked, so a level without a "Level" block still
    // names the files it uses.
    AddJsonWords(document, words);
    const Json::Value& header = document["Level"];
    if (!header.isObject()) {
      Problem(ProblemKind::BROKEN, subject, "no \"Level\" block");
      return;
    }
    if (header["LevelName"].isString() && header["LevelName"].asString() != file.name) {
      Problem(ProblemKind::BROKEN, subject, "\"LevelName\" " + header["LevelName"].asString() + " is not the file's name");
    }
    if (!Has("Tilemaps", file.name, "tilemap")) Missing(subject, "no tile map Tilemaps/" + file.name + ".tilemap");
    // The level's own name becomes a word, so its tile map, which shares that name, is reached
    // from it.
    words.insert(file.name);
    const std::string cutscene = header["StartCutscene"].isString() ? header["StartCutscene"].asString() : "";
    if (!cutscene.empty() && !Has("Cutscenes", cutscene, "xml")) Missing(subject, "no start cutscene " + cutscene);
    // Without a "Background" string, the texture named "Background" is required.
    const std::string background = header["Background"].isString() ? header["Background"].asString() : "Background";
    if (!HasTexture(background)) Missing(subject, "no background texture " + background);

    ComponentSystemManager& system = ComponentSystemManager::Instance();
    int characters = 0;
    int exits = 0;
    for (const std::string& key : document.getMemberNames()) {
      // The reserved members are the header, the tile map and camera entries, not placed objects.
      if (LEVEL_RESERVED_KEYS.count(key) != 0) continue;
      const Json::Value& member = document[key];
      const std::string type = member.isObject() && member["ObjectType"].isString() ? member["ObjectType"].asString() : "";
      if (type.empty()) {
        Problem(ProblemKind::BROKEN, subject, "object " + key + " has no \"ObjectType\"");
        continue;
      }
      if (!HasObjectType(type)) {
        // Types still owed are listed once with the expected-missing names.
        if (expected.count("Object " + type) == 0) Missing(subject, "object " + key + ": no object or prefab of type " + type);
        continue;
      }
      // Characters are counted only among the types that exist, since missing types stop earlier
      // in the loop.
      if (type == "Firey" || type == "Sparky" || type == "Windy") ++characters;
      // The object's name is its "ObjectName" when that is a string, else the level's key.
      const std::string name = member["ObjectName"].isString() ? member["ObjectName"].asString() : key;
      Build(type, name, member, subject);
      // Recorded so that CheckCutsceneTargets can tell whether a cutscene's target exists and
      // which layout its elements must be in.
      objectLayouts[name] = EffectiveText(system.GetDescription(type), member, "UI_C", "_uiFile");
      const Json::Value& description = system.GetDescription(type);
      // Only objects whose Item_C _itemType is "TARGET" count as exits. Their _extraInfo names the
      // next level, and an empty value is not checked.
      if (EffectiveText(description, member, "Item_C", "_itemType") != "TARGET") continue;
      ++exits;
      const std::string next = EffectiveText(description, member, "Item_C", "_extraInfo");
      if (!next.empty() && !Has("Levels", next, "level")) {
        Missing(subject, "exit " + key + " leads to " + next + ", which is no level");
      }
    }
    CheckPlayLevel(file.name, subject, characters, exits);
  }

  // The objects and elements cutscenes work on: by object name (of an object file or a level's
  // object), or one of the keywords, which begin with "_".
  void CheckCutsceneTargets() {
    // Runs after every file has been checked, because level, object and layout checks fill
    // objectLayouts and layouts in path order.
    for (const CutsceneTarget& step : cutsceneTargets) {
      if (step.object.starts_with("_")) continue;
      auto object = objectLayouts.find(step.object);
      if (object == objectLayouts.end()) {
        if (expected.count("Object " + step.object) == 0) Missing(step.subject, "no object named " + step.object);
        continue;
      }
      // A step without an Element checks only that the object exists.
      if (step.element.empty()) continue;
      auto layout = layouts.find(object->second);
      if (layout == layouts.end()) {
        Missing(step.subject, step.object + " has no layout to hold element " + step.element);
      } else if (FindElement(layout->second.elements, step.element) == nullptr) {
        Missing(step.subject, "no element " + step.element + " in " + step.object + "'s layout " + object->second);
      }
    }
  }

  // Play levels (named for their mission) need someone to play and a way out.
  void CheckPlayLevel(const std::string& name, const std::string& subject, int characters, int exits) {
    // Only names that begin with Tutorial, Prison or Mansion are play levels. For example,
    // "Prison2" with one Sparky and no TARGET item gets only the exit problem.
    if (!(name.starts_with("Tutorial") || name.starts_with("Prison") || name.starts_with("Mansion"))) return;
    if (characters == 0) Problem(ProblemKind::BROKEN, subject, "a play level without Firey, Sparky or Windy");
    if (exits == 0) Problem(ProblemKind::BROKEN, subject, "a play level without an exit (an item of type TARGET)");
  }

  // Makes the object as a level does, reporting what its components say of the description, and
  // lets it go again (its release speaks for itself and is not a content problem).
  void Build(const std::string& type, const std::string& name, const Json::Value& overrides, const std::string& subject) {
    ComponentSystemManager& system = ComponentSystemManager::Instance();
    EngineManagers::GameObject* object = nullptr;
    {
      Diagnostics::Collector told;
      // CreateFromDescription's result is resolved with GetObject. When that gives null, nothing
      // is released.
      object = system.GetObject(system.CreateFromDescription(false, type, name, "", overrides));
      Reported(subject, told);
    }
    if (object == nullptr) return;
    Diagnostics::Collector quiet;
    object->Release();
  }

  void CheckObject(const ResourceFile& file, const std::string& subject, std::set<std::string>& words) {
    ComponentSystemManager& system = ComponentSystemManager::Instance();
    // The description is looked up by the file's name, and Build makes it with no overrides, so
    // the object is checked as it stands on its own.
    const Json::Value& description = system.GetDescription(file.name);
    AddJsonWords(description, words);
    Build(file.name, file.name, Json::Value(), subject);
    const Json::Value& components = description["Components"];
    if (!components.isObject()) return;
    for (const std::string& component : components.getMemberNames()) {
      // Each component name must have a manager in the component system.
      if (system.GetManager(component) == nullptr) Problem(ProblemKind::BROKEN, subject, "unknown component " + component);
    }
    const std::string uiFile = EffectiveText(description, Json::Value(), "UI_C", "_uiFile");
    if (!uiFile.empty() && !Has("UI", uiFile, "xml")) Missing(subject, "no layout UI/" + uiFile + ".xml");
    const std::string objectName = description["ObjectName"].isString() ? description["ObjectName"].asString() : "";
    // Stored under the description's ObjectName when that is given and non-empty, else under the
    // file name.
    objectLayouts[objectName.empty() ? file.name : objectName] = uiFile;
    const std::string descFile = EffectiveText(description, Json::Value(), "Interactable_C", "_descFile");
    if (!descFile.empty() && !Has("DescriptionText", descFile, "txt")) {
      Missing(subject, "no description DescriptionText/" + descFile + ".txt");
    }
    const std::string animFile = EffectiveText(description, Json::Value(), "Animation_C", "_defaultAnimationFile");
    const std::string sheetFile = EffectiveText(description, Json::Value(), "Animation_C", "_defaultSpriteSheetFile");
    // Without an animation file, nothing more is checked, and the sheet name is not checked on its
    // own.
    if (animFile.empty()) return;
    const std::vector<AnimationSetDesc>* sets = Animations(animFile);
    if (sets == nullptr) return Missing(subject, "no animation file Animations/" + animFile + ".xml");
    const SpriteSheet* sheet = sheetFile.empty() ? nullptr : Sheet(sheetFile);
    if (!sheetFile.empty() && sheet == nullptr) Missing(subject, "no sprite sheet SpriteSheets/" + sheetFile + ".xml");
    const std::string start = EffectiveText(description, Json::Value(), "Animation_C", "_defaultStartAnim");
    // The object starts on its own sheet; other animations of the file may play on sheets it
    // switches to, so each has to be in some sheet.
    bool startFound = start.empty();
    for (const AnimationSetDesc& set : *sets) {
      for (const AnimationDesc& animation : set.animDataVec) {
        // The start animation is matched by name across all sets. Every match is checked against
        // the object's own sheet.
        if (animation.animName == start) {
          startFound = true;
          if (sheet != nullptr && !SheetHasFrame(*sheet, animation.animFrameName)) {
            Missing(subject, "start animation " + start + ": no frames " + animation.animFrameName + " in " + sheetFile);
          }
        }
        // Every animation of the file must have its frames in at least one sheet. This loads and
        // caches every sheet the first time it runs.
        if (!AnySheetHasFrame(animation.animFrameName)) {
          Missing(subject, "animation " + animation.animName + " of " + animFile + ": no sheet has frames " +
                               animation.animFrameName);
        }
      }
    }
    if (!startFound) Missing(subject, "start animation " + start + " is not in " + animFile);
  }

  void CheckElements(const std::vector<UIElementDesc>& elements, const SpriteSheet* sheet, const std::string& sheetName,
                     const std::string& subject) {
    // Textures marked external must be png files under Textures. Other texture names are sprites
    // in the layout's sheet, and they go unchecked when the layout has no sheet. Children are
    // checked against the same sheet.
    for (const UIElementDesc& element : elements) {
      if (!element.textureName.empty()) {
        if (element.externalTex) {
          if (!HasTexture(element.textureName)) Missing(subject, element.name + ": no texture " + element.textureName);
        } else if (sheet != nullptr && !SheetHasFrame(*sheet, element.textureName)) {
          Missing(subject, element.name + ": no sprite " + element.textureName + " in " + sheetName);
        }
      }
      for (const std::string* script : {&element.onClick, &element.onEnter, &element.onExit}) {
        const std::size_t goTo = script->find("GoTo:");
        if (goTo == std::string::npos) continue;
        // Takes the text after "GoTo:" up to the first ';', ',' or space, or to the end. For
        // example, "GoTo:Prison1;Play" gives 7 characters, "Prison1".
        const std::string stage = script->substr(goTo + 5, script->find_first_of(";, ", goTo) - goTo - 5);
        if (!stage.empty() && !Has("Levels", stage, "level")) Missing(subject, element.name + ": goes to " + stage + ", which is no level");
      }
      if (!element.animation.empty() && sheet != nullptr && !SheetHasFrame(*sheet, element.animation)) {
        Missing(subject, element.name + ": no animation frames " + element.animation + " in " + sheetName);
      }
      CheckElements(element.children, sheet, sheetName, subject);
    }
  }

  void CheckLayout(const ResourceFile& file, const std::string& subject, std::set<std::string>& words) {
    ReadResult<std::optional<UILayoutDesc>> read = ReadUILayout(file.fullPath);
    // A layout there but not read has said so.
    if (!read.value && read.problems.empty()) Problem(ProblemKind::BROKEN, subject, "no root element");
    Reported(subject, read.problems);
    // The layout is stored even when it cannot be read, as an empty description. An object naming
    // it then counts as having a layout, and only its elements are reported missing.
    layouts[file.name] = read.value.value_or(UILayoutDesc());
    const UILayoutDesc& layout = layouts[file.name];
    tinyxml2::XMLDocument document;
    std::string error;
    // The file is parsed a second time only to gather words. A file that cannot be read, fails to
    // parse or has no root element adds none.
    if (ReadXmlFile(document, file.fullPath, MAX_LAYOUT_FILE_BYTES, error) && !document.Error() &&
        document.RootElement() != nullptr) {
      AddXmlWords(*document.RootElement(), words, true);
    }
    if (!layout.texFile.empty() && !HasTexture(layout.texFile)) Missing(subject, "no texture " + layout.texFile);
    const SpriteSheet* sheet = layout.spriteFile.empty() ? nullptr : Sheet(layout.spriteFile);
    if (!layout.spriteFile.empty() && sheet == nullptr) Missing(subject, "no sprite sheet " + layout.spriteFile);
    CheckElements(layout.elements, sheet, layout.spriteFile, subject);
  }

  void CheckSteps(const tinyxml2::XMLElement& parent, const std::string& subject) {
    // Steps nest, for example inside Parallel or Sequence, so the walk recurses into every child
    // element.
    for (const tinyxml2::XMLElement* step = parent.FirstChildElement(); step != nullptr; step = step->NextSiblingElement()) {
      const char* type = step->Attribute("Type");
      if (type == nullptr) continue;  // the reader reports it
      // A step that carries only its type is enough to ask the action table. A null action means
      // the table knows no such type.
      GameManagers::CutsceneStep probe;
      probe.type = type;
      if (COMPOSITE_STEP_TYPES.count(type) == 0 && GameManagers::BuildCutsceneAction(probe) == nullptr) {
        Problem(ProblemKind::BROKEN, subject, std::string("a step of the unknown type \"") + type + "\"");
      }
      if (const char* target = step->Attribute("Target")) {
        const char* element = step->Attribute("Element");
        // Targets are kept for CheckCutsceneTargets, which needs every object name first. An
        // absent Element becomes an empty one.
        cutsceneTargets.push_back({subject, target, element == nullptr ? "" : element});
      }
      // The sound may be any file of that name under Sounds, whatever its extension.
      if (const char* sound = step->Attribute("Sound"); sound != nullptr && !Has("Sounds", sound)) {
        Missing(subject, std::string("no sound ") + sound);
      }
      CheckSteps(*step, subject);
    }
  }

  void CheckCutscene(const ResourceFile& file, const std::string& subject, std::set<std::string>& words) {
    // The cutscene reader's own problems are reported first. The raw XML is then read again for
    // words and step checks, and a read or parse failure stops here with nothing more added.
    Reported(subject, GameManagers::LoadCutscene(file.name).problems);
    tinyxml2::XMLDocument document;
    std::string error;
    if (!ReadXmlFile(document, file.fullPath, GameManagers::MAX_CUTSCENE_FILE_BYTES, error) || document.Error() ||
        document.RootElement() == nullptr) {
      return;
    }
    AddXmlWords(*document.RootElement(), words, false);
    CheckSteps(*document.RootElement(), subject);
  }

  void CheckSheet(const ResourceFile& file, const std::string& subject, std::set<std::string>& words) {
    // Passing the subject makes the sheet's reader problems land on this file, and only here.
    const SpriteSheet* sheet = Sheet(file.name, &subject);
    if (sheet == nullptr) return;
    AddWords(sheet->imagePath, words);
    const std::string image = StripFileExtension(sheet->imagePath, false);
    if (!image.empty() && !HasTexture(image)) Missing(subject, "no texture " + image + ".png");
  }

  void CheckAnimations(const ResourceFile& file, const std::string& subject) {
    // Only the reader's problems matter here. Animations reports them against this file and caches
    // the result for the object checks.
    if (Animations(file.name, &subject) == nullptr) return;
  }

  void CheckTileMap(const ResourceFile& file, const std::string& subject, std::set<std::string>& words) {
    // An empty grid: made by name, it would read the file a first time and print its problems.
    ComponentManagers::TileGrid grid(0u, 0u, file.name);
    const ReadResult<ComponentManagers::TileMapFile> read = ComponentManagers::ReadTileMapFile(grid, "Tilemaps", file.name);
    Reported(subject, read.problems);
    // Both names become words and must name textures, so a map with an empty sheet name is
    // reported as missing a texture.
    for (const std::string& sheet : {read.value.ImageSheet, read.value.BackgroundSheet}) {
      words.insert(sheet);
      if (!HasTexture(sheet)) Missing(subject, "no tile sheet texture " + sheet);
    }
  }

  void CheckImage(const ResourceFile& file, const std::string& subject) {
    const ReadResult<DecodedImage> read = LoadPngFile(file.fullPath);
    std::vector<std::string> lines = ProblemLines(read.problems);
    // An image that yields no pixels and no reported problem still gets one line, so a failed
    // decode never passes silently.
    if (read.value.pixels.empty() && lines.empty()) lines.push_back("the image does not decode");
    for (const std::string& line : lines) Problem(ProblemKind::BROKEN, subject, line);
  }

  void CheckDescription(const ResourceFile& file, const std::string& subject) {
    std::string rest;
    std::string first;
    std::string error;
    if (ReadTextFile(file.fullPath, MAX_DESCRIPTION_FILE_BYTES, rest, first, error)) {
      Problem(ProblemKind::BROKEN, subject, error);
    } else if (first.empty()) {
      Problem(ProblemKind::BROKEN, subject, "the first line (the name) is empty");
    }
  }

  void CheckSound(const ResourceFile& file, const std::string& subject) {
    std::string error;
    if (!library) {
      // Opened on the first sound or music file only. If it cannot open, that file carries the
      // single problem, and every later sound file is skipped.
      library = std::make_unique<Platform::MixerSoundLibrary>();
      soundReady = library->Open(error) == Platform::OpenResult::Ready;
      if (!soundReady) Problem(ProblemKind::BROKEN, subject, "no sound output to decode with: " + error);
    }
    if (!soundReady) return;
    const Platform::SoundId sound = library->Load(file.fullPath, error);
    if (sound == Platform::NO_SOUND) {
      Problem(ProblemKind::BROKEN, subject, "does not decode: " + error);
    } else {
      // Each sound is released as soon as it loads; the check only needs to know that it decodes.
      library->Release(sound);
    }
  }

  bool AnySheetHasFrame(const std::string& frame) {
    // Asks every sheet name under SpriteSheets in name order, reading any sheet not cached yet.
    // Calling operator[] on byFolder adds an empty SpriteSheets entry when the tree has none.
    for (const auto& [name, sheetFiles] : byFolder["SpriteSheets"]) {
      const SpriteSheet* sheet = Sheet(name);
      if (sheet != nullptr && SheetHasFrame(*sheet, frame)) return true;
    }
    return false;
  }

  // The sheet read once; null without a description file. Problems its reader tells are reported
  // against `subject` when given (the sheet's own check).
  const SpriteSheet* Sheet(const std::string& name, const std::string* subject = nullptr) {
    auto cached = sheets.find(name);
    // A name with no xml file is not cached, so it returns null and searches again each time. When
    // several subfolders hold the name, only the first file in path order is read.
    if (cached == sheets.end()) {
      const std::vector<ResourceFile> found = Find("SpriteSheets", name, "xml");
      if (found.empty()) return nullptr;
      ReadResult<SpriteSheet> read = LoadSpriteSheetFile(found.front().fullPath, name, "");
      // The problem lines are kept apart from the sheet, so any later call that gives a subject
      // can report them. Only CheckSheet gives one.
      sheetLines[name] = ProblemLines(read.problems);
      cached = sheets.emplace(name, std::move(read.value)).first;
    }
    if (subject != nullptr) {
      for (const std::string& line : sheetLines[name]) Problem(ProblemKind::BROKEN, *subject, line);
    }
    return &cached->second;
  }

  const std::vector<AnimationSetDesc>* Animations(const std::string& name, const std::string* subject = nullptr) {
    auto cached = animations.find(name);
    if (cached == animations.end()) {
      const std::vector<ResourceFile> found = Find("Animations", name, "xml");
      if (found.empty()) return nullptr;
      ReadResult<std::optional<std::vector<AnimationSetDesc>>> read =
          ReadAnimationDescription(found.front().fullPath);
      // A file there but not read has said so.
      if (!read.value && read.problems.empty()) animationLines[name].push_back("no root element");
      for (const std::string& line : ProblemLines(read.problems)) animationLines[name].push_back(line);
      // A file that cannot be read is cached as an empty list rather than null. Its objects then
      // learn that their start animation is not in the file.
      cached = animations.emplace(name, read.value.value_or(std::vector<AnimationSetDesc>())).first;
    }
    if (subject != nullptr) {
      for (const std::string& line : animationLines[name]) Problem(ProblemKind::BROKEN, *subject, line);
    }
    return &cached->second;
  }

  // Whether the tree holds the required name; the files it names go into namedFiles.
  bool HoldsName(const std::string& kind, const std::string& name, std::vector<std::string>& namedFiles) {
    // Sprite, Animation and Element names read "head:tail". For example, "SS_Hud:Heart" asks sheet
    // SS_Hud for the frame Heart. Other kinds use the whole name.
    const std::size_t colon = name.find(':');
    const std::string head = colon == std::string::npos ? name : name.substr(0, colon);
    const std::string tail = colon == std::string::npos ? "" : name.substr(colon + 1);
    auto seedAll = [&](const std::vector<ResourceFile>& found) {
      for (const ResourceFile& file : found) namedFiles.push_back(RelativePath(file));
      return !found.empty();
    };
    if (kind == "Level" || kind == "Final") return seedAll(Find("Levels", name, "level"));
    // The bitwise | runs both lookups, so object and prefab files of the name are both added to
    // namedFiles.
    if (kind == "Object") return seedAll(Find("Objects", name, "object")) | seedAll(Find("Prefabs", name, "prefab"));
    if (kind == "Cutscene") return seedAll(Find("Cutscenes", name, "xml"));
    if (kind == "Sheet") return seedAll(Find("SpriteSheets", name, "xml"));
    if (kind == "Texture") return seedAll(Find("Textures", name, "png"));
    if (kind == "Image") {
      std::vector<ResourceFile> found = Find("Textures", name, "png");
      // Only pictures directly in /Textures/Images/ count, not those in its subfolders.
      std::erase_if(found, [](const ResourceFile& file) { return file.folder != "/Textures/Images/"; });
      return seedAll(found);
    }
    if (kind == "Sound") return seedAll(Find("Sounds", name, "ogg"));
    if (kind == "Description") return seedAll(Find("DescriptionText", name, "txt"));
    if (kind == "Shader") return seedAll(Find("Shaders", name));
    if (kind == "Music" || kind == "Font") {
      const std::string folder = kind == "Music" ? "Music" : "Fonts";
      // Music and font names carry their extension, which is split off before the lookup.
      std::vector<ResourceFile> found = Find(folder, StripFileExtension(name, false), GetFileExtension(name));
      return seedAll(found);
    }
    if (kind == "Kept" || kind == "Spare") {
      for (const ResourceFile& file : files) {
        // Kept and Spare names are whole paths relative to the root, for example
        // "Textures/Items/Key.png".
        if (RelativePath(file) == name) return seedAll({file});
      }
      return false;
    }
    if (kind == "Sprite") {
      const SpriteSheet* sheet = Sheet(head);
      // The sheet file is named even when the frame is absent, so it is not also reported unused.
      seedAll(Find("SpriteSheets", head, "xml"));
      return sheet != nullptr && SheetHasFrame(*sheet, tail);
    }
    if (kind == "Animation") {
      const std::vector<AnimationSetDesc>* sets = Animations(head);
      seedAll(Find("Animations", head, "xml"));
      if (sets == nullptr) return false;
      for (const AnimationSetDesc& set : *sets) {
        if (set.animSetName == tail) return true;
        for (const AnimationDesc& animation : set.animDataVec) {
          if (animation.animName == tail) return true;
        }
      }
      return false;
    }
    if (kind == "Element") {
      auto layout = layouts.find(head);
      seedAll(Find("UI", head, "xml"));
      if (layout == layouts.end()) return false;
      const std::vector<UIElementDesc>* within = &layout->second.elements;
      const UIElementDesc* element = nullptr;
      std::size_t start = 0;
      // Walks the path one element at a time, each inside the one before. For "Panel/Heart": the
      // first slash is at 5, so "Panel" is found, then "Heart" among its children, and the loop
      // ends once start is past the end.
      while (start <= tail.size()) {
        const std::size_t slash = std::min(tail.find('/', start), tail.size());
        element = FindElement(*within, tail.substr(start, slash - start));
        if (element == nullptr) return false;
        within = &element->children;
        start = slash + 1;
      }
      return true;
    }
    // An unknown kind is reported once and counted as held, so it is not also reported missing.
    Problem(ProblemKind::BROKEN, kind + " " + name, "a name of an unknown kind in the list");
    return true;
  }

  // Until an owed object lands, the files named for it (its picture, sheet and animations) are
  // counted as its own rather than as unused.
  void SeedOwedObjectFiles(const std::string& type) {
    for (const ResourceFile& file : files) {
      if (TopFolder(file) == "Levels") continue;
      // For a type "Ghost", any file outside Levels named Ghost, SS_Ghost or Anim_Ghost becomes a
      // seed.
      if (file.name == type || file.name == "SS_" + type || file.name == "Anim_" + type) seeds.push_back(RelativePath(file));
    }
  }

  void CheckRequiredNames() {
    for (const std::string& entry : names.required) {
      // The kind runs up to the first space, and the rest, spaces included, is the name. An entry
      // without a space has an empty name.
      const std::size_t space = entry.find(' ');
      const std::string kind = entry.substr(0, space);
      const std::string name = space == std::string::npos ? "" : entry.substr(space + 1);
      std::vector<std::string> found;
      const bool held = HoldsName(kind, name, found);
      // Every required level leads into the game; finals only have to exist.
      for (const std::string& file : found) {
        if (kind != "Final") seeds.push_back(file);
      }
      if (held) {
        // A name that is both held and expected missing is listed so that the expected-missing
        // list can be shortened.
        if (expected.count(entry) != 0) report.nowPresent.push_back(entry);
      } else if (expected.count(entry) != 0) {
        report.expectedMissing.push_back(entry);
        // A missing object's own files are seeded as well, so they are not reported unused while
        // the object is still missing.
        if (kind == "Object") SeedOwedObjectFiles(name);
      } else {
        Missing(entry, "required by the game's code and not in the tree");
      }
    }
    for (const std::string& entry : names.expectedMissing) {
      // Each expected-missing entry must also be a required name, letter for letter.
      if (std::find(names.required.begin(), names.required.end(), entry) == names.required.end()) {
        Problem(ProblemKind::BROKEN, entry, "on the expected-missing list but not a required name");
      }
    }
  }

  // From the required names and the levels they reach, every file a read file names; what is
  // never reached is unused (a level: unreachable).
  void FollowReferences() {
    std::map<std::string, std::vector<std::string>> byWord;
    for (const ResourceFile& file : files) {
      // Several files may share a word, and a word that names them reaches all of them.
      byWord[file.name].push_back(RelativePath(file));
      if (TopFolder(file) == "Levels") continue;
      // A file is also named with its extension ("GUI.png").
      byWord[file.name + "." + file.extension].push_back(RelativePath(file));
    }
    std::set<std::string> reached;
    // Seeds may repeat; the reached set skips any path already visited.
    std::deque<std::string> pending(seeds.begin(), seeds.end());
    while (!pending.empty()) {
      const std::string current = pending.front();
      pending.pop_front();
      if (!reached.insert(current).second) continue;
      // Every reached file has a words entry, because CheckFile created one for each listed file.
      for (const std::string& word : references[current]) {
        auto named = byWord.find(word);
        if (named == byWord.end()) continue;
        for (const std::string& file : named->second) {
          // Only levels and the menus' layouts and cutscenes lead to levels: a picture named like
          // a level does not make it reachable.
          if (file.starts_with("Levels/") && !LeadsToLevels(current)) continue;
          if (reached.count(file) == 0) pending.push_back(file);
        }
      }
    }
    // Every file not reached is reported. Levels are reported as UNREACHABLE, and all others as
    // UNUSED. A texture named only by an unreached object is UNUSED.
    for (const ResourceFile& file : files) {
      const std::string path = RelativePath(file);
      if (reached.count(path) != 0) continue;
      if (TopFolder(file) == "Levels") {
        Problem(ProblemKind::UNREACHABLE, path, "no level, menu or required name leads to it");
      } else {
        Problem(ProblemKind::UNUSED, path, "no required name or reachable content uses it");
      }
    }
  }

  static bool LeadsToLevels(const std::string& path) {
    // Only level files, layout files and cutscene files can make a level reachable.
    return path.starts_with("Levels/") || path.starts_with("UI/") || path.starts_with("Cutscenes/");
  }

  static std::string RelativePath(const ResourceFile& file) {
    // Drops the folder's leading slash: folder "/Textures/Items/", name "Key" and extension "png"
    // give "Textures/Items/Key.png".
    return file.folder.substr(1) + file.name + "." + file.extension;
  }

  const ContentNameLists& names;
  ContentReport& report;
  const std::set<std::string> expected;
  struct CutsceneTarget {
    std::string subject;
    std::string object;
    std::string element;
  };
  // The Target and Element attributes of every cutscene step, with the cutscene they came from,
  // held for checking once all files are read.
  std::vector<CutsceneTarget> cutsceneTargets;
  // Every object name a file or a level gives, with the layout of its interface (empty: none).
  std::map<std::string, std::string> objectLayouts;
  std::vector<ResourceFile> files;
  // Top folder, then file name without extension, to the files of that name, sorted by path.
  std::map<std::string, std::map<std::string, std::vector<ResourceFile>>> byFolder;
  // For each file's relative path, the words its content names, which the reference walk follows.
  std::map<std::string, std::set<std::string>> references;
  // Relative paths the reference walk starts from: required names other than finals, and the files
  // of objects still owed.
  std::vector<std::string> seeds;
  std::map<std::string, SpriteSheet> sheets;
  // Each sheet's problem lines, kept so that they can be reported against the sheet's own file.
  std::map<std::string, std::vector<std::string>> sheetLines;
  std::map<std::string, std::vector<AnimationSetDesc>> animations;
  std::map<std::string, std::vector<std::string>> animationLines;
  // Layouts by file name, including empty descriptions for layouts that could not be read.
  std::map<std::string, UILayoutDesc> layouts;
  std::unique_ptr<Platform::MixerSoundLibrary> library;
  // False once the sound library has failed to open; later sound files are then skipped.
  bool soundReady = false;
};

const char* KindText(ProblemKind kind) {
  switch (kind) {
    case ProblemKind::MISSING: return "MISSING";
    case ProblemKind::BROKEN: return "BROKEN";
    case ProblemKind::UNUSED: return "UNUSED";
    case ProblemKind::UNREACHABLE: return "UNREACHABLE";
  }
  // Reached only for a value outside the four kinds.
  return "PROBLEM";
}

}  // namespace

ContentReport CheckContentTree(const std::string& rootPath, const ContentNameLists& names) {
  ContentReport report;
  // Without the folder, the report holds this one problem and no file is counted.
  if (!fs::is_directory(rootPath)) {
    report.problems.push_back({ProblemKind::MISSING, rootPath, "the resource folder does not exist"});
    return report;
  }
  TreeChecker checker(names, report);
  checker.Run(rootPath);
  return report;
}

void PrintContentReport(const ContentReport& report, std::ostream& out) {
  for (const ContentProblem& problem : report.problems) {
    // Each problem becomes one line, such as "MISSING: Levels/Prison2.level: no start cutscene
    // Intro".
    out << KindText(problem.kind) << ": " << problem.subject << ": " << problem.detail << '\n';
  }
  for (const std::string& name : report.expectedMissing) out << "expected missing: " << name << '\n';
  for (const std::string& name : report.nowPresent) {
    out << "now present (drop it from the expected-missing list): " << name << '\n';
  }
  // The summary counts every problem, and every name still on the expected-missing list that is
  // not in the tree.
  out << report.filesRead << " files read, " << report.problems.size() << " problems, "
      << report.expectedMissing.size() << " names still expected\n";
}

}  // namespace ContentCheck

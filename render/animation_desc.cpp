/*
 * Reads an XML animation description into animation sets, each with a name, a render target and
 * its animations. ReadSets loads the file under MAX_ANIMATION_FILE_BYTES, takes each child of the
 * first element as a set, and gives each entry of a set's "animDataVec" to ReadAnimationEntry.
 * ReadAnimationDescription runs that read under Diagnostics::Gathered, so that the lines printed
 * during it come back with the result as problems.
 */
#include "render/animation_desc.h"

#include <tinyxml2.h>

#include <cstring>
#include <utility>

#include "core/diagnostics.h"
#include "core/xml_file.h"
#include "render/content_reading.h"
#include "render/file_limits.h"

// activeTriggers is not a parameter; it keeps "ALL" until the caller sets it.
AnimationDesc::AnimationDesc(std::string name, int32_t type, std::string frameName,
                             std::string descFile, float time)
    : animName(std::move(name)),
      animFrameName(std::move(frameName)),
      animDescFile(std::move(descFile)),
      animType(type),
      animTime(time) {}

namespace {

AnimationDesc ReadAnimationEntry(const tinyxml2::XMLElement& entry, const std::string& path) {
  std::string animName;
  std::string animFrameName;
  std::string animDescFile;
  std::string activeTriggers;
  // Stays 0, the "LOOP" kind, when the entry has no animType or names none of the three kinds.
  int32_t animType = 0;
  float animTime = 0.0f;
  for (const tinyxml2::XMLElement* field = entry.FirstChildElement(); field != nullptr;
       field = field->NextSiblingElement()) {
    const char* name = field->Name();
    if (std::strcmp(name, "animName") == 0) {
      animName = ElementTextOrEmpty(*field);
    } else if (std::strcmp(name, "animType") == 0) {
      const std::string type = ElementTextOrEmpty(*field);
      if (type == "LOOP") animType = 0;
      if (type == "CLAMP") animType = 1;
      if (type == "RESET") animType = 2;
    } else if (std::strcmp(name, "animFrameName") == 0) {
      animFrameName = ElementTextOrEmpty(*field);
    } else if (std::strcmp(name, "animTime") == 0) {
      // An empty animTime element leaves the time at 0.
      const char* text = ElementText(*field);
      if (text != nullptr) ReadNumber(text, animTime, path, "animTime");
    } else if (std::strcmp(name, "activeTriggers") == 0) {
      activeTriggers = ElementTextOrEmpty(*field);
    } else if (std::strcmp(name, "animDescFile") == 0) {
      animDescFile = ElementTextOrEmpty(*field);
    }
  }
  // Fields repeated in one entry keep their last value, since each match overwrites the one
  // before.
  AnimationDesc desc(animName, animType, animFrameName, animDescFile, animTime);
  desc.activeTriggers = activeTriggers;
  return desc;
}

std::optional<std::vector<AnimationSetDesc>> ReadSets(const std::string& path) {
  tinyxml2::XMLDocument document;
  std::string error;
  if (!ReadXmlFile(document, path, MAX_ANIMATION_FILE_BYTES, error)) {
    // An empty error is a missing file, which returns no list without a line.
    if (!error.empty()) {
      Diagnostics::Error("Animation file") << "ERROR: Animation file " << path << ": " << error
                                           << "; no animation set is read from it";
    }
    return std::nullopt;
  }
  // The first element, so that a declaration or a comment before it does not hide the sets.
  const tinyxml2::XMLElement* root = document.FirstChildElement();
  if (root == nullptr) {
    // An empty file returns no list silently; only a parse fault before the first element is
    // reported.
    if (IsMalformed(document)) {
      Diagnostics::Error("Animation file") << "ERROR: Animation file " << path << ": " << MalformedAt(document)
                                           << ", with no element before that; no animation set is read from it";
    }
    return std::nullopt;
  }

  std::vector<AnimationSetDesc> sets;

  // A set without its own name or render target carries those of the set before it.
  std::string animSetName;
  std::string renderTarget;
  for (const tinyxml2::XMLElement* set = root->FirstChildElement(); set != nullptr;
       set = set->NextSiblingElement()) {
    // Entries are collected per set and are not carried over, unlike the name and target.
    std::vector<AnimationDesc> entries;
    for (const tinyxml2::XMLElement* child = set->FirstChildElement(); child != nullptr;
         child = child->NextSiblingElement()) {
      const char* name = child->Name();
      if (std::strcmp(name, "animSetName") == 0) {
        animSetName = ElementTextOrEmpty(*child);
      } else if (std::strcmp(name, "renderTarget") == 0) {
        renderTarget = ElementTextOrEmpty(*child);
      } else if (std::strcmp(name, "animDataVec") == 0) {
        for (const tinyxml2::XMLElement* entry = child->FirstChildElement(); entry != nullptr;
             entry = entry->NextSiblingElement()) {
          entries.push_back(ReadAnimationEntry(*entry, path));
        }
      }
    }
    // A set is kept even with no entries. After a set named "hud" with target "UI", a next set
    // with only animDataVec is also "hud" on "UI".
    sets.push_back(AnimationSetDesc{animSetName, renderTarget, std::move(entries)});
  }
  // Read as far as it parses: every set, when only what follows them is at fault.
  if (IsMalformed(document)) {
    Diagnostics::Error("Animation file") << "ERROR: Animation file " << path << ": "
                                         << ReadUpToTheFault(document, sets.size(), "animation set", "animation sets");
  }
  return sets;
}

}  // namespace

ReadResult<std::optional<std::vector<AnimationSetDesc>>> ReadAnimationDescription(const std::string& path) {
  // The lambda captures path by reference, which holds because Gathered runs it before returning.
  return Diagnostics::Gathered([&] { return ReadSets(path); });
}

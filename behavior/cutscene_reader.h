#pragma once

#include <memory>
#include <string>

#include "behavior/cutscene.h"
#include "behavior/tree_node.h"
#include "core/diagnostics.h"

namespace tinyxml2 {
class XMLElement;
}

namespace GameManagers {

// The cutscene of the file <name>.xml in the resource folder "Cutscenes", with the lines reading
// it told. Never fails: a file that is missing, too large or not well-formed gives one line and a
// cutscene without steps.
ReadResult<std::unique_ptr<Cutscene>> LoadCutscene(const std::string& name);

// What reading one file has used up so far.
struct CutsceneReading {
  // The file, for messages.
  std::string path;
  // Step elements read.
  int steps = 0;
  // Of the element being read; top-level steps are at 1.
  int depth = 1;
  bool reportedTooMany = false;
  bool reportedTooDeep = false;
};

// Reads one step element and appends what it builds to the parent: nothing, one node, or the
// four actions of "FadeScreen". Composites ("Parallel", "Sequence") read their child elements
// as their own steps; actions come from the action table. A type of no action, or one whose
// action is not in the table, builds nothing.
void ReadCutsceneNode(L_BehaviorTree::TreeComposite_Base& parent, const tinyxml2::XMLElement& element,
                      CutsceneReading& reading);

// A decimal number as "%f" reads it (leading blanks, sign, fraction, exponent; text after it
// ignored); 0 when the attribute is absent, unreadable or not finite.
float ReadFloatAttribute(const tinyxml2::XMLElement& element, const char* name);
// An integer (true when not 0), else exactly "true" or "false"; false when absent or unreadable.
bool ReadBoolAttribute(const tinyxml2::XMLElement& element, const char* name);

}  // namespace GameManagers

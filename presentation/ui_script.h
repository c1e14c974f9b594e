#pragma once

#include <string>
#include <vector>

#include "presentation/ui_types.h"

namespace ComponentManagers {

// The interface's script: steps separated by "|", each Name(Target):a0,a1,... with the target and
// the arguments optional. Nothing is trimmed and nothing is quoted.

// The steps in order; an empty text gives none. A step with no "(" has no target; one whose ")" is
// missing takes the rest of the step as its target. Texts of more than MAX_UI_SCRIPT_STEPS steps
// are cut there, with a line.
std::vector<UIFunction> ParseUIScript(const std::string& text);

// The command name (the call up to its first ":") and the arguments after it, split at ",":
// "a,,b" gives three arguments, a trailing "," none more.
void SplitUIFunctionCall(const std::string& call, std::string& name, std::vector<std::string>& arguments);

}  // namespace ComponentManagers

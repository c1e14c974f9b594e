/*
 * Splits an interface's script text into steps, and a step's call into its command name and
 * arguments. ParseUIScript gives each step as a target plus a call of the form Name:arguments.
 * SplitUIFunctionCall then takes that call apart when the step runs.
 */
#include "presentation/ui_script.h"

#include "core/diagnostics.h"
#include "presentation/ui_limits.h"

namespace ComponentManagers {

std::vector<UIFunction> ParseUIScript(const std::string& text) {
  std::vector<UIFunction> steps;
  std::string::size_type start = 0;
  while (start < text.size()) {
    if (static_cast<int>(steps.size()) == MAX_UI_SCRIPT_STEPS) {
      Diagnostics::Error("UI script") << "UI script: more than " << MAX_UI_SCRIPT_STEPS << " steps in \""
                                      << text.substr(0, 40) << "...\"; the rest is left out";
      break;
    }
    const std::string::size_type bar = text.find('|', start);
    const std::string step = text.substr(start, bar == std::string::npos ? std::string::npos : bar - start);
    std::string name;
    std::string target;
    const std::string::size_type open = step.find('(');
    if (open == std::string::npos) {
      // With no "(", the name stops at the first ":", or takes the whole step when there is no
      // ":".
      name = step.substr(0, step.find(':'));
    } else {
      name = step.substr(0, open);
      const std::string::size_type close = step.find(')', open + 1);
      // For example, "Show(Panel):x" gives the name "Show" and the target "Panel". With the ")"
      // missing, as in "Show(Panel:x", the target is "Panel:x" and the arguments are still "x".
      target = step.substr(open + 1, close == std::string::npos ? std::string::npos : close - open - 1);
    }
    const std::string::size_type colon = step.find(':');
    const std::string arguments = colon == std::string::npos ? std::string() : step.substr(colon + 1);
    // The call is rebuilt so that every step carries a ":", even without arguments: "Hide" becomes
    // "Hide:", which SplitUIFunctionCall splits into no arguments.
    steps.push_back({target, name + ":" + arguments});
    // A trailing "|" leaves start at the end of the text, so "A|" gives a single step.
    if (bar == std::string::npos) break;
    start = bar + 1;
  }
  return steps;
}

void SplitUIFunctionCall(const std::string& call, std::string& name, std::vector<std::string>& arguments) {
  arguments.clear();
  const std::string::size_type colon = call.find(':');
  name = call.substr(0, colon);
  if (colon == std::string::npos) return;
  std::string::size_type start = colon + 1;
  // For example, "N:x,5" gives the name "N" and the arguments "x" and "5", while "N:" gives none
  // because start already equals the size.
  while (start < call.size()) {
    const std::string::size_type comma = call.find(',', start);
    if (comma == std::string::npos) {
      arguments.push_back(call.substr(start));
      break;
    }
    arguments.push_back(call.substr(start, comma - start));
    start = comma + 1;
  }
}

}  // namespace ComponentManagers

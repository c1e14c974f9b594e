// The interpreter of the interface script: the fourteen commands and the run over a list of steps.

#include <string>
#include <vector>

#include "components/game_object.h"
#include "core/diagnostics.h"
#include "presentation/audio.h"
#include "core/resource_manager.h"
#include "core/text_utils.h"
#include "presentation/ui_elem.h"
#include "presentation/ui_manager.h"
#include "presentation/ui_script.h"
#include "presentation/user_interface.h"

namespace ComponentManagers {

namespace {

using EngineManagers::ComponentHandle;

// Failed marks a step skipped for a missing or malformed argument. A missing target, an absent
// hook or a missing audio component still count as Done.
enum class StepResult { Done, Failed };

// What one step works with.
struct Step {
  // These refer to RunFunctions' buffers, which the next step overwrites, so a Step is good only
  // for the call it is made for.
  const std::string& command;
  const std::vector<std::string>& arguments;
  // The element that runs the list, and the one the step acts on (null when its target was not
  // found).
  UI_Elem& runner;
  UI_Elem* target;
  UIHooks& hooks;

  bool Has(std::size_t index) const { return index < arguments.size(); }
  const std::string& Argument(std::size_t index) const { return arguments[index]; }

  // A needed argument that is absent fails the step.
  bool Require(std::size_t index, const char* what) const {
    if (Has(index)) return true;
    Diagnostics::EventError("UI script") << "UI script: " << command << " needs " << what << "; the step is skipped";
    return false;
  }
  // The argument as a number, or the default when it is absent; false (with a line) when it is
  // present but not a number.
  bool Number(std::size_t index, float defaultValue, float& value) const {
    if (!Has(index)) {
      value = defaultValue;
      return true;
    }
    if (TryFromString(Argument(index), value)) return true;
    Diagnostics::EventError("UI script") << "UI script: " << command << ": \"" << Argument(index)
                                         << "\" is not a number; the step is skipped";
    return false;
  }
  // A present argument goes through StringToBool; an absent one takes the default. So
  // StopAnimation with no argument passes false.
  bool Flag(std::size_t index, bool defaultValue) const { return Has(index) ? StringToBool(Argument(index)) : defaultValue; }
};

StepResult GoTo(Step& s) {
  // Without the goToStage hook the step does nothing and still succeeds.
  if (!s.hooks.goToStage) return StepResult::Done;
  const std::string currentLevel = s.hooks.currentLevelName ? s.hooks.currentLevelName() : std::string();
  if (!s.Has(0) || s.Argument(0).empty()) {
    // The current level is loaded again.
    s.hooks.goToStage(currentLevel);
  } else if (s.Argument(0) == "_NEXTSTAGE_") {
    // The next level is asked for only when a current level is known and the hook exists. For
    // example, _NEXTSTAGE_ with no current level, or with an empty answer, goes to
    // Stage_StageSelect.
    const std::string next = currentLevel.empty() || !s.hooks.nextLevelName ? std::string() : s.hooks.nextLevelName();
    s.hooks.goToStage(next.empty() ? "Stage_StageSelect" : next);
  } else {
    s.hooks.goToStage(s.Argument(0));
  }
  return StepResult::Done;
}

StepResult SetAlpha(Step& s) {
  float alpha = 1.0f;
  // An absent or non-numeric alpha fails the step before the colour is touched. The other three
  // channels keep their values, and the last argument passed to SetColour is false.
  if (!s.Require(0, "an alpha value") || !s.Number(0, 1.0f, alpha)) return StepResult::Failed;
  if (s.target != nullptr) {
    const auto& c = s.target->colour;
    s.target->SetColour(c[0], c[1], c[2], alpha, false);
  }
  return StepResult::Done;
}

void ChangeTargetImage(Step& s) {
  if (s.target == nullptr) return;
  // ChangeImage's first argument is true exactly when the name is not a frame in the sheet of the
  // interface that owns the runner, whatever interface the target belongs to.
  const bool inSheet = s.runner.owner != nullptr && s.runner.owner->sheet.frames.count(s.Argument(0)) != 0;
  s.target->ChangeImage(!inSheet, s.Argument(0), -1.0f, -1.0f, -1.0f, -1.0f);
}

StepResult ChangeImage(Step& s) {
  if (!s.Require(0, "an image name")) return StepResult::Failed;
  ChangeTargetImage(s);
  return StepResult::Done;
}

StepResult AutoChangeImage(Step& s) {
  if (!s.Require(0, "an image name")) return StepResult::Failed;
  // Whether the image changes depends on the runner's autoImages, not the target's; the step
  // succeeds either way.
  if (s.runner.autoImages) ChangeTargetImage(s);
  return StepResult::Done;
}

StepResult Show(Step& s) {
  if (s.target != nullptr) s.target->Show(true);
  return StepResult::Done;
}

StepResult Hide(Step& s) {
  if (s.target != nullptr) s.target->Hide(true);
  return StepResult::Done;
}

StepResult Toggle(Step& s) {
  if (s.target != nullptr) s.target->ToggleVisible(true);
  return StepResult::Done;
}

StepResult SetAutoImageChange(Step& s) {
  if (!s.Require(0, "true or false")) return StepResult::Failed;
  // The flag is set on the target. From then on it governs the AutoChangeImage steps that the
  // target itself runs.
  if (s.target != nullptr) s.target->autoImages = s.Flag(0, false);
  return StepResult::Done;
}

StepResult PlaySound(Step& s) {
  float volume = 1.0f;
  if (!s.Require(0, "a sound name") || !s.Number(1, 1.0f, volume)) return StepResult::Failed;
  // The sound plays from the audio component of the game object owning the runner's interface,
  // whatever the step's target.
  EngineManagers::GameObject* object = s.runner.owner == nullptr ? nullptr : s.runner.owner->owner;
  Audio_C* audio = object == nullptr ? nullptr : object->GetComponent<Audio_C>();
  if (audio == nullptr) {
    Diagnostics::EventError("UI script") << "Cannot play sound due to not having an audio component!";
    return StepResult::Done;
  }
  const auto& resources = EngineManagers::ResourceManager::Instance();
  // Extensions are tried in this order, and the first one found plays. With both x.ogg and x.wav
  // in Sounds, the ogg plays. When none is found, nothing plays and the step still succeeds.
  for (const char* extension : {"ogg", "wav", "mp3"}) {
    const ResourceFile file = resources.FindFile(s.Argument(0), extension, "Sounds");
    if (file.id == 0) continue;
    audio->PlayAtVolume(ResourceFileFullPath(file), volume, false);
    break;
  }
  return StepResult::Done;
}

StepResult PlayAnimation(Step& s) {
  float frameTime = 0.1f;
  // The frame time defaults to 0.1 and the third argument to true. A non-numeric frame time fails
  // the step.
  if (!s.Require(0, "an image name") || !s.Number(1, 0.1f, frameTime)) return StepResult::Failed;
  if (s.target != nullptr) s.target->PlayAnimation(s.Argument(0), frameTime, s.Flag(2, true));
  return StepResult::Done;
}

StepResult StopAnimation(Step& s) {
  if (s.target != nullptr) s.target->StopAnimation(s.Flag(0, false));
  return StepResult::Done;
}

StepResult PlayCutscene(Step& s) {
  if (!s.Require(0, "a cutscene name")) return StepResult::Failed;
  // One flag is passed for both of the hook's boolean parameters.
  const bool flag = s.Flag(1, false);
  if (s.hooks.playCutscene) s.hooks.playCutscene(s.Argument(0), flag, flag);
  return StepResult::Done;
}

// Only the cutscene first in the queue, and only when it has that name.
bool IsPlaying(const Step& s, const std::string& cutscene) {
  // An empty name never matches, even when the hook reports an empty name.
  return s.hooks.playingCutsceneName && s.hooks.playingCutsceneName() == cutscene && !cutscene.empty();
}

StepResult StopCutscene(Step& s) {
  if (!s.Require(0, "a cutscene name")) return StepResult::Failed;
  // Stopping and advancing act only when the named cutscene is the playing one, so a stale name
  // does nothing.
  if (IsPlaying(s, s.Argument(0)) && s.hooks.finishPlayingCutscene) s.hooks.finishPlayingCutscene();
  return StepResult::Done;
}

StepResult AdvanceCutscene(Step& s) {
  if (!s.Require(0, "a cutscene name")) return StepResult::Failed;
  if (IsPlaying(s, s.Argument(0)) && s.hooks.advancePlayingCutscene) s.hooks.advancePlayingCutscene();
  return StepResult::Done;
}

struct Command {
  const char* name;
  StepResult (*run)(Step& step);
};

// Looked up by exact name, in this order.
constexpr Command COMMANDS[] = {
    {"GoTo", GoTo},
    {"SetAlpha", SetAlpha},
    {"ChangeImage", ChangeImage},
    {"AutoChangeImage", AutoChangeImage},
    {"Show", Show},
    {"Hide", Hide},
    {"Toggle", Toggle},
    {"SetAutoImageChange", SetAutoImageChange},
    {"PlaySound", PlaySound},
    {"PlayAnimation", PlayAnimation},
    {"StopAnimation", StopAnimation},
    {"PlayCutscene", PlayCutscene},
    {"StopCutscene", StopCutscene},
    {"AdvanceCutscene", AdvanceCutscene},
};

// A linear search over the fourteen entries. Names are case-sensitive, so "show" is an unknown
// command.
const Command* FindCommand(const std::string& name) {
  for (const Command& command : COMMANDS) {
    if (name == command.name) return &command;
  }
  return nullptr;
}

}  // namespace

// What a run meets (a target not found, a step skipped) is told each time the script runs: the
// elements it names may be there at one run and not at another.
bool UI_Elem::RunFunctions(const std::vector<UIFunction>& steps) {
  // The command and argument buffers are reused across steps, which keeps the strings' storage
  // from one step to the next.
  UIManager& manager = UIManager::Get();
  bool allDone = true;
  std::string command;
  std::vector<std::string> arguments;
  for (const UIFunction& function : steps) {
    UI_Elem* target = this;
    // A target that is named but cannot be found is reported and leaves target null. The step
    // still runs, and commands that act on the target then skip that effect.
    if (!function.target.empty()) {
      // Targets are looked up by name below the owning interface's root; an element with no
      // interface finds none.
      const ComponentHandle found = owner == nullptr ? ComponentHandle{} : owner->GetElement(function.target);
      target = manager.Element(found);
      if (target == nullptr) Diagnostics::EventError("UI script") << "ERROR: COULDN'T FIND TARGET " << function.target;
    }
    SplitUIFunctionCall(function.call, command, arguments);
    const Command* entry = FindCommand(command);
    // An unknown command ends the run at once with false, and later steps do not run. Earlier
    // steps have already taken effect.
    if (entry == nullptr) return false;
    Step step{command, arguments, *this, target, manager.hooks};
    // A failed step is remembered, but the following steps still run.
    if (entry->run(step) == StepResult::Failed) allDone = false;
  }
  return allDone;
}

bool UI_Elem::RunScript(const std::string& script) {
  const std::vector<UIFunction> steps = ParseUIScript(script);
  // An empty script runs nothing and reports false.
  if (steps.empty()) return false;
  return RunFunctions(steps);
}

}  // namespace ComponentManagers

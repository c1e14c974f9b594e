#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/diagnostics.h"

// One animation of an animation description.
struct AnimationDesc {
  AnimationDesc(std::string name, int32_t type, std::string frameName, std::string descFile,
                float time);

  std::string animName;
  std::string animFrameName;
  std::string animDescFile;
  int32_t animType = 0;  // 0 "LOOP", 1 "CLAMP", 2 "RESET"
  float animTime = 0.0f;
  std::string activeTriggers = "ALL";
};

// One animation set: its name, the render layer it drives and its animations in file order.
struct AnimationSetDesc {
  std::string animSetName;
  std::string renderTarget;
  std::vector<AnimationDesc> animDataVec;
};

// One set per child element of the file's first element, in file order; none (no list) when the
// file is missing or has no element, and none with one problem when it is there but not read (no
// regular file, past MAX_ANIMATION_FILE_BYTES). Numbers that are not numbers come back as problems.
ReadResult<std::optional<std::vector<AnimationSetDesc>>> ReadAnimationDescription(const std::string& path);

/*
 * Reads and writes each level's saved progress in the "Levels" attribute table, and computes a
 * level's score. GetScore(0) adds the survivor, time and base parts, each clamped to 0..MAX_SCORE.
 * SaveResults stores that total and the play seconds under the level name plus "_SCORE" and
 * "_TIME", keeping the better of the old and new values. Every reader goes through ReadSavedInt,
 * so a missing table, a missing key or an entry that is not a number all read as 0, which
 * IsLevelScored takes as never won.
 */
#include "game/level_scores.h"

#include <algorithm>
#include <cmath>
#include <iostream>

#include "actors/character.h"
#include "actors/unit.h"
#include "components/component_system_manager.h"
#include "components/game_object.h"
#include "core/global_attrib_manager.h"
#include "core/number_setting.h"
#include "core/text_utils.h"
#include "game/attribute_saving.h"
#include "game/level.h"
#include "game/level_limits.h"
#include "game/level_state.h"
#include "game/level_system_manager.h"

namespace GameManagers {

namespace {

// The one table name shared by the readers and by SaveResults; both sides must use the same table
// or saved results would never be read back.
const std::string LEVELS_TABLE = "Levels";

// A bonus rate of "Config"; 0 when the configuration lacks it or it is no number.
std::int32_t BonusRate(const char* key) {
  auto& attributes = EngineManagers::GlobalAttribManager::Instance();
  // Checked before reading, so a configuration without this key adds no bonus at all.
  if (!attributes.HasAttribute(key)) return 0;
  return EngineManagers::ReadNumberSetting<int>(key, 0);
}

// A score computed wide, within 0..MAX_SCORE; NaN gives 0.
std::int32_t ClampedScore(double score) {
  // Written as a negated greater-than so that NaN, which fails every comparison, also falls into
  // this branch and gives 0.
  if (!(score > 0.0)) return 0;
  // The min with MAX_SCORE comes before the cast, so a huge sum stays inside the int32 range;
  // fractions are truncated, e.g. 12.9 gives 12.
  return static_cast<std::int32_t>(std::min(score, static_cast<double>(MAX_SCORE)));
}

}  // namespace

std::int32_t ReadSavedInt(const std::string& key, bool* present) {
  // Cleared first, so every early return below leaves present false.
  if (present != nullptr) *present = false;
  const auto& tables = EngineManagers::GlobalAttribManager::Instance().GetTables();
  // Searches the table map directly, so only entries held in "Levels" count.
  const auto table = tables.find(LEVELS_TABLE);
  if (table == tables.end()) return 0;
  const auto entry = table->second.find(key);
  if (entry == table->second.end()) return 0;
  std::int32_t value = 0;
  // An entry that does not parse is printed and read as 0 with present left false, so callers
  // treat it like a missing entry.
  if (!TryFromString<int>(entry->second, value)) {
    std::cout << "Saved progress " << key << ": \"" << entry->second << "\" is not a number; 0 is used" << std::endl;
    return 0;
  }
  if (present != nullptr) *present = true;
  return value;
}

std::int32_t SavedScoreOf(const std::string& levelName) { return ReadSavedInt(levelName + "_SCORE"); }

std::int32_t SavedSecondsOf(const std::string& levelName) { return ReadSavedInt(levelName + "_TIME"); }

// A saved 0 is also the value ReadLevelFiles seeds, so a level won with a total of 0 still counts
// as unscored.
bool IsLevelScored(const std::string& levelName) { return SavedScoreOf(levelName) != 0; }

std::string GetRankLetter(const std::string& levelFileName, std::int32_t score) {
  const Level* level = LevelSystemManager::Instance().GetLevel(levelFileName);
  if (level == nullptr) return {};
  // The thresholds are tested upward: with RankB 500 and RankA 900, 499 gives C, 500 to 899 give
  // B, and 900 or more gives A.
  if (score < level->GetRankBScore()) return "C";
  if (score < level->GetRankAScore()) return "B";
  return "A";
}

std::int32_t Level::GetScore(std::int32_t kind) const {
  switch (kind) {
    case 0:
      // The three parts are added in int64, so no int32 overflow can happen before the final
      // clamp.
      return ClampedScore(static_cast<double>(std::int64_t{GetScore(3)} + GetScore(2) + GetScore(1)));
    case 1:
      return ClampedScore(baseScore);
    case 2: {
      // Example: a limit of 300 s, a play time of 240 s and TIME_BONUS 10 give 600; a play time at
      // or past the limit earns nothing.
      DateTime limit = DateTime::FromSeconds(timeLimitSeconds);
      DateTime play = DateTime::FromSeconds(playTime);
      if (!(play < limit)) return 0;
      return ClampedScore(static_cast<double>(BonusRate("TIME_BONUS")) * (limit.ToSeconds() - play.ToSeconds()));
    }
    case 3: {
      auto* characters =
          EngineManagers::ComponentSystemManager::Instance().GetComponentManager<ComponentManagers::CharacterManager>();
      // Without a character manager there is no survivor bonus.
      if (characters == nullptr) return 0;
      std::int64_t bonus = 0;
      for (int i = 0; i < characters->wrappers.Used(); ++i) {
        auto& wrapper = characters->wrappers.At(i);
        if (!wrapper.IsActive() || wrapper.owner == nullptr) continue;
        const auto* unit = wrapper.owner->GetComponent<ComponentManagers::Unit_C>();
        // Each active character whose owner has a Unit_C with health above 0 adds one
        // SURVIVOR_BONUS; three survivors at 50 give 150.
        if (unit != nullptr && unit->_health > 0.0f) bonus += BonusRate("SURVIVOR_BONUS");
      }
      return ClampedScore(static_cast<double>(bonus));
    }
    default:
      return 0;
  }
}

std::int32_t Level::GetSavedScore() const { return SavedScoreOf(levelName); }

DateTime Level::GetSavedTime() const { return DateTime::FromSeconds(static_cast<float>(SavedSecondsOf(levelName))); }

void Level::SaveResults(const std::string& nextLevel) {
  // Once the state leaves PLAYING, UpdateRunning stops adding play time, so the saved seconds end
  // at this win.
  state = LEVEL_WON;
  nextLevelName = nextLevel;
  const std::int32_t score = GetScore(0);
  // Truncated to whole seconds, e.g. 95.8 s is saved as 95.
  const auto seconds = static_cast<std::int32_t>(playTime);
  // A later, worse win keeps what the stage select shows as the best: the higher score and the
  // shorter time. A level never won takes both.
  bool hadTime = false;
  const std::int32_t oldScore = SavedScoreOf(levelName);
  // Read with present, so an absent or unreadable _TIME entry is never kept as a record.
  const std::int32_t oldSeconds = ReadSavedInt(levelName + "_TIME", &hadTime);
  const bool wonBefore = oldScore != 0;
  auto& attributes = EngineManagers::GlobalAttribManager::Instance();
  // Example: a saved 1200 and a new 900 keep 1200; a saved 0, meaning never won, is replaced by
  // 900.
  attributes.SetAttribute<int>(levelName + "_SCORE", wonBefore ? std::max(oldScore, score) : score, LEVELS_TABLE);
  // The old time is kept only when it is a real record, positive and strictly shorter: a saved 80
  // beats a new 95, while a saved 0 takes 95.
  const bool keepTime = wonBefore && hadTime && oldSeconds > 0 && oldSeconds < seconds;
  attributes.SetAttribute<int>(levelName + "_TIME", keepTime ? oldSeconds : seconds, LEVELS_TABLE);
  SaveAttributesIfAutoSave();
}

}  // namespace GameManagers

#pragma once

#include <string>
#include <utility>

#include "core/attribute_file.h"
#include "core/core_manager.h"

namespace EngineManagers {

// The program's global attributes: named tables ("Config", "Levels", "MEVK_MAP") of key to value
// text, read from and written to an XML attribute file. Two files are involved: the defaults
// shipped with the resources and the per-user copy under the Documents folder, which is read at
// start-up and written on save. Its core-manager operations do nothing.
class GlobalAttribManager : public ICoreManager {
 public:
  // Table name -> (key -> value text); names compare byte by byte.
  using Tables = AttributeTables;

  static GlobalAttribManager& Instance();

  int StartUp() override { return 0; }
  void Update() override {}
  int ShutDown() override { return 0; }

  // The value of key in table; a key asked in "Config" and missing there is searched in every
  // table. A key found nowhere prints a line and gives the empty text, 0 or false. Numbers
  // convert as FromString does: a text that does not begin with a number throws. The game reads
  // its number settings through ReadNumberSetting (core/number_setting.h), which never throws.
  template <typename T>
  T GetAttribute(const std::string& key, const std::string& table = "Config") const;
  // Makes the table and the key when missing.
  template <typename T>
  void SetAttribute(const std::string& key, T value, const std::string& table = "Config");
  // True when any table holds the key.
  bool HasAttribute(const std::string& key) const;

  // Replaces every table by the file's; false (tables untouched) when it cannot be read or parsed.
  bool LoadFile(const std::string& path);
  // Writes every table to the path through a temporary file in the same folder, so the old file
  // is either kept whole or replaced whole. False when anything failed.
  bool SaveFile(const std::string& path) const;
  // SaveFile to the per-user file. Without one (no Documents folder, or an unreadable file that
  // could not be kept) nothing is written, so neither the shipped defaults nor the unreadable
  // file are ever overwritten; answers false then, with a line that says why.
  bool Save() const;

  // Loads the per-user file; when that fails, loads the defaults and writes them there. An
  // unreadable file is first kept beside it as Config.xml.unreadable, or .unreadable.2, .3, ...
  // when that name is taken: a kept copy is never overwritten. When it cannot be kept, it is left
  // as it is and the run goes on with the defaults in memory, saving nothing.
  void InitUserConfig();
  // Sets this one entry back to the default file's value (empty when the defaults lack it).
  void ResetToDefault(const std::string& key, const std::string& table = "Config");
  // ResetToDefault for the player-facing settings. Neither saves nor applies them.
  void ResetSettings();
  // Forgets every saved level result. Does not save.
  void ClearLevels();

  void SetDefaultFilePath(const std::string& path) { defaultFilePath = path; }
  const std::string& GetDefaultFilePath() const { return defaultFilePath; }
  // Empty until InitUserConfig has settled on a per-user file.
  const std::string& GetUserFilePath() const { return userFilePath; }
  const Tables& GetTables() const { return tables; }
  // Tables read elsewhere (the content check reads the file itself to name its problems).
  void ReplaceTables(Tables read) { tables = std::move(read); }

 private:
  GlobalAttribManager() = default;

  // The text of key in table (with the "Config" fallback), or null.
  const std::string* Find(const std::string& key, const std::string& table) const;
  // Find, printing a line when the key is missing.
  const std::string* FindOrReport(const std::string& key, const std::string& table) const;
  void Set(const std::string& key, const std::string& value, const std::string& table);

  std::string defaultFilePath;
  std::string userFilePath;
  // Why Save writes nothing while there is no per-user file.
  std::string notSavedWhy = "no per-user attribute file";
  Tables tables;
};

template <>
std::string GlobalAttribManager::GetAttribute<std::string>(const std::string& key,
                                                           const std::string& table) const;
template <>
int GlobalAttribManager::GetAttribute<int>(const std::string& key, const std::string& table) const;
template <>
float GlobalAttribManager::GetAttribute<float>(const std::string& key,
                                               const std::string& table) const;
template <>
bool GlobalAttribManager::GetAttribute<bool>(const std::string& key,
                                             const std::string& table) const;

template <>
void GlobalAttribManager::SetAttribute<std::string>(const std::string& key, std::string value,
                                                    const std::string& table);
template <>
void GlobalAttribManager::SetAttribute<int>(const std::string& key, int value,
                                            const std::string& table);
template <>
void GlobalAttribManager::SetAttribute<float>(const std::string& key, float value,
                                              const std::string& table);
template <>
void GlobalAttribManager::SetAttribute<bool>(const std::string& key, bool value,
                                             const std::string& table);

}  // namespace EngineManagers

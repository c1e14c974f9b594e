/*
 * Keeps settings and per-level results as text, sorted first by table name and then by key. Typed
 * GetAttribute and SetAttribute specialisations convert to and from that text. InitUserConfig must
 * run before Save: it chooses the per-user Config.xml, falls back to the defaults file, and sets
 * userFilePath. When no file can be written, userFilePath is left empty and notSavedWhy records
 * the reason. Save then reports that reason in place of writing.
 */
#include "core/global_attrib_manager.h"

#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

#include "core/diagnostics.h"
#include "core/documents_folder.h"
#include "core/text_utils.h"

namespace EngineManagers {

namespace {

const std::string CONFIG_TABLE = "Config";
const std::string LEVELS_TABLE = "Levels";

// A number attribute that is not a number stops the program; the error says which one.
template <typename T>
T ConvertNumber(const std::string& key, const std::string& table, const std::string& text) {
  // A conversion failure is thrown again with the key, table and text added. Nothing here catches
  // it.
  try {
    return FromString<T>(text);
  } catch (const std::invalid_argument&) {
    throw std::invalid_argument("attribute " + key + " (table " + table + "): \"" + text + "\" is not a number");
  } catch (const std::out_of_range&) {
    throw std::out_of_range("attribute " + key + " (table " + table + "): \"" + text + "\" is out of range");
  }
}

// The first of path.unreadable, path.unreadable.2, path.unreadable.3, ... that does not exist:
// a copy kept at an earlier start may hold results the later ones lack.
std::string FreeKeptName(const std::string& path) {
  const std::string first = path + ".unreadable";
  // With Config.xml.unreadable and Config.xml.unreadable.2 already present, the result is
  // Config.xml.unreadable.3.
  std::string name = first;
  std::error_code error;
  // symlink_status is used, so a dangling link still counts as a name that is taken.
  for (int number = 2; std::filesystem::exists(std::filesystem::symlink_status(name, error)); ++number) {
    name = first + "." + std::to_string(number);
  }
  return name;
}

}  // namespace

GlobalAttribManager& GlobalAttribManager::Instance() {
  static GlobalAttribManager instance;
  return instance;
}

// Returns a pointer into the tables. A later Set or ReplaceTables may invalidate it.
const std::string* GlobalAttribManager::Find(const std::string& key,
                                             const std::string& table) const {
  auto foundTable = tables.find(table);
  if (foundTable != tables.end()) {
    auto foundKey = foundTable->second.find(key);
    if (foundKey != foundTable->second.end()) return &foundKey->second;
  }
  // Only "Config" falls back to the other tables, in table-name order.
  if (table != CONFIG_TABLE) return nullptr;
  // During the fallback the Config table is searched a second time. That search is harmless, since
  // the key was not found there.
  for (const auto& [name, entries] : tables) {
    auto foundKey = entries.find(key);
    if (foundKey != entries.end()) return &foundKey->second;
  }
  return nullptr;
}

const std::string* GlobalAttribManager::FindOrReport(const std::string& key,
                                                     const std::string& table) const {
  const std::string* text = Find(key, table);
  if (!text) {
    Diagnostics::Error("Attribute file") << "ERROR: no attribute " << key << " in table " << table
                                         << "; using an empty value";
  }
  return text;
}

template <>
std::string GlobalAttribManager::GetAttribute<std::string>(const std::string& key,
                                                           const std::string& table) const {
  // A missing attribute is reported once and then read as empty. Likewise int gives 0, float gives
  // 0.0, and bool gives false.
  const std::string* text = FindOrReport(key, table);
  return text ? *text : std::string();
}

template <>
int GlobalAttribManager::GetAttribute<int>(const std::string& key,
                                           const std::string& table) const {
  const std::string* text = FindOrReport(key, table);
  return text ? ConvertNumber<int>(key, table, *text) : 0;
}

template <>
float GlobalAttribManager::GetAttribute<float>(const std::string& key,
                                               const std::string& table) const {
  const std::string* text = FindOrReport(key, table);
  return text ? ConvertNumber<float>(key, table, *text) : 0.0f;
}

template <>
bool GlobalAttribManager::GetAttribute<bool>(const std::string& key,
                                             const std::string& table) const {
  const std::string* text = FindOrReport(key, table);
  return text && StringToBool(*text);
}

void GlobalAttribManager::Set(const std::string& key, const std::string& value,
                              const std::string& table) {
  // Creates the table and the key when they are absent, and otherwise overwrites the value.
  tables[table][key] = value;
}

template <>
void GlobalAttribManager::SetAttribute<std::string>(const std::string& key, std::string value,
                                                    const std::string& table) {
  Set(key, value, table);
}

template <>
void GlobalAttribManager::SetAttribute<int>(const std::string& key, int value,
                                            const std::string& table) {
  Set(key, IntToString(value), table);
}

template <>
void GlobalAttribManager::SetAttribute<float>(const std::string& key, float value,
                                              const std::string& table) {
  Set(key, FloatToString(value), table);
}

template <>
void GlobalAttribManager::SetAttribute<bool>(const std::string& key, bool value,
                                             const std::string& table) {
  Set(key, BoolToString(value), table);
}

// Looks in every table, with no fallback rules, unlike Find.
bool GlobalAttribManager::HasAttribute(const std::string& key) const {
  for (const auto& [name, entries] : tables) {
    if (entries.count(key)) return true;
  }
  return false;
}

// Problems are reported even when the read succeeds. On failure the current tables stay as they
// were.
bool GlobalAttribManager::LoadFile(const std::string& path) {
  ReadResult<std::optional<Tables>> read = ReadAttributeFile(path);
  Diagnostics::Report(read.problems);
  if (!read.value) return false;
  ReplaceTables(std::move(*read.value));
  return true;
}

bool GlobalAttribManager::SaveFile(const std::string& path) const {
  return WriteAttributeFile(path, tables);
}

bool GlobalAttribManager::Save() const {
  if (userFilePath.empty()) {
    Diagnostics::EventError("Attribute file") << "ERROR: " << notSavedWhy << "; settings and progress are not saved";
    return false;
  }
  return SaveFile(userFilePath);
}

void GlobalAttribManager::InitUserConfig() {
  // Clearing this first means each early return leaves Save without a path, so Save reports
  // notSavedWhy.
  userFilePath.clear();
  std::string documents = GetDocumentsFolder();
  if (documents.empty()) {
    notSavedWhy = "there is no Documents folder (HOME is not set)";
    Diagnostics::Error("Attribute file")
        << "ERROR: no Documents folder (HOME is not set); running on the defaults, settings will not be saved";
    LoadFile(defaultFilePath);
    return;
  }
  std::string folder = documents + "/Quorvane";
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (!std::filesystem::is_directory(folder, error)) {
    notSavedWhy = "the folder " + folder + " cannot be made";
    Diagnostics::Error("Attribute file") << "ERROR: cannot make the folder " << folder
                                         << "; running on the defaults, settings will not be saved";
    LoadFile(defaultFilePath);
    return;
  }
  std::string path = folder + "/Config.xml";
  // The user file's problems are not reported one by one. Only the first one's text is told
  // further down, with what became of the file.
  ReadResult<std::optional<Tables>> read = ReadAttributeFile(path);
  if (read.value) {
    ReplaceTables(std::move(*read.value));
    userFilePath = path;
    return;
  }
  // The defaults are loaded on every branch after this point, so the run always starts from them
  // when the user file could not be read.
  const bool defaultsRead = LoadFile(defaultFilePath);
  // Not there at all: a first start.
  if (read.problems.empty()) {
    if (defaultsRead) {
      Diagnostics::Error("Attribute file") << "Attribute file " << path << " is not there yet; the defaults in "
                                           << defaultFilePath << " are written there";
      SaveFile(path);
    } else {
      // Writing empty tables there would hide the defaults at every later start.
      Diagnostics::Error("Attribute file") << "ERROR: neither " << path << " nor the default attribute file "
                                           << defaultFilePath << " can be read; nothing is written";
    }
    // The path is set even when nothing was written, so the first Save creates the file from
    // whatever this run holds.
    userFilePath = path;
    return;
  }
  // The reader's one line, told with what becomes of the file. An unreadable file may still hold
  // the player's results: it is kept for repair by hand, and where it cannot be kept it is not
  // written over, in this run or at its saves.
  std::string told = read.problems.front().text;
  const std::string kept = FreeKeptName(path);
  std::filesystem::rename(path, kept, error);
  // When the rename fails, userFilePath stays empty. That keeps the player's file from being
  // written over for the rest of the run.
  if (error) {
    told += "; it cannot be kept aside as " + kept + " (" + error.message() +
            "), so it is left as it is and this run's settings are kept in memory only, not saved";
    notSavedWhy = "the unreadable attribute file " + path + " is left as it is";
  } else if (defaultsRead) {
    told += "; it is kept aside as " + kept + " and the defaults are written in its place";
    userFilePath = path;
  } else {
    // Writing empty tables there would hide the defaults at every later start.
    told += "; it is kept aside as " + kept + ", and with the default attribute file " + defaultFilePath +
            " unreadable too, nothing is written in its place";
    userFilePath = path;
  }
  Diagnostics::Error("Attribute file") << told;
  // The defaults are written only after the message is logged, and only when the old file was
  // moved aside.
  if (!error && defaultsRead) SaveFile(path);
}

void GlobalAttribManager::ResetToDefault(const std::string& key, const std::string& table) {
  // The defaults file is read again on each call. When it cannot be read, the current tables stand
  // in for it, so the key keeps its value.
  ReadResult<std::optional<Tables>> read = ReadAttributeFile(defaultFilePath);
  Diagnostics::Report(read.problems);
  if (!read.value) {
    Diagnostics::Error("Attribute file") << "ERROR: default attribute file " << defaultFilePath << " cannot be read; "
                                         << key << " keeps its value";
    read.value = tables;
  }
  const Tables& defaults = *read.value;
  std::string value;
  auto foundTable = defaults.find(table);
  if (foundTable != defaults.end()) {
    auto foundKey = foundTable->second.find(key);
    if (foundKey != foundTable->second.end()) value = foundKey->second;
  }
  // A key missing from the defaults is set to an empty string, not removed.
  tables[table][key] = value;
}

void GlobalAttribManager::ResetSettings() {
  // Reads the defaults file once for each of these seven keys.
  for (const char* key : {"AUTO_SAVE", "BGM_MUTED", "BGM_VOLUME", "FULL_SCREEN", "PAN_SPEED",
                          "SFX_MUTED", "SFX_VOLUME"}) {
    ResetToDefault(key, CONFIG_TABLE);
  }
}

// Removes the whole Levels table. Reading a level attribute afterwards is reported as missing
// until it is set again.
void GlobalAttribManager::ClearLevels() { tables.erase(LEVELS_TABLE); }

}  // namespace EngineManagers

#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// Held modifier keys, the text of the last key combination ("Ctrl+Shift+A") and the key names
// seen, for the whole run. The input manager owns the one record.
struct KeyNameRecord {
  // "Ctrl", "Shift" or "Alt", in the order they went down.
  std::vector<std::string> heldModifiers;
  std::string lastCombination;
  // Spelled key name -> the key data it was first seen with.
  std::map<std::string, std::int32_t> seenNames;
};

// Called for each key-down message, in this order, with its key data.
void OnKeyDownModifiers(std::int32_t keyData);
void OnKeyDownCombination(std::int32_t keyData);
// Called for each key-up message.
void OnKeyUpModifiers(std::int32_t keyData);
std::string LastKeyCombination();

// Records a key name the first time it is seen, also in the attribute table "MEVK_MAP".
void RegisterKeyName(const std::string& name, std::int32_t keyData);
// The name with digits and punctuation spelled as words: "RIGHT_CTRL" -> "RIGHTUNDERSCORECTRL".
std::string KeyName(const std::string& name);

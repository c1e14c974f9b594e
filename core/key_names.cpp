/*
 * Tracks which modifier keys are held, builds the text of the last key combination, and spells key
 * names into words that are registered once each in the attribute table "MEVK_MAP". Each handler
 * turns its key data into text through KeyNameText. All state lives in the one KeyNameRecord that
 * the input manager owns. For a key-down, OnKeyDownModifiers must run before OnKeyDownCombination,
 * so that the modifiers held before the key are already in the list when the combination is built.
 */
#include "core/key_names.h"

#include "core/diagnostics.h"
#include "core/global_attrib_manager.h"
#include "core/input_manager.h"
#include "platform/virtual_keys.h"

#include <algorithm>
#include <cctype>

namespace {

// The one record for the run, shared by every handler here.
KeyNameRecord& Record() { return EngineManagers::InputManager::Instance().keyNames; }

bool IsModifierName(const std::string& name) { return name == "Ctrl" || name == "Shift" || name == "Alt"; }

const char* const DIGIT_WORDS[] = {"ZERO", "ONE", "TWO", "THREE", "FOUR", "FIVE", "SIX", "SEVEN", "EIGHT", "NINE"};

struct PunctuationWord {
  char character;
  const char* word;
};

constexpr PunctuationWord PUNCTUATION_WORDS[] = {
    {'!', "EXCLAMATIONMARK"}, {'"', "QUOTATIONMARK"}, {'#', "HASH"},         {'$', "DOLLAR"},
    {'%', "PERCENT"},         {'&', "AMPERSAND"},     {'\'', "APROSTOPHE"},  {'(', "BRACKETL"},
    {')', "BRACKETR"},        {'*', "ASTERISK"},      {'+', "PLUS"},         {',', "COMMA"},
    {'-', "DASH"},            {'.', "FULLSTOP"},      {'/', "SLASH"},        {':', "COLON"},
    {';', "SEMICOLON"},       {'<', "CHEVRONL"},      {'=', "EQUALS"},       {'>', "CHEVRONR"},
    {'?', "QUESTIONMARK"},    {'@', "AT"},            {'[', "SQBRACKETL"},   {'\\', "BACKSLASH"},
    {']', "SQBRACKETR"},      {'^', "CARET"},         {'_', "UNDERSCORE"},   {'`', "GRAVE"},
    {'{', "BRACESL"},         {'|', "VERTIBAR"},      {'}', "BRACESR"},      {'~', "TILDE"},
};

const char* PunctuationWordOf(char character) {
  for (const PunctuationWord& entry : PUNCTUATION_WORDS) {
    if (entry.character == character) return entry.word;
  }
  return nullptr;
}

}  // namespace

void OnKeyDownModifiers(std::int32_t keyData) {
  const std::string name = KeyNameText(keyData);
  std::vector<std::string>& held = Record().heldModifiers;
  // A modifier already in the list is not added again, so repeated key-downs for the same modifier
  // leave a single entry.
  if (IsModifierName(name) && std::find(held.begin(), held.end(), name) == held.end()) held.push_back(name);
}

void OnKeyUpModifiers(std::int32_t keyData) {
  const std::string name = KeyNameText(keyData);
  std::vector<std::string>& held = Record().heldModifiers;
  // The remove-erase drops the name wherever it stands. A key that is not a modifier leaves the
  // list untouched.
  if (IsModifierName(name)) held.erase(std::remove(held.begin(), held.end(), name), held.end());
}

void OnKeyDownCombination(std::int32_t keyData) {
  const std::string name = KeyNameText(keyData);
  std::string changed = name;
  // Spaces become underscores and letters become upper case before KeyName spells the rest. For
  // example, "Num 1" becomes "NUM_1", which is then spelled "NUMUNDERSCOREONE".
  std::replace(changed.begin(), changed.end(), ' ', '_');
  for (char& character : changed) {
    character = static_cast<char>(std::toupper(static_cast<unsigned char>(character)));
  }
  RegisterKeyName(changed, keyData);
  // A modifier is registered, but lastCombination keeps its previous text.
  if (IsModifierName(name)) return;

  KeyNameRecord& record = Record();
  std::string combination;
  // Modifiers appear in the order they went down and keep their own case, while the key itself is
  // upper-cased. With Ctrl then Shift held and key "a", the combination is "Ctrl+Shift+A".
  for (const std::string& modifier : record.heldModifiers) combination += modifier + "+";
  record.lastCombination = combination + changed;
}

std::string LastKeyCombination() { return Record().lastCombination; }

void RegisterKeyName(const std::string& name, std::int32_t keyData) {
  const std::string spelled = KeyName(name);
  // A key without a name would make an element without a name in the attribute file.
  if (spelled.empty()) return;
  // emplace keeps the first key data for a spelled name. A later key that spells the same name is
  // neither recorded nor written.
  if (!Record().seenNames.emplace(spelled, keyData).second) return;
  EngineManagers::GlobalAttribManager::Instance().SetAttribute<int>(spelled, keyData, "MEVK_MAP");
}

std::string KeyName(const std::string& name) {
  std::string spelled;
  for (char character : name) {
    // Classification of a negative char is undefined: classify its unsigned value.
    const auto code = static_cast<unsigned char>(character);
    // Testing code < 128 first limits isdigit to '0' to '9', so the DIGIT_WORDS index stays in 0
    // to 9.
    if (code < 128 && std::isdigit(code)) {
      spelled += DIGIT_WORDS[code - '0'];
    } else if (std::ispunct(code)) {
      if (const char* word = PunctuationWordOf(character)) {
        spelled += word;
      } else {
        Diagnostics::Error("KeyName") << "Something went wrong at KeyName: character code " << static_cast<int>(code);
      }
    } else {
      // Letters and all other characters pass through unchanged.
      spelled += character;
    }
  }
  return spelled;
}
